#pragma once
// The level selection's rules that do not need the screen: area names, the difficulty buttons and
// the way today's best is written.

#include <cstdint>
#include <string>

namespace bm::levelselect {

/// Areas with a tile; the preview and the name list carry one more (6, never offered).
inline constexpr int kTileCount = 5;
inline constexpr int kAreaCount = 6;
inline constexpr int kDifficultyButtons = 4;

/// Name shown for an area 1..6; empty outside.
const char* AreaName(int level);
/// The difficulty value button n (1..4) sets: 1, 34, 67, 100.
constexpr int DifficultyOfButton(int n) { return 33 * n - 32; }
/// Button n is unlocked by a win of area 5 on the difficulty below it.
constexpr bool DifficultyUnlocked(int n, int firstCompletion) { return n <= 1 || firstCompletion >= n - 1; }
/// Today's best, padded with leading zeros to six digits; longer values unchanged.
std::string PadDailyScore(int64_t score);

}  // namespace bm::levelselect
