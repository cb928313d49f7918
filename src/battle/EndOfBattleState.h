#pragma once
// What the end of a battle (BattleEnd.cpp) and the pause screen (PauseScreen.cpp) keep: the score
// and the battle's clock, the merits and result, the way out, the result screen's count-up, the
// defeat fall; the pause and its time, and the in-battle options screen. The battle state carries
// them.

#include <cstdint>
#include <memory>

#include "platform/Display.h"

namespace bm {

namespace ui {
class Button;
}
namespace menus {
class SettingsToggles;
}

struct EndOfBattleState {
    int BattleScore = 0;
    double ScoreMultiplier = 1.0;
    int DailyScoreMax = 0;
    int64_t BattleStartTime = 0;
    int64_t BattleTime = 0;
    int MeritTime = 0, MeritHeadshots = 0, MeritNoHealing = 0;
    int ResultScore = 0;
    /// Victory or Defeat has run: a battle has exactly one outcome.
    bool BattleOver = false;
    /// A way out (ExitGame, ExitGamePlayComic, RestartGame) has run: the battle is being left.
    bool Leaving = false;
    /// The way out hands the level music on to the next scene (the comic after a victory).
    bool KeepLevelMusic = false;
    // the result screen's count-up
    double ShownScore = 0, ShownResult = 0;
    TextRef ResultScoreText, ResultTotalText;
    std::shared_ptr<ui::Button> ContinueButton;
    // the defeat animation
    int DefeatCounter = 0;
    double DefeatLift = 0, DefeatTurn = 0;
    bool DefeatFalling = false;
};

struct PauseScreenState {
    bool Paused = false;
    int64_t PauseStartTime = 0;
    int64_t PausedTime = 0;
    /// The in-battle options screen's switches while it is open.
    std::shared_ptr<menus::SettingsToggles> PauseOptions;
};

}  // namespace bm
