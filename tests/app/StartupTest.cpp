// Start-up: the order of its steps, the first-run files before the splash, the splash's timing.

#include <algorithm>

#include "AppFixture.h"
#include "platform/AudioRelay.h"
#include "profile/varibles.h"
#include "services/GameService.h"

namespace bm::test {
namespace {

// Backend services that note every call the start-up makes, in one shared list, and pass it on.
struct Journal {
    // In call order across the four services below, so two positions can be compared even when
    // they come from different services.
    std::vector<std::string> events;
    void Note(std::string event) { events.push_back(std::move(event)); }
    /// Position of the first event starting with prefix, or -1.
    int First(const std::string& prefix) const {
        // rfind with position 0 tests the start of the event alone. With "status bar hidden",
        // "sound a", "sound b" in the list, First("sound ") is 1 and Last("sound ") is 2.
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    }
    int Last(const std::string& prefix) const {
        // The test comes before the decrement, so the body sees size - 1 down to 0, and an empty
        // list falls through to -1 without an index being used.
        for (size_t i = events.size(); i-- > 0;)
            if (events[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    }
};

// Notes which pictures are asked for, then answers from the real store. The two other calls pass
// through without a note, as the order tests do not look at them.
class JournalImages : public ImageStore {
  public:
    JournalImages(ImageStore& inner, Journal& journal) : inner_(inner), journal_(journal) {}
    ImageInfo Find(const std::string& file) override {
        journal_.Note("image " + file);
        return inner_.Find(file);
    }
    const AlphaMap* Alpha(int texture) override { return inner_.Alpha(texture); }
    void ReleaseUnused() override { inner_.ReleaseUnused(); }

  private:
    ImageStore& inner_;
    Journal& journal_;
};

// Builds on the relay, which holds inner_ and forwards the remaining calls, so just the two ways
// of loading need an override. Effects and streams get different prefixes, which lets the order
// test pick out the effects.
class JournalAudio : public AudioRelay {
  public:
    JournalAudio(Audio& inner, Journal& journal) : AudioRelay(inner), journal_(journal) {}
    Handle LoadSound(const std::string& file) override {
        journal_.Note("sound " + file);
        return inner_.LoadSound(file);
    }
    Handle LoadStream(const std::string& file) override {
        journal_.Note("stream " + file);
        return inner_.LoadStream(file);
    }

  private:
    Journal& journal_;
};

// The note is made before the call goes on, so an attempt that fails is in the journal too. The
// first run depends on this: the settings and the game data are asked for while neither file
// exists yet.
class JournalFiles : public Files {
  public:
    JournalFiles(Files& inner, Journal& journal) : inner_(inner), journal_(journal) {}
    // A const method can still add to the journal because the class holds a reference to it, and
    // the constness does not reach through a reference.
    FileRead ReadFile(const std::string& name, uint64_t limit) const override {
        journal_.Note("read " + name);
        return inner_.ReadFile(name, limit);
    }
    FileWrite WriteFile(const std::string& name, const std::string& content) override {
        journal_.Note("write " + name);
        return inner_.WriteFile(name, content);
    }
    FileWrite CopyFile(const std::string& from, const std::string& to) override {
        journal_.Note("copy " + from + " to " + to);
        return inner_.CopyFile(from, to);
    }
    std::string Folder() const override { return inner_.Folder(); }

  private:
    Files& inner_;
    Journal& journal_;
};

// Of the device calls, the status bar is the one noted. The dates and the clock come from the
// inner device, so the game runs on the same time as in the other tests.
class JournalDevice : public Device {
  public:
    JournalDevice(Device& inner, Journal& journal) : inner_(inner), journal_(journal) {}
    LocalDate Today() const override { return inner_.Today(); }
    int64_t WallSeconds() const override { return inner_.WallSeconds(); }
    void SetStatusBarHidden(bool hidden) override {
        journal_.Note(hidden ? "status bar hidden" : "status bar shown");
        inner_.SetStatusBarHidden(hidden);
    }
    void SetIdleTimerEnabled(bool enabled) override { inner_.SetIdleTimerEnabled(enabled); }

  private:
    Device& inner_;
    Journal& journal_;
};

class StartupOrder : public AppTest {
  protected:
    // The fixture's backend is part of the base class and so already exists here; the wrappers
    // take their inner services from it.
    StartupOrder()
        : images(*backend.Get().images, journal),
          audio(*backend.Get().audio, journal),
          files(*backend.Get().files, journal),
          device(*backend.Get().device, journal) {}

    // Used in place of StartGame. It swaps four services in a copy of the backend and leaves the
    // rest as they are. The game is stored in app, so the fixture's helpers work on it as usual.
    void StartJournalled() {
        Backend journalled = backend.Get();
        journalled.images = &images;
        journalled.audio = &audio;
        journalled.files = &files;
        journalled.device = &device;
        app = std::make_unique<GameApp>(journalled);
        app->Start();
    }

    // The game goes before the journalled services it holds.
    ~StartupOrder() override { app.reset(); }

    // Declared before the four wrappers that refer to it: members are made in this order and
    // destroyed in reverse, so the journal outlives them.
    Journal journal;
    JournalImages images;
    JournalAudio audio;
    JournalFiles files;
    JournalDevice device;
};

TEST_F(StartupOrder, StepsRunInTheirFixedOrder) {
    StartJournalled();
    const Journal& j = journal;
    ASSERT_FALSE(j.events.empty());
    // Being first among the noted events also puts it ahead of the loading of the effects.
    EXPECT_EQ(j.events.front(), "status bar hidden") << "the status bar goes before anything else";

    // Positions in the journal, with -1 for a step that did not happen. The first and last effect
    // together bracket the whole run of effect loads.
    const int firstEffect = j.First("sound ");
    const int lastEffect = j.Last("sound ");
    const int serviceConfig = j.First(std::string("read ") + GameService::kConfigFile);
    const int settingsRead = j.First(std::string("read ") + varibles::kSettingsFile);
    const int settingsWrite = j.First(std::string("write ") + varibles::kSettingsFile);
    const int dataRead = j.First(std::string("read ") + varibles::kGameDataFile);
    const int dataWrite = j.First(std::string("write ") + varibles::kGameDataFile);
    const int splash = j.First("image Splash.png");

    // These checks keep a missing step from passing as an early one, since -1 is less than any
    // real position. The two writes need no check here: at -1 they would fail the comparison with
    // the read before them.
    ASSERT_GE(firstEffect, 0) << "the audio service loads its effects when made";
    ASSERT_GE(serviceConfig, 0) << "initialising the service reads its configuration";
    ASSERT_GE(settingsRead, 0);
    ASSERT_GE(dataRead, 0);
    ASSERT_GE(splash, 0);
    // The audio is made among the services, so its effects load before the service starts up.
    EXPECT_LT(lastEffect, serviceConfig);
    // The service is initialised before the profile is loaded.
    EXPECT_LT(serviceConfig, settingsRead);
    // Settings first, then the game data; each first-run file written before the next step.
    EXPECT_LT(settingsRead, settingsWrite);
    // On a first run the settings file is written right where it was found missing, not gathered
    // up with the game data for a later save.
    EXPECT_LT(settingsWrite, dataRead);
    EXPECT_LT(dataRead, dataWrite);
    // Everything before the splash's picture is asked for.
    EXPECT_LT(dataWrite, splash);
    // The main menu is not built during start-up.
    EXPECT_EQ(j.First("image Interface/MainMenuBG.png"), -1);
}

TEST_F(AppTest, FirstRunWritesBothFilesBeforeTheSplash) {
    // An empty folder is what makes this a first run; files left in it would be loaded instead.
    ASSERT_FALSE(docs.Read(varibles::kSettingsFile));
    ASSERT_FALSE(docs.Read(varibles::kGameDataFile));
    StartGame();
    EXPECT_EQ(rt().CurrentSceneName(), "openingScreen");
    // The files below must therefore come from Start itself and not from work done in a later
    // tick.
    EXPECT_EQ(rt().Frame(), 0u) << "start-up runs no tick";
    const auto settings = docs.Read(varibles::kSettingsFile);
    const auto data = docs.Read(varibles::kGameDataFile);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(data);
    EXPECT_FALSE(settings->empty());
    EXPECT_FALSE(data->empty());
    // The files hold the profile the game now runs with.
    EXPECT_EQ(game().profile.GetPlayerCash(), 5000);
    EXPECT_EQ(game().profile.GetWeaponsLevelArray(1), 1);
    EXPECT_EQ(game().profile.GetCurrentScreen(), "Main");
    EXPECT_EQ(game().service.DisplayName(), "Brackenmaw");
}

TEST_F(AppTest, ExistingFilesAreLoadedNotReplaced) {
    StartGame();
    // Both values differ from what a first run would set up: the cash starts at 5000 there, and
    // this amount also needs more than 32 bits. Falling back to defaults would show at once.
    game().profile.SetPlayerCash(123456789012LL);
    game().profile.SetMusicOn(false);
    game().profile.SaveSettings();
    game().profile.SaveGameData();
    const auto settings = docs.Read(varibles::kSettingsFile);
    const auto data = docs.Read(varibles::kGameDataFile);
    // Ends the first game, which also frees its lock on the folder; with the lock still held, the
    // second start would be refused.
    app.reset();

    StartGame();
    EXPECT_EQ(game().profile.GetPlayerCash(), 123456789012LL);
    EXPECT_FALSE(game().profile.GetMusicOn());
    // Compared as whole contents: loading must neither rewrite a file with defaults nor save it
    // back in a changed form.
    EXPECT_EQ(docs.Read(varibles::kSettingsFile), settings);
    EXPECT_EQ(docs.Read(varibles::kGameDataFile), data);
}

TEST_F(AppTest, EverySceneIsRegistered) {
    StartGame();
    for (const char* scene : {"openingScreen", "sceneLoad", "mainmenu", "LevelSelection", "BattleSetup",
                              "Shop", "OptionsMenu", "CreditsMenu", "ComicPanel", "gameplay"})
        EXPECT_TRUE(rt().HasScene(scene)) << scene;
}

TEST_F(AppTest, StartIsRunOnce) {
    StartGame();
    // The address stands for the identity of the runtime: a second Start must not build a new one
    // or begin the splash again.
    Runtime* first = &rt();
    app->Start();
    EXPECT_EQ(&rt(), first);
    EXPECT_EQ(rt().CurrentSceneName(), "openingScreen");
}

TEST_F(AppTest, SplashPictureOverhangsTheScreenTopAndBottom) {
    StartGame();
    const Image* splash = FindShownImage(rt(), "Splash.png");
    ASSERT_NE(splash, nullptr);
    const Rect bounds = splash->ScreenBounds();
    EXPECT_FLOAT_EQ(bounds.x1, 0);
    EXPECT_FLOAT_EQ(bounds.x2, 480);
    // A 480 by 360 picture centred on a 480 by 320 screen: (360 - 320) / 2 = 20 units beyond both
    // the top and the bottom.
    EXPECT_FLOAT_EQ(bounds.y1, -20);
    EXPECT_FLOAT_EQ(bounds.y2, 340);
    EXPECT_FALSE(rt().IsTransitioning()) << "the splash comes with no transition";
}

// What the player does during the splash; none of it may shorten or lengthen it.
struct SplashInput {
    const char* name;
    // Called again and again during the splash, so an input that restarted the timer would push
    // the end back each time.
    std::function<void(Runtime&)> act;
};

class SplashTiming : public AppTest, public ::testing::WithParamInterface<SplashInput> {};

TEST_P(SplashTiming, LastsExactly5000ms) {
    StartGame();
    Runtime& r = rt();
    int64_t leftAt = -1;
    // At 30 ticks a second this bound is about 6.7 seconds, past the 150 ticks that 5000 ms take.
    // If the splash never ends, leftAt stays -1 and the check fails rather than hangs.
    for (int tick = 0; tick < 200 && leftAt < 0; ++tick) {
        // Acts before ticks 3, 13, 23 and so on: early in the splash and then at a steady pace up
        // to its end.
        if (tick % 10 == 3) GetParam().act(r);
        r.Tick();
        // The start of the fade counts as the end of the splash, so the fade's own length is not
        // part of the 5000 ms. The clock begins at 0 with the game, hence no start time is
        // subtracted.
        if (r.IsTransitioning() || r.CurrentSceneName() != "openingScreen") leftAt = r.NowMs();
    }
    EXPECT_EQ(leftAt, 5000);
    SettleTransition(r);
    EXPECT_EQ(r.CurrentSceneName(), "mainmenu");
}

INSTANTIATE_TEST_SUITE_P(Inputs, SplashTiming,
                         ::testing::Values(SplashInput{"Nothing", [](Runtime&) {}},
                                           SplashInput{"Taps", [](Runtime& r) { Tap(r, 240, 160); }},
                                           SplashInput{"Swipes",
                                                       [](Runtime& r) {
                                                           r.HandleTouch(TouchPhase::Began, 10, 10);
                                                           r.HandleTouch(TouchPhase::Moved, 300, 200);
                                                           r.HandleTouch(TouchPhase::Ended, 470, 310);
                                                       }},
                                           SplashInput{"HeldFinger",
                                                       [](Runtime& r) {
                                                           // No release is ever sent, so the finger stays down
                                                           // through the splash and into the fade.
                                                           r.HandleTouch(TouchPhase::Began, 240, 160);
                                                       }},
                                           SplashInput{"Shakes", [](Runtime& r) { r.HandleShake(); }}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AppTest, SplashFadesToTheMenu) {
    StartGame();
    TickUntil(
        rt(), [this] { return rt().IsTransitioning(); }, 200);
    ASSERT_TRUE(rt().IsTransitioning());
    // Seen while the transition is running; once it has settled, the same search must find
    // nothing.
    EXPECT_NE(FindShownImage(rt(), "Splash.png"), nullptr) << "a fade shows the splash going out";
    SettleTransition(rt());
    EXPECT_EQ(rt().CurrentSceneName(), "mainmenu");
    EXPECT_EQ(FindShownImage(rt(), "Splash.png"), nullptr);
    EXPECT_NE(FindShownImage(rt(), "Interface/MainMenuBG.png"), nullptr);
}

// The splash's timer is the splash's own: left early, it never changes the screen.
TEST_F(AppTest, SplashTimerGoesWithTheSplash) {
    StartGame();
    rt().GotoScene("OptionsMenu", Transition::None);
    SettleTransition(rt());
    ASSERT_EQ(rt().CurrentSceneName(), "OptionsMenu");
    // Runs past 5000 ms, when the splash's timer would have fired. Settling afterwards lets a
    // transition begun late finish, so the scene name would give it away.
    TickUntil(rt(), [this] { return rt().NowMs() >= 6000; });
    SettleTransition(rt());
    EXPECT_EQ(rt().CurrentSceneName(), "OptionsMenu");
}

}  // namespace
}  // namespace bm::test
