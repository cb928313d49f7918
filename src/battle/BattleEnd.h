#pragma once
// How a battle ends: Victory when the wave at the last camera stop is cleared (from the wave
// scheduler, inside the frame loop), Defeat when the player's life reaches 0 (from SetLifeBar),
// and the three ways out of a battle, which the pause screen shares.

#include <string>

#include "battle/BattleState.h"

namespace bm {

namespace ui {
class Button;
}

/// Each runs once per battle; a second call (or one after the other) does nothing.
void Victory(BattleState& b);
void Defeat(BattleState& b);
/// The game-over screen, once the view has fallen.
void ShowGameOver(BattleState& b);
/// Builds the result, defeat and game-over screens as the battle is built, hidden until its end.
void PrepareEndScreens(BattleState& b);
/// Tells the renderer the letters of the result screen's texts as the battle is built, so that
/// showing and counting them up rasterises none.
void ExpectResultTexts(BattleState& b);

/// Quit (pause and game-over screens): saves, stops the music, to the main menu.
void ExitGame(BattleState& b, ui::Button* pressed);
/// Continue on the result screen: saves, music plays on, to the closing comic.
void ExitGamePlayComic(BattleState& b, ui::Button* pressed);
/// Replay on the game-over screen: saves, to the battle setup through the loading screen.
void RestartGame(BattleState& b);

// ---- the arithmetic of the result screen
/// Rounded down, with leading zeros to five digits ("00050"); 10000 and up unchanged.
std::string ResultNumber(double value);
/// "x" and the multiplier with one decimal ("x1.5").
std::string MultiplierLabel(double multiplier);
/// FirstCompletion rank of a difficulty: 1, 34, 67, 100 give 1 to 4.
int CompletionRank(int difficulty);
/// R before rounding.
double ResultOf(int battleScore, int difficulty, int merits, double multiplier);

}  // namespace bm
