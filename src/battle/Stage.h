#pragma once
// The six levels' stage data, the stage images, the long-range spawn-point pickers and the wave
// scheduler (spawning, camera moves, settling, victory).

#include <array>
#include <vector>

#include "battle/BattleState.h"
#include "battle/enemies/Kinds.h"

namespace bm {

/// How often a kind is drawn for a new zombie; a kind a stage does not list never comes.
struct KindWeight {
    KindId kind = KindId::Basic;
    int weight = 0;
};

/// Stage data of one level, in world coordinates.
struct StageData {
    std::vector<KindWeight> Weights;
    /// The weights by KindId, 0 for the kinds not listed.
    std::array<int, kKindCount> KindWeights() const {
        std::array<int, kKindCount> byKind{};
        for (const KindWeight& w : Weights) byKind[static_cast<size_t>(w.kind)] += w.weight;
        return byKind;
    }
    int HorizonY = 0;
    std::vector<int> CameraPresets;  // camera stops in visiting order
    std::vector<int> SpawnXpoint;    // ascending
    std::vector<int> SpawnYpoint;
};

inline constexpr int kStageLevels = 6;
/// Stage data of level 1..6; other values are taken as level 1.
const StageData& StageFor(int level);
/// Frames between spawn steps at a difficulty: 100 - floor(difficulty * 0.3).
int SpawnIntervalFor(int difficulty);

/// Sets the selected level's stage fields and SpawnInterval, and fills KindPool.
void LoadStageData(BattleState& b);
/// The fixed backdrop and the six stage panels of the selected level.
void BuildStage(BattleState& b);

/// The most zombies the wave scheduler ever has on the street at once: a wave's quota less the
/// kills (at most 10 in the first wave, 6 in a middle one, 9 in the last) and the most one spawn
/// step overshoots it by (four at once when one was still due). The battle's pools hold as many
/// of every kind the stage fields.
int MostZombiesAtOnce();

/// One step of the wave scheduler, once per frame of play.
void WaveScheduler(BattleState& b);

}  // namespace bm
