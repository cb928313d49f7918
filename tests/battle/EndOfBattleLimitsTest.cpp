// The end of a battle at the edges of what the profile can hold: a level past the last area, and
// cash, high score and results at their caps.
#include <algorithm>

#include "BattleFixture.h"
#include "battle/BattleEnd.h"

namespace bm::battletest {
namespace {

class EndLimitsTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        RegisterStandIns({"mainmenu", "ComicPanel", "BattleSetup", "sceneLoad"});
    }
    long TimesReported(long long id) {
        const auto& reported = services().service.ReportedThisRun();
        return std::count(reported.begin(), reported.end(), id);
    }
};

TEST_F(EndLimitsTest, AVictoryOnLevelSixCompletesNothing) {
    profile().SetHighestLevelUnlocked(5);
    BattleSetup s;
    s.level = 6;  // only a harness line can choose it
    s.difficulty = 100;
    BattleState& b = StartPlay(s);
    Victory(b);
    EXPECT_EQ(profile().GetFirstCompletion(), 0);
    for (long long id : {1038582LL, 1038592LL, 1038602LL}) EXPECT_EQ(TimesReported(id), 0) << id;
    EXPECT_EQ(profile().GetHighestLevelUnlocked(), 5);
    EXPECT_EQ(profile().GetSelectedLevel(), 1);
}

TEST_F(EndLimitsTest, CashAndHighScoreStayAtTheirCap) {
    const int64_t cap = 1'000'000'000'000'000;  // the largest cash the profile keeps
    profile().SetPlayerCash(cap - 10);
    profile().SetPlayerHighScore(cap - 5);
    BattleState& b = StartPlay();
    b.End.SetBattleScore(5000);
    Victory(b);
    EXPECT_EQ(profile().GetPlayerCash(), cap);
    EXPECT_EQ(profile().GetPlayerHighScore(), cap);
}

TEST_F(EndLimitsTest, AHugeMultiplierNeverTurnsTheResultNegative) {
    BattleSetup s;
    s.scoreMod = 2147483647;
    const int64_t cash = profile().GetPlayerCash();
    BattleState& b = StartPlay(s);
    b.End.SetBattleScore(5000);
    Victory(b);
    EXPECT_GE(b.End.GetResultScore(), 0);
    EXPECT_GE(profile().GetPlayerCash(), cash) << "a victory never takes cash away";
}

}  // namespace
}  // namespace bm::battletest
