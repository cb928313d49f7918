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

/// Where the screen puts things, in logical points (centres unless said otherwise), so the
/// background's art can leave its window and plates in the same places.
namespace layout {
/// The preview shows through a window of the background: x 12..468, y 44..160. At rest the
/// preview's left edge is at kPreviewLeft; it pans kPanDistance to the left and back.
inline constexpr float kWindowLeft = 12, kWindowRight = 468, kWindowTop = 44, kWindowBottom = 160;
inline constexpr float kPreviewLeft = 8, kPreviewY = 102, kPanDistance = 256;
inline constexpr float kBackX = 52, kBackY = 24;
inline constexpr float kAreaNameX = 300, kAreaNameY = 24;
/// Tiles: first centre, then 45 points apart, at 80 % scale, turned -10 degrees.
inline constexpr float kTileX = 150, kTileY = 192, kTileSpacing = 45;
inline constexpr float kDifficultyX = 129, kDifficultyY = 238, kDifficultySpacing = 74;
/// The markers' rest height under the difficulty buttons; each rises into it from 10 below.
inline constexpr float kMarkerY = 262, kMarkerRise = 10;
inline constexpr float kMeritX = 26, kMeritY = 298, kMeritSpacing = 42;
inline constexpr float kEnterAreaX = 240, kEnterAreaY = 298;
inline constexpr float kDailyScoreX = 410, kDailyScoreY = 298;
}  // namespace layout

/// Name shown for an area 1..6; empty outside.
const char* AreaName(int level);
/// The difficulty value button n (1..4) sets: 1, 34, 67, 100.
constexpr int DifficultyOfButton(int n) { return 33 * n - 32; }
/// Button n is unlocked by a win of area 5 on the difficulty below it.
constexpr bool DifficultyUnlocked(int n, int firstCompletion) { return n <= 1 || firstCompletion >= n - 1; }
/// Today's best, padded with leading zeros to six digits; longer values unchanged.
std::string PadDailyScore(int64_t score);

}  // namespace bm::levelselect
