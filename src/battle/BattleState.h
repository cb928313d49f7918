#pragma once
// The battle's state: one object owned by the `gameplay` scene, living exactly as long as the scene,
// made of components (the layers, stage and waves, the player's vitals, the weapon in hand, the
// camera, the HUD, the end of battle, the pause screen, the tick's events), each declared in its own
// short header beside its module. Times are milliseconds of the platform clock; positions are
// logical points; rates are per frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleLayers.h"
#include "battle/CameraState.h"
#include "battle/EndOfBattleState.h"
#include "battle/HudHandles.h"
#include "battle/StageWaves.h"
#include "battle/StateWords.h"
#include "battle/Vitals.h"
#include "battle/WeaponInHand.h"
#include "battle/enemies/Events.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "world/Game.h"

namespace bm {

class Enemy;

/// The battle's state: one member per component, each declared beside its module. What happened
/// in a tick passes between them in Events (enemies/Events.h).
struct BattleState : std::enable_shared_from_this<BattleState> {
    explicit BattleState(Game& game) : game(game), rt(game.rt) {}
    BattleState(const BattleState&) = delete;
    BattleState& operator=(const BattleState&) = delete;

    // The game's services the battle plays through (not state of its own).
    Game& game;
    Runtime& rt;

    BattleLayers Layers;     // BattleLayers.h
    StageWaves Stage;        // StageWaves.h: stage, waves, lanes, kinds, random cycles
    PlayerVitals Vitals;     // Vitals.h
    WeaponInHand Weapon;     // WeaponInHand.h
    BattleCamera Camera;     // CameraState.h
    HudHandles Hud;          // HudHandles.h
    EndOfBattleState End;    // EndOfBattleState.h: score, clock, merits, result
    PauseScreenState Pause;  // EndOfBattleState.h
    TickEvents Events;       // enemies/Events.h: what happened since the last frame of play

    /// The frame loop's own lists, kept between frames so a steady frame allocates nothing.
    struct LoopScratch {
        std::vector<ObjectRef> visit;  // EnemyLayer's children as the enemy loop found them
        std::vector<Enemy*> zombies;   // the zombies among them
        std::vector<double> feet;      // depth ordering: foot line by position
        std::vector<char> movers;      // depth ordering: thrown objects by position
    } Scratch;
};

/// Base of every child of EnemyLayer.
class LayerObject : public Group {
  public:
    /// What the object is; it never changes, so a check of it stands in for a cast.
    const LayerTypeWord Type;

  protected:
    explicit LayerObject(LayerTypeWord type) : Type(type) {}
};

/// The child as an object of EnemyLayer, or nullptr when it is something else.
inline LayerObject* AsLayerObject(DisplayObject* child) { return dynamic_cast<LayerObject*>(child); }
inline const LayerObject* AsLayerObject(const DisplayObject* child) {
    return dynamic_cast<const LayerObject*>(child);
}

// ---- operations the battle modules offer one another (src/battle)
int NextSpawnPattern(BattleState& b);
int NextSide(BattleState& b);
int NextCamPopsCount(BattleState& b);
void ResetCamSpawnPoints(BattleState& b);
bool LongsSpawnPossible(BattleState& b);
/// Sets SpawnPointIndex to a spawn point in the view's inner band, other than the last one.
void PickLongsSpawnPoint(BattleState& b);
void HurtPlayer(BattleState& b, int damage, HitDirectionWord direction, AttackTypeWord attackType);
void ShowScore(BattleState& b);
/// The battle state of the running battle scene, or nullptr when the scene is not the battle.
BattleState* BattleOf(Scene* scene);

// ---- operations of the enemy modules (src/battle/enemies)
void CreateZombie(BattleState& b, PlacementWord placement);
void PreloadRigImages(BattleState& b);
/// Step 7 of a battle frame: every child of EnemyLayer, top-most first.
void EnemyLoop(BattleState& b);
void DeathEmitter(BattleState& b, float x, float y, float scale);
/// A thrown object of the kind of blow it deals; "Crowbar" is the only one there is. `thrower` is
/// the kind whose arm it strikes with.
void CreateProjectile(BattleState& b, AttackTypeWord kind, float x, float y,
                      KindId thrower = KindId::Thrower);

}  // namespace bm
