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

// How far under the ceiling the limiter aims at first, for what the MP3 encoder adds to peaks.
inline constexpr double kEncoderRoomDb = 1.0;

// Gain to the class target, and a look-ahead limiter on the peaks that would pass the ceiling
// less `roomDb`. A loop is limited around its seam, so it still joins.
void LevelToPlan(Clip& clip, const ClassLevel& level, double roomDb);

// Throws std::runtime_error naming the file when the levelled clip misses its class (its target
// raised by `liftLu`, its ceiling lowered by `roomDb`).
void CheckAgainstPlan(const Clip& clip, const SoundFile& sound, double roomDb, double liftLu);

// Levels, checks and encodes a sound; where the decoded file's true peak still passes the
// ceiling, or its loudness misses the target, levels again to make up the difference. Throws
// naming the file when it cannot.
std::vector<uint8_t> EncodeToPlan(const Clip& made, const SoundFile& sound, bool wav);

}  // namespace soundgen
