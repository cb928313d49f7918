#pragma once
// How a battle ends: Victory when the wave at the last camera stop is cleared (from the wave
// scheduler, inside the frame loop), Defeat when the player's life reaches 0 (from SetLifeBar).

#include "battle/BattleState.h"

namespace bm {

void Victory(BattleState& b);
void Defeat(BattleState& b);

}  // namespace bm
