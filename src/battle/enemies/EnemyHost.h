#pragma once
// What the enemy modules see of the battle they fight in. The battle state is an EnemyHost: it
// owns the layers, the stage and waves, the tick's events and the loop's scratch lists here, and
// answers the few questions and blows that go up to the battle (the camera, the player, the score,
// the spawn pickers). So the enemy floor needs nothing of the battle's own headers.

#include <array>
#include <memory>
#include <vector>

#include "battle/enemies/BattleLayers.h"
#include "battle/enemies/Events.h"
#include "battle/enemies/StageWaves.h"
#include "battle/enemies/StateWords.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "world/Game.h"

namespace bm {

class Enemy;
class ThrownObject;
class DeathSplash;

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

class EnemyHost {
  public:
    explicit EnemyHost(Game& world) : game(world), rt(world.rt) {}
    EnemyHost(const EnemyHost&) = delete;
    EnemyHost& operator=(const EnemyHost&) = delete;

    // The game's services the battle plays through (not state of its own).
    Game& game;
    Runtime& rt;

    BattleLayers Layers;  // BattleLayers.h
    StageWaves Stage;     // StageWaves.h: stage, waves, lanes, kinds, random cycles
    TickEvents Events;    // Events.h: what happened since the last frame of play

    /// The enemy loop's and the depth ordering's own lists, kept between frames so a steady frame
    /// allocates nothing.
    struct LoopScratch {
        std::vector<ObjectRef> visit;  // EnemyLayer's children as the enemy loop found them
        std::vector<Enemy*> zombies;   // the zombies among them
        std::vector<double> feet;      // depth ordering: foot line by position
        std::vector<char> movers;      // depth ordering: thrown objects by position
    } Scratch;

    /// The objects EnemyLayer shows, made when the battle is built and used again: an object is
    /// free when the pool alone holds it (it left the layer and nothing else keeps it).
    struct EnemyPools {
        std::array<std::vector<std::shared_ptr<Enemy>>, kKindCount> zombies;  // by KindId
        std::vector<std::shared_ptr<ThrownObject>> crowbars;
        std::vector<std::shared_ptr<DeathSplash>> splashes;
        /// Objects made during play because a pool had none free.
        int grown = 0;
    } Pools;

    // ---- what goes up to the battle
    /// The world group's x (CameraOffset): screen x = world x + CameraX().
    virtual int CameraX() const = 0;
    /// The camera neither pans nor shakes.
    virtual bool CameraIdle() const = 0;
    /// A blow reached the player.
    virtual void PlayerStruck(int damage, HitDirectionWord direction, AttackTypeWord attackType) = 0;
    /// A zombie worth `score` died.
    virtual void ScoreKill(int score) = 0;
    /// Sets Stage.SpawnPointIndex to a long-range spawn point in view.
    virtual void PickLongsPoint() = 0;
    /// The side cycle's next side (1 left, 2 right) for a zombie coming in from the side.
    virtual int NextSpawnSide() = 0;

  protected:
    ~EnemyHost() = default;
};

}  // namespace bm
