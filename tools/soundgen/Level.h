// Bringing each generated sound to its class in the loudness plan, and checking that it got there.
#pragma once

#include <string>

#include "Encode.h"
#include "Plan.h"

namespace soundgen {

// Loudness and true peak of a clip as the game plays it: a mono effect comes out of both
// speakers, so it counts twice.
struct Level {
    double lufs;
    double truePeakDb;
};
Level Measure(const Clip& clip);

// Gain to the class target, and a look-ahead limiter on the peaks that would pass the ceiling
// (with room for what the MP3 encoder adds). A loop is limited around its seam, so it still joins.
void LevelToPlan(Clip& clip, const ClassLevel& level);

// Throws std::runtime_error naming `path` when the clip misses its class.
void CheckAgainstPlan(const Clip& clip, const SoundFile& sound);

}  // namespace soundgen
