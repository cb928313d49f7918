// The game service: kept unlocks, the queue for a later sync, the configuration file, the secret
// kept out of every output, and the achievements dashboard over the current scene.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "CaseName.h"
#include "platform/FolderFiles.h"
#include "platform/Runtime.h"
#include "platform/TestRuntime.h"
#include "platform/headless/Headless.h"
#include "services/GameService.h"
#include "support/FaultyFileSystem.h"
#include "widgets/ui.h"

namespace bm {
namespace {

// Tests the game service through its public calls against a headless backend and a real temporary
// folder. Folder plants and reads the files, and World builds backend, runtime and service over
// it, so a second World on the same Folder acts as a restart that knows only what was saved. The
// state file is read when the service is constructed, while InitGameService reads the
// configuration and reports on the console. The dashboard tests add a scene that counts the
// touches reaching it, to show that the overlay blocks them while open.
struct Folder {
    void Put(const std::string& name, const std::string& content) const {
        // Binary mode keeps line endings and byte order marks exactly as given. The temporary
        // stream closes at the end of the statement, so the file is complete before a service
        // reads it.
        std::ofstream(path / name, std::ios::binary) << content;
    }
    // A file that does not exist gives an empty string, so a test that cares about the difference
    // must ask Exists.
    std::string Get(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    test::TempDir dir;
    // Initialized from dir, so it has to be declared after it.
    std::filesystem::path path{dir.path};
};

const std::string kKey = "A1b2C3d4E5f6G7h8I9j0Kk";                          // 22
const std::string kSecret = "S3cr3tS3cr3tS3cr3tS3cr3tS3cr3tS3cr3tS3cr3tX";  // 43
const std::string kAppId = "482913";

// Valid but untidy on purpose: a comment line, spaces around one equals sign and a CR LF ending.
// The parser has to strip all of these, or the secret would carry a stray carriage return and fail
// its check.
std::string ValidConfig() {
    return "# service settings\nProductKey=" + kKey + "\nProductSecret = " + kSecret +
           "\r\nApplicationId=" + kAppId + "\n";
}

// The order of the members matters: the runtime is built from the backend and the service from the
// runtime, and they are destroyed in reverse.
struct World {
    explicit World(const Folder& f) : hb(f.path.string()), rt(hb.Get()), service(rt) {}
    HeadlessBackend hb;
    Runtime rt;
    GameService service;
};

TEST(GameServiceUnlocks, KeptWithTheirFirstDateAcrossRestarts) {
    Folder f;
    {
        // The inner block destroys the first world before the next one opens the same folder, so
        // what the second sees can come only from disk.
        World w(f);
        w.hb.device.SetToday({2026, 12, 23});
        w.service.InitGameService("Brackenmaw");
        w.service.UnlockAchievement(1038802);
        // The same id is unlocked again a day later. Dates are packed as year, month, day, so 23
        // December 2026 is 20261223, and that value must survive the repeat.
        w.hb.device.SetToday({2026, 12, 24});
        w.service.UnlockAchievement(1038802);
        w.service.UnlockAchievement(1038612);
        EXPECT_EQ(w.service.UnlockDate(1038802), 20261223) << "a repeat keeps the first date";
    }
    World w(f);
    w.service.InitGameService("Brackenmaw");
    EXPECT_TRUE(w.service.IsUnlocked(1038802));
    EXPECT_TRUE(w.service.IsUnlocked(1038612));
    EXPECT_FALSE(w.service.IsUnlocked(1038822));
    EXPECT_EQ(w.service.UnlockDate(1038802), 20261223);
    EXPECT_EQ(w.service.UnlockDate(1038612), 20261224);
    // Zero is the date of an achievement that is still locked.
    EXPECT_EQ(w.service.UnlockDate(1038822), 0);
    EXPECT_TRUE(w.service.ReportedThisRun().empty()) << "reports are counted per run";
}

TEST(GameServiceUnlocks, RepeatIsHarmlessButStillReported) {
    Folder f;
    World w(f);
    w.service.InitGameService("Brackenmaw");
    w.service.UnlockAchievement(1038532);
    // The file as it stands after one unlock; the five repeats below must leave it byte for byte
    // the same.
    const std::string afterFirst = f.Get(GameService::kStateFile);
    for (int i = 0; i < 5; ++i) w.service.UnlockAchievement(1038532);
    EXPECT_EQ(f.Get(GameService::kStateFile), afterFirst);
    // The reports count each call, 1 + 5 = 6, while the queue for a sync holds the id once.
    EXPECT_EQ(w.service.ReportedThisRun(), std::vector<long long>(6, 1038532));
    EXPECT_EQ(w.service.PendingSync(), std::vector<long long>{1038532});
}

TEST(GameServiceUnlocks, QueueWaitsForASyncInOrderAndPersists) {
    Folder f;
    {
        World w(f);
        w.service.InitGameService("Brackenmaw");
        // Four calls with one repeat: the second 1038722 neither adds an entry nor moves the
        // first, so three ids remain in order of first unlock.
        for (long long id : {1038722LL, 1038512LL, 1038722LL, 1038602LL}) w.service.UnlockAchievement(id);
        EXPECT_EQ(w.service.PendingSync(), (std::vector<long long>{1038722, 1038512, 1038602}));
    }
    World w(f);
    w.service.InitGameService("Brackenmaw");
    EXPECT_EQ(w.service.PendingSync(), (std::vector<long long>{1038722, 1038512, 1038602}));
}

TEST(GameServiceUnlocks, DamagedStateFileKeepsWhatItCanRead) {
    Folder f;
    // One good line of each sort among noise, fields that are not numbers, a blank line, and a
    // last line cut off before its id and newline. Reading must go on past each bad line, as the
    // good pending line comes after two of them.
    f.Put(GameService::kStateFile,
          "unlocked 1038512 20260101\ngarbage here\nunlocked x y\npending 1038512\n\npending");
    World w(f);
    w.service.InitGameService("Brackenmaw");
    EXPECT_TRUE(w.service.IsUnlocked(1038512));
    EXPECT_EQ(w.service.PendingSync(), std::vector<long long>{1038512});
}

// Passes reads on to the wrapped files but refuses writes and copies, like a full disk. It holds a
// reference, so the wrapped object must outlive it.
class FailingWrites : public Files {
  public:
    explicit FailingWrites(Files& inner) : inner_(inner) {}
    FileRead ReadFile(const std::string& name, uint64_t limit) const override {
        return inner_.ReadFile(name, limit);
    }
    FileWrite WriteFile(const std::string&, const std::string&) override {
        return {false, "writing: No space"};
    }
    FileWrite CopyFile(const std::string&, const std::string&) override {
        return {false, "writing: No space"};
    }
    std::string Folder() const override { return inner_.Folder(); }

