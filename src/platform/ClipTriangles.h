#pragma once
// Cuts triangles to a rectangle. SDL's software rasteriser (the harness's screenshots, and the
// window's fallback when there is no GPU) crashes on triangles that reach thousands of pixels past
// its target, as a battle's world does while it falls over, so geometry is clipped first.

#include <cstdint>
#include <vector>

#include "platform/DrawList.h"

namespace bm {

/// Whether every vertex the indices name lies inside [0, width] x [0, height] (with a small slack).
bool InsideTarget(const DrawVertex* vertices, const int* indices, uint32_t indexCount, float width, float height);

/// Appends to out, three vertices per triangle, the parts of the indexed triangles that lie inside
/// [0, width] x [0, height]; texture coordinates and colours are interpolated along cut edges.
void ClipTrianglesToRect(const DrawVertex* vertices, const int* indices, uint32_t indexCount, float width,
                         float height, std::vector<DrawVertex>& out);

}  // namespace bm
