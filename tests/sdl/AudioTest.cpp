// Audio channels on SDL_mixer with the dummy driver: reserved channels, the two music channels,
// pause and resume, missing files, and calls that must stay safe.

#include <gtest/gtest.h>

#include <filesystem>

#include "SdlTestUtil.h"
#include "platform/sdl/SdlAudio.h"

namespace bm {
namespace {

// Drives SdlAudio through its public calls and checks what each channel does. LoadSound and
// LoadStream give a handle, and Play takes it with a channel and a loop count and returns the
// channel used, or 0 when nothing plays. Asking for channel 0 means any free one; 1 and 2 carry
// music, 3 the motor, and effects start at 4. The fixture writes short WAV files to a scratch
// folder, while the last two tests build their own audio object. The driver comes from an
// environment variable shared by the whole process, so it must be set before a device opens. Log
// lines are kept here so that tests can count and search them.
class LinesConsole : public Console {
  public:
    void Log(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// Each test gets its own folder, console and audio object, so channels and handles never carry
// over.
class AudioTest : public ::testing::Test {
  protected:
    // Runs once before the suite's first test; the final 1 overwrites a driver already set in the
    // environment.
    static void SetUpTestSuite() { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        // The files must exist before a test loads them.
        ASSERT_TRUE(test::WriteWav(dir_.File("Sound/Click.wav"), 3000));
        ASSERT_TRUE(test::WriteWav(dir_.File("Sound/MainMenu.wav"), 4000));
        ASSERT_TRUE(test::WriteWav(dir_.File("Sound/Level1.wav"), 4000));
        audio_ = std::make_unique<SdlAudio>(dir_.Path(), &console_);
        ASSERT_TRUE(audio_->Open());
    }
    test::ScratchDir dir_;
    LinesConsole console_;
    // Declared last and so destroyed first, while the console it was given a pointer to and the
    // folder still exist.
    std::unique_ptr<SdlAudio> audio_;
};

TEST_F(AudioTest, AnyChannelNeverTakesTheMusicChannelsAndTakesTheMotorsLast) {
    const auto click = audio_->LoadSound("Sound/Click.wav");
    ASSERT_GE(click, 0);
    std::vector<int> used;
    // Channels are numbered from 1, so the count less 3 fills everything from 4 up: with 16
    // channels, 13 plays take 4 to 16. The clip must outlast the checks below, or a channel would
    // fall free again.
    for (int i = 0; i < audio_->ChannelCount() - 3; ++i) used.push_back(audio_->Play(click, 0, 0));
    for (int ch : used) {
        EXPECT_GE(ch, 4);
        EXPECT_TRUE(audio_->IsActive(ch));
        EXPECT_EQ(audio_->FileOn(ch), "Sound/Click.wav");
    }
    // Every other is taken: with no motor running, the motor's channel carries the next effect.
    EXPECT_FALSE(audio_->IsActive(3));
    // The motor's channel is the last resort for effects, used once all the others are busy.
    EXPECT_EQ(audio_->Play(click, 0, 0), 3);
    EXPECT_EQ(audio_->FileOn(3), "Sound/Click.wav");
    // Now every free one is taken: the next effect plays nowhere, and the music channels stay silent.
    EXPECT_EQ(audio_->Play(click, 0, 0), 0);
    EXPECT_FALSE(audio_->IsActive(1));
    EXPECT_FALSE(audio_->IsActive(2));
}

TEST_F(AudioTest, ARunningMotorKeepsItsChannelFromEffects) {
    ASSERT_TRUE(test::WriteWav(dir_.File("Sound/Tick.wav"), 40));
    const auto tick = audio_->LoadSound("Sound/Tick.wav");
    const auto click = audio_->LoadSound("Sound/Click.wav");
    // Loop count -1 repeats without end, so even this very short file keeps channel 3 taken.
    ASSERT_EQ(audio_->Play(tick, 3, -1), 3);
    for (int i = 0; i < audio_->ChannelCount() - 3; ++i) EXPECT_GE(audio_->Play(click, 0, 0), 4);
    // With the motor running there is no last resort left, so the effect is dropped and 0 comes
    // back.
    EXPECT_EQ(audio_->Play(click, 0, 0), 0) << "an effect took the running motor's channel";
    EXPECT_EQ(audio_->FileOn(3), "Sound/Tick.wav");
}

TEST_F(AudioTest, ALoopOnTheMotorChannelRunsUntilStopped) {
    ASSERT_TRUE(test::WriteWav(dir_.File("Sound/Tick.wav"), 40));
    const auto tick = audio_->LoadSound("Sound/Tick.wav");
    ASSERT_EQ(audio_->Play(tick, 3, -1), 3);
    // Loop count 0 plays the file once; channel 3 is busy, so it lands on 4 or above.
    const int once = audio_->Play(tick, 0, 0);
    ASSERT_GE(once, 4);
    // Many times the file's length: the single play is over, the loop still runs.
    for (int i = 0; i < 50 && audio_->IsActive(once); ++i) SDL_Delay(20);
    // The wait ends as soon as the channel is quiet and gives up after 50 times 20 ms, one second,
    // so a play that never ends fails here instead of hanging the test.
    EXPECT_FALSE(audio_->IsActive(once));
    EXPECT_TRUE(audio_->IsActive(3));
    EXPECT_EQ(audio_->FileOn(3), "Sound/Tick.wav");
    // An endless loop ends only when it is stopped, replaced or its sound released.
    audio_->Stop(3);
    EXPECT_FALSE(audio_->IsActive(3));
}

TEST_F(AudioTest, BothMusicChannelsPlayAtOnceAndStopApart) {
    const auto menu = audio_->LoadStream("Sound/MainMenu.wav");
    const auto level = audio_->LoadStream("Sound/Level1.wav");
    ASSERT_GE(menu, 0);
    ASSERT_GE(level, 0);
    EXPECT_EQ(audio_->Play(menu, 1, -1), 1);
    EXPECT_EQ(audio_->Play(level, 2, -1), 2);
    EXPECT_TRUE(audio_->IsActive(1));
    EXPECT_TRUE(audio_->IsActive(2));
    EXPECT_EQ(audio_->FileOn(1), "Sound/MainMenu.wav");
    EXPECT_EQ(audio_->FileOn(2), "Sound/Level1.wav");
    // Stopping the level music must leave the menu music on channel 1 running.
    audio_->Stop(2);
    EXPECT_FALSE(audio_->IsActive(2));
    EXPECT_TRUE(audio_->IsActive(1));
    audio_->Stop(1);
    EXPECT_FALSE(audio_->IsActive(1));
    // The file last played stays known.
    EXPECT_EQ(audio_->FileOn(1), "Sound/MainMenu.wav");
}

TEST_F(AudioTest, PauseAndResumeKeepTheChannelActive) {
    const auto menu = audio_->LoadStream("Sound/MainMenu.wav");
    const auto level = audio_->LoadStream("Sound/Level1.wav");
    const auto click = audio_->LoadSound("Sound/Click.wav");
    audio_->Play(menu, 1, -1);
    audio_->Play(level, 2, -1);
    // Any free channel, so the loop below covers an ordinary effect channel beside both music
    // channels.
    const int fx = audio_->Play(click, 0, 0);
    for (int ch : {1, 2, fx}) {
        EXPECT_FALSE(audio_->IsPaused(ch)) << ch;
        audio_->Pause(ch);
        EXPECT_TRUE(audio_->IsPaused(ch)) << ch;
        // A paused channel still counts as active: it holds its sound and is not free for another.
        EXPECT_TRUE(audio_->IsActive(ch)) << ch;
        audio_->Resume(ch);
        EXPECT_FALSE(audio_->IsPaused(ch)) << ch;
        EXPECT_TRUE(audio_->IsActive(ch)) << ch;
    }
    // A stopped channel is neither active nor paused, even when it was paused.
    audio_->Pause(2);
    audio_->Stop(2);
    EXPECT_FALSE(audio_->IsActive(2));
    EXPECT_FALSE(audio_->IsPaused(2));
}

TEST_F(AudioTest, AnEffectOnTheLevelChannelReplacesItsMusic) {
    const auto level = audio_->LoadStream("Sound/Level1.wav");
    const auto click = audio_->LoadSound("Sound/Click.wav");
    audio_->Play(level, 2, -1);
    // Named outright, a music channel does accept an effect, though asking for any channel never
    // yields it. The running music needs no Stop first.
    EXPECT_EQ(audio_->Play(click, 2, 0), 2);
    EXPECT_EQ(audio_->FileOn(2), "Sound/Click.wav");
    EXPECT_TRUE(audio_->IsActive(2));
    audio_->Stop(2);
    EXPECT_FALSE(audio_->IsActive(2));
    // And music comes back on it.
    EXPECT_EQ(audio_->Play(level, 2, -1), 2);
    EXPECT_TRUE(audio_->IsActive(2));
}

TEST_F(AudioTest, ReleasingAPlayingStreamEndsIt) {
    const auto menu = audio_->LoadStream("Sound/MainMenu.wav");
    const auto level = audio_->LoadStream("Sound/Level1.wav");
    audio_->Play(menu, 1, -1);
    audio_->Play(level, 2, -1);
    // Released while still playing, with no Stop before it, so Dispose has to end the channel
    // itself.
    audio_->Dispose(menu);
    audio_->Dispose(level);
    EXPECT_FALSE(audio_->IsActive(1));
    EXPECT_FALSE(audio_->IsActive(2));
    // The old handle stays dead after its release; the file has to be loaded again for a new one.
    EXPECT_EQ(audio_->Play(menu, 1, -1), 0);
    // Opened again, the menu loop plays from its cached decoding.
    const auto again = audio_->LoadStream("Sound/MainMenu.wav");
    EXPECT_EQ(audio_->Play(again, 1, -1), 1);
}

TEST_F(AudioTest, AMissingFileIsReportedOnceAndStaysSilent) {
    EXPECT_EQ(audio_->LoadSound("Sound/Nope.mp3"), -1);
    // The second try fails in the same way but adds no line, so three failed loads leave two lines
    // in the console.
    EXPECT_EQ(audio_->LoadSound("Sound/Nope.mp3"), -1);
    EXPECT_EQ(audio_->LoadStream("Sound/NoMusic.mp3"), -1);
    // A failed load's -1 can go straight to Play, which answers 0, so callers need no check of
    // their own.
    EXPECT_EQ(audio_->Play(-1, 0, 0), 0);
    EXPECT_EQ(audio_->Play(-1, 1, -1), 0);
    // An ASSERT, because the lines below index into the list and would read past its end if it
    // were shorter.
    ASSERT_EQ(console_.lines.size(), 2u);
    EXPECT_NE(console_.lines[0].find("Sound/Nope.mp3"), std::string::npos);
    EXPECT_NE(console_.lines[1].find("Sound/NoMusic.mp3"), std::string::npos);
}

TEST_F(AudioTest, CallsOnBadChannelsAndHandlesAreSafe) {
    const auto click = audio_->LoadSound("Sound/Click.wav");
    // Below the range, zero, and above the range. Zero means "any" to Play alone; to the other
    // calls it names no channel, so they do nothing and the queries answer false or an empty name.
    for (int ch : {-1, 0, 999}) {
        audio_->Stop(ch);
        audio_->Pause(ch);
        audio_->Resume(ch);
        audio_->SetVolume(ch, 0.5f);
        EXPECT_FALSE(audio_->IsActive(ch));
        EXPECT_FALSE(audio_->IsPaused(ch));
        EXPECT_EQ(audio_->FileOn(ch), "");
    }
    EXPECT_EQ(audio_->Play(click, 999, 0), 0);
    EXPECT_EQ(audio_->Play(12345, 0, 0), 0);
    // An unknown handle and a second release of the same one must both pass without effect.
    audio_->Dispose(12345);
    audio_->Dispose(click);
    audio_->Dispose(click);
    EXPECT_EQ(audio_->Play(click, 0, 0), 0);
    // Volumes above 1 and below 0, on channels where nothing plays; the calls only have to return.
    audio_->SetVolume(1, 2.0f);
    audio_->SetVolume(2, -1.0f);
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// The game's own files are MP3: the menu loop must decode whole into a chunk and the level loop
// must stream. Skipped until the build has generated the sounds.
TEST(AudioAssetsTest, TheGamesMp3MusicPlaysOnBothMusicChannels) {
    // Set again here because the fixture's suite setup does not run for this suite.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string assets = BM_ASSETS_DIR;
    if (!std::filesystem::exists(assets + "/Sound/MainMenu.mp3") ||
        !std::filesystem::exists(assets + "/Sound/Level1.mp3")) {
        // Skipping also leaves the test, so nothing below runs without the files.
        GTEST_SKIP() << "no generated sounds in " << assets;
    }
    LinesConsole console;
    // Open is not called in this test, so loading and playing have to work without it.
    SdlAudio audio(assets, &console);
    const auto menu = audio.LoadStream("Sound/MainMenu.mp3");
    const auto level = audio.LoadStream("Sound/Level1.mp3");
    const auto click = audio.LoadSound("Sound/Click.mp3");
    ASSERT_GE(menu, 0);
    ASSERT_GE(level, 0);
    ASSERT_GE(click, 0);
    EXPECT_EQ(audio.Play(menu, 1, -1), 1);
    EXPECT_EQ(audio.Play(level, 2, -1), 2);
    // Accepts the motor's channel too, since what matters here is that the effect stays off the
    // music channels.
    EXPECT_GE(audio.Play(click, 0, 0), 3);
    EXPECT_TRUE(audio.IsActive(1));
    EXPECT_TRUE(audio.IsActive(2));
    // The message is built only on failure, when there is a first line to show.
    EXPECT_TRUE(console.lines.empty()) << console.lines.front();
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// No usable sound device: the silent driver stands in, one line says so, and sound calls work.
TEST(AudioNoDeviceTest, FallsBackToSilenceWithOneLogLine) {
    // A driver name SDL does not know, so opening the device it asks for fails.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    test::ScratchDir dir;
    ASSERT_TRUE(test::WriteWav(dir.File("Sound/Click.wav"), 500));
    LinesConsole console;
    {
        SdlAudio audio(dir.Path(), &console);
        // Succeeds even without a device; Silent tells the two cases apart.
        EXPECT_TRUE(audio.Open());
        EXPECT_TRUE(audio.Silent());
        const auto click = audio.LoadSound("Sound/Click.wav");
        // Handles and channels behave as usual in silence, so game code needs no special path.
        EXPECT_GE(audio.Play(click, 0, 0), 3);
    }
    // Counted after the audio object is gone, so a line logged while closing would be noticed too.
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find("no sound device"), std::string::npos);
    // The variable outlives this test, so the dummy driver is put back for whatever runs next in
    // the process.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace bm
