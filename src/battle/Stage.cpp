/*
 * Holds the stage tables, builds the scenery and drives the waves of a battle. LoadStageData
 * copies one table into b.Stage, and WaveScheduler works on that copy. Phase 1 spawns until the
 * quota is met and the spawned enemies are dead, phase 2 moves the camera to the next preset, and
 * phase 3 waits briefly, sets a new quota and returns to phase 1. Presets are used up from the
 * front; when phase 2 finds none left, the battle is won.
 */
#include "battle/Stage.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "battle/BattleEnd.h"
#include "battle/Camera.h"
#include "battle/enemies/Enemy.h"
#include "battle/enemies/Kinds.h"

namespace bm {
namespace {

const std::vector<int> kCommonPresets{1400, 800, 200, 1200, 1920};

// Each entry gives kind weights, horizon, camera presets, then spawn x and y. The x and y lists
// pair up by index and must be equally long, and x must ascend because InnerBand scans it from
// both ends. The weights of each stage add up to 10.
std::vector<StageData> MakeStages() {
    std::vector<StageData> stages(kStageLevels);
    stages[0] = {{{KindId::Basic, 6}, {KindId::Stalker, 3}, {KindId::Tank, 1}},
                 178,
                 {1400, 800, 200, 1200, 1440, 600},
                 {147, 360, 490, 525, 674, 758, 850, 972, 1015, 1054, 1300, 1350, 1380, 1485, 1645, 1730},
                 {199, 190, 200, 200, 200, 195, 195, 192, 194, 196, 190, 190, 190, 190, 190, 200}};
    stages[1] = {{{KindId::Basic, 5}, {KindId::Stalker, 3}, {KindId::Tank, 2}},
                 30,
                 {1400, 800, 200, 1200, 1980},
                 {455, 475, 495, 515, 990},
                 {70, 70, 70, 70, 120}};
    // Levels 3 and 4 keep one spawn point far outside every view: no long-range spawns there.
    stages[2] = {{{KindId::Basic, 3}, {KindId::Stalker, 2}, {KindId::Tank, 3}, {KindId::Slasher, 2}},
                 90,
                 kCommonPresets,
                 {20000},
                 {100}};
    stages[3] = {{{KindId::Basic, 1}, {KindId::Tank, 4}, {KindId::Slasher, 2}, {KindId::Thrower, 3}},
                 120,
                 kCommonPresets,
                 {20000},
                 {100}};
    stages[4] = {{{KindId::Tank, 3}, {KindId::Slasher, 4}, {KindId::Thrower, 3}},
                 120,
                 kCommonPresets,
                 {340, 370, 400, 900, 1640, 1690},
                 {160, 160, 160, 200, 160, 160}};
    stages[5] = {{{KindId::Tank, 3}, {KindId::Slasher, 4}, {KindId::Thrower, 3}},
                 75,
                 kCommonPresets,
                 {380, 400, 420, 575, 675, 758, 778, 795, 1030, 1150, 1300, 2150, 2250, 2300, 2350},
                 {190, 190, 190, 190, 190, 190, 190, 190, 150, 150, 150, 150, 150, 150, 150}};
    return stages;
}

// 1-based bounds of the spawn points inside the view's inner band; 0 when there is none.
void InnerBand(const BattleState& b, int& lo, int& hi) {
    // The offset is negative or zero in play, so its size is the view's left edge in stage
    // coordinates. The band runs from 60 to 420 within the 480-wide view. In stage 1 at offset
    // -800 it spans 860 to 1220, giving lo = 8 (x 972) and hi = 10 (x 1054).
    const int v = std::abs(b.Camera.GetCameraOffset());
    lo = 0;
    hi = 0;
    const int n = static_cast<int>(b.Stage.SpawnXpoint.size());
    for (int i = 1; i <= n; ++i) {
        if (b.Stage.SpawnXpoint[i - 1] > v + 60) {
            lo = i;
            break;
        }
    }
    // With points on both sides but none inside, the bounds cross: level 5 at offset -1200 gives
    // lo = 5 and hi = 4. Callers therefore compare the two as well as testing for 0.
    for (int i = n; i >= 1; --i) {
        if (b.Stage.SpawnXpoint[i - 1] < v + 420) {
            hi = i;
            break;
        }
    }
}

void Create(BattleState& b, PlacementWord placement, int count) {
    for (int i = 0; i < count; ++i) CreateZombie(b, placement);
}

// Patterns 1 to 5 ask for a group of two, three or four at long range. Where that is impossible
// they fall through to the p <= 6 branch and yield a single SidePops. Patterns from 8 up need a
// free lane.
void SpawnStep(BattleState& b) {
    const int p = NextSpawnPattern(b);
    const bool longs = LongsSpawnPossible(b);
    if (p == 1 && longs) {
        Create(b, placement::Longs, 2);
    } else if ((p == 2 || p == 3) && longs) {
        Create(b, placement::Longs, 3);
    } else if ((p == 4 || p == 5) && longs) {
        Create(b, placement::Longs, 4);
    } else if (p <= 6) {
        Create(b, placement::SidePops, 1);
    } else if (p == 7) {
        Create(b, placement::SidePops, 2);
    } else if (!b.Stage.FreeLanes.empty()) {
        CreateZombie(b, placement::FrontPops);
        // Tested again because the first zombie may have taken the last free lane.
        if (p >= 9 && !b.Stage.FreeLanes.empty()) CreateZombie(b, placement::FrontPops);
    }
    // Reset even when no lane was free and nothing spawned, so the next attempt waits a full
    // interval.
    b.Stage.SpawnTimer = 0;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A level out of range, such as 0, gets the first stage.
const StageData& StageFor(int level) {
    static const std::vector<StageData> stages = MakeStages();
    if (level < 1 || level > kStageLevels) level = 1;
    return stages[static_cast<size_t>(level - 1)];
}

// Counted in SpawnTimer units, shorter as difficulty rises: 0 gives 100, and 45 gives 100 - 13 =
// 87.
int SpawnIntervalFor(int difficulty) { return 100 - static_cast<int>(std::floor(difficulty * 0.3)); }

// Level and Difficulty must be set beforehand. The lists are copied because WaveScheduler erases
// presets as it goes, and the shared table has to stay whole for the next battle.
void LoadStageData(BattleState& b) {
    const StageData& stage = StageFor(b.Stage.Level);
    const std::array<int, kKindCount> weights = stage.KindWeights();
    b.Stage.KindWeights.assign(weights.begin(), weights.end());
    b.Stage.SpawnInterval = SpawnIntervalFor(b.Stage.Difficulty);
    b.Stage.HorizonY = stage.HorizonY;
    b.Stage.CameraPresets = stage.CameraPresets;
    b.Stage.SpawnXpoint = stage.SpawnXpoint;
    b.Stage.SpawnYpoint = stage.SpawnYpoint;
    // Cleared first so that loading again does not add to the old pool. Each kind is entered once
    // per unit of weight: stage 1 yields six Basic, three Stalker and one Tank.
    b.Stage.KindPool.clear();
    for (KindId kind : kKindIds) {
        for (int i = 0; i < weights[static_cast<size_t>(kind)]; ++i) b.Stage.KindPool.push_back(kind);
    }
}

void BuildStage(BattleState& b) {
    const std::string base = "BGGraphics/Stage" + std::to_string(b.Stage.Level);
    auto backdrop = b.rt.NewImage(b.Layers.GetBackdropLayer().get(), base + "BG0.jpg", 480, 320);
    backdrop->SetPosition(240, 160);
    struct Panel {
        const char* suffix;
        float x;
    };
    // The last two repeat the first and fourth panels to close the stage's two ends.
    const Panel panels[] = {{"BGa.jpg", 240},  {"BGb.jpg", 752},  {"BGc.jpg", 1264},
                            {"BGd.jpg", 1776}, {"BGa.jpg", 2288}, {"BGd.jpg", -272}};
    // Centres lie 512 apart, the panel width, so the panels join without gaps from x = -528 to
    // 2544. The furthest preset, 1980, shows up to 2460.
    for (const Panel& panel : panels) {
        auto image = b.rt.NewImage(b.Layers.GetStageLayer().get(), base + panel.suffix, 512, 512);
        image->SetPosition(panel.x, 216);
    }
}

// A step starts while fewer than the quota have spawned, so at worst 9 of 10 are out when a group
// of four arrives: 13.
int MostZombiesAtOnce() {
    constexpr int kLargestQuota = 10;  // the first wave's draw; later waves draw 5..6 and 6..9
    constexpr int kLargestStep = 4;    // Longs of four
    return kLargestQuota + kLargestStep - 1;
}

bool LongsSpawnPossible(BattleState& b) {
    int lo = 0, hi = 0;
    InnerBand(b, lo, hi);
    // Two different points are required, since PickLongsSpawnPoint redraws until the index changes
    // and could loop forever on a single one.
    return lo > 0 && hi > 0 && hi > lo;
}

void PickLongsSpawnPoint(BattleState& b) {
    int lo = 0, hi = 0;
    InnerBand(b, lo, hi);
    if (lo == 0 || hi == 0 || hi <= lo) {
        // Asked only while two points lie in the band; otherwise keep to a point that exists.
        if (lo > 0) b.Stage.SpawnPointIndex = lo;
        return;
    }
    const int previous = b.Stage.SpawnPointIndex;
    // Avoids using the same point twice running; the check above guarantees a second one to land
    // on.
    do {
        b.Stage.SpawnPointIndex = b.rt.Rng().Int(lo, hi);
    } while (b.Stage.SpawnPointIndex == previous);
}

// Advances the wave by one step per call and stands still once the player's life is gone.
void WaveScheduler(BattleState& b) {
    if (b.Vitals.GetPlayerLife() <= 0) return;
    switch (b.Stage.WavePhase) {
        case 1:
            if (b.Stage.EnemiesSpawned < b.Stage.SpawnQuota) {
                if (b.Stage.SpawnTimer > b.Stage.SpawnInterval) {
                    SpawnStep(b);
                } else if (b.Stage.EnemiesSpawned == b.Stage.EnemiesKilled) {
                    // With no enemy alive the timer runs twice as fast: an interval of 100 is
                    // passed after 51 steps instead of 101.
                    b.Stage.SpawnTimer += 2;
                } else {
                    b.Stage.SpawnTimer += 1;
                }
            } else if (b.Stage.EnemiesSpawned == b.Stage.EnemiesKilled) {
                b.Stage.WavePhase = 2;
                b.Stage.SpawnTimer = 0;
            }
            break;
        case 2:
            // The phase is kept, so the move is tried again on the next call, once the shake is
            // over.
            if (b.Camera.GetCameraMode() == camera::Shake) break;
            if (b.Stage.CameraPresets.empty()) {
                Victory(b);
                break;
            }
            // Presets are stored positive and the offset negative, so 1400 becomes -1400. It is
            // set before the spawn points are reset and the zombies created, so that both can work
            // from the new view.
            b.Camera.SetCameraOffset(-b.Stage.CameraPresets.front());
            b.Stage.CameraPresets.erase(b.Stage.CameraPresets.begin());
            ResetCamSpawnPoints(b);
            Create(b, placement::CamPops, NextCamPopsCount(b));
            b.Stage.SpawnTimer += 1;
            PanCamera(b, b.Camera.GetCameraOffset());
            b.Stage.WavePhase = 3;
            break;
        default:
            if (b.Stage.SpawnTimer > 20) {
                b.Stage.SpawnTimer = 0;
                // While presets remain, the quota is counted from the kills so far: 10 kills give
                // 15 or 16. After the last camera move it grows from the previous quota by 6 to 9
                // instead.
                if (!b.Stage.CameraPresets.empty()) {
                    b.Stage.SpawnQuota = b.Stage.EnemiesKilled + b.rt.Rng().Int(5, 6);
                } else {
                    b.Stage.SpawnQuota += b.rt.Rng().Int(6, 9);
                }
                b.Stage.WavePhase = 1;
            } else {
                b.Stage.SpawnTimer += 1;
            }
            break;
    }
}

}  // namespace bm
