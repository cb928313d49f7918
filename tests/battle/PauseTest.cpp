// The pause screen: stopping and resuming play with every effect where it was, paused time, the
// supplies and their rules, and the in-battle options.
#include <algorithm>

#include "BattleFixture.h"
#include "CaseName.h"
#include "battle/BattleEnd.h"
#include "battle/Camera.h"
#include "battle/PauseScreen.h"
#include "support/Find.h"

namespace bm::battletest {
namespace {

class PauseTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        RegisterStandIns({"mainmenu"});
    }
    DisplayObject* Find(Group& group, const std::string& name) { return test::Named(group, name); }
    std::string TextOf(BattleState& b, const std::string& name) {
        DisplayObject* t = Find(*b.Layers.GetResultLayer(), name);
        return t ? static_cast<Text*>(t)->GetText() : "<none>";
    }
    // Taps the centre of the object's bounds on screen, so the touch goes through the normal input
    // path. ASSERT_NE ends only this helper when the object is missing: the calling test carries
    // on and may report more failures.
    void Press(BattleState& b, const std::string& name) {
        DisplayObject* object = Find(*b.Layers.GetResultLayer(), name);
        ASSERT_NE(object, nullptr) << name;
        const Rect box = object->ScreenBounds();
        Tap((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
        rt().Tick();
    }
    void PauseNow(BattleState& b) {
        PauseF(b);
        rt().Tick();
    }
};

TEST_F(PauseTest, PauseStopsPlayAndShowsTheSupplies) {
    profile().SetPlayerHealthPacks(2);
    profile().SetPlayerFuel(3);
    profile().SetPlayerAmmo(0);
    BattleState& b = StartPlay();
    b.Vitals.SetPlayerLife(87.2);
    PauseNow(b);
    EXPECT_FALSE(rt().HasFrameHandler(kGameAnimation));
    EXPECT_FALSE(b.Hud.GetPauseButton()->Enabled());
    // Channel 2 carries the level music.
    EXPECT_TRUE(rt().GetAudio().IsPaused(2));
    EXPECT_EQ(TextOf(b, "HealthCount"), "x2");
    EXPECT_EQ(TextOf(b, "FuelCount"), "x3");
    EXPECT_EQ(TextOf(b, "AmmoCount"), "x0");
    // Life is shown rounded up: 87.2 reads 88, where rounding to the nearest would give 87.
    EXPECT_EQ(TextOf(b, "HealthLevel"), "88/100");
    // The level is the ammo in hand and the count is the packs in stock, so a full 20/20 stands
    // beside x0.
    EXPECT_EQ(TextOf(b, "AmmoLevel"), "20/20");
}

// PauseF is called directly the second time, so the disabled pause button can't be what prevents a
// second screen. A second build would add children to the result layer and change the count.
TEST_F(PauseTest, PausingTwiceBuildsOneScreen) {
    BattleState& b = StartPlay();
    PauseNow(b);
    const size_t shown = b.Layers.GetResultLayer()->NumChildren();
    PauseNow(b);
    EXPECT_EQ(b.Layers.GetResultLayer()->NumChildren(), shown);
}

TEST_F(PauseTest, ResumeBringsPlayBackAndPausedTimeIsNotCounted) {
    BattleState& b = StartPlay();
    PauseNow(b);
    const int64_t paused = rt().NowMs();
    for (int i = 0; i < 300; ++i) rt().Tick();  // ten seconds
    Press(b, "ResumeButton");
    EXPECT_TRUE(rt().HasFrameHandler(kGameAnimation));
    EXPECT_EQ(b.Layers.GetResultLayer()->NumChildren(), 0u);
    // The clock is read one tick after PauseF, and Press adds another tick around the resume. A
    // tick is about 33 ms, so 70 ms allows for roughly two of them.
    EXPECT_NEAR(static_cast<double>(b.Pause.GetPausedTime()), static_cast<double>(rt().NowMs() - paused), 70);
    EXPECT_GE(b.Pause.GetPausedTime(), 10000);
    EXPECT_TRUE(b.Hud.GetPauseButton()->Enabled());
    EXPECT_FALSE(rt().GetAudio().IsPaused(2));
}

// ResumeGame is called directly because Press runs a tick, about 33 ms, which would already be
// past the 10 ms delay and hide the disabled state.
TEST_F(PauseTest, ThePauseButtonComesBackOnlyAfterResume) {
    BattleState& b = StartPlay();
    PauseNow(b);
    ResumeGame(b);
    EXPECT_FALSE(b.Hud.GetPauseButton()->Enabled()) << "not before 10 ms have passed";
    rt().Tick();
    EXPECT_TRUE(b.Hud.GetPauseButton()->Enabled());
}

// The battle's start time is set only when play begins, so time spent paused in the intro is no
// part of the battle and must stay out of the paused time.
TEST_F(PauseTest, APauseDuringTheIntroCountsNothing) {
    BattleState& b = Start();
    ASSERT_EQ(b.Stage.GameState, "Intro");
    PauseNow(b);
    EXPECT_FALSE(rt().HasFrameHandler(kIntroAnimation));
    Frames(300);
    Press(b, "ResumeButton");
    EXPECT_TRUE(rt().HasFrameHandler(kIntroAnimation));
    EXPECT_EQ(b.Pause.GetPausedTime(), 0);
    // The limit of 200 ticks makes a pan that never ends fail the next check instead of hanging
    // the test.
    for (int i = 0; i < 200 && b.Stage.GameState == "Intro"; ++i) rt().Tick();
    EXPECT_EQ(b.Stage.GameState, "Gameplay");
}

// The world's rotation serves as the sign of progress: it must hold still for the whole pause,
// then the shake must run to its end after the resume.
TEST_F(PauseTest, ACameraShakeFinishesFromWhereItStopped) {
    BattleState& b = StartPlay();
    ShakeCamera(b, 10, 10, 2);
    Frames(2);
    ASSERT_EQ(b.Camera.GetCameraMode(), "Shake");
    const float rotation = b.Layers.GetWorldGroup()->rotation;
    PauseNow(b);
    EXPECT_FALSE(rt().HasFrameHandler(kShakeCameraAnimation));
    Frames(30);
    EXPECT_FLOAT_EQ(b.Layers.GetWorldGroup()->rotation, rotation);
    Press(b, "ResumeButton");
    EXPECT_TRUE(rt().HasFrameHandler(kShakeCameraAnimation));
    for (int i = 0; i < 200 && b.Camera.GetCameraMode() == "Shake"; ++i) rt().Tick();
    // The camera mode is a string, and "false" is its value when no camera effect runs.
    EXPECT_EQ(b.Camera.GetCameraMode(), "false");
}

TEST_F(PauseTest, AHealthPackRefillsLifeAndCostsTheNoHealingMerit) {
    profile().SetPlayerHealthPacks(1);
    BattleState& b = StartPlay();
    // Half a point below full is enough to allow the pack, and the refill stops at exactly 100.
    b.Vitals.SetPlayerLife(99.5);
    PauseNow(b);
    // Drops the sounds played so far, so the count at the end covers only the press.
    TakePlayed();
    Press(b, "UseHealthPack");
    EXPECT_DOUBLE_EQ(b.Vitals.GetPlayerLife(), 100);
    EXPECT_EQ(profile().GetPlayerHealthPacks(), 0);
    EXPECT_FALSE(b.Vitals.GetUntouched());
    EXPECT_EQ(TextOf(b, "HealthCount"), "x0");
    EXPECT_EQ(TextOf(b, "HealthLevel"), "100/100");
    // A second profile object reads the stored data afresh, so this passes only if using the pack
    // saved the new stock, not merely changed it in memory.
    varibles reread(rt(), services().service);
    reread.LoadGameData();
    EXPECT_EQ(reread.GetPlayerHealthPacks(), 0);
    const auto played = TakePlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "Sound/Click.mp3"), 1);
}

