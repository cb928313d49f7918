#pragma once
// The comic before and after a battle: its picture and its timing, in clock milliseconds.

#include <string>

namespace bm::comic {

/// ComicFrame of the comic that opens a battle; any other value shows the closing comic.
inline constexpr const char* kOpening = "begin";
inline constexpr const char* kClosing = "ended";

inline constexpr float kStartScale = 1.3f;
inline constexpr double kZoomDelayMs = 500;
inline constexpr double kZoomMs = 6000;
/// Touches before this are ignored.
inline constexpr double kIgnoreTouchesMs = 2000;
/// With no touch the comic moves on by itself after this.
inline constexpr double kStayMs = 10000;

/// "CutScenes/cutScene<level>start.png" for the opening comic, "...end.png" otherwise.
std::string PictureFile(int level, const std::string& frame);

}  // namespace bm::comic
