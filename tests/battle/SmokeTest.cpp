/*
 * Takes one battle from its build through the intro into play and checks that an enemy has
 * spawned.
 */
#include "BattleFixture.h"

namespace bm::battletest {
namespace {

TEST_F(BattleTest, IntroThenPlayBeginsWithOneFrontPop) {
    BattleState& b = Start();
    EXPECT_EQ(b.GameState, "Intro");
    EXPECT_EQ(b.CameraMode, "Pan");
    Frames(200);
    EXPECT_EQ(b.GameState, "Gameplay");
    EXPECT_GE(b.EnemiesSpawned, 1);
}

}  // namespace
}  // namespace bm::battletest
