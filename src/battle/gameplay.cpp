#include "battle/gameplay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/AudioSystem.h"
#include "battle/Camera.h"
#include "battle/FirstBattleHint.h"
#include "battle/Handlers.h"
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

void FillCycle(Random& rng, RandomCycle& cycle, int count, int lo, int hi) {
    cycle.values.clear();
    cycle.position = 0;
    for (int i = 0; i < count; ++i) cycle.values.push_back(rng.Int(lo, hi));
}

// Foot of a layer object: its y plus half its height as drawn in the layer.
double FootOf(const DisplayObject& child) {
    if (const Enemy* enemy = AsEnemy(&child)) {
        return enemy->y + enemy->RigHeight() * 0.5 * std::fabs(enemy->yScale);
    }
    return child.y + child.LocalBounds().Height() * 0.5 * std::fabs(child.yScale);
}

void SwapLayerPositions(BattleState& b, size_t i, size_t j) {
    b.EnemyLayer->Swap(i, j);
    std::swap(b.Scratch.feet[i], b.Scratch.feet[j]);
    std::swap(b.Scratch.movers[i], b.Scratch.movers[j]);
}

// One pass over every ordered pair of positions; each swap asks for a further pass, which runs
// while the frame's budget lasts and then lets this pass go on where it was.
void SetLayers(BattleState& b, int& budget) {
    if (budget == 0) return;
    --budget;
    const size_t n = b.Scratch.feet.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (b.Scratch.movers[i] || b.Scratch.movers[j]) continue;
            if (b.Scratch.feet[i] > b.Scratch.feet[j] && i < j) {
                SwapLayerPositions(b, j, j - 1);
                SetLayers(b, budget);
            } else if (b.Scratch.feet[i] < b.Scratch.feet[j] && j < i) {
                SwapLayerPositions(b, j, j + 1);
                SetLayers(b, budget);
            }
        }
    }
}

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

    b.BattleGroup = rt.NewGroup(nullptr);
    b.BattleGroup->name = "BattleGroup";
    rt.GetDevice().SetIdleTimerEnabled(false);

    // Every battle of one level on one day starts from the same seed.
    b.Level = profile.GetSelectedLevel();
    const LocalDate today = rt.GetDevice().Today();
    const int64_t seed =
        static_cast<int64_t>(today.day) * today.day * today.month * (today.year - 2010) + b.Level;
    rt.Rng().Seed(static_cast<uint32_t>(seed));

    b.StartingWeapon = profile.GetSelectedWeapon();
    b.ScoreMultiplier = profile.GetPlayerScoreMod() * 0.1;
    b.DailyScoreMax = profile.GetDailyScoreArray(b.Level);
    b.Difficulty = profile.GetDifficulty();
    b.Armor = profile.GetPlayerArmor();
    b.Ammo = profile.GetRemainingPlayerAmmo();
    b.Fuel = profile.GetRemainingPlayerFuel();
    b.SpawnQuota = rt.Rng().Int(6, 10);
    b.Scratch.feet.reserve(128);
    b.Scratch.movers.reserve(128);
    b.FreeLanes.reserve(b.LaneX.size());
    b.SwipeTrail.reserve(BattleState::kTrailLength + 1);

    PreloadWeaponSounds(b);

    FillCycle(rt.Rng(), b.SpawnPatternCycle, 15, 1, 10);
    FillCycle(rt.Rng(), b.SideCycle, 15, 1, 2);
    FillCycle(rt.Rng(), b.CamPopsCycle, 10, 3, 5);

    auto layer = [&](Group* parent, const char* name) {
        GroupRef group = rt.NewGroup(parent);
        group->name = name;
        return group;
    };
    b.PreloadLayer = layer(b.BattleGroup.get(), "PreloadLayer");
    b.BackdropLayer = layer(b.BattleGroup.get(), "BackdropLayer");
    b.WorldGroup = layer(b.BattleGroup.get(), "WorldGroup");
    b.StageLayer = layer(b.WorldGroup.get(), "StageLayer");
    b.EnemyLayer = layer(b.WorldGroup.get(), "EnemyLayer");
    b.DecalLayer = layer(b.WorldGroup.get(), "DecalLayer");
    b.OverlayLayer = layer(b.BattleGroup.get(), "OverlayLayer");
    b.HudLayer = layer(b.BattleGroup.get(), "HudLayer");
    b.ResultLayer = layer(b.BattleGroup.get(), "ResultLayer");
    b.PreloadLayer->visible = false;
    b.TrailLayer = layer(&rt.Stage(), "SwipeTrail");

    BuildHud(b);
    BuildStage(b);
    LoadStageData(b);
    PreloadRigImages(b);
    EquipWeapon(b, b.StartingWeapon);

    b.WorldGroup->x = kIntroStartX;
    StartIntro(b);
    return b.BattleGroup;
}

