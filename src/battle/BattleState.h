#pragma once
// The battle's shared state: one object owned by the `gameplay` scene, living exactly as long as the
// scene. Every battle and enemy module reads and writes these fields by their names. Times are
// milliseconds of the platform clock; positions are logical points; rates are per frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/EndOfBattleState.h"
#include "battle/HudHandles.h"
#include "battle/StateWords.h"
#include "battle/enemies/Events.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "profile/Items.h"
#include "world/Game.h"

namespace bm {

class Enemy;

struct TrailPoint {
    float x = 0, y = 0;
};

/// A fixed list of random numbers read in rotation. A read advances the position first (wrapping),
/// then returns the element there, so the first read gives the second element.
struct RandomCycle {
    std::vector<int> values;
    size_t position = 0;  // 0-based index of the element read last; starts at the first element
    int Next();
};

/// The full-screen blood overlay; its opacity follows Amount, the blood level.
class BloodOverlay : public Group {
  public:
    double Amount = 0;
};

/// The stages of a camera move (a pan or a jolt).
enum class CameraStage { Travel = 1, Overshoot, Return, Done };

/// One camera pan (the intro or a move between stops); kept while paused so it resumes in place.
struct PanEffect {
    CameraStage state = CameraStage::Done;
    int target = 0;     // x the world group comes to rest at
    int direction = 0;  // -1 decreasing x, +1 increasing x
    double bob = 0;     // counts down the first half of the travel
    double bobStep = 0;
    double speed = 0;  // unit steps per travel frame, as a real
    double ease = 0;
};

/// A rotation wobble (shake) or a sideways knock (jolt); one at a time, both under CameraMode "Shake".
struct ShakeEffect {
    bool jolt = false;
    // shake
    double amplitude = 0;
    int stepsPerFrame = 0;
    int swings = 0;
    bool flipPending = false;
    // jolt
    CameraStage state = CameraStage::Done;
    int origin = 0;   // x0: the group's x when the jolt began
    int knockTo = 0;  // P = x0 + H
    int direction = 0;
    double speed = 0;
    double ease = 0;
};

/// The HUD's handles (HudHandles.h), the end of battle's and the pause screen's state
/// (EndOfBattleState.h) are declared beside their modules and carried here.
struct BattleState : std::enable_shared_from_this<BattleState>,
                     HudHandles,
                     EndOfBattleState,
                     PauseScreenState {
    explicit BattleState(Game& game) : game(game), rt(game.rt) {}
    BattleState(const BattleState&) = delete;
    BattleState& operator=(const BattleState&) = delete;

    Game& game;
    Runtime& rt;

    // ---- display layers, bottom to top
    GroupRef BattleGroup;
    GroupRef PreloadLayer;   // hidden; one copy of every rig image in use
    GroupRef BackdropLayer;  // fixed far backdrop
    GroupRef WorldGroup;     // moved by the camera: StageLayer, EnemyLayer, DecalLayer
    GroupRef StageLayer;
    GroupRef EnemyLayer;  // children are LayerObjects: "Enemy", "Body" or "Mover"
    GroupRef DecalLayer;
    GroupRef OverlayLayer;  // GoreOverlay
    GroupRef HudLayer;
    GroupRef ResultLayer;                       // pause, options, victory and defeat screens
    std::shared_ptr<BloodOverlay> GoreOverlay;  // in OverlayLayer
    /// Holds the swipe trail's lines, over every battle layer (a child of the runtime's stage,
    /// removed with the scene).
    GroupRef TrailLayer;

    /// The selected level (1..6) this battle is fought on.
    int Level = 1;

    // ---- shared fields, first values as at build
    int StartingWeapon = 1;
    int BattleScore = 0;
    double ScoreMultiplier = 1.0;
    int DailyScoreMax = 0;
    int Difficulty = 1;
    int CameraOffset = 0;
    int CameraSpeed = 15;
    CameraModeWord CameraMode = camera::Idle;
    int WavePhase = 1;
    int SpawnTimer = 0;
    int SpawnInterval = 0;
    int EnemiesSpawned = 0;
    int EnemiesKilled = 0;
    GameStateWord GameState = phase::Intro;
    int SpawnPointIndex = 1;  // 1-based into SpawnXpoint / SpawnYpoint
    int GroundY = 290;
    int HorizonY = 0;
    int SpawnQuota = 0;
    std::vector<int> LaneX{60, 100, 140, 180, 220, 240, 300, 340, 380, 420};
    std::vector<bool> LaneFree = std::vector<bool>(10, true);
    std::vector<int> FreeLanes;
    std::vector<int> KindWeights;  // by KindId (enemies/Kinds.h)
    std::vector<KindId> KindPool;  // each kind as often as its weight
    double PlayerLife = 100;
    bool StaminaExhausted = false;
    bool ChainsawRunning = false;
    int ExhaustTimer = 0;
    double StaminaRegen = 0.5;
    double Stamina = 100;
    int Armor = 0;
    int Ammo = 0;
    double Fuel = 0;
    std::string EquippedWeapon = "None";  // the name, for showing; the row of EquippedIndex says the rest
    WeaponClassWord WeaponClass = weaponclass::Melee;
    std::optional<UsageWord> WeaponUsageType;  // unset until the first weapon change
    double WeaponDamage = 0;
    double WeaponCost = 0;
    double WeaponSplash = 0;
    int HeadshotKills = 0;
    bool Untouched = true;
    int64_t BattleStartTime = 0;
    int64_t PauseStartTime = 0;
    int64_t PausedTime = 0;
    int64_t BattleTime = 0;
    bool SlashSoundReady = true;
    double TrailWidth = 5;
    int TrailTime = 300;
    std::vector<TrailPoint> SwipeTrail;  // newest first, at most 2
    bool Winded = false;
    std::vector<int> CamSpawnPoints;
    std::vector<int> CameraPresets;
    std::vector<int> SpawnXpoint;
    std::vector<int> SpawnYpoint;

    // swipe settings
    static constexpr int kSlashSoundPauseMs = 150;
    static constexpr float kSlashSoundDistance = 20;
    static constexpr size_t kTrailLength = 2;

    // ---- camera effects in progress (Camera.h)
    PanEffect CameraPan;
    ShakeEffect CameraShake;

    // ---- attack input
    bool AttackInputLive = false;  // a touch or tap listener of the weapon in hand is registered
    int EquippedIndex = 0;         // 1..7, 0 before the first EquipWeapon
    uint64_t SlashSoundTimer = 0;

    /// The frame loop's own lists, kept between frames so a steady frame allocates nothing.
    struct LoopScratch {
        std::vector<ObjectRef> visit;  // EnemyLayer's children as the enemy loop found them
        std::vector<Enemy*> zombies;   // the zombies among them
        std::vector<double> feet;      // depth ordering: foot line by position
        std::vector<char> movers;      // depth ordering: thrown objects by position
    } Scratch;

    /// What happened since the last frame of play (enemies/Events.h says how to read it).
    TickEvents Events;

    // ---- random cycles
    RandomCycle SpawnPatternCycle;  // 15 values 1..10
    RandomCycle SideCycle;          // 15 values 1..2
    RandomCycle CamPopsCycle;       // 10 values 3..5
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
