#include "battle/BattleState.h"

namespace bm {

int RandomCycle::Next() {
    if (values.empty()) return 0;
    position = (position + 1) % values.size();
    return values[position];
}

int NextSpawnPattern(BattleState& b) { return b.Stage.SpawnPatternCycle.Next(); }
int NextSide(BattleState& b) { return b.Stage.SideCycle.Next(); }
int NextCamPopsCount(BattleState& b) { return b.Stage.CamPopsCycle.Next(); }

void ResetCamSpawnPoints(BattleState& b) { b.Stage.CamSpawnPoints = {1, 2, 3, 4, 5, 6, 7, 8}; }

}  // namespace bm
