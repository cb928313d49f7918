/*
 * Starts a battle, steps it 200 frames and checks that the panning intro gives way to play with a
 * spawn.
 */
#include "BattleFixture.h"

namespace bm::battletest {
namespace {

TEST_F(BattleTest, IntroThenPlayBeginsWithOneFrontPop) {
    BattleState& b = Start();
    EXPECT_EQ(b.Stage.GameState, "Intro");
    EXPECT_EQ(b.Camera.GetCameraMode(), "Pan");
    Frames(200);
    EXPECT_EQ(b.Stage.GameState, "Gameplay");
    EXPECT_GE(b.Stage.EnemiesSpawned, 1);
}

}  // namespace
}  // namespace bm::battletest
