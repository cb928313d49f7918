#include "battle/gameplay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/AudioSystem.h"
#include "battle/BattleEnd.h"
#include "battle/Camera.h"
#include "battle/FirstBattleHint.h"
#include "battle/Handlers.h"
#include "battle/HitFeedback.h"
#include "battle/Hud.h"
#include "battle/PauseScreen.h"
#include "battle/Scenes.h"
#include "battle/Stage.h"
#include "battle/Weapons.h"
#include "battle/enemies/Enemy.h"
#include "effects/Partical.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "widgets/ui.h"

namespace bm {
namespace {

constexpr float kIntroStartX = -1536;
// A crowbar flies for about half a second and a splash lasts 1.4 s: more than these at once only
// in a battle busier than any level makes (the pools then grow, and count it).
constexpr int kCrowbarsAtOnce = 16;
constexpr int kSplashesAtOnce = 16;

// Takes `count` draws from the shared generator, so adding, removing or reordering calls changes
// everything drawn later from the same seed.
void FillCycle(Random& rng, RandomCycle& cycle, int count, int lo, int hi) {
    cycle.values.clear();
    cycle.position = 0;
    for (int i = 0; i < count; ++i) cycle.values.push_back(rng.Int(lo, hi));
}

// Foot of a layer object: its y plus half its height as drawn in the layer.
double FootOf(const DisplayObject& child) {
    // The absolute scale keeps a flipped object's foot below its centre. At y = 100, height 200
    // and scale 0.5 the foot is at 150.
    if (const Enemy* enemy = AsEnemy(&child)) {
        return enemy->y + enemy->RigHeight() * 0.5 * std::fabs(enemy->yScale);
    }
    return child.y + child.LocalBounds().Height() * 0.5 * std::fabs(child.yScale);
}

void SwapLayerPositions(BattleState& b, size_t i, size_t j) {
    b.Layers.GetEnemyLayer()->Swap(i, j);
    std::swap(b.Scratch.feet[i], b.Scratch.feet[j]);
    std::swap(b.Scratch.movers[i], b.Scratch.movers[j]);
}

// One pass over every ordered pair of positions; each swap asks for a further pass, which runs
// while the frame's budget lasts and then lets this pass go on where it was.
void SetLayers(BattleState& b, int& budget) {
    // The budget is shared by reference through the recursion. Starting at 2, the first swap runs
    // one nested pass, and calls after later swaps return here at once.
    if (budget == 0) return;
    --budget;
    const size_t n = b.Scratch.feet.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            // A mover's stored foot is only a filler 0, so it must not be compared.
            if (b.Scratch.movers[i] || b.Scratch.movers[j]) continue;
            // Smaller feet belong at lower indices; equal feet stay put. The child moves a single
            // place per swap, and i < j guarantees that j - 1 exists.
            if (b.Scratch.feet[i] > b.Scratch.feet[j] && i < j) {
                SwapLayerPositions(b, j, j - 1);
                SetLayers(b, budget);
            } else if (b.Scratch.feet[i] < b.Scratch.feet[j] && j < i) {
                // The mirrored case: j < i guarantees that j + 1 is still in range.
                SwapLayerPositions(b, j, j + 1);
                SetLayers(b, budget);
            }
        }
    }
}

// A null scene gives false, since dynamic_cast of a null pointer is null.
bool IsOtherBattle(Scene* current, const gameplay* self) {
    return current != self && dynamic_cast<gameplay*>(current) != nullptr;
}

}  // namespace

gameplay::gameplay(Game& game) : game_(game), state_(std::make_shared<BattleState>(game)) {}

// Nothing to undo here: every callback the battle registered holds its state weakly, and the runtime
// may already be going away when a scene is destroyed.
gameplay::~gameplay() = default;

