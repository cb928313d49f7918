// The credits: endless scroll, cash for shakes, and the run of joke alerts.
#include "LevelSelectionFixture.h"

namespace bm::testing {
namespace {

// The joke alerts depend on how many shakes have come in this visit, the bonus on the cash
// reaching exactly 1000. A fresh profile holds 5000, so shakes alone never bring the bonus, and
// the tests that want it set the cash themselves.
class CreditsTest : public CampaignTest {
  protected:
    // One tick follows each shake, so an alert it causes is open before the next shake is sent.
    void Shake(int times = 1) {
        for (int i = 0; i < times; ++i) {
            rt().HandleShake();
            Tick();
        }
    }
    // With no alert open this is an empty string, so a title comparison fails with a message
    // instead of following a null pointer.
    std::string AlertTitle() { return rt().CurrentAlert() ? rt().CurrentAlert()->title : ""; }
    /// Shakes until an alert opens (at most `limit` shakes); returns how many it took.
    int ShakeUntilAlert(int limit) {
        // The count includes the shake that opened the alert. An alert still open from before
        // would end the loop at 1, so the caller must answer it and tick first.
        for (int i = 1; i <= limit; ++i) {
            Shake();
            if (rt().CurrentAlert()) return i;
        }
        return -1;
    }
};

TEST_F(CreditsTest, EachShakePaysTenAndSaves) {
    Enter("CreditsMenu");
    Shake(3);
    EXPECT_EQ(profile().GetPlayerCash(), 5030);
    // The cash is the ninth number of the save file, so this shows the shakes reached the disk and
    // not just the profile.
    EXPECT_EQ(SavedAt(9), 5030);
    EXPECT_EQ(rt().CurrentAlert(), nullptr);
}

// 990 and one shake make 1000, which opens the alert. The bonus of 10000 is paid when the alert is
// answered, giving 11000, and the next shake pays the plain ten again.
TEST_F(CreditsTest, ReachingExactlyAThousandPaysTheBonus) {
    profile().SetPlayerCash(990);
    Enter("CreditsMenu");
    Shake();
    ASSERT_EQ(AlertTitle(), "HAPPY 1,000th");
    EXPECT_EQ(rt().CurrentAlert()->message, "It's not much, but we hope you like it.");
    Shake();  // shakes wait while the alert is open
    EXPECT_EQ(profile().GetPlayerCash(), 1000);
    rt().AnswerAlert(1);
    Tick();
    EXPECT_EQ(profile().GetPlayerCash(), 11000);
    EXPECT_EQ(SavedAt(9), 11000);
    Shake();
    EXPECT_EQ(profile().GetPlayerCash(), 11010);
}

TEST_F(CreditsTest, TheFiftiethShakeAsksAboutTheZombies) {
    Enter("CreditsMenu");
    // The limit of 60 leaves room beyond 50, so an alert that comes a little late is reported by
    // its count and not as -1.
    EXPECT_EQ(ShakeUntilAlert(60), 50);
    EXPECT_EQ(AlertTitle(), "THE ZOMBIES");
    rt().AnswerAlert(1);
    Tick();
    // Answering an alert does not restart the count: 50 more shakes make 100. The cash is then
    // 6000, which brings no bonus.
    EXPECT_EQ(ShakeUntilAlert(60), 50);  // the hint at 100
    EXPECT_EQ(AlertTitle(), "SECRET HINT");
    ASSERT_EQ(rt().CurrentAlert()->buttons.size(), 2u);
    EXPECT_EQ(rt().CurrentAlert()->buttons[0], "Play Game");
}

// 510 and 49 shakes of ten make 1000. The cash is set back to 990 after the first bonus so that
// shake 50 reaches 1000 too, and both alerts are due at once.
TEST_F(CreditsTest, BonusOnTheFiftiethShakeTakesThePlaceOfTheZombieAlert) {
    profile().SetPlayerCash(510);  // the 49th shake brings 1000
    Enter("CreditsMenu");
    EXPECT_EQ(ShakeUntilAlert(60), 49);
    EXPECT_EQ(AlertTitle(), "HAPPY 1,000th");
    rt().AnswerAlert(1);
    Tick();
    profile().SetPlayerCash(990);
    EXPECT_EQ(ShakeUntilAlert(1), 1);  // the 50th shake reaches 1000 again
    EXPECT_EQ(AlertTitle(), "HAPPY 1,000th");
    rt().AnswerAlert(1);
    Tick();
    // A zombie alert that was merely put off would open on the very next shake and give 1 here.
    EXPECT_EQ(ShakeUntilAlert(50), 50);  // nothing until the hint at 100
    EXPECT_EQ(AlertTitle(), "SECRET HINT");
}

TEST_F(CreditsTest, PlayGameInTheHintLeavesForTheLevelSelection) {
    Enter("CreditsMenu");
    ShakeUntilAlert(60);
    rt().AnswerAlert(1);
    Tick();
    ShakeUntilAlert(60);
    ASSERT_EQ(AlertTitle(), "SECRET HINT");
    // Answers are numbered from 1, so this is buttons[0], "Play Game".
    rt().AnswerAlert(1);
    Tick();
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "LevelSelection");
    const int64_t cash = profile().GetPlayerCash();
    Shake(3);
    EXPECT_EQ(profile().GetPlayerCash(), cash);
    // A scroll handler left behind would go on running after its scene is gone.
    EXPECT_FALSE(rt().HasFrameHandler("CreditsScroll"));
}

TEST_F(CreditsTest, TheShutdownJokeBlanksTheScreenForFourSeconds) {
    Enter("CreditsMenu");
    // These are the shakes between alerts: they open at shakes 50, 100, 150 and 151, and the one
    // that leads to the blank at 152.
    for (int expected : {50, 50, 50, 1}) {
        ASSERT_EQ(ShakeUntilAlert(60), expected);
        // The second button is taken where there is one, because the first button of the hint
        // leaves the credits.
        rt().AnswerAlert(2 <= static_cast<int>(rt().CurrentAlert()->buttons.size()) ? 2 : 1);
        Tick();
    }
    ASSERT_EQ(ShakeUntilAlert(1), 1);
    ASSERT_EQ(AlertTitle(), "MWHAHAHA!");
    rt().AnswerAlert(1);
    Tick();
    EXPECT_FALSE(Named("CreditsText")->IsShown());
    const int64_t cash = profile().GetPlayerCash();
    Shake(5);
    EXPECT_EQ(profile().GetPlayerCash(), cash);
    const float y = Named("CreditsText")->y;
    // 3000 ms and the few ticks before it stay short of the four seconds; the 1100 ms further down
    // go past them.
    RunMs(3000);
    EXPECT_FLOAT_EQ(Named("CreditsText")->y, y) << "no scrolling while blank";
    EXPECT_EQ(rt().CurrentAlert(), nullptr);
    RunMs(1100);
    ASSERT_EQ(AlertTitle(), "THIS IS AWKWARD");
    EXPECT_EQ(rt().CurrentAlert()->message, "I was going to crash, but it was unpleasent.");
    EXPECT_TRUE(Named("CreditsText")->IsShown());
    rt().AnswerAlert(1);
    Tick();
    Shake();
    EXPECT_EQ(profile().GetPlayerCash(), cash + 10);
}

TEST_F(CreditsTest, TextScrollsUpAndStartsAgainPastTheLine) {
    Enter("CreditsMenu");
    DisplayObject& text = *Named("CreditsText");
    const float start = text.y;
    EXPECT_LE(start, 1263.5f);
    // Entering the scene already runs a few ticks, so the text may have moved up slightly from
    // 1263.5 by now.
    EXPECT_GT(start, 1263.5f - 10);
    Tick(10);
    // Ten ticks move it 20, so the text rises 2 a tick.
    EXPECT_FLOAT_EQ(text.y, start - 20);
    text.y = -801;
    Tick();
    // The tick that finds the text past the line puts it at the starting height exactly, with no
    // step of 2 taken off.
    EXPECT_FLOAT_EQ(text.y, 1263.5f);
}

TEST_F(CreditsTest, BackStopsTheShakesAndGoesToTheMainMenu) {
    Enter("CreditsMenu");
    TapNamed("BackButton");
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "mainmenu");
    const int64_t cash = profile().GetPlayerCash();
    Shake();
    EXPECT_EQ(profile().GetPlayerCash(), cash);
}

