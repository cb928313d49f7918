/*
 * Checks the services under the runtime: image variants by pixel density, alpha lookup, file
 * saving, random numbers, and the headless images, audio, device, console and text. Most tests
 * build a HeadlessRig, act through rig.rt as the program would and read the effect back through
 * rig.hb. Those that need assets first write small made-up files into the rig's own asset folder,
 * so the order is rig, then files, then lookup. Time passes only through Ticks, at thirty to the
 * second, which makes sound lengths and the wall clock exact.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "CaseName.h"
#include "TestRuntime.h"
#include "platform/FolderFiles.h"

namespace bm {
namespace {

// One row: a density and a plain file name, with the file and the scale that should be chosen for
// them.
struct VariantCase {
    double ppp;
    const char* base;
    const char* file;
    int scale;
};
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.ppp << " " << c.base; }

class Variants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(Variants, ThresholdsPickTheFile) {
    const VariantCase& c = GetParam();
    EXPECT_EQ(VariantFile(c.base, c.ppp), c.file);
    EXPECT_EQ(VariantScale(c.ppp), c.scale);
}

// The rows sit on both sides of each threshold: 1.99 keeps the plain file, 2.0 up to 2.12 takes
// @2, and 2.13 takes @3. The suffix goes before the extension. In "Dir.v2/NoExt" the only dot
// belongs to the folder, so the suffix goes at the very end.
INSTANTIATE_TEST_SUITE_P(Table, Variants,
                         ::testing::Values(VariantCase{1.0, "Interface/A.png", "Interface/A.png", 1},
                                           VariantCase{1.99, "Interface/A.png", "Interface/A.png", 1},
                                           VariantCase{2.0, "Interface/A.png", "Interface/A@2.png", 2},
                                           VariantCase{2.12, "BGGraphics/Stage1BG0.jpg",
                                                       "BGGraphics/Stage1BG0@2.jpg", 2},
                                           VariantCase{2.13, "Interface/A.png", "Interface/A@3.png", 3},
                                           VariantCase{3.0, "Splash.png", "Splash@3.png", 3},
                                           VariantCase{2.0, "Dir.v2/NoExt", "Dir.v2/NoExt@2", 2}),
                         bm::PrintedCaseName());

TEST(AlphaMap, SamplesNearestAndZeroOutside) {
    AlphaMap m;
    m.width = 2;
    m.height = 2;
    // Row by row from the top, with 255 as fully opaque. (0.1, 0.9) falls in the left column of
    // the lower row, 51, and gives 51/255 = 0.2.
    m.alpha = {0, 255, 51, 102};
    EXPECT_FLOAT_EQ(m.Sample(0.1f, 0.1f), 0);
    EXPECT_FLOAT_EQ(m.Sample(0.9f, 0.1f), 1);
    EXPECT_FLOAT_EQ(m.Sample(0.1f, 0.9f), 0.2f);
    // The far edge still counts as inside and takes the last cell, 102/255 = 0.4. Anything beyond
    // 0 to 1, or a map without cells, gives 0.
    EXPECT_FLOAT_EQ(m.Sample(1.0f, 1.0f), 0.4f);
    EXPECT_FLOAT_EQ(m.Sample(-0.1f, 0.5f), 0);
    EXPECT_FLOAT_EQ(m.Sample(0.5f, 1.1f), 0);
    EXPECT_FLOAT_EQ(AlphaMap{}.Sample(0.5f, 0.5f), 0);
}

TEST(Files, WriteThenReadBack) {
    test::TempDir dir;
    // The test never creates these nested folders, so making them is left to FolderFiles.
    FolderFiles files(dir.path + "/docs/nested");
    EXPECT_FALSE(files.Read("ZombieGameData.txt").has_value());
    ASSERT_TRUE(files.WriteAtomic("ZombieGameData.txt", "1\n2\n"));
    EXPECT_EQ(files.Read("ZombieGameData.txt").value_or(""), "1\n2\n");
    ASSERT_TRUE(files.WriteAtomic("ZombieGameData.txt", ""));
    // An empty file is not the same as a missing one: the fallback "x" would show if Read returned
    // nothing.
    EXPECT_EQ(files.Read("ZombieGameData.txt").value_or("x"), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path + "/docs/nested"),
                            std::filesystem::directory_iterator{}),
              1)
        << "no temporary file is left";
}

TEST(Files, InterruptedWriteLeavesTheOldFileWhole) {
    test::TempDir dir;
    FolderFiles files(dir.path);
    ASSERT_TRUE(files.WriteAtomic("save.txt", "old contents"));
    // A crash after the temporary file was written but before the rename leaves a stale one, of a
    // process that is gone:
    const pid_t gone = fork();
    // The child exists only to supply a process id. It leaves through _exit, so it runs no
    // destructors or exit handlers of the test program and cannot delete the parent's temporary
    // folder.
    if (gone == 0) _exit(0);
    // Reaping the child is what makes its id that of a process that no longer exists; until then
    // it would remain as a zombie.
    waitpid(gone, nullptr, 0);
    { std::ofstream(dir.path + "/.save.txt." + std::to_string(gone) + ".1.0.tmp") << "half"; }
    // A half-written temporary file must not affect what is read under the real name.
    EXPECT_EQ(files.Read("save.txt").value_or(""), "old contents");
    // A write that cannot complete (a folder stands where the file goes) fails and keeps nothing.
    std::filesystem::create_directory(dir.path + "/other.txt");
    EXPECT_FALSE(files.WriteAtomic("other.txt", "new contents"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path + "/other.txt"));
    EXPECT_TRUE(files.WriteAtomic("save.txt", "new contents"));
    EXPECT_EQ(files.Read("save.txt").value_or(""), "new contents");
    // Clears the stale file of the dead process and must leave the saved file and the folder
    // alone. The listing also shows that the failed write left no temporary file.
    files.RemoveLeftovers();
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) left.push_back(e.path().filename());
    // A directory is listed in no particular order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.txt", "save.txt"}));
}

TEST(Files, NamesStayInsideTheFolder) {
    test::TempDir dir;
    FolderFiles files(dir.path + "/inner");
    EXPECT_FALSE(files.WriteAtomic("../escape.txt", "x"));
    EXPECT_FALSE(files.WriteAtomic("", "x"));
    // This path would lead back into the folder, yet it is refused as well: any step upwards is
    // rejected, not only one that ends outside.
    EXPECT_FALSE(files.Read("../inner/x").has_value());
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/escape.txt"));
}

TEST(Random, SameSeedSameSequenceAndKnownValues) {
    Random a(1234), b(1234), c(1235);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 50; ++i) {
        sa.push_back(a.Int(1, 8));
        sb.push_back(b.Int(1, 8));
        sc.push_back(c.Int(1, 8));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Held values: every machine must draw these, and a change of algorithm (which would change
    // every seeded battle) shows here.
    Random d(42);
    std::vector<int> held;
    for (int i = 0; i < 8; ++i) held.push_back(d.Int(0, 1000));
    EXPECT_EQ(held, (std::vector<int>{304, 431, 321, 153, 967, 878, 768, 706}));
    Random e(0);
    EXPECT_DOUBLE_EQ(e.Real(), 0.10449641143432731);
    // Seeding again restarts the sequence from its first value, although a has already drawn 50
    // numbers.
    a.Seed(1234);
    EXPECT_EQ(a.Int(1, 8), sa[0]);
}

TEST(Random, RangeIsInclusiveAndEven) {
    Random r(7);
    std::vector<int> counts(8, 0);
    for (int i = 0; i < 80000; ++i) {
        int v = r.Int(1, 8);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 8);
        ++counts[static_cast<size_t>(v - 1)];
    }
    // 80000 draws over 8 values give 10000 each. The usual spread is under 100, so 500 leaves
    // ample room, and the fixed seed makes the result the same on every run.
    for (int n : counts) EXPECT_NEAR(n, 10000, 500);
    EXPECT_EQ(r.Int(5, 5), 5);
    // With the bounds reversed, the first one is returned.
    EXPECT_EQ(r.Int(5, 2), 5);
    int lo = 0, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        // The full range holds 2^32 values, more than 32 bits can count, so a width computed in
        // int would overflow. The lower bound is written as a subtraction because 2147483648 does
        // not fit an int literal. About 1000 of the 2000 draws should fall on each side of zero.
        int v = r.Int(-2147483647 - 1, 2147483647);
        lo += v < 0;
        hi += v >= 0;
    }
    EXPECT_GT(lo, 800);
    EXPECT_GT(hi, 800);
    for (int i = 0; i < 1000; ++i) {
        double x = r.Real();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
}

// ---- headless backend

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Just enough of a PNG to read its size from; no pixel data follows. Width and then height are
// written as four bytes each, highest first, so 120 becomes 0, 0, 0, 120.
std::vector<unsigned char> PngHeader(uint32_t w, uint32_t h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
    for (int i = 0; i < 9; ++i) b.push_back(0);
    return b;
}

std::vector<unsigned char> JpegHeader(uint16_t w, uint16_t h) {
    // SOI, an APP0 segment to skip, then a baseline frame header.
    std::vector<unsigned char> b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F',
                                    'I',  'F',  0xFF, 0xC0, 0x00, 0x11, 0x08};
    // JPEG stores the height before the width, the reverse of PNG, as two bytes with the high one
    // first: 320 becomes 1, 64.
    b.push_back(static_cast<unsigned char>(h >> 8));
    b.push_back(static_cast<unsigned char>(h));
    b.push_back(static_cast<unsigned char>(w >> 8));
    b.push_back(static_cast<unsigned char>(w));
    for (int i = 0; i < 12; ++i) b.push_back(0);
    return b;
}

TEST(HeadlessImages, SizesFromHeadersAndNaturalSize) {
    test::HeadlessRig rig;
    WriteBytes(rig.assets.path + "/Interface/Button.png", PngHeader(120, 44));
    WriteBytes(rig.assets.path + "/BGGraphics/Stage1BG0.jpg", JpegHeader(480, 320));
    // Cut off inside the signature, so there is no size to read and the file must be reported as
    // not found.
    WriteBytes(rig.assets.path + "/Broken.png", {0x89, 'P', 'N'});
    ImageInfo png = rig.hb.images.Find("Interface/Button.png");
    ASSERT_TRUE(png.found);
    EXPECT_FLOAT_EQ(png.naturalWidth, 120);
    EXPECT_FLOAT_EQ(png.naturalHeight, 44);
    ImageInfo jpg = rig.hb.images.Find("BGGraphics/Stage1BG0.jpg");
    ASSERT_TRUE(jpg.found);
    EXPECT_FLOAT_EQ(jpg.naturalWidth, 480);
    EXPECT_FLOAT_EQ(jpg.naturalHeight, 320);
    // Each file gets its own texture number, and FileOf leads from that number back to the file.
    EXPECT_NE(png.texture, jpg.texture);
    EXPECT_EQ(rig.hb.images.FileOf(jpg.texture), "BGGraphics/Stage1BG0.jpg");
    EXPECT_FALSE(rig.hb.images.Find("Broken.png").found);
    auto img = rig.rt.NewImage(&rig.rt.Stage(), "Interface/Button.png");
    EXPECT_FALSE(img->missing);
    EXPECT_FLOAT_EQ(img->width, 120);
    EXPECT_FLOAT_EQ(img->height, 44);
    auto sized = rig.rt.NewImage(&rig.rt.Stage(), "Interface/Button.png", 60, 0);  // one side only: natural
    EXPECT_FLOAT_EQ(sized->width, 120);
}

// A silent sound whose length in seconds is dataBytes / byteRate. WAV numbers are little-endian,
// hence the low byte first in put32.
std::vector<unsigned char> Wav(uint32_t byteRate, uint32_t dataBytes) {
    std::vector<unsigned char> b;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for the WAVE tag, 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    b.insert(b.end(), {1, 0, 1, 0});  // PCM, mono
    // One channel of 16-bit samples takes two bytes a sample, so the sample rate is half the byte
    // rate.
    put32(byteRate / 2);              // sample rate
    put32(byteRate);
    b.insert(b.end(), {2, 0, 16, 0});
    tag("data");
    put32(dataBytes);
    b.resize(b.size() + dataBytes, 0);
    return b;
}

TEST(HeadlessAudio, ChannelsReservedRecordedAndTimed) {
    test::HeadlessRig rig;
    WriteBytes(rig.assets.path + "/Sound/Click.wav", Wav(44100, 44100 / 5));  // 200 ms
    WriteBytes(rig.assets.path + "/Sound/Menu.mp3", {0, 0, 0});
    Audio& audio = rig.rt.GetAudio();
    Audio::Handle click = audio.LoadSound("Sound/Click.wav");
    Audio::Handle music = audio.LoadStream("Sound/Menu.mp3");
    ASSERT_GE(click, 0);
    ASSERT_GE(music, 0);
    // Channel 1 is asked for by number and is granted although it is reserved; asking for channel
    // 0 below means any free one.
    EXPECT_EQ(audio.Play(music, 1, -1), 1);
    int ch = audio.Play(click, 0, 0);
    EXPECT_GE(ch, 3);  // never a reserved channel
    // Only the sound is reported, not the stream, and taking the list empties it.
    EXPECT_EQ(rig.hb.audio.TakePlayed(), (std::vector<std::string>{"Sound/Click.wav"}));
    EXPECT_TRUE(rig.hb.audio.TakePlayed().empty());
    EXPECT_EQ(rig.hb.audio.StateName(1), "playing");
    EXPECT_EQ(audio.FileOn(1), "Sound/Menu.mp3");
    rig.Ticks(5);  // 166 ms
    EXPECT_TRUE(audio.IsActive(ch));
    rig.Ticks(2);  // 233 ms: the click has ended
    EXPECT_FALSE(audio.IsActive(ch));
    audio.Pause(1);
    EXPECT_TRUE(audio.IsPaused(1));
    EXPECT_EQ(rig.hb.audio.StateName(1), "paused");
    audio.Resume(1);
    audio.SetVolume(1, 0.3f);
    EXPECT_FLOAT_EQ(rig.hb.audio.Volume(1), 0.3f);
    audio.Stop(1);
    EXPECT_EQ(rig.hb.audio.StateName(1), "stopped");
    // A stopped channel still knows which file it last played.
    EXPECT_EQ(audio.FileOn(1), "Sound/Menu.mp3");
}

TEST(HeadlessAudio, MissingSoundLogsOnceAndStaysSilent) {
    test::HeadlessRig rig;
    Audio& audio = rig.rt.GetAudio();
    Audio::Handle h = audio.LoadSound("Sound/Nothing.wav");
    audio.LoadSound("Sound/Nothing.wav");
    EXPECT_EQ(h, -1);
    // Playing the handle of a failed load is allowed: it returns 0, meaning no channel, and
    // reports nothing as played.
    EXPECT_EQ(audio.Play(h, 0, 0), 0);
    EXPECT_TRUE(rig.hb.audio.TakePlayed().empty());
    int mentions = 0;
    for (const auto& l : rig.hb.console.Lines())
        if (l.find("Sound/Nothing.wav") != std::string::npos) ++mentions;
    // The file was asked for twice, but its name may appear only once in the console.
    EXPECT_EQ(mentions, 1);
}

TEST(HeadlessAudio, AnyChannelFailsWhenAllAreBusy) {
    // Channels 1 and 2 are reserved for music; "any" starts at 4 and takes the motor's channel 3
    // last, while nothing plays on it.
    HeadlessAudio audio("", nullptr, 5);
    Audio::Handle h = audio.LoadSound("x.wav");
    // With five channels, the four requests for any channel get 4, 5, then 3, then 0 for none
    // left.
    EXPECT_EQ(audio.Play(h, 0, -1), 4);
    EXPECT_EQ(audio.Play(h, 0, -1), 5);
    EXPECT_EQ(audio.Play(h, 0, 0), 3);
    EXPECT_EQ(audio.Play(h, 0, -1), 0);
    // A channel number beyond the last one fails with 0.
    EXPECT_EQ(audio.Play(h, 9, 0), 0);
    // Asking by number reaches a reserved channel, and on the next line also takes over channel 3,
    // which is still busy.
    EXPECT_EQ(audio.Play(h, 2, 0), 2);
    EXPECT_EQ(audio.Play(h, 3, 0), 3);
}

TEST(HeadlessDevice, WallClockMovesWithTheRuntime) {
    test::HeadlessRig rig;
    rig.hb.device.SetToday(LocalDate{2012, 3, 4});
    rig.hb.device.SetWallSeconds(1000);
    EXPECT_EQ(rig.rt.GetDevice().Today().month, 3);
    // 45 ticks are 1.5 s, and WallSeconds shows whole seconds: 1001.5 reads as 1001. The half
    // second is not lost, so 15 more ticks give exactly 1002.
    rig.Ticks(45);  // 1.5 s
    EXPECT_EQ(rig.rt.GetDevice().WallSeconds(), 1001);
    rig.Ticks(15);
    EXPECT_EQ(rig.rt.GetDevice().WallSeconds(), 1002);
    rig.rt.GetDevice().SetStatusBarHidden(true);
    rig.rt.GetDevice().SetIdleTimerEnabled(false);
    EXPECT_TRUE(rig.hb.device.StatusBarHidden());
    EXPECT_FALSE(rig.hb.device.IdleTimerEnabled());
}

// TakeNew hands out what was logged since its last call, while Lines goes on holding the lines
// already taken.
TEST(CaptureConsole, KeepsEveryLineAndHandsOutNewOnes) {
    CaptureConsole c;
    c.Log("one");
    c.Log("two");
    EXPECT_EQ(c.TakeNew(), (std::vector<std::string>{"one", "two"}));
    c.Log("three");
    EXPECT_EQ(c.TakeNew(), (std::vector<std::string>{"three"}));
    EXPECT_TRUE(c.TakeNew().empty());
    EXPECT_EQ(c.Lines().size(), 3u);
}

TEST(CaptureConsole, KeepsABoundedLogHoweverLongTheRun) {
    CaptureConsole c;
    c.Log("taken");
    // Marks the first line as handed out, so it must not be counted among the dropped ones later.
    c.TakeNew();
    for (int i = 0; i < 100000; ++i) c.Log("line " + std::to_string(i));
    EXPECT_LE(c.Lines().size(), CaptureConsole::kLineLimit);
    EXPECT_EQ(c.Lines().back(), "line 99999");
    const auto lines = c.TakeNew();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), CaptureConsole::kLineLimit + 1);
    EXPECT_EQ(lines.back(), "line 99999");
    const size_t kept = lines.size() - 1;
    EXPECT_EQ(lines.front(), "(" + std::to_string(100000 - kept) + " earlier console lines were dropped)");
    EXPECT_EQ(lines[1], "line " + std::to_string(100000 - kept));
    c.Log("next");
    // The notice is given once; later calls return plain new lines again.
    EXPECT_EQ(c.TakeNew(), std::vector<std::string>{"next"});
}

TEST(HeadlessText, BoldIsWiderAndLongerIsWider) {
    HeadlessText t;
    float w1, h1, w2, h2, w3, h3;
    t.Measure("Campaign", "Helvetica-Oblique", 20, w1, h1);
    t.Measure("Campaign", "Helvetica-BoldOblique", 20, w2, h2);
    t.Measure("Campaign Mode", "Helvetica-Oblique", 20, w3, h3);
    EXPECT_GT(w2, w1);
    EXPECT_GT(w3, w1);
    EXPECT_FLOAT_EQ(h1, h3);
    float w4, h4;
    t.Measure("Campaign", "Helvetica-Oblique", 40, w4, h4);
    // Width grows in proportion to the font size, while the height above did not depend on the
    // length of the text.
    EXPECT_FLOAT_EQ(w4, 2 * w1);
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

TEST(Masks, SetMaskTakesTheMasksNaturalSize) {
    test::HeadlessRig rig;
    WriteBytes(rig.assets.path + "/ParticleMask.png", PngHeader(64, 32));
    auto g = rig.rt.NewGroup(&rig.rt.Stage());
    EXPECT_EQ(g->GetMask(), nullptr);
    rig.rt.SetMask(*g, "ParticleMask.png");
    ASSERT_NE(g->GetMask(), nullptr);
    // Texture numbers start at 0, so -1 is free to mark a mask whose file was not found.
    EXPECT_GE(g->GetMask()->texture, 0);
    EXPECT_FLOAT_EQ(g->GetMask()->width, 64);
    EXPECT_FLOAT_EQ(g->GetMask()->height, 32);
    g->ClearMask();
    EXPECT_EQ(g->GetMask(), nullptr);
    rig.rt.SetMask(*g, "NoMask.png");  // missing: kept by name, logged
    ASSERT_NE(g->GetMask(), nullptr);
    EXPECT_EQ(g->GetMask()->texture, -1);
    EXPECT_FALSE(rig.hb.console.Lines().empty());
}

TEST(Runtime, PixelsPerPointAndLog) {
    test::HeadlessRig rig;
    EXPECT_DOUBLE_EQ(rig.rt.PixelsPerPoint(), 1.0);
    rig.rt.SetPixelsPerPoint(2.13);
    EXPECT_DOUBLE_EQ(rig.rt.PixelsPerPoint(), 2.13);
    // Zero is no usable density and falls back to 1.0 instead of keeping the earlier 2.13.
    rig.rt.SetPixelsPerPoint(0);
    EXPECT_DOUBLE_EQ(rig.rt.PixelsPerPoint(), 1.0);
    rig.rt.Log("Settings loaded");
    EXPECT_EQ(rig.hb.console.TakeNew().back(), "Settings loaded");
}

TEST(Alerts, WithoutButtonsItStillCloses) {
    test::HeadlessRig rig;
    int answer = 0;
    rig.rt.ShowAlert("Note", "Nothing to choose", {}, [&](int b) { answer = b; });
    ASSERT_NE(rig.rt.CurrentAlert(), nullptr);
    // An empty list still gets one button; without it the alert could not be answered and would go
    // on blocking touches.
    EXPECT_EQ(rig.rt.CurrentAlert()->buttons.size(), 1u);
    EXPECT_TRUE(rig.rt.AnswerAlert(1));
    EXPECT_EQ(answer, 1);
}

}  // namespace
}  // namespace bm