GroupRef gameplay::New() {
    BattleState& b = *state_;
    Runtime& rt = game_.rt;
    varibles& profile = game_.profile;

    b.Layers.SetBattleGroup(rt.NewGroup(nullptr));
    b.Layers.GetBattleGroup()->name = "BattleGroup";
    rt.GetDevice().SetIdleTimerEnabled(false);

    // Every battle of one level on one day starts from the same seed.
    b.Stage.Level = profile.GetSelectedLevel();
    const LocalDate today = rt.GetDevice().Today();
    const int64_t seed =
        static_cast<int64_t>(today.day) * today.day * today.month * (today.year - 2010) + b.Stage.Level;
    rt.Rng().Seed(static_cast<uint32_t>(seed));

    b.Weapon.SetStartingWeapon(profile.GetSelectedWeapon());
    b.End.SetScoreMultiplier(profile.GetPlayerScoreMod() * 0.1);
    b.End.SetDailyScoreMax(profile.GetDailyScoreArray(b.Stage.Level));
    b.Stage.Difficulty = profile.GetDifficulty();
    b.Vitals.SetArmor(profile.GetPlayerArmor());
    b.Vitals.SetAmmo(profile.GetRemainingPlayerAmmo());
    b.Vitals.SetFuel(profile.GetRemainingPlayerFuel());
    b.Stage.SpawnQuota = rt.Rng().Int(6, 10);
    b.Scratch.feet.reserve(128);
    b.Scratch.movers.reserve(128);
    b.Stage.FreeLanes.reserve(b.Stage.LaneX.size());
    b.Weapon.ReserveTrail();

    PreloadWeaponSounds(b);

    FillCycle(rt.Rng(), b.Stage.SpawnPatternCycle, 15, 1, 10);
    FillCycle(rt.Rng(), b.Stage.SideCycle, 15, 1, 2);
    FillCycle(rt.Rng(), b.Stage.CamPopsCycle, 10, 3, 5);

    auto layer = [&](Group* parent, const char* name) {
        GroupRef group = rt.NewGroup(parent);
        group->name = name;
        return group;
    };
    b.Layers.SetPreloadLayer(layer(b.Layers.GetBattleGroup().get(), "PreloadLayer"));
    b.Layers.SetBackdropLayer(layer(b.Layers.GetBattleGroup().get(), "BackdropLayer"));
    b.Layers.SetWorldGroup(layer(b.Layers.GetBattleGroup().get(), "WorldGroup"));
    b.Layers.SetStageLayer(layer(b.Layers.GetWorldGroup().get(), "StageLayer"));
    b.Layers.SetEnemyLayer(layer(b.Layers.GetWorldGroup().get(), "EnemyLayer"));
    b.Layers.SetDecalLayer(layer(b.Layers.GetWorldGroup().get(), "DecalLayer"));
    b.Layers.SetOverlayLayer(layer(b.Layers.GetBattleGroup().get(), "OverlayLayer"));
    b.Layers.SetHudLayer(layer(b.Layers.GetBattleGroup().get(), "HudLayer"));
    b.Layers.SetResultLayer(layer(b.Layers.GetBattleGroup().get(), "ResultLayer"));
    b.Layers.GetPreloadLayer()->visible = false;
    b.Layers.SetTrailLayer(layer(&rt.Stage(), "SwipeTrail"));

    BuildHud(b);
    ExpectPauseTexts(b);
    ExpectResultTexts(b);
    PrepareEndScreens(b);
    BuildStage(b);
    LoadStageData(b);
    PreloadRigImages(b);
    // Every zombie, crowbar and splash the battle shows is made now, so play makes none.
    BuildEnemyPools(b, MostZombiesAtOnce(), kCrowbarsAtOnce, kSplashesAtOnce);
    b.Stage.CamSpawnPoints.reserve(kCamSpawnPoints);
    // Opened now so that play starting only starts it.
    if (b.game.profile.GetMusicOn()) b.game.audio.PrepareLevelMusic(b.Stage.Level);
    PrepareHitFeedback(b);
    PrepareSwipeTrail(b);
    EquipWeapon(b, b.Weapon.GetStartingWeapon());

    b.Layers.GetWorldGroup()->x = kIntroStartX;
    StartIntro(b);
    return b.Layers.GetBattleGroup();
}

