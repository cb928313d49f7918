#pragma once
// Prepares triangles for SDL's software rasteriser (the harness's screenshots, and the window's
// fallback when there is no GPU). In the SDL we build on it reads outside a texture when a triangle
// is large and its texture tall (its sums of texel position times triangle area overflow), as with
// the credits roll or a battle's world falling over: geometry is cut to the target and into small
// triangles first.

#include <cstdint>
#include <vector>

#include "platform/DrawList.h"

namespace bm {

/// Whether every vertex the indices name lies inside [0, width] x [0, height] (with a small slack).
bool InsideTarget(const DrawVertex* vertices, const int* indices, uint32_t indexCount, float width,
                  float height);

/// Appends to out, three vertices per triangle, the parts of the indexed triangles that lie inside
/// [0, width] x [0, height]; texture coordinates and colours are interpolated along cut edges.
void ClipTrianglesToRect(const DrawVertex* vertices, const int* indices, uint32_t indexCount, float width,
                         float height, std::vector<DrawVertex>& out);

/// Splits the triangles (three vertices each) in place until no edge is longer than maxEdge pixels,
/// interpolating texture coordinates and colours at the new corners.
void SplitLargeTriangles(std::vector<DrawVertex>& triangles, float maxEdge, std::vector<DrawVertex>& scratch);

}  // namespace bm
