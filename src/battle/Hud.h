#pragma once
// The head-up display and the player's vitality: life, usage bars, score and armour texts, the
// weapon icon, the pause button, the item panel, and HurtPlayer with its blood overlay and camera
// reaction. HurtPlayer and ShowScore are declared in BattleState.h for the enemy modules.

#include "battle/BattleState.h"

namespace bm {

/// Builds the HUD into HudLayer (item panel closed) and the blood overlay into OverlayLayer.
void BuildHud(BattleState& b);

/// Shows PlayerLife; calls Defeat at 0 or less.
void SetLifeBar(BattleState& b);
/// Shows the resource of WeaponUsageType (nothing while it is unset).
void SetUsageBar(BattleState& b);
/// Shows the bar of WeaponUsageType and hides the others.
void SetUsageBarType(BattleState& b);
void LoseArmorPoint(BattleState& b);
void ShowItems(BattleState& b);
void HideItems(BattleState& b);

/// "000120 pts": six digits with leading zeros, wider numbers unchanged.
std::string ScoreLabel(double score);
/// Life lost to a hit of `damage` with `armor` points before the hit.
double LifeLoss(int damage, int armor);

}  // namespace bm