void gameplay::Clean() {
    BattleState& b = *state_;
    Runtime& rt = game_.rt;
    if (b.Weapon.GetSlashSoundTimer() != 0) {
        rt.CancelTimer(b.Weapon.GetSlashSoundTimer());
        b.Weapon.SetSlashSoundTimer(0);
    }
    if (b.Layers.GetTrailLayer()) {
        b.Layers.GetTrailLayer()->RemoveSelf();
        b.Layers.SetTrailLayer(nullptr);
    }
    // However the battle is left, none of its sound plays on into the next scene; only the comic
    // after a victory takes the level music on. A battle built straight after this one may already
    // have sound of its own.
    const bool nextIsBattle = IsOtherBattle(rt.CurrentScene(), this);
    const BattleState* next = nextIsBattle ? BattleOf(rt.CurrentScene()) : nullptr;
    b.Weapon.SetChainsawRunning(false);
    if (!next || !next->Weapon.GetChainsawRunning()) game_.audio.StopMotor();
    if (!b.End.GetKeepLevelMusic() && (!next || next->Stage.GameState == phase::Intro))
        game_.audio.StopLevelMusic();
    // A battle built straight after this one has registered the same names: leave them to it.
    if (nextIsBattle) return;
    for (const char* name : {kGameAnimation, kIntroAnimation, kPanCameraAnimation, kShakeCameraAnimation}) {
        rt.RemoveFrameHandler(name);
    }
    rt.RemoveTouchListener(kMeleeListener);
    rt.RemoveTapListener(kRangedListener);
    rt.RemoveLowMemoryListener(kLowMemoryListener);
    b.Weapon.SetAttackInputLive(false);
    // Marks live in this scene's DecalLayer; none may outlive it.
    game_.particles.PauseParticles();
    game_.particles.ClearAllParticles();
}

void StartIntro(BattleState& b) {
    b.Camera.SetCameraMode(camera::Pan);
    BeginPan(b, 0);
    b.rt.AddFrameHandler(kIntroAnimation, Guarded(b, IntroAnimation));
    ShowFirstBattleHint(b);
    // A player who leaves finds the battle paused, as if the pause button had been pressed.
    b.rt.AddAwayListener(kAwayListener, Guarded(b, [](BattleState& s, bool away) {
                             if (away) PauseF(s);
                         }));
}

void IntroAnimation(BattleState& b) {
    // Built while the player was away (the loading screen ran on): pause at once.
    if (b.rt.IsAway()) {
        PauseF(b);
        return;
    }
    if (!StepPan(b)) return;
    b.Camera.SetCameraMode(camera::Idle);
    b.rt.RemoveFrameHandler(kIntroAnimation);
    StartGameplay(b);
}

void StartGameplay(BattleState& b) {
    b.Stage.GameState = phase::Gameplay;
    b.rt.AddFrameHandler(kGameAnimation, Guarded(b, GameAnimation));
    b.rt.AddLowMemoryListener(kLowMemoryListener, Guarded(b, OnLowMemory));
    b.game.particles.ResumeParticles();
    StartHitFeedback(b);
    CreateZombie(b, placement::FrontPops);
    if (b.game.profile.GetMusicOn()) b.game.audio.StartLevelMusic(b.Stage.Level);
    b.End.SetBattleStartTime(b.rt.NowMs());
}

namespace {
// The player's blows that landed this tick, and the deaths, heard.
void HearEvents(BattleState& b) {
    const bool saw = b.Weapon.GetWeaponUsageType() == usage::Fuel;
    for (const HitEvent& hit : b.Events.hits)
        b.game.audio.PlayHitSFX(!hit.melee ? AudioSystem::Hit::Gun
                                : saw      ? AudioSystem::Hit::Saw
                                           : AudioSystem::Hit::Blade);
    if (!b.Events.kills.empty()) b.game.audio.PlayZombieDeathSFX();
}
}  // namespace