TEST_F(CreditsTest, TheBlankScreenHoldsTheMenuMusicAndTheBackButton) {
    Enter("CreditsMenu");
    Audio& audio = rt().GetAudio();
    ASSERT_TRUE(audio.IsActive(1));
    for (int expected : {50, 50, 50, 1, 1}) {
        ASSERT_EQ(ShakeUntilAlert(60), expected);
        // Answers are numbered from 1, so the number of buttons is also the number of the last
        // one. The fifth answer starts the blank.
        rt().AnswerAlert(static_cast<int>(rt().CurrentAlert()->buttons.size()));  // "Close" in the hint
        Tick();
    }
    EXPECT_TRUE(audio.IsPaused(1));
    TapAt(60, 28);  // where Back is
    // Had the tap started a scene change, it would be finished here and the name below would
    // differ.
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "CreditsMenu");
    RunMs(4100);
    EXPECT_FALSE(audio.IsPaused(1));
    EXPECT_TRUE(audio.IsActive(1));
}

// The blank cannot be left by Back, but a scene change can still end it (the harness's goto, a
// change asked for elsewhere): the next screen finds the menu music as a menu expects it, playing.
TEST_F(CreditsTest, LeavingDuringTheBlankLetsTheMenuMusicGoOn) {
    Enter("CreditsMenu");
    Audio& audio = rt().GetAudio();
    ASSERT_TRUE(audio.IsActive(1));
    for (int expected : {50, 50, 50, 1, 1}) {
        ASSERT_EQ(ShakeUntilAlert(60), expected);
        rt().AnswerAlert(static_cast<int>(rt().CurrentAlert()->buttons.size()));
        Tick();
    }
    ASSERT_TRUE(audio.IsPaused(1)) << "the blank holds the music";
    // The scene is changed directly, since a tap on Back does nothing during the blank.
    rt().GotoScene("mainmenu", Transition::CrossFade);
    Settle();
    ASSERT_EQ(rt().CurrentSceneName(), "mainmenu");
    EXPECT_TRUE(audio.IsActive(1));
    EXPECT_FALSE(audio.IsPaused(1)) << "the menu music stays paused for good";
    // This outlasts the four seconds, so a timer that survived the scene change would have opened
    // its alert over the main menu.
    RunMs(4100);
    EXPECT_EQ(rt().CurrentAlert(), nullptr) << "the left screen's last joke came anyway";
    EXPECT_FALSE(audio.IsPaused(1));
}

}  // namespace
}  // namespace bm::testing
