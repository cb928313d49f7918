#pragma once
// Single steps of the enemy loop, for callers that need one rule on its own (the tests do).

#include "battle/enemies/Enemy.h"

namespace bm {

/// The side-step choice of a blocked zombie: with FreeLanes as they stand, heads `z` for the
/// farthest free lane on its open side (Action "StepNegitiveDirection"/"StepPositiveDirection",
/// Position 2, NextPosition 1, PosTimer = MoveRate), or leaves it as it is.
void SeekSideStep(EnemyHost& b, Enemy& z);

}  // namespace bm
