#pragma once
// What the end of a battle (BattleEnd.cpp) and the pause screen (PauseScreen.cpp) keep: the score
// and the battle's clock, the merits and result, the way out, the result screen's count-up, the
// defeat fall; the pause and its time, and the in-battle options screen. The battle state carries
// them.

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/Display.h"

namespace bm {

namespace ui {
class Button;
}
namespace movieclip {
class Anim;
}
namespace menus {
class SettingsToggles;
}

/// The screens a battle's end shows, built with the battle and kept hidden (their textures loaded)
/// until they are needed, so that the frames a battle ends in make none of them. Each group holds
/// its screen's objects in drawing order until they are moved onto the result layer.
struct EndScreens {
    GroupRef victory, defeatBars, gameOver, gameOverButtons;
    std::shared_ptr<movieclip::Anim> meritBoxes[3];
    TextRef merits, multiplier, previousBest, cash;
    GroupRef gameOverZombie;
    ImageRef gameOverArm, gameOverText;
};

/// Read and set through its accessors (the result screen and the defeat fall step it frame by frame).
class EndOfBattleState {
  public:
    int GetBattleScore() const { return BattleScore; }
    void SetBattleScore(int value) { BattleScore = value; }
    double GetScoreMultiplier() const { return ScoreMultiplier; }
    void SetScoreMultiplier(double value) { ScoreMultiplier = value; }
    int GetDailyScoreMax() const { return DailyScoreMax; }
    void SetDailyScoreMax(int value) { DailyScoreMax = value; }
    int64_t GetBattleStartTime() const { return BattleStartTime; }
    void SetBattleStartTime(int64_t value) { BattleStartTime = value; }
    int64_t GetBattleTime() const { return BattleTime; }
    void SetBattleTime(int64_t value) { BattleTime = value; }
    int GetMeritTime() const { return MeritTime; }
    void SetMeritTime(int value) { MeritTime = value; }
    int GetMeritHeadshots() const { return MeritHeadshots; }
    void SetMeritHeadshots(int value) { MeritHeadshots = value; }
    int GetMeritNoHealing() const { return MeritNoHealing; }
    void SetMeritNoHealing(int value) { MeritNoHealing = value; }
    int GetResultScore() const { return ResultScore; }
    void SetResultScore(int value) { ResultScore = value; }
    bool GetBattleOver() const { return BattleOver; }
    void SetBattleOver(bool value) { BattleOver = value; }
    bool GetLeaving() const { return Leaving; }
    void SetLeaving(bool value) { Leaving = value; }
    bool GetKeepLevelMusic() const { return KeepLevelMusic; }
    void SetKeepLevelMusic(bool value) { KeepLevelMusic = value; }
    double GetShownScore() const { return ShownScore; }
    void SetShownScore(double value) { ShownScore = value; }
    double GetShownResult() const { return ShownResult; }
    void SetShownResult(double value) { ShownResult = value; }
    const TextRef& GetResultScoreText() const { return ResultScoreText; }
    void SetResultScoreText(TextRef value) { ResultScoreText = std::move(value); }
    const TextRef& GetResultTotalText() const { return ResultTotalText; }
    void SetResultTotalText(TextRef value) { ResultTotalText = std::move(value); }
    const std::shared_ptr<ui::Button>& GetContinueButton() const { return ContinueButton; }
    void SetContinueButton(std::shared_ptr<ui::Button> value) { ContinueButton = std::move(value); }
    int GetDefeatCounter() const { return DefeatCounter; }
    void SetDefeatCounter(int value) { DefeatCounter = value; }
    double GetDefeatLift() const { return DefeatLift; }
    void SetDefeatLift(double value) { DefeatLift = value; }
    double GetDefeatTurn() const { return DefeatTurn; }
    void SetDefeatTurn(double value) { DefeatTurn = value; }
    bool GetDefeatFalling() const { return DefeatFalling; }
    void SetDefeatFalling(bool value) { DefeatFalling = value; }
    int64_t GetGameOverButtonsTime() const { return GameOverButtonsTime; }
    void SetGameOverButtonsTime(int64_t value) { GameOverButtonsTime = value; }
    const EndScreens& GetEndScreens() const { return Screens; }
    void SetEndScreens(EndScreens value) { Screens = std::move(value); }

  private:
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
    /// When the game-over screen's buttons come: once its arm has swung down.
    int64_t GameOverButtonsTime = 0;
    EndScreens Screens;
};

/// The pause: whether the battle is paused, since when, the paused time added up over the battle
/// (the clock of the time merit leaves it out), and the in-battle options screen while it is open.
/// Changed only by its own operations.
class PauseScreenState {
  public:
    bool GetPaused() const { return Paused_; }
    int64_t GetPauseStartTime() const { return PauseStartTime_; }
    int64_t GetPausedTime() const { return PausedTime_; }
    const std::shared_ptr<menus::SettingsToggles>& GetPauseOptions() const { return PauseOptions_; }

    /// Paused from `now`.
    void Begin(int64_t now) {
        Paused_ = true;
        PauseStartTime_ = now;
    }
    /// Resumed at `now`; the pause counts toward PausedTime when `counted` (a pause in play, not
    /// in the intro).
    void End(int64_t now, bool counted) {
        Paused_ = false;
        if (counted) PausedTime_ += now - PauseStartTime_;
    }
    void OpenOptions(std::shared_ptr<menus::SettingsToggles> toggles) { PauseOptions_ = std::move(toggles); }
    /// The options screen's switches, handed over to be closed; none are kept.
    std::shared_ptr<menus::SettingsToggles> TakeOptions() { return std::move(PauseOptions_); }

  private:
    bool Paused_ = false;
    int64_t PauseStartTime_ = 0;
    int64_t PausedTime_ = 0;
    std::shared_ptr<menus::SettingsToggles> PauseOptions_;
};

}  // namespace bm
