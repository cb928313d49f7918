#pragma once
// The pause button's action.

#include "battle/BattleState.h"

namespace bm {

void PauseF(BattleState& b);

}  // namespace bm
