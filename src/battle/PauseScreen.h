#pragma once
// The pause screen: supplies to use, the in-battle options, resume and quit. Everything it shows
// lives in ResultLayer.

#include "battle/BattleState.h"

namespace bm {

/// The pause button's action; does nothing while paused or once the battle has ended.
void PauseF(BattleState& b);
void PauseScreen(BattleState& b);
/// Tells the renderer the letters of the pause screen's texts as the battle is built, so that
/// opening it rasterises none.
void ExpectPauseTexts(BattleState& b);
/// Removes every child of ResultLayer, last to first.
void RemovePauseScreen(BattleState& b);
void ResumeGame(BattleState& b);
void OpenPauseOptions(BattleState& b);
void PauseOptionsScreen(BattleState& b);
void UseHealthPack(BattleState& b);
void UseFuelCanister(BattleState& b);
void UseAmmoPack(BattleState& b);

}  // namespace bm
