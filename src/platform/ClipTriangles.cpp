/*
 * Cuts indexed triangles to a target rectangle and breaks big ones into small ones, working on
 * plain vertex lists. InsideTarget only tests, so a caller can tell whether cutting is needed;
 * ClipTrianglesToRect writes unindexed triangles, the layout SplitLargeTriangles takes. Both make
 * their new corners with Lerp, so position, texture coordinates and colour stay in step.
 */
#include "platform/ClipTriangles.h"

#include <array>
#include <cmath>

namespace bm {
namespace {

constexpr float kSlack = 1.0f;
// A triangle cut by four edges has at most seven corners.
constexpr int kMaxCorners = 9;

DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
    auto mix = [t](uint8_t p, uint8_t q) {
        return static_cast<uint8_t>(
            std::lround(static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * t));
    };
    return DrawVertex{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                      a.v + (b.v - a.v) * t, mix(a.r, b.r),         mix(a.g, b.g),
                      mix(a.b, b.b),         mix(a.a, b.a)};
}

struct Polygon {
    std::array<DrawVertex, kMaxCorners> corners;
    int count = 0;
};

// Keeps the part of the polygon where side(v) >= 0; side is linear along an edge.
template <typename Side>
void CutBy(const Polygon& in, Polygon& out, Side side) {
    // out is reset before in is read, so the two must be different polygons.
    out.count = 0;
    for (int i = 0; i < in.count; ++i) {
        const DrawVertex& a = in.corners[i];
        const DrawVertex& b = in.corners[(i + 1) % in.count];
        const float sa = side(a), sb = side(b);
        if (sa >= 0 && out.count < kMaxCorners) out.corners[out.count++] = a;
        // The edge crosses the border when its ends lie on different sides, so sa - sb cannot be
        // 0. With sa = 2 and sb = -6 the new corner is at t = 0.25, a quarter of the way from a to
        // b.
        if ((sa >= 0) != (sb >= 0) && out.count < kMaxCorners)
            out.corners[out.count++] = Lerp(a, b, sa / (sa - sb));
    }
}

}  // namespace

bool InsideTarget(const DrawVertex* vertices, const int* indices, uint32_t indexCount, float width,
                  float height) {
    for (uint32_t i = 0; i < indexCount; ++i) {
        const DrawVertex& v = vertices[indices[i]];
        // Written as a negated "inside" test so that a NaN coordinate counts as outside.
        if (!(v.x >= -kSlack && v.x <= width + kSlack && v.y >= -kSlack && v.y <= height + kSlack))
            return false;
    }
    return true;
}

void ClipTrianglesToRect(const DrawVertex* vertices, const int* indices, uint32_t indexCount, float width,
                         float height, std::vector<DrawVertex>& out) {
    // The two polygons take turns as source and result; after four cuts the final shape is back in
    // a.
    Polygon a, b;
    for (uint32_t i = 0; i + 2 < indexCount; i += 3) {
        a.count = 3;
        for (int k = 0; k < 3; ++k) a.corners[k] = vertices[indices[i + k]];
        CutBy(a, b, [](const DrawVertex& v) { return v.x; });
        CutBy(b, a, [width](const DrawVertex& v) { return width - v.x; });
        CutBy(a, b, [](const DrawVertex& v) { return v.y; });
        CutBy(b, a, [height](const DrawVertex& v) { return height - v.y; });
        // Fans the convex remainder out from corner 0: four corners give (0, 1, 2) and (0, 2, 3).
        // With fewer than three corners left nothing is added.
        for (int k = 1; k + 1 < a.count; ++k) {
            out.push_back(a.corners[0]);
            out.push_back(a.corners[k]);
            out.push_back(a.corners[k + 1]);
        }
    }
}

void SplitLargeTriangles(std::vector<DrawVertex>& triangles, float maxEdge,
                         std::vector<DrawVertex>& scratch) {
    // Lengths are compared squared, which spares the square roots.
    const float limit = maxEdge * maxEdge;
    auto length2 = [](const DrawVertex& a, const DrawVertex& b) {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    };
    bool split = true;
    while (split) {
        split = false;
        scratch.clear();
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const DrawVertex* t = &triangles[i];
            const float e[3] = {length2(t[0], t[1]), length2(t[1], t[2]), length2(t[2], t[0])};
            // Edge k runs from corner k to corner (k + 1) % 3, so this index also names the corner
            // where the edge starts. Ties go to the lowest index.
            const int longest = e[0] >= e[1] && e[0] >= e[2] ? 0 : (e[1] >= e[2] ? 1 : 2);
            if (e[longest] <= limit) {
                scratch.insert(scratch.end(), t, t + 3);
                continue;
            }
            // Halve the longest edge: a, b its ends, c the opposite corner.
            const DrawVertex& a = t[longest];
            const DrawVertex& b = t[(longest + 1) % 3];
            const DrawVertex& c = t[(longest + 2) % 3];
            const DrawVertex m = Lerp(a, b, 0.5f);
            const DrawVertex halves[6] = {a, m, c, m, b, c};
            // Both halves keep the winding of the original. They may still be too large, so
            // another pass follows: with maxEdge 100 an edge of 300 becomes 150, then 75.
            scratch.insert(scratch.end(), halves, halves + 6);
            split = true;
        }
        // The pass's result becomes the next input and the old list's storage is reused, so
        // scratch must be a separate vector.
        triangles.swap(scratch);
    }
}

}  // namespace bm
