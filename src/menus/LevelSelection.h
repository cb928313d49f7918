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

/// Where the screen puts things, in logical points (centres unless said otherwise), matched to
/// the background's art: its window over the preview, the name plate, the difficulty rail and the
/// "today's best" and "today's merits" columns.
namespace layout {
/// The preview shows through the background's window, x 22..458, y 42..218. At rest the
/// preview's left edge is at kPreviewLeft; it pans kPanDistance to the left and back.
inline constexpr float kWindowLeft = 22, kWindowRight = 458, kWindowTop = 42, kWindowBottom = 218;
inline constexpr float kPreviewLeft = 8, kPreviewY = 130, kPanDistance = 256;
inline constexpr float kBackX = 52, kBackY = 24;
inline constexpr float kAreaNameX = 240, kAreaNameY = 36;
/// Tiles along the bottom of the window: first centre, then 45 points apart, at 80 % scale,
/// turned -10 degrees.
inline constexpr float kTileX = 150, kTileY = 176, kTileSpacing = 45;
/// Difficulty buttons on the rail (y 226..276).
inline constexpr float kDifficultyX = 129, kDifficultyY = 253, kDifficultySpacing = 74;
/// The markers' rest height just above the difficulty buttons, pointing down at the chosen one;
/// each rises into it from 10 below.
inline constexpr float kMarkerY = 226, kMarkerRise = 10;
/// Today's best (left edge) under its column, the merits under theirs, Enter Area between them.
inline constexpr float kDailyScoreX = 74, kDailyScoreY = 298;
inline constexpr float kMeritX = 334, kMeritY = 298, kMeritSpacing = 40;
inline constexpr float kEnterAreaX = 240, kEnterAreaY = 298;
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
