#pragma once
// The game's own letters, for when no font file can be read at all: 5 x 7 dots in a 6 x 9 cell,
// capitals, digits and the printable ASCII signs (small letters draw as capitals; anything else
// as '?'). Plain C++, so the alerts still have words with a broken install.

#include <cstdint>
#include <string>
#include <vector>

namespace bm::bitmapfont {

inline constexpr int kCellWidth = 6, kCellHeight = 9;

/// Cells a string takes: one per UTF-8 code point.
int Cells(const std::string& text);

/// Coverage (0 or 255) of the string drawn with each dot `dot` pixels square: width
/// Cells(text) * kCellWidth * dot, height kCellHeight * dot, row-major.
std::vector<uint8_t> Draw(const std::string& text, int dot, int& width, int& height);

}  // namespace bm::bitmapfont