void gameplay::Clean() {
    BattleState& b = *state_;
    Runtime& rt = game_.rt;
    if (b.SlashSoundTimer != 0) {
        rt.CancelTimer(b.SlashSoundTimer);
        b.SlashSoundTimer = 0;
    }
    if (b.TrailLayer) {
        b.TrailLayer->RemoveSelf();
        b.TrailLayer.reset();
    }
    // However the battle is left, none of its sound plays on into the next scene; only the comic
    // after a victory takes the level music on. A battle built straight after this one may already
    // have sound of its own.
    const bool nextIsBattle = IsOtherBattle(rt.CurrentScene(), this);
    const BattleState* next = nextIsBattle ? BattleOf(rt.CurrentScene()) : nullptr;
    b.ChainsawRunning = false;
    if (!next || !next->ChainsawRunning) game_.audio.StopMotor();
    if (!b.KeepLevelMusic && (!next || next->GameState == phase::Intro)) game_.audio.StopLevelMusic();
    // A battle built straight after this one has registered the same names: leave them to it.
    if (nextIsBattle) return;
    for (const char* name : {kGameAnimation, kIntroAnimation, kPanCameraAnimation, kShakeCameraAnimation}) {
        rt.RemoveFrameHandler(name);
    }
    rt.RemoveTouchListener(kMeleeListener);
    rt.RemoveTapListener(kRangedListener);
    rt.RemoveLowMemoryListener(kLowMemoryListener);
    b.AttackInputLive = false;
    // Marks live in this scene's DecalLayer; none may outlive it.
    game_.particles.PauseParticles();
    game_.particles.ClearAllParticles();
}

void StartIntro(BattleState& b) {
    b.CameraMode = camera::Pan;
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
    b.CameraMode = camera::Idle;
    b.rt.RemoveFrameHandler(kIntroAnimation);
    StartGameplay(b);
}

void StartGameplay(BattleState& b) {
    b.GameState = phase::Gameplay;
    b.rt.AddFrameHandler(kGameAnimation, Guarded(b, GameAnimation));
    b.rt.AddLowMemoryListener(kLowMemoryListener, Guarded(b, OnLowMemory));
    b.game.particles.ResumeParticles();
    CreateZombie(b, placement::FrontPops);
    if (b.game.profile.GetMusicOn()) b.game.audio.StartLevelMusic(b.Level);
    b.BattleStartTime = b.rt.NowMs();
}

void GameAnimation(BattleState& b) {
    BloodOverlay& gore = *b.GoreOverlay;
    if (gore.Amount > 0.01 && b.PlayerLife > 0) {
        gore.alpha = gore.Amount < 90 ? static_cast<float>(gore.Amount * 0.01) : 0.9f;
        gore.Amount *= 0.95;
    }
    if (b.Stamina < 100) {
        if (!b.StaminaExhausted) {
            b.Stamina += b.StaminaRegen;
        } else if (b.ExhaustTimer == 15) {
            b.StaminaExhausted = false;
            b.ExhaustTimer = 0;
        } else {
            b.ExhaustTimer += 1;
        }
        SetUsageBar(b);
    }
    if (b.ChainsawRunning) {
        // A resting finger keeps the motor running; the tank never goes below empty.
        b.Fuel = std::max(0.0, b.Fuel - b.WeaponCost * 0.5);
        SetUsageBar(b);
    }
    if (!b.EnemyLayer) return;
    LayerManager(b);
    WaveScheduler(b);
    b.LaneFree.assign(b.LaneFree.size(), true);
    EnemyLoop(b);
    // Readers of the tick's events (enemies/Events.h) go here, before the lists start afresh.
    b.Events.Clear();
}

void LayerManager(BattleState& b) {
    Group& layer = *b.EnemyLayer;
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
    if (b.PauseButton) b.PauseButton->Disable();
    b.rt.SetFocus(nullptr);
    // The touch is let go here and its end never reaches the attack input: the stroke ends now, so
    // a resume waits for a new touch before the motor runs and draws fuel again.
    b.ChainsawRunning = false;
    b.SwipeTrail.clear();
    DisableWeapon(b);
    if (b.GameState == phase::Intro) {
        b.rt.RemoveFrameHandler(kIntroAnimation);
    } else {
        StopCameraEffect(b);
        b.rt.RemoveFrameHandler(kGameAnimation);
        b.game.particles.PauseParticles();
    }
}

void ResumePlay(BattleState& b) {
    if (b.GameState == phase::Intro) {
        b.rt.AddFrameHandler(kIntroAnimation, Guarded(b, IntroAnimation));
        return;
    }
    b.game.particles.ResumeParticles();
    ResumeCameraEffect(b);
    b.rt.AddFrameHandler(kGameAnimation, Guarded(b, GameAnimation));
}

void ResumeInput(BattleState& b) {
    if (b.PauseButton) b.PauseButton->Enable();
    EnableWeapon(b);
}

void CleanGameplayKeepSound(BattleState& b) {
    b.KeepLevelMusic = true;
    b.rt.RemoveLowMemoryListener(kLowMemoryListener);
    b.game.particles.ClearAllParticles();
}

void CleanGameplay(BattleState& b) {
    b.rt.RemoveLowMemoryListener(kLowMemoryListener);
    b.game.audio.StopLevelMusic();
    b.game.particles.ClearAllParticles();
}

void OnLowMemory(BattleState& b) { b.rt.ReleaseUnusedMemory(); }

BattleState* BattleOf(Scene* scene) {
    auto* battle = dynamic_cast<gameplay*>(scene);
    return battle ? &battle->State() : nullptr;
}

std::unique_ptr<Scene> MakeGameplay(Game& game) { return std::make_unique<gameplay>(game); }

}  // namespace bm
