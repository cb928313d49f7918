/*
 * Connects the enemy modules, which see the battle as an EnemyHost, to its camera, score and spawn
 * functions, mostly by passing calls on.
 */
#include "battle/BattleState.h"

namespace bm {

int NextSpawnPattern(BattleState& b) { return b.Stage.SpawnPatternCycle.Next(); }
int NextSide(BattleState& b) { return b.Stage.SideCycle.Next(); }
int NextCamPopsCount(BattleState& b) { return b.Stage.CamPopsCycle.Next(); }

void ResetCamSpawnPoints(BattleState& b) {
    // Assigns the full list, so points used up by the last wave return; the assertion ties
    // kCamSpawnPoints to its length.
    b.Stage.CamSpawnPoints = {1, 2, 3, 4, 5, 6, 7, 8};
    static_assert(kCamSpawnPoints == 8);
}

int BattleState::CameraX() const { return Camera.GetCameraOffset(); }
bool BattleState::CameraIdle() const { return Camera.GetCameraMode() == camera::Idle; }
void BattleState::PlayerStruck(int damage, HitDirectionWord direction, AttackTypeWord attackType) {
    HurtPlayer(*this, damage, direction, attackType);
}
void BattleState::ScoreKill(int score) {
    // Stored before ShowScore runs, so the new total is there to display.
    End.SetBattleScore(End.GetBattleScore() + score);
    ShowScore(*this);
}
void BattleState::PickLongsPoint() { PickLongsSpawnPoint(*this); }
int BattleState::NextSpawnSide() { return NextSide(*this); }

}  // namespace bm