// One press of a use button: packs is the stock given to all three supplies alike, and allowed
// says whether the press should spend one.
struct SupplyCase {
    const char* button;
    int packs;
    double life, fuel;
    int ammo;
    bool allowed;
};

class SupplyRuleTest : public PauseTest, public ::testing::WithParamInterface<SupplyCase> {};

// A refused press plays the error sound once and leaves the stock alone; an allowed one plays no
// error and takes one pack. With 3 ammo packs, 19 rounds in hand leaves 2 packs, while 20 rounds
// leaves all 3.
TEST_P(SupplyRuleTest, UseButtonsNeedStockAndRoomToFill) {
    const SupplyCase& c = GetParam();
    profile().SetPlayerHealthPacks(c.packs);
    profile().SetPlayerFuel(c.packs);
    profile().SetPlayerAmmo(c.packs);
    BattleState& b = StartPlay();
    b.Vitals.SetPlayerLife(c.life);
    b.Vitals.SetFuel(c.fuel);
    b.Vitals.SetAmmo(c.ammo);
    PauseNow(b);
    TakePlayed();
    Press(b, c.button);
    const auto played = TakePlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "Sound/Error.mp3"), c.allowed ? 0 : 1);
    // Reads the stock that belongs to the pressed button; any name other than the first two counts
    // as the ammo pack.
    const int left = std::string(c.button) == "UseHealthPack"     ? profile().GetPlayerHealthPacks()
                     : std::string(c.button) == "UseFuelCanister" ? profile().GetPlayerFuel()
                                                                  : profile().GetPlayerAmmo();
    EXPECT_EQ(left, c.allowed ? c.packs - 1 : c.packs);
}

