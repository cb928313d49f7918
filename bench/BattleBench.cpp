// Battle speed: one frame of play with a crowded field, a whole scripted battle headless, and the
// allocations and image loads a steady frame makes (none are allowed once the rigs are loaded).
//
// Allocations are counted by the benchmark's malloc hook (AllocHook.h): the C library's and
// operator new's alike.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "../tests/battle/ScriptedPlayer.h"
#include "AllocHook.h"
#include "CrowdedField.h"
#include "battle/Camera.h"
#include "battle/Scenes.h"
#include "battle/enemies/Enemy.h"
#include "battle/gameplay.h"
#include "effects/Partical.h"
#include "platform/DrawList.h"
#include "platform/Runtime.h"
#include "platform/headless/Headless.h"
#include "profile/varibles.h"
#include "support/HeadlessWorld.h"
#include "world/SceneNames.h"

namespace bm {
namespace {
using bench::FillField;
using bench::KeepBusy;

/// Counts every image the battle asks the store for, passing each call on to the store it wraps.
class CountingImages : public ImageStore {
  public:
    void Wrap(ImageStore& inner) { inner_ = &inner; }
    ImageInfo Find(const std::string& file) override {
        ++finds;
        return inner_->Find(file);
    }
    const AlphaMap* Alpha(int texture) override { return inner_->Alpha(texture); }
    void ReleaseUnused() override { inner_->ReleaseUnused(); }
    uint64_t finds = 0;

  private:
    ImageStore* inner_ = nullptr;
};

/// The world without start-up on the headless backend, its image store counted, the battle registered.
struct BenchWorld {
    explicit BenchWorld(const std::string& docs)
        : world(docs, [this](HeadlessBackend& headless, Backend& b) {
              images.Wrap(headless.images);
              b.images = &images;
          }) {
        rt.RegisterScene(scene::Gameplay, [this] { return MakeGameplay(game); });
    }
    /// Level 1 with a strong player; returns the battle once play has begun.
    BattleState& StartPlay(int weapon = 4, int level = 10) {
        profile.SetSelectedLevel(1);
        profile.SetDifficulty(1);
        profile.SetSelectedWeapon(weapon);
        profile.SetWeaponsLevelArray(weapon, level);
        profile.SetPlayerArmor(1000);
        profile.SetRemainingPlayerAmmo(20);
        profile.SetRemainingPlayerFuel(100);
        profile.SetSoundOn(true);
        profile.SetMusicOn(true);
        backend.device.SetToday({2026, 12, 23});
        rt.GotoScene("gameplay", Transition::None);
        BattleState* b = BattleOf(rt.CurrentScene());
        while (b->Stage.GameState == "Intro") rt.Tick();
        return *b;
    }

