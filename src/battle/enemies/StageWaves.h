#pragma once
// The stage and the wave scheduler's state: the level and its stage data, the spawn points and
// lanes, the kinds drawn for new zombies, the counts of the wave, and the random cycles the
// scheduler reads. Stage.cpp and the enemy placement change it.

#include <cstddef>
#include <vector>

#include "battle/enemies/Kinds.h"
#include "battle/enemies/StateWords.h"

namespace bm {

/// A fixed list of random numbers read in rotation. A read advances the position first (wrapping),
/// then returns the element there, so the first read gives the second element.
struct RandomCycle {
    std::vector<int> values;
    size_t position = 0;  // 0-based index of the element read last; starts at the first element
    int Next() {
        if (values.empty()) return 0;
        position = (position + 1) % values.size();
        return values[position];
    }
};

struct StageWaves {
    /// The selected level (1..6) this battle is fought on.
    int Level = 1;
    int Difficulty = 1;
    GameStateWord GameState = phase::Intro;
    int WavePhase = 1;
    int SpawnTimer = 0;
    int SpawnInterval = 0;
    int SpawnQuota = 0;
    int EnemiesSpawned = 0;
    int EnemiesKilled = 0;
    int HeadshotKills = 0;
    int SpawnPointIndex = 1;  // 1-based into SpawnXpoint / SpawnYpoint
    int GroundY = 290;
    int HorizonY = 0;
    std::vector<int> LaneX{60, 100, 140, 180, 220, 240, 300, 340, 380, 420};
    std::vector<bool> LaneFree = std::vector<bool>(10, true);
    std::vector<int> FreeLanes;
    std::vector<int> KindWeights;  // by KindId (enemies/Kinds.h)
    std::vector<KindId> KindPool;  // each kind as often as its weight
    std::vector<int> CamSpawnPoints;
    std::vector<int> CameraPresets;
    std::vector<int> SpawnXpoint;
    std::vector<int> SpawnYpoint;
    RandomCycle SpawnPatternCycle;  // 15 values 1..10
    RandomCycle SideCycle;          // 15 values 1..2
    RandomCycle CamPopsCycle;       // 10 values 3..5
};

}  // namespace bm