// Refusals come from an empty stock or a full level. The last row has both stock and ammo at 0:
// need alone doesn't allow a press.
INSTANTIATE_TEST_SUITE_P(Rules, SupplyRuleTest,
                         ::testing::Values(SupplyCase{"UseHealthPack", 0, 50, 50, 5, false},
                                           SupplyCase{"UseHealthPack", 1, 100, 50, 5, false},
                                           SupplyCase{"UseHealthPack", 1, 50, 50, 5, true},
                                           SupplyCase{"UseFuelCanister", 2, 50, 100, 5, false},
                                           SupplyCase{"UseFuelCanister", 2, 50, 10, 5, true},
                                           SupplyCase{"UseAmmoPack", 3, 50, 50, 20, false},
                                           SupplyCase{"UseAmmoPack", 3, 50, 50, 19, true},
                                           SupplyCase{"UseAmmoPack", 0, 50, 50, 0, false}),
                         [](const auto& each) {
                             const SupplyCase& c = each.param;
                             // The test name is built from the row's values. Names within a suite
                             // must be unique, so a new row has to differ in at least one of these
                             // values; allowed is not part of the name.
                             return CaseName(c.button, "Stock", c.packs, "Life", c.life, "Fuel", c.fuel,
                                             "Ammo", c.ammo);
                         });

TEST_F(PauseTest, OptionsToggleSavesAndBackShowsThePauseScreenAgain) {
    BattleState& b = StartPlay();
    PauseNow(b);
    Press(b, "OptionsButton");
    ASSERT_NE(Find(*b.Layers.GetResultLayer(), "MusicToggle"), nullptr);
    Press(b, "MusicToggle");
    EXPECT_FALSE(profile().GetMusicOn());
    const auto file = backend().files.Read(varibles::kSettingsFile).value_or("");
    // rfind with position 0 tests whether the text starts with "false". A missing file reads as
    // empty text and fails here too.
    EXPECT_EQ(file.rfind("false", 0), 0u) << file;
    Press(b, "BackButton");
    EXPECT_EQ(Find(*b.Layers.GetResultLayer(), "MusicToggle"), nullptr);
    ASSERT_NE(Find(*b.Layers.GetResultLayer(), "ResumeButton"), nullptr);
    Press(b, "ResumeButton");
    EXPECT_TRUE(rt().GetAudio().IsPaused(2)) << "music switched off stays paused";
}

// With music off at the start, channel 2 has nothing paused to continue, so the resume has to
// start the track itself.
TEST_F(PauseTest, MusicSwitchedOnInThePauseStartsTheLevelMusicAtResume) {
    BattleSetup s;
    s.music = false;
    BattleState& b = StartPlay(s);
    ASSERT_FALSE(rt().GetAudio().IsActive(2));
    PauseNow(b);
    Press(b, "OptionsButton");
    Press(b, "MusicToggle");
    Press(b, "BackButton");
    Press(b, "ResumeButton");
    EXPECT_TRUE(rt().GetAudio().IsActive(2));
    EXPECT_EQ(rt().GetAudio().FileOn(2), "Sound/Level1.mp3");
}

TEST_F(PauseTest, QuitSavesSuppliesAndLeavesForTheMainMenu) {
    BattleState& b = StartPlay();
    b.Vitals.SetFuel(12.5);
    b.Vitals.SetAmmo(4);
    PauseNow(b);
    Press(b, "QuitButton");
    // The battle can be destroyed with its scene while this loop runs, so b must not be used after
    // it.
    for (int i = 0; i < 300 && rt().IsTransitioning(); ++i) rt().Tick();
    EXPECT_EQ(rt().CurrentSceneName(), "mainmenu");
    varibles reread(rt(), services().service);
    reread.LoadGameData();
    // The profile keeps whole units of fuel: 12.5 comes back as 13.
    EXPECT_EQ(reread.GetRemainingPlayerFuel(), 13);
    EXPECT_EQ(reread.GetRemainingPlayerAmmo(), 4);
}

}  // namespace
}  // namespace bm::battletest
