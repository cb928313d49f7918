#pragma once
// A new player's first battle opens with a short lesson over the intro: how the weapon in hand is
// used. Looks only: it draws no random numbers and listens to no touch. It stands beside the first
// zombie, never over it, and goes at the first blow that lands (or when a second zombie comes, which
// it could hide).

namespace bm {

struct BattleState;

/// Shows the hint while the player has never won a battle (no area unlocked beyond the first, no
/// high score). Call as the intro starts.
void ShowFirstBattleHint(BattleState& b);

/// A blow has landed: the lesson has been learnt, so the hint fades and goes.
void DismissFirstBattleHint(BattleState& b);

/// The weapon in hand changed: a hint still up tells the new weapon's lesson, where it stood.
void RetellFirstBattleHint(BattleState& b);

/// Name of the hint's group in HudLayer.
inline constexpr const char* kFirstBattleHint = "FirstBattleHint";

}  // namespace bm
