#pragma once
// A new player's first battle opens with a short lesson over the intro: how the blade and the gun
// are used. Looks only; it listens to nothing and goes when play begins.

namespace bm {

struct BattleState;

/// Shows the hint when the profile has never killed a zombie (TotalKills 0). Call as the intro starts.
void ShowFirstBattleHint(BattleState& b);

/// Name of the hint's group in HudLayer.
inline constexpr const char* kFirstBattleHint = "FirstBattleHint";

}  // namespace bm