    // Made first, so it outlives the runtime that uses it.
    CountingImages images;
    test::HeadlessWorld world;
    HeadlessBackend& backend = world.backend;
    Runtime& rt = world.rt;
    varibles& profile = world.profile;
    Partical& particles = world.particles;
    Game& game = world.game;
};

std::string TempDocs(const char* tag) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("bm-bench-") + tag + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_BattleFrame(benchmark::State& state) {
    BenchWorld w(TempDocs("frame"));
    BattleState& b = w.StartPlay();
    FillField(b);
    int frame = 0;
    // Warm up: every buffer reaches its steady size, the zombies reach the front line.
    for (; frame < 600; ++frame) {
        KeepBusy(b, frame);
        w.rt.Tick();
    }
    uint64_t frames = 0;
    double tickUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KeepBusy(b, frame++);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        w.rt.Tick();
        tickUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    size_t zombies = 0, bodies = 0;
    for (const auto& child : b.Layers.GetEnemyLayer()->Children()) {
        if (auto* e = dynamic_cast<Enemy*>(child.get()); e && e->IsActive()) ++zombies;
        if (dynamic_cast<DeathSplash*>(child.get())) ++bodies;
    }
    state.counters["zombies"] = static_cast<double>(zombies);
    state.counters["splashes"] = static_cast<double>(bodies);
    state.counters["decals"] = static_cast<double>(w.particles.Decals().size());
    // Share of the 33.3 ms tick that one such frame takes (target: at most 1 %).
    state.counters["pct_of_tick"] = tickUs / static_cast<double>(frames) / 33333.3 * 100.0;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

// The same crowded field, the frames measured one by one (the marks fade and are not renewed):
// allocations inside a frame, blocks still held after the frames, images asked for. Sound is off
// here because the headless audio backend keeps a log of every effect played.
void BM_BattleFrameAllocations(benchmark::State& state) {
    BenchWorld w(TempDocs("alloc"));
    BattleState& b = w.StartPlay();
    w.profile.SetSoundOn(false);
    FillField(b);
    for (int frame = 0; frame < 600; ++frame) {
        KeepBusy(b, frame);
        w.rt.Tick();
    }
    uint64_t allocs = 0, finds = 0, frames = 0, framesAllocating = 0, effectEnds = 0;
    const int64_t liveBefore = bench::LiveBlocks();
    for (auto _ : state) {
        state.PauseTiming();
        b.Vitals.SetPlayerLife(100);
        if (b.Camera.GetCameraMode() == "false") ShakeCamera(b, 6, 2, 2);
        const uint64_t a0 = bench::Allocations();
        const uint64_t f0 = w.images.finds;
        const std::string mode = b.Camera.GetCameraMode();
        state.ResumeTiming();
        bench::StartCounting();
        w.rt.Tick();
        bench::StopCounting();
        state.PauseTiming();
        effectEnds += (mode != b.Camera.GetCameraMode()) ? 1 : 0;
        const uint64_t made = bench::Allocations() - a0;
        allocs += made;
        framesAllocating += made > 0 ? 1 : 0;
        finds += w.images.finds - f0;
        ++frames;
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["live_growth"] = static_cast<double>(bench::LiveBlocks() - liveBefore);
    state.counters["image_finds"] = static_cast<double>(finds);
    state.counters["effect_ends"] = static_cast<double>(effectEnds);
}
BENCHMARK(BM_BattleFrameAllocations)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Flattening the busiest battle frame into triangles for a 1920 x 1080 window: the part of drawing
// the game does before the renderer submits the batches.
void BM_BattleDrawList(benchmark::State& state) {
    BenchWorld w(TempDocs("draw"));
    BattleState& b = w.StartPlay();
    FillField(b);
    for (int frame = 0; frame < 200; ++frame) {
        KeepBusy(b, frame);
        w.rt.Tick();
    }
    DrawList list;
    BuildDrawList(w.rt.Stage(), 1920.0f / 480.0f, 1080.0f / 320.0f, &w.images, list);
    const uint64_t a0 = bench::Allocations();
    for (auto _ : state) {
        bench::StartCounting();
        list.Clear();
        BuildDrawList(w.rt.Stage(), 1920.0f / 480.0f, 1080.0f / 320.0f, &w.images, list);
        bench::StopCounting();
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["quads"] = static_cast<double>(list.indices.size() / 6);
    state.counters["batches"] = static_cast<double>(list.batches.size());
    state.counters["allocs"] = static_cast<double>(bench::Allocations() - a0);
}
BENCHMARK(BM_BattleDrawList)->Unit(benchmark::kMicrosecond);

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Level 1 from the first frame of play to its end, played by the scripted player: with the axe at
// level 10 (one blow kills) and with the knife at level 1 (longer waves, a fuller field).
void BM_WholeBattle(benchmark::State& state) {
    double simulatedMs = 0, wallMs = 0, cpuMs = 0;
    int wins = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<BenchWorld>(TempDocs("whole"));
        BattleState& b = w->StartPlay(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        const int64_t startMs = w->rt.NowMs();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuMs();
        const battletest::BattleRun run = battletest::PlayBattle(w->rt, b, 30 * 60 * 30, false);
        cpuMs += ThreadCpuMs() - c0;
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        simulatedMs += static_cast<double>(w->rt.NowMs() - startMs);
        wallMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        wins += run.won ? 1 : 0;
        ++runs;
        w.reset();
        state.ResumeTiming();
    }
    state.counters["won"] = static_cast<double>(wins) / runs;
    state.counters["battle_s"] = simulatedMs / runs / 1000.0;
    // Simulated battle time over the time it took: by the wall clock, and by this thread's CPU
    // time (the figure that does not depend on what else the machine is doing).
    state.counters["x_realtime"] = wallMs > 0 ? simulatedMs / wallMs : 0;
    state.counters["x_realtime_cpu"] = cpuMs > 0 ? simulatedMs / cpuMs : 0;
}
BENCHMARK(BM_WholeBattle)->Args({4, 10})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace bm