  private:
    Files& inner_;
};

TEST(GameServiceUnlocks, UnwritableFolderKeepsUnlocksInMemory) {
    Folder f;
    HeadlessBackend hb(f.path.string());
    FailingWrites files(hb.files);
    Backend b = hb.Get();
    // The replacement must be in place before the runtime is built from this backend. Because
    // files is declared ahead of the runtime and service, it also outlives them.
    b.files = &files;
    Runtime rt(b);
    GameService service(rt);
    service.InitGameService("Brackenmaw");
    // Drains the lines printed at start-up, so the count below covers just the unlock: one failed
    // save gives one message.
    hb.console.TakeNew();
    service.UnlockAchievement(1038702);
    EXPECT_TRUE(service.IsUnlocked(1038702));
    EXPECT_EQ(hb.console.TakeNew().size(), 1u);
}

// ---- configuration

TEST(GameServiceConfig, WithoutAFileItRunsLocally) {
    Folder f;
    World w(f);
    w.service.InitGameService("Brackenmaw");
    EXPECT_FALSE(w.service.Configured());
    EXPECT_EQ(w.service.DisplayName(), "Brackenmaw");
    const auto lines = w.hb.console.TakeNew();
    // Exactly one line: a missing configuration is an ordinary way to run, told once, and unlocks
    // still work.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("on this device only"), std::string::npos);
    w.service.UnlockAchievement(1038592);
    EXPECT_TRUE(w.service.IsUnlocked(1038592));
}

TEST(GameServiceConfig, ValidFileIsRead) {
    Folder f;
    f.Put(GameService::kConfigFile, ValidConfig());
    World w(f);
    w.service.InitGameService("Brackenmaw");
    EXPECT_TRUE(w.service.Configured());
    EXPECT_EQ(w.service.ApplicationId(), kAppId);
}

// One broken configuration: what labels the case in test output, content is the file, and named is
// the setting that the console message must mention.
struct BadConfig {
    const char* what;
    std::string content;
    const char* named;
};

// GoogleTest finds this function by its name and argument type. Without it a failure would print
// the raw bytes of the struct.
void PrintTo(const BadConfig& c, std::ostream* os) { *os << c.what; }

class GameServiceBadConfig : public ::testing::TestWithParam<BadConfig> {};

// One bad setting is enough to turn the whole configuration down. The player gets a single line
// that names the setting, and the service runs locally.
TEST_P(GameServiceBadConfig, FallsBackToLocalAndNamesTheSetting) {
    const BadConfig& c = GetParam();
    Folder f;
    f.Put(GameService::kConfigFile, c.content);
    World w(f);
    w.service.InitGameService("Brackenmaw");
    EXPECT_FALSE(w.service.Configured()) << c.what;
    const auto lines = w.hb.console.TakeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
}

// Each case spoils one setting and keeps the other two valid, so the name in the message can point
// to only one culprit. The key with a symbol still has 22 characters, which means its length
// cannot be the reason for the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameServiceBadConfig,
    ::testing::Values(
        BadConfig{"short secret", "ProductKey=" + kKey + "\nProductSecret=abc\nApplicationId=" + kAppId,
                  "ProductSecret"},
        BadConfig{"no key", "ProductSecret=" + kSecret + "\nApplicationId=" + kAppId, "ProductKey"},
        BadConfig{"letters in the id",
                  "ProductKey=" + kKey + "\nProductSecret=" + kSecret + "\nApplicationId=48a913",
                  "ApplicationId"},
        BadConfig{"key with a symbol",
                  "ProductKey=A1b2C3d4E5f6G7h8I9j0K$\nProductSecret=" + kSecret + "\nApplicationId=" + kAppId,
                  "ProductKey"}),
    bm::PrintedCaseName());

// Walks the tree depth first and collects texts at any depth, in child order. The kind is checked
// before each static_cast, which itself checks nothing.
std::vector<std::string> TextsUnder(const Group& g) {
    std::vector<std::string> out;
    for (const ObjectRef& child : g.Children()) {
        if (child->GetKind() == DisplayObject::Kind::Text)
            out.push_back(static_cast<const Text&>(*child).GetText());
        if (child->GetKind() == DisplayObject::Kind::Group)
            for (auto& t : TextsUnder(static_cast<const Group&>(*child))) out.push_back(t);
    }
    return out;
}

TEST(GameServiceSecret, NeverInTheConsoleTheFilesOrTheDashboard) {
    Folder f;
    f.Put(GameService::kConfigFile, ValidConfig());
    World w(f);
    w.service.InitGameService("Brackenmaw");
    w.service.UnlockAchievement(1038512);
    // Opening the dashboard and ticking a few frames gives it the chance to build its texts before
    // they are searched.
    w.service.ShowDashboard("achievements");
    for (int i = 0; i < 3; ++i) w.rt.Tick();
    // Looks through Lines, the whole console record, so messages from start-up are covered as
    // well.
    for (const std::string& line : w.hb.console.Lines()) {
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    }
    EXPECT_EQ(f.Get(GameService::kStateFile).find(kSecret), std::string::npos);
    for (const std::string& t : TextsUnder(w.rt.Stage())) EXPECT_EQ(t.find(kSecret), std::string::npos) << t;

    // A secret that is malformed is not echoed either.
    Folder g;
    // This value has the wrong form, so the service has something to complain about; the complaint
    // must not quote it.
    g.Put(GameService::kConfigFile, "ProductSecret=Tiny$ecretValue\n");
    World v(g);
    v.service.InitGameService("Brackenmaw");
    for (const std::string& line : v.hb.console.Lines())
        EXPECT_EQ(line.find("Tiny$ecretValue"), std::string::npos);
}

// ---- the dashboard

class Backdrop : public Scene {
  public:
    explicit Backdrop(Runtime& rt, int& touches) : rt_(rt), touches_(touches) {}
    GroupRef New() override {
        auto root = std::make_shared<Group>();
        // At 480 by 360 points centred on (240, 160) the picture spans 0 to 480 across and -20 to
        // 340 down, so no point of a 480 by 320 screen misses it.
        ImageRef bg = rt_.NewImage(root.get(), "Interface/MainMenuBG.png", 480, 360);
        bg->SetPosition(240, 160);
        bg->touchListener = [this](const TouchEvent&) {
            ++touches_;
            return true;
        };
        bg->tapListener = [this](const TapEvent&) {
            ++touches_;
            return true;
        };
        rt_.AddTouchListener("backdropScreen", [this](const TouchEvent&) {
            ++touches_;
            // Returning false leaves the touch unclaimed, so counting here does not keep it from
            // other listeners.
            return false;
        });
        return root;
    }

