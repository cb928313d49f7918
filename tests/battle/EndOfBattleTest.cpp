// The end of a battle: the result arithmetic and its screen, the daily best and the cash it pays,
// progress and completion ranks, the achievements, the defeat sequence and every way out.
#include <algorithm>
#include <cmath>

#include "BattleFixture.h"
#include "CaseName.h"
#include "app/SceneRegistry.h"
#include "battle/BattleEnd.h"
#include "battle/Hud.h"
#include "battle/Weapons.h"

namespace bm::battletest {
namespace {

// The scenes a battle leads to, as plain stand-ins.
class EndTest : public BattleTest {
  protected:
    // The base SetUp has to come first, since it makes the runtime in which the scenes are
    // registered.
    void SetUp() override {
        BattleTest::SetUp();
        RegisterStandIns({"mainmenu", "ComicPanel", "BattleSetup"});
        // The real loading screen: its own timer leads on to the route's target.
        rt().RegisterScene("sceneLoad", [this] { return MakeSceneLoad(services().game); });
    }

    // Finds the first child of the result layer with this name. The cast is unchecked, so the name
    // must belong to a Text; a name that is absent gives null.
    Text* TextNamed(BattleState& b, const std::string& name) {
        for (const ObjectRef& child : b.Layers.GetResultLayer()->Children())
            if (child->name == name) return static_cast<Text*>(child.get());
        return nullptr;
    }
    // The same search for a child of whatever type. Null is a meaningful answer here: the defeat
    // test uses it to show that the buttons do not exist yet.
    DisplayObject* InResult(BattleState& b, const std::string& name) {
        for (const ObjectRef& child : b.Layers.GetResultLayer()->Children())
            if (child->name == name) return child.get();
        return nullptr;
    }
    // Taps the middle of the object's bounds on screen. The extra tick gives a scene change the
    // chance to begin, because Settle returns at once when no transition is running.
    void TapObject(DisplayObject& object) {
        const Rect box = object.ScreenBounds();
        Tap((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
        rt().Tick();
    }
    void Settle() {
        for (int i = 0; i < 300 && rt().IsTransitioning(); ++i) rt().Tick();
    }
    // Counts over the whole run, so reports from earlier battles in the same test are included.
    long TimesReported(long long id) {
        const auto& reported = services().service.ReportedThisRun();
        return std::count(reported.begin(), reported.end(), id);
    }
};

struct NumberCase {
    double value;
    const char* shown;
};

TEST(ResultNumbers, RoundedDownAndPaddedToFiveDigits) {
    // 1234.99 is cut to 1234, not rounded to 1235. Five digits are a minimum width: 123456 keeps
    // its six.
    const NumberCase cases[] = {{0, "00000"},    {50, "00050"},    {1234.99, "01234"},
                                {9999, "09999"}, {10000, "10000"}, {123456, "123456"}};
    for (const auto& c : cases) EXPECT_EQ(ResultNumber(c.value), c.shown) << c.value;
    EXPECT_EQ(MultiplierLabel(1.0), "x1.0");
    // The profile holds the multiplier in tenths, so a scoreMod of 15 is shown as x1.5.
    EXPECT_EQ(MultiplierLabel(15 * 0.1), "x1.5");
    EXPECT_EQ(MultiplierLabel(3.0), "x3.0");
}

TEST(ResultNumbers, ResultAndRanks) {
    // Each merit adds 50 times the difficulty before the multiplier: (800 + 2 * 50 * 34) * 1.5 =
    // 4200 * 1.5 = 6300. The next line gives 3 * 50 * 100 = 15000.
    EXPECT_DOUBLE_EQ(ResultOf(800, 34, 2, 1.5), 6300);
    EXPECT_DOUBLE_EQ(ResultOf(0, 100, 3, 1.0), 15000);
    EXPECT_EQ(CompletionRank(1), 1);
    EXPECT_EQ(CompletionRank(34), 2);
    EXPECT_EQ(CompletionRank(67), 3);
    EXPECT_EQ(CompletionRank(100), 4);
}

TEST_F(EndTest, ANewDailyBestPaysTheImprovementAndShowsTheCountedResult) {
    BattleSetup s;
    s.difficulty = 34;
    s.scoreMod = 15;
    s.level = 2;
    // Set before the battle starts, and the assertion below confirms that the battle has picked it
    // up as the score to beat.
    profile().SetDailyScoreArray(2, 5000);
    BattleState& b = StartPlay(s);
    ASSERT_EQ(b.End.GetDailyScoreMax(), 5000);
    b.End.SetBattleScore(800);
    b.Vitals.SetUntouched(false);  // two merits: time and headshots
    const int64_t cash = profile().GetPlayerCash();
    const int64_t high = profile().GetPlayerHighScore();
    Victory(b);
    EXPECT_EQ(b.End.GetResultScore(), 6300);
    // The cash is the improvement on the day's best, not the whole result: 6300 - 5000 = 1300. The
    // high score grows by the same amount.
    EXPECT_EQ(profile().GetPlayerCash(), cash + 1300);
    EXPECT_EQ(profile().GetPlayerHighScore(), high + 1300);
    EXPECT_EQ(profile().GetDailyScoreArray(2), 6300);
    EXPECT_EQ(profile().GetDailyTimeAwardArray(2), 1);
    EXPECT_EQ(profile().GetDailySniperAwardArray(2), 1);
    EXPECT_EQ(profile().GetDailyInvincibleAwardArray(2), 0);
    EXPECT_EQ(profile().GetSelectedLevel(), 3);
    EXPECT_GE(profile().GetHighestLevelUnlocked(), 3);

    // Saved at once, before the count-up ends.
    varibles reread(rt(), services().service);
    // A second profile object loads what was stored. Had Victory changed the values in memory
    // alone, the old cash would come back here.
    reread.LoadGameData();
    EXPECT_EQ(reread.GetPlayerCash(), cash + 1300);
    EXPECT_EQ(reread.GetSelectedLevel(), 3);

    ASSERT_NE(InResult(b, "ContinueButton"), nullptr);
    // The button exists from the start but stays hidden while the numbers count up, so a tap on it
    // has to wait for the end of the count.
    EXPECT_FALSE(InResult(b, "ContinueButton")->visible);
    Frames(120);
    EXPECT_TRUE(InResult(b, "ContinueButton")->visible);
    EXPECT_EQ(TextNamed(b, "ResultScore")->GetText(), "00800");
    // Shows two merits at 50 points each. The difficulty of 34 and the multiplier enter only in
    // the total below.
    EXPECT_EQ(TextNamed(b, "ResultMerits")->GetText(), "00100");
    EXPECT_EQ(TextNamed(b, "ResultMultiplier")->GetText(), "x1.5");
    EXPECT_EQ(TextNamed(b, "ResultTotal")->GetText(), "06300");
    EXPECT_EQ(TextNamed(b, "ResultPreviousBest")->GetText(), "05000");
    EXPECT_EQ(TextNamed(b, "ResultCash")->GetText(), "01300");
}

TEST_F(EndTest, TheCountUpTakesAboutAHundredFrames) {
    BattleState& b = StartPlay();
    b.End.SetBattleScore(1000);
    Victory(b);
    // The two checks bracket the length of the count-up: unfinished after 90 frames, finished
    // after 105.
    Frames(90);
    EXPECT_FALSE(InResult(b, "ContinueButton")->visible);
    EXPECT_NE(TextNamed(b, "ResultScore")->GetText(), "01000");
    Frames(15);
    EXPECT_TRUE(InResult(b, "ContinueButton")->visible);
    EXPECT_EQ(TextNamed(b, "ResultScore")->GetText(), "01000");
}

TEST_F(EndTest, AResultBelowTodaysBestWritesNothingOfTheResult) {
    BattleSetup s;
    // Above the 250 this battle will reach, so its result does not become the day's best.
    profile().SetDailyScoreArray(1, 300);
    profile().SetDailyTimeAwardArray(1, 1);
    BattleState& b = StartPlay(s);
    b.End.SetBattleScore(150);  // with three merits at difficulty 1: 150 + 150
    // Moving the start back by 30 seconds makes the battle look too long without running the
    // frames. The two merits left give 150 + 2 * 50 = 250.
    b.End.SetBattleStartTime(b.End.GetBattleStartTime() - 30000);  // too slow for the time merit
    b.Vitals.SetUntouched(true);
    const int64_t cash = profile().GetPlayerCash();
    Victory(b);
    EXPECT_EQ(b.End.GetResultScore(), 250);
    // This battle missed the time merit, yet the award from the earlier best stays, because a
    // lower result leaves the day's awards alone.
    EXPECT_EQ(profile().GetDailyTimeAwardArray(1), 1);
    EXPECT_EQ(profile().GetDailyScoreArray(1), 300);
    EXPECT_EQ(profile().GetPlayerCash(), cash);
    EXPECT_EQ(profile().GetSelectedLevel(), 2) << "progress does not depend on the daily best";
    EXPECT_EQ(TextNamed(b, "ResultCash")->GetText(), "00000");
}

TEST_F(EndTest, ResultEqualToTheBestIsANewBestThatPaysNothing) {
    profile().SetDailyScoreArray(1, 250);
    profile().SetDailyTimeAwardArray(1, 1);
    BattleState& b = StartPlay();
    b.End.SetBattleScore(150);
    b.End.SetBattleStartTime(b.End.GetBattleStartTime() - 30000);
    const int64_t cash = profile().GetPlayerCash();
    Victory(b);
    ASSERT_EQ(b.End.GetResultScore(), 250);
    // An equal result replaces the day's awards with its own, so the time award is lost and the
    // headshot award is gained, while the improvement is 250 - 250 = 0.
    EXPECT_EQ(profile().GetDailyTimeAwardArray(1), 0);
    EXPECT_EQ(profile().GetDailySniperAwardArray(1), 1);
    EXPECT_EQ(profile().GetPlayerCash(), cash);
    EXPECT_EQ(TextNamed(b, "ResultCash")->GetText(), "00000");
}

TEST_F(EndTest, TheTimeMeritNeedsLessThanTwentyFiveSeconds) {
    for (int64_t ms : {24999, 25000}) {
        BattleState& b = StartPlay();
        // The exact millisecond holds only while the clock stands still, so no frame may run
        // between this line and Victory.
        b.End.SetBattleStartTime(rt().NowMs() - ms);
        b.Pause = PauseScreenState{};  // no time paused
        Victory(b);
        EXPECT_EQ(b.End.GetMeritTime(), ms < 25000 ? 1 : 0) << ms;
    }
}

TEST_F(EndTest, PausedTimeIsNotBattleTime) {
    BattleState& b = StartPlay();
    b.End.SetBattleStartTime(rt().NowMs() - 30000);
    b.Pause.Begin(0);
    // 30000 - 10000 = 20000 ms, which is under the limit of 25000. Without the deduction the time
    // merit would be lost.
    b.Pause.End(10000, true);  // ten seconds paused in play
    Victory(b);
    EXPECT_EQ(b.End.GetBattleTime(), 20000);
    EXPECT_EQ(b.End.GetMeritTime(), 1);
}

// The first row is the profile and battle going in, the second what the profile must hold after
// the victory.
struct ProgressCase {
    int level, difficulty, highest, firstCompletion;
    int wantHighest, wantSelected, wantCompletion;
};

class ProgressTest : public EndTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, AVictoryUnlocksTheNextLevelOrRanksTheCompletion) {
    const ProgressCase& c = GetParam();
    profile().SetHighestLevelUnlocked(c.highest);
    profile().SetFirstCompletion(c.firstCompletion);
    BattleSetup s;
    s.level = c.level;
    s.difficulty = c.difficulty;
    BattleState& b = StartPlay(s);
    Victory(b);
    EXPECT_EQ(profile().GetHighestLevelUnlocked(), c.wantHighest);
    EXPECT_EQ(profile().GetSelectedLevel(), c.wantSelected);
    EXPECT_EQ(profile().GetFirstCompletion(), c.wantCompletion);
}

// Level 1 unlocks level 2, and replaying level 4 with 5 already open unlocks nothing new. Level 5
// is the last one: the selection returns to 1 and the difficulty sets a completion rank. A stored
// rank of 3 is not lowered by a win at difficulty 1, while difficulty 67 raises 1 to 3.
INSTANTIATE_TEST_SUITE_P(Levels, ProgressTest,
                         ::testing::Values(ProgressCase{1, 1, 1, 0, 2, 2, 0},
                                           ProgressCase{4, 1, 5, 0, 5, 5, 0},
                                           ProgressCase{5, 1, 5, 3, 5, 1, 3},
                                           ProgressCase{5, 67, 5, 1, 5, 1, 3},
                                           ProgressCase{5, 100, 5, 0, 5, 1, 4}),
                         [](const auto& each) {
                             // Built from the four inputs, because GoogleTest needs a distinct
                             // name for each case.
                             const ProgressCase& c = each.param;
                             return CaseName("Level", c.level, "Difficulty", c.difficulty, "Highest",
                                             c.highest, "Completion", c.firstCompletion);
                         });

TEST_F(EndTest, GunsOnlyAndKnifeOnlyVictoriesReportTheirAchievements) {
    {
        BattleSetup s;
        s.weapon = 6;
        s.weaponLevels = {1, 0, 0, 0, 0, 1, 0};
        BattleState& b = StartPlay(s);
        ASSERT_EQ(b.Weapon.GetStartingWeapon(), 6);
        Victory(b);
        EXPECT_EQ(TimesReported(1038682LL), 1);
    }
    {
        BattleSetup s;
        s.difficulty = 100;
        // The default setup starts with weapon 1, which is what this achievement asks for here,
        // together with the highest difficulty.
        BattleState& b = StartPlay(s);
        Victory(b);
        EXPECT_EQ(TimesReported(1038712LL), 1);
    }
    {
        BattleSetup s;
        s.difficulty = 100;
        BattleState& b = StartPlay(s);
        b.Weapon.SetStartingWeapon(0);  // the player changed weapons
        Victory(b);
        // Still the one report from the block before, since the count spans the whole test; this
        // victory adds none.
        EXPECT_EQ(TimesReported(1038712LL), 1);
    }
}

// The guns-only achievement: a victory from a gun start, where changing between the two guns keeps
// the start and any other change loses it for the battle.
struct GunsOnlyCase {
    const char* name;
    // A weapon number as in the setup; the case names tie 6 to the shotgun and 7 to the rifle.
    int start;
    std::vector<int> changes;  // weapons taken up in turn from the item panel
    bool reported;
};

class GunsOnlyTest : public EndTest, public ::testing::WithParamInterface<GunsOnlyCase> {};

TEST_P(GunsOnlyTest, AVictoryFromAGunStartReportsItOnce) {
    const GunsOnlyCase& c = GetParam();
    BattleSetup s;
    s.weapon = c.start;
    // Every weapon is owned, so the changes in a case do not depend on what the player has
    // unlocked.
    s.weaponLevels = {1, 1, 1, 1, 1, 1, 1};
    BattleState& b = StartPlay(s);
    for (int weapon : c.changes) EquipWeapon(b, weapon);
    Victory(b);
    EXPECT_EQ(TimesReported(1038682LL), c.reported ? 1 : 0);
}

// Two cases mark the edges: returning to the rifle after the chainsaw does not win the gun start
// back, and taking up a rifle after starting with the knife does not create one.
INSTANTIATE_TEST_SUITE_P(Starts, GunsOnlyTest,
                         ::testing::Values(GunsOnlyCase{"Shotgun", 6, {}, true},
                                           GunsOnlyCase{"Rifle", 7, {}, true},
                                           GunsOnlyCase{"RifleThenShotgun", 7, {6}, true},
                                           GunsOnlyCase{"ShotgunThenRifleAndBack", 6, {7, 6}, true},
                                           GunsOnlyCase{"RifleThenKnife", 7, {1}, false},
                                           GunsOnlyCase{"RifleThenChainsawThenRifle", 7, {5, 7}, false},
                                           GunsOnlyCase{"Knife", 1, {}, false},
                                           GunsOnlyCase{"Chainsaw", 5, {}, false},
                                           GunsOnlyCase{"KnifeThenRifle", 1, {7}, false}),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(EndTest, ABattleHasOneOutcome) {
    BattleState& b = StartPlay();
    b.End.SetBattleScore(100);
    const int64_t cash = profile().GetPlayerCash();
    Victory(b);
    const int64_t afterFirst = profile().GetPlayerCash();
    // Makes sure the first victory did pay; otherwise the equality below would prove nothing about
    // the second.
    EXPECT_GT(afterFirst, cash);
    Victory(b);
    Defeat(b);
    EXPECT_EQ(profile().GetPlayerCash(), afterFirst);
    EXPECT_FALSE(rt().HasFrameHandler("DefeatAnimation"));
}

TEST_F(EndTest, ContinueLeadsToTheClosingComicOnceAndSavesSupplies) {
    BattleState& b = StartPlay();
    b.Vitals.SetFuel(40.2);
    b.Vitals.SetAmmo(7);
    Victory(b);
    Frames(120);
    DisplayObject& next = *InResult(b, "ContinueButton");
    // Read before the first tap, because the button may be gone once the scene starts to change.
    // The second tap at the same place must not lead anywhere else.
    const Rect box = next.ScreenBounds();
    TapObject(next);
    Tap((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "ComicPanel");
    EXPECT_EQ(profile().GetComicFrame(), "ended");
    varibles reread(rt(), services().service);
    reread.LoadGameData();
    // Fuel is fractional in battle and whole in the profile, and is rounded up when saved: 40.2
    // becomes 41.
    EXPECT_EQ(reread.GetRemainingPlayerFuel(), 41);
    EXPECT_EQ(reread.GetRemainingPlayerAmmo(), 7);
}

TEST_F(EndTest, ContinueKeepsTheLevelMusicPlayingIntoTheClosingComic) {
    BattleState& b = StartPlay();
    // Checked before the victory, so that the check at the end shows the music survived and did
    // not merely start later.
    ASSERT_TRUE(rt().GetAudio().IsActive(2));
    Victory(b);
    Frames(120);
    TapObject(*InResult(b, "ContinueButton"));
    Settle();
    ASSERT_EQ(rt().CurrentSceneName(), "ComicPanel");
    EXPECT_TRUE(rt().GetAudio().IsActive(2));
}

TEST_F(EndTest, DefeatFallsThenShowsGameOverWithReplayAndQuit) {
    BattleSetup s;
    s.blood = false;
    BattleState& b = StartPlay(s);
    b.Vitals.SetPlayerLife(0);
    // The call that sets off the defeat: with life at 0, the fall's frame handler is in place
    // right afterwards.
    SetLifeBar(b);
    ASSERT_TRUE(rt().HasFrameHandler("DefeatAnimation"));
    EXPECT_FALSE(b.Hud.GetPauseButton()->Enabled());
    // Thirty frames are still within the fall, with the world tilting. After forty more the fall
    // is over, the battle loop is gone and the world has been emptied.
    Frames(30);
    EXPECT_LT(b.Layers.GetWorldGroup()->rotation, 0);
    Frames(40);
    EXPECT_FALSE(rt().HasFrameHandler("DefeatAnimation"));
    EXPECT_FALSE(rt().HasFrameHandler(kGameAnimation));
    EXPECT_EQ(b.Layers.GetWorldGroup()->NumChildren(), 0u);
    EXPECT_FLOAT_EQ(b.Layers.GetGoreOverlay()->alpha, 1.0f) << "the red overlay rises with blood off too";
    ASSERT_NE(InResult(b, "GameOverText"), nullptr);
    EXPECT_EQ(InResult(b, "ReplayButton"), nullptr) << "buttons come after the tweens";
    rt().Tick();
    for (int i = 0; i < 30; ++i) rt().Tick();
    ASSERT_NE(InResult(b, "ReplayButton"), nullptr);
    ASSERT_NE(InResult(b, "QuitButton"), nullptr);
    EXPECT_NEAR(InResult(b, "GameOverZombie")->x, 360, 0.01);
}

TEST_F(EndTest, AChainsawHeldAtTheKillingBlowDrawsNoFuelDuringTheFall) {
    BattleSetup s;
    s.weapon = 5;
    s.weaponLevels = {1, 0, 0, 0, 1, 0, 0};
    BattleState& b = StartPlay(s);
    Touch(TouchPhase::Began, 200, 200);
    Touch(TouchPhase::Moved, 220, 200);
    ASSERT_TRUE(b.Weapon.GetChainsawRunning());
    b.Vitals.SetPlayerLife(0);
    SetLifeBar(b);
    // Taken after the defeat has begun, so any later difference would come from the chainsaw still
    // running or from the finger lifting.
    const double fuel = b.Vitals.GetFuel();
    Frames(30);
    Touch(TouchPhase::Ended, 220, 200);  // the finger lifts during the fall
    Frames(60);
    EXPECT_EQ(b.Vitals.GetFuel(), fuel);
    TapObject(*InResult(b, "QuitButton"));
    Settle();
    // Quitting saves the supplies as Continue does, with the fuel rounded up.
    EXPECT_EQ(profile().GetRemainingPlayerFuel(), static_cast<int>(std::ceil(fuel)));
}

TEST_F(EndTest, ReplayGoesThroughTheLoadingScreenToTheSetupOnce) {
    BattleState& b = StartPlay();
    b.Vitals.SetAmmo(3);
    b.Vitals.SetPlayerLife(0);
    SetLifeBar(b);
    Frames(100);
    DisplayObject& replay = *InResult(b, "ReplayButton");
    // Kept before the taps for the same reason as with Continue: the second tap must find the
    // replay already under way.
    const Rect box = replay.ScreenBounds();
    Tap((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    Tap((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    rt().Tick();
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "sceneLoad");
    // 4100 / 33 is 124 in whole numbers, plus 5 makes 129 frames. That outlasts the loading
    // screen's own timer, which then moves on to the setup.
    for (int i = 0; i < 4100 / 33 + 5; ++i) rt().Tick();
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "BattleSetup");
    // Ammunition spent in a lost battle stays spent: the 3 rounds left are what the profile keeps.
    EXPECT_EQ(profile().GetRemainingPlayerAmmo(), 3);
}

TEST_F(EndTest, QuitFromGameOverGoesToTheMainMenuAndStopsTheMusic) {
    BattleState& b = StartPlay();
    ASSERT_TRUE(rt().GetAudio().IsActive(2));
    b.Vitals.SetPlayerLife(0);
    SetLifeBar(b);
    // Long enough for the fall and the game over tweens, after which the quit button exists and
    // TapObject can dereference it.
    Frames(100);
    TapObject(*InResult(b, "QuitButton"));
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "mainmenu");
    // Unlike Continue, which carries the level music into the comic, quitting ends it on channel
    // 2.
    EXPECT_FALSE(rt().GetAudio().IsActive(2));
}

}  // namespace
}  // namespace bm::battletest
