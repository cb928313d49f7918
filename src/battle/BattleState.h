#pragma once
// The battle's state: one object owned by the `gameplay` scene, living exactly as long as the scene,
// made of components (the layers, stage and waves, the player's vitals, the weapon in hand, the
// camera, the HUD, the end of battle, the pause screen, the tick's events), each declared in its own
// short header beside its module. Times are milliseconds of the platform clock; positions are
// logical points; rates are per frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/CameraState.h"
#include "battle/EndOfBattleState.h"
#include "battle/HudHandles.h"
#include "battle/Vitals.h"
#include "battle/WeaponInHand.h"
#include "battle/enemies/BattleLayers.h"
#include "battle/enemies/EnemyHost.h"
#include "battle/enemies/Events.h"
#include "battle/enemies/StageWaves.h"
#include "battle/enemies/StateWords.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "world/Game.h"

namespace bm {

class Enemy;

/// The battle's state: one member per component, each declared beside its module. The layers, the
/// stage and waves, the tick's events (what passes between the components) and the enemy loop's
/// lists are the EnemyHost's (enemies/EnemyHost.h): what the enemy modules see of the battle.
struct BattleState : std::enable_shared_from_this<BattleState>, EnemyHost {
    explicit BattleState(Game& game) : EnemyHost(game) {}
    BattleState(const BattleState&) = delete;
    BattleState& operator=(const BattleState&) = delete;
    virtual ~BattleState() = default;

    PlayerVitals Vitals;     // Vitals.h
    WeaponInHand Weapon;     // WeaponInHand.h
    BattleCamera Camera;     // CameraState.h
    HudHandles Hud;          // HudHandles.h
    EndOfBattleState End;    // EndOfBattleState.h: score, clock, merits, result
    PauseScreenState Pause;  // EndOfBattleState.h
    /// The swipe trail's lines, made at the build and used again (Weapons.cpp): a line is free
    /// when only this list holds it.
    std::vector<LineRef> TrailLines;
    /// Where a shot's pellets land, kept between shots (Weapons.cpp).
    std::vector<TrailPoint> PelletPoints;
    /// What the slash sounds' pause timer runs (Weapons.cpp), made once: the timer takes it by
    /// reference, so a slash sound makes nothing. gameplay::Clean cancels the timer.
    std::function<void()> SlashSoundRearm;
    /// The flashes' and stars' group (HitFeedback.cpp), made at the build and put into WorldGroup
    /// at the first blow.
    GroupRef HitFeedbackLayer;

    // ---- EnemyHost
    int CameraX() const override;
    bool CameraIdle() const override;
    void PlayerStruck(int damage, HitDirectionWord direction, AttackTypeWord attackType) override;
    void ScoreKill(int score) override;
    void PickLongsPoint() override;
    int NextSpawnSide() override;
};

// ---- operations the battle modules offer one another (src/battle)
int NextSpawnPattern(BattleState& b);
int NextSide(BattleState& b);
int NextCamPopsCount(BattleState& b);
/// The camera's spawn points, refilled for each wave (room for them is made at the build).
inline constexpr size_t kCamSpawnPoints = 8;
void ResetCamSpawnPoints(BattleState& b);
bool LongsSpawnPossible(BattleState& b);
/// Sets SpawnPointIndex to a spawn point in the view's inner band, other than the last one.
void PickLongsSpawnPoint(BattleState& b);
void HurtPlayer(BattleState& b, int damage, HitDirectionWord direction, AttackTypeWord attackType);
void ShowScore(BattleState& b);
/// The battle state of the running battle scene, or nullptr when the scene is not the battle.
BattleState* BattleOf(Scene* scene);

}  // namespace bm