  private:
    Runtime& rt_;
    int& touches_;
};

struct DashboardWorld : World {
    explicit DashboardWorld(const Folder& f) : World(f) {
        // The scene must be registered before GotoScene can find it by name. The two ticks let it
        // come up before a test looks at the stage.
        rt.RegisterScene("backdrop", [this] { return std::make_unique<Backdrop>(rt, touches); });
        rt.GotoScene("backdrop", Transition::None);
        for (int i = 0; i < 2; ++i) rt.Tick();
        service.InitGameService("Brackenmaw");
    }
    // Press and release each get a tick of their own, so they fall in separate frames as with a
    // real finger.
    void Tap(float x, float y) {
        rt.HandleTouch(TouchPhase::Began, x, y);
        rt.Tick();
        rt.HandleTouch(TouchPhase::Ended, x, y);
        rt.Tick();
    }
    // Searches the groups standing directly on the stage, other than the scene's own view, and
    // returns the first button that is a direct child of one. With no dashboard open it finds none
    // and returns nullptr.
    ui::Button* CloseButton() {
        for (size_t i = 0; i < rt.Stage().NumChildren(); ++i) {
            auto* g = dynamic_cast<Group*>(rt.Stage().ChildAt(i));
            if (!g || g == &rt.SceneView()) continue;
            for (const ObjectRef& c : g->Children())
                if (auto* b = dynamic_cast<ui::Button*>(c.get())) return b;
        }
        return nullptr;
    }
    int touches = 0;
};

// Counts the texts that contain the part, not its occurrences; a text holding it twice adds one.
// Case matters.
int CountContaining(const std::vector<std::string>& texts, const std::string& part) {
    int n = 0;
    for (const auto& t : texts) n += t.find(part) != std::string::npos ? 1 : 0;
    return n;
}

TEST(GameServiceDashboard, OpensOverTheSceneAndClosesWithoutASceneChange) {
    Folder f;
    DashboardWorld w(f);
    Scene* scene = w.rt.CurrentScene();
    // Also the index of the next child added, which is how the dashboard is found further down.
    const size_t stageBefore = w.rt.Stage().NumChildren();
    w.service.ShowDashboard("achievements");
    w.rt.Tick();
    EXPECT_TRUE(w.service.DashboardOpen());
    EXPECT_EQ(w.rt.Stage().NumChildren(), stageBefore + 1);
    // A higher index on the stage is drawn later, so the dashboard lies above the scene.
    EXPECT_GT(w.rt.Stage().IndexOf(w.rt.Stage().ChildAt(stageBefore)),
              w.rt.Stage().IndexOf(&w.rt.SceneView()));
    EXPECT_EQ(w.rt.CurrentSceneName(), "backdrop");
    // Comparing the pointer as well as the name shows that the scene was kept, not built anew
    // under the same name.
    EXPECT_EQ(w.rt.CurrentScene(), scene);
    EXPECT_FALSE(w.rt.IsTransitioning());

    w.service.ShowDashboard("achievements");  // a second press while open opens nothing more
    EXPECT_EQ(w.rt.Stage().NumChildren(), stageBefore + 1);

    ui::Button* close = w.CloseButton();
    ASSERT_NE(close, nullptr);
    // Screen bounds are in the same coordinates as touches, so their midpoint can be tapped
    // without allowing for the groups around the button.
    const Rect r = close->ScreenBounds();
    w.Tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    w.rt.Tick();
    EXPECT_FALSE(w.service.DashboardOpen());
    EXPECT_EQ(w.rt.Stage().NumChildren(), stageBefore);
    EXPECT_EQ(w.rt.CurrentScene(), scene);
    EXPECT_EQ(w.touches, 0) << "closing it reached nothing beneath";

    // The counterpart of the zero above: it proves that the counter works and that no blocker was
    // left behind.
    w.Tap(100, 100);
    EXPECT_GT(w.touches, 0) << "the scene gets touches again once it is closed";
}

TEST(GameServiceDashboard, TouchesDoNotReachTheSceneBeneath) {
    Folder f;
    DashboardWorld w(f);
    w.service.ShowDashboard("achievements");
    w.rt.Tick();
    // Points near the edges and in the middle, so a panel smaller than the screen must block
    // touches beside it too. None of them may close it.
    for (auto [x, y] : {std::pair{10.f, 10.f}, {240.f, 160.f}, {470.f, 40.f}, {60.f, 300.f}}) w.Tap(x, y);
    EXPECT_EQ(w.touches, 0);
    EXPECT_TRUE(w.service.DashboardOpen());
}

TEST(GameServiceDashboard, ListsEveryAchievementWithItsState) {
    Folder f;
    DashboardWorld w(f);
    w.hb.device.SetToday({2026, 12, 23});
    w.service.UnlockAchievement(1038512);
    w.service.ShowDashboard("achievements");
    w.rt.Tick();

    std::set<std::string> names;
    int locked = 0, unlocked = 0;
    // The limit stops the loop if the arrow never goes away. The normal way out is the last page,
    // which shows no "NEXT >".
    for (int page = 0; page < 10; ++page) {
        const auto texts = TextsUnder(w.rt.Stage());
        for (const AchievementInfo& a : GameService::Achievements())
            if (CountContaining(texts, a.name)) names.insert(a.name);
        // The search respects case, so "Unlocked 2026-12-23" does not count as "Locked" and the
        // two sums stay apart.
        locked += CountContaining(texts, "Locked");
        unlocked += CountContaining(texts, "Unlocked 2026-12-23");
        if (!CountContaining(texts, "NEXT >")) break;
        // Tap the page arrow by its text.
        std::function<Text*(Group&)> find = [&](Group& g) -> Text* {
            // Depth-first search that returns the text object itself, since its bounds are needed
            // for the tap.
            for (const ObjectRef& c : g.Children()) {
                if (auto* t = dynamic_cast<Text*>(c.get()); t && t->GetText() == "NEXT >") return t;
                if (auto* sub = dynamic_cast<Group*>(c.get()))
                    if (Text* t = find(*sub)) return t;
            }
            return nullptr;
        };
        Text* next = find(w.rt.Stage());
        ASSERT_NE(next, nullptr);
        const Rect r = next->ScreenBounds();
        w.Tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        // One more frame after the release, so the new page stands before its texts are collected.
        w.rt.Tick();
    }
    EXPECT_EQ(names.size(), GameService::Achievements().size()) << "every achievement shows on some page";
    EXPECT_EQ(unlocked, 1);
    // One achievement was unlocked, so the rest must each show as locked once, summed over the
    // pages.
    EXPECT_EQ(locked, static_cast<int>(GameService::Achievements().size()) - 1);
    EXPECT_EQ(w.touches, 0);
}

// An unknown page name is ignored: no overlay is left on the stage to block touches.
TEST(GameServiceDashboard, OtherPagesOpenNothing) {
    Folder f;
    DashboardWorld w(f);
    const size_t before = w.rt.Stage().NumChildren();
    w.service.ShowDashboard("leaderboards");
    EXPECT_FALSE(w.service.DashboardOpen());
    EXPECT_EQ(w.rt.Stage().NumChildren(), before);
}

TEST(GameServiceCatalogue, HoldsEveryIdTheGameReports) {
    // The ids of the profile's rules, the end of battle and the Shop.
    const std::set<long long> used = {1038512, 1038522, 1038532, 1038542, 1038552, 1038562, 1038572, 1038582,
                                      1038592, 1038602, 1038612, 1038642, 1038652, 1038672, 1038692, 1038702,
                                      1038722, 1038732, 1038742, 1038762, 1038772, 1038782, 1038792, 1038802,
                                      1038812, 1038822, 1038682, 1038712, 1038662};
    std::set<long long> listed;
    for (const AchievementInfo& a : GameService::Achievements()) {
        // A set would swallow a repeated id silently, so the result of insert is checked. The
        // comparison after the loop then fails both for an id missing from the catalogue and for
        // one the game never reports.
        EXPECT_TRUE(listed.insert(a.id).second) << "listed twice: " << a.id;
        EXPECT_GT(std::string(a.name).size(), 2u);
        EXPECT_GT(std::string(a.description).size(), 10u);
    }
    EXPECT_EQ(listed, used);
}

// ---- bad disks and bad content

bool Exists(const Folder& f, const std::string& name) { return std::filesystem::exists(f.path / name); }

// Begins straight with a setting, unlike ValidConfig with its comment line. A byte order mark put
// in front therefore touches the name ProductKey and would spoil it if it were not skipped.
const std::string kConfigOnly =
    "ProdejsWad=J9i9M8d6C7x5F9x0Q3r4Tj\nUywlgnrBdgtsb=K5og9jB8pw6iM4ic3vD7ip3rP8oz3kB3kq2eF0vt1xE\n"
    "ApplicationId=482913\n";

TEST(GameServiceConfig, AByteOrderMarkIsSkipped) {
    Folder f;
    f.Put(GameService::kConfigFile, "\xEF\xBB\xBF" + kConfigOnly);
    World w(f);
    w.service.InitGameService("Brackenmaw");
    EXPECT_TRUE(w.service.Configured());
    EXPECT_EQ(w.service.ApplicationId(), "482913");
}

TEST(GameServiceConfig, AnUnreadableConfigurationSaysWhy) {
    Folder f;
    // A directory with the file's name exists but cannot be read as a file, which must be told
    // apart from having no configuration at all.
    std::filesystem::create_directory(f.path / GameService::kConfigFile);
    World w(f);
    w.service.InitGameService("Brackenmaw");
    EXPECT_FALSE(w.service.Configured());
    bool said = false;
    for (const std::string& line : w.hb.console.Lines())
        said = said || line.find("a folder stands in its place") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST(GameServiceState, LinesThatAreNotUnlocksAreSkippedAndTheFileKept) {
    Folder f;
    // The second id has 23 digits and overflows a 64-bit integer, whose limit has 19; it must be
    // skipped like the noise, not wrapped or clamped.
    const std::string content =
        "unlocked 1038512 20260101\nunlocked 99999999999999999999999 1\npending\nnoise\n";
    f.Put(GameService::kStateFile, content);
    World w(f);
    // InitGameService was not called: the constructor alone has read the state and set the damaged
    // copy aside.
    EXPECT_TRUE(w.service.IsUnlocked(1038512));
    EXPECT_EQ(f.Get(std::string(GameService::kStateFile) + ".damaged"), content);
}

// The service must accept its own output. If the writer and reader disagreed on the format, each
// restart would set aside a good file as damaged.
TEST(GameServiceState, AWrittenFileIsNotDamaged) {
    Folder f;
    {
        World w(f);
        w.service.UnlockAchievement(1038512);
        w.service.UnlockAchievement(1038612);
    }
    World w(f);
    EXPECT_TRUE(w.service.IsUnlocked(1038612));
    EXPECT_FALSE(Exists(f, std::string(GameService::kStateFile) + ".damaged"));
}

TEST(GameServiceState, AFileOverOneMegabyteIsDamagedAndReadOnlyToTheLimit) {
    Folder f;
    std::string big = "unlocked 1038512 20260101\n";
    while (big.size() < 3 * 1024 * 1024) big += "pending 1038512\n";
    f.Put(GameService::kStateFile, big);
    World w(f);
    EXPECT_TRUE(w.service.IsUnlocked(1038512));
    // Tens of thousands of repeats of the same pending line fall together into one entry.
    EXPECT_EQ(w.service.PendingSync(), std::vector<long long>{1038512});
    // The copy holds what was read, never more: a huge file must not fill the disk twice over.
    const std::string copy = f.Get(std::string(GameService::kStateFile) + ".damaged");
    EXPECT_EQ(copy.size(), GameService::kStateLimit);
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of a megabyte each.
    EXPECT_TRUE(copy == big.substr(0, GameService::kStateLimit)) << "the first megabyte, as it was";
}

TEST(GameServiceState, ReadingIsLinearInTheFileSize) {
    // 60,000 distinct ids in just under a megabyte: a walk that looks each one up in a list takes
    // seconds, a linear one milliseconds.
    Folder f;
    std::string content;
    // Lines reach 17 bytes at five-digit ids, so stopping 40 bytes early keeps the last one under
    // 1,000,000 and the file within the limit.
    for (long long id = 1; content.size() < 1000 * 1000 - 40; ++id)
        content += "unlocked " + std::to_string(id) + " 1\n";
    f.Put(GameService::kStateFile, content);
    const auto start = std::chrono::steady_clock::now();
    // The clock runs around the construction, because that is where the file is read.
    World w(f);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(w.service.IsUnlocked(1));
    EXPECT_LT(ms, 1000);
}

TEST(GameServiceState, ARepeatAfterAFailedSaveSavesAgain) {
    Folder f;
    HeadlessBackend hb(f.path.string());
    test::FaultyFileSystem faults;
    FolderFiles files(f.path.string(), faults);
    Backend b = hb.Get();
    b.files = &files;
    Runtime rt(b);
    GameService service(rt);
    // Saving ends with a rename into place, so when that step fails no state file appears under
    // the real name.
    faults.Fail(test::FaultyFileSystem::Call::Rename, EIO);
    service.UnlockAchievement(1038512);
    EXPECT_FALSE(Exists(f, GameService::kStateFile));
    faults.Clear();
    // A repeat normally leaves the file alone. Here the service must remember that the last save
    // failed and write again, or the unlock would be lost at the next start.
    service.UnlockAchievement(1038512);
    EXPECT_NE(f.Get(GameService::kStateFile).find("unlocked 1038512"), std::string::npos);
}

TEST(GameServiceState, AnUnlockAlreadyQueuedIsQueuedOnce) {
    Folder f;
    // An id can be queued without an unlocked line. Unlocking it has to add the missing line and
    // leave the queue as it is.
    f.Put(GameService::kStateFile, "pending 1038512\n");
    {
        World w(f);
        w.service.UnlockAchievement(1038512);
        EXPECT_EQ(w.service.PendingSync(), std::vector<long long>{1038512});
    }
    // Pins the exact format: unlocks come before the queue, one per line. The date is the headless
    // device's own, as the test sets none.
    EXPECT_EQ(f.Get(GameService::kStateFile), "unlocked 1038512 20110101\npending 1038512\n");
}

}  // namespace
}  // namespace bm