void GameAnimation(BattleState& b) {
    BloodOverlay& gore = *b.Layers.GetGoreOverlay();
    if (gore.Amount > 0.01 && b.Vitals.GetPlayerLife() > 0) {
        gore.alpha = gore.Amount < 90 ? static_cast<float>(gore.Amount * 0.01) : 0.9f;
        gore.Amount *= 0.95;
    }
    if (b.Vitals.GetStamina() < 100) {
        if (!b.Vitals.GetStaminaExhausted()) {
            b.Vitals.RegainStamina();
        } else if (b.Vitals.GetExhaustTimer() == 15) {
            b.Vitals.SetStaminaExhausted(false);
            b.Vitals.SetExhaustTimer(0);
        } else {
            b.Vitals.CountExhaust();
        }
        SetUsageBar(b);
    }
    if (b.Weapon.GetChainsawRunning()) {
        // A resting finger keeps the motor running; the tank never goes below empty.
        b.Vitals.SetFuel(std::max(0.0, b.Vitals.GetFuel() - b.Weapon.GetWeaponCost() * 0.5));
        SetUsageBar(b);
    }
    if (!b.Layers.GetEnemyLayer()) return;
    LayerManager(b);
    WaveScheduler(b);
    b.Stage.LaneFree.assign(b.Stage.LaneFree.size(), true);
    EnemyLoop(b);
    // Readers of the tick's events (enemies/Events.h) go here, before the lists start afresh.
    HearEvents(b);
    b.Events.Clear();
}

void LayerManager(BattleState& b) {
    Group& layer = *b.Layers.GetEnemyLayer();
    const size_t n = layer.NumChildren();
    b.Scratch.feet.resize(n);
    b.Scratch.movers.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const DisplayObject& child = *layer.ChildAt(i);
        const LayerObject* object = AsLayerObject(&child);
        b.Scratch.movers[i] = object != nullptr && object->Type == layer::Mover;
        b.Scratch.feet[i] = b.Scratch.movers[i] ? 0 : FootOf(child);
    }
    int budget = 2;
    SetLayers(b, budget);
}

void StopGame(BattleState& b) {
    if (b.Hud.GetPauseButton()) b.Hud.GetPauseButton()->Disable();
    b.rt.SetFocus(nullptr);
    // The touch is let go here and its end never reaches the attack input: the stroke ends now, so
    // a resume waits for a new touch before the motor runs and draws fuel again.
    b.Weapon.SetChainsawRunning(false);
    b.Weapon.ClearTrail();
    DisableWeapon(b);
    if (b.Stage.GameState == phase::Intro) {
        b.rt.RemoveFrameHandler(kIntroAnimation);
    } else {
        StopCameraEffect(b);
        b.rt.RemoveFrameHandler(kGameAnimation);
        b.game.particles.PauseParticles();
    }
}

void ResumePlay(BattleState& b) {
    if (b.Stage.GameState == phase::Intro) {
        b.rt.AddFrameHandler(kIntroAnimation, Guarded(b, IntroAnimation));
        return;
    }
    b.game.particles.ResumeParticles();
    ResumeCameraEffect(b);
    b.rt.AddFrameHandler(kGameAnimation, Guarded(b, GameAnimation));
}

void ResumeInput(BattleState& b) {
    if (b.Hud.GetPauseButton()) b.Hud.GetPauseButton()->Enable();
    EnableWeapon(b);
}

void CleanGameplayKeepSound(BattleState& b) {
    b.End.SetKeepLevelMusic(true);
    b.rt.RemoveLowMemoryListener(kLowMemoryListener);
    b.game.particles.ClearAllParticles();
}

void CleanGameplay(BattleState& b) {
    b.rt.RemoveLowMemoryListener(kLowMemoryListener);
    b.game.audio.StopLevelMusic();
    b.game.particles.ClearAllParticles();
}

void OnLowMemory(BattleState& b) { b.rt.ReleaseUnusedMemory(); }

// Gives nullptr for a null scene or one that isn't a battle. The scene keeps ownership of the
// state.
BattleState* BattleOf(Scene* scene) {
    auto* battle = dynamic_cast<gameplay*>(scene);
    return battle ? &battle->State() : nullptr;
}

std::unique_ptr<Scene> MakeGameplay(Game& game) { return std::make_unique<gameplay>(game); }

}  // namespace bm
