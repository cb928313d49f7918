#pragma once
// The battle scene. It owns the battle's shared state (BattleState), builds the layers, the HUD and
// the stage, runs the intro pan and then the frame loop. The other battle modules are free
// operations on BattleState, declared beside their code:
//   Stage.h      stage data, spawn-point pickers, the wave scheduler
//   Weapons.h    weapon table, EquipWeapon, swipe and tap attacks, the hit search
//   Hud.h        HUD, HurtPlayer, life and usage bars, item panel
//   Camera.h     pan, shake and jolt, and their pause and resume
//   BattleEnd.h  Victory and Defeat
//   PauseScreen.h  the pause button's action

#include <memory>

#include "battle/BattleState.h"
#include "platform/Scene.h"
#include "world/Game.h"

namespace bm {

class gameplay : public Scene {
  public:
    explicit gameplay(Game& game);
    ~gameplay() override;

    /// Builds the battle from the profile and returns BattleGroup; the intro pan starts at once.
    GroupRef New() override;
    /// Removes every handler the battle registered (frame, input, low memory, trail). Safe to call
    /// more than once and after CleanGameplay.
    void Clean() override;

    BattleState& State() { return *state_; }
    const BattleState& State() const { return *state_; }

  private:
    Game& game_;
    std::shared_ptr<BattleState> state_;
};

// ---- the scene's own operations
/// Starts the opening pan of WorldGroup from its current x to 0 (IntroAnimation per frame).
void StartIntro(BattleState& b);
void IntroAnimation(BattleState& b);
/// The switch from the intro to play: GameAnimation, low-memory handler, hit marks, the first
/// zombie, level music, BattleStartTime.
void StartGameplay(BattleState& b);
/// One frame of play: gore fade, stamina, chainsaw fuel, depth ordering, wave scheduler, lanes,
/// enemy loop.
void GameAnimation(BattleState& b);
/// Depth ordering of EnemyLayer, at most two full passes per frame.
void LayerManager(BattleState& b);
/// Stops play (pause and victory): pause button off, focus released, attack input off, then the
/// intro or the frame loop, camera effect and hit marks. CameraMode is left as it is.
void StopGame(BattleState& b);
/// Registers again what StopGame stopped, by GameState and CameraMode (intro pan, or hit marks,
/// camera effect and frame loop). Input comes back separately with ResumeInput.
void ResumePlay(BattleState& b);
/// Pause button on and the attack input of the weapon in hand registered.
void ResumeInput(BattleState& b);
/// Clean-ups before leaving the battle; the first stops the level music, the second keeps it.
void CleanGameplay(BattleState& b);
void CleanGameplayKeepSound(BattleState& b);
/// Frees memory no longer used; registered from the start of play until clean-up.
void OnLowMemory(BattleState& b);

/// Per-frame and listener names the scene registers with the runtime (the camera's and the
/// weapons' own are in Camera.h and Weapons.h).
inline constexpr const char* kGameAnimation = "GameAnimation";
inline constexpr const char* kIntroAnimation = "IntroAnimation";
inline constexpr const char* kLowMemoryListener = "OnLowMemory";
inline constexpr const char* kAwayListener = "OnAway";

}  // namespace bm
