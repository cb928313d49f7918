// Cutting triangles to the output rectangle before the software rasteriser sees them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ClipTriangles.h"

namespace bm {
namespace {

// Checks two steps applied to triangle lists: clipping them to the target rectangle and splitting
// large ones into smaller ones. The inputs are built with V, which makes white vertices where only
// position, texture coordinates and alpha vary. Area is then compared before and after, so lost or
// doubled pieces show up, and the interpolated values are checked against the original shape.
DrawVertex V(float x, float y, float u = 0, float v = 0, uint8_t a = 255) {
    return DrawVertex{x, y, u, v, 255, 255, 255, a};
}

// Adds half the cross product of two edges for each group of three vertices. The absolute value
// keeps opposite windings from cancelling out, and overlapping pieces count twice. An empty list
// gives 0.
double Area(const std::vector<DrawVertex>& triangles) {
    double area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const DrawVertex &a = triangles[i], &b = triangles[i + 1], &c = triangles[i + 2];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
    return area;
}

TEST(ClipTriangles, ATriangleInsideIsKeptAsItIs) {
    const DrawVertex vs[] = {V(10, 10), V(100, 10), V(10, 100)};
    const int idx[] = {0, 1, 2};
    // True here means that the triangle lies wholly within the target; clipping it anyway must
    // give back the same three corners' worth of area.
    EXPECT_TRUE(InsideTarget(vs, idx, 3, 200, 200));
    std::vector<DrawVertex> out;
    ClipTrianglesToRect(vs, idx, 3, 200, 200, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_DOUBLE_EQ(Area(out), 90.0 * 90.0 / 2);
}

TEST(ClipTriangles, ATriangleOutsideLeavesNothing) {
    const DrawVertex vs[] = {V(-500, -500), V(-100, -500), V(-500, -100)};
    const int idx[] = {0, 1, 2};
    EXPECT_FALSE(InsideTarget(vs, idx, 3, 200, 200));
    std::vector<DrawVertex> out;
    ClipTrianglesToRect(vs, idx, 3, 200, 200, out);
    EXPECT_TRUE(out.empty());
}

TEST(ClipTriangles, AHugeQuadCoversExactlyTheTargetWithItsTextureInterpolated) {
    // A quad from -1000 to 3000 on both axes, texture 0..1 across it.
    const DrawVertex vs[] = {V(-1000, -1000, 0, 0), V(3000, -1000, 1, 0), V(3000, 3000, 1, 1),
                             V(-1000, 3000, 0, 1)};
    const int idx[] = {0, 1, 2, 0, 2, 3};
    std::vector<DrawVertex> out;
    ClipTrianglesToRect(vs, idx, 6, 960, 640, out);
    // The two halves are clipped separately, so this also shows that they still meet along the
    // diagonal without a gap or an overlap.
    EXPECT_NEAR(Area(out), 960.0 * 640.0, 1.0);
    for (const DrawVertex& v : out) {
        EXPECT_GE(v.x, -0.01f);
        EXPECT_LE(v.x, 960.01f);
        EXPECT_GE(v.y, -0.01f);
        EXPECT_LE(v.y, 640.01f);
        // u follows x and v follows y across the original quad.
        EXPECT_NEAR(v.u, (v.x + 1000) / 4000, 1e-4);
        EXPECT_NEAR(v.v, (v.y + 1000) / 4000, 1e-4);
    }
}

TEST(ClipTriangles, ColoursAreInterpolatedAlongCutEdges) {
    const DrawVertex vs[] = {V(-100, 50, 0, 0, 0), V(100, 50, 0, 0, 200), V(-100, 60, 0, 0, 0)};
    const int idx[] = {0, 1, 2};
    std::vector<DrawVertex> out;
    ClipTrianglesToRect(vs, idx, 3, 200, 200, out);
    ASSERT_FALSE(out.empty());
    bool sawCut = false;
    for (const DrawVertex& v : out) {
        // The top edge runs from x -100 to 100, so it is cut at x 0, half way along.
        if (std::abs(v.x) < 1e-3 && std::abs(v.y - 50) < 1e-3) {
            sawCut = true;
            EXPECT_NEAR(v.a, 100, 1);  // half way from 0 to 200
        }
    }
    // Without this, the test would pass even if no vertex lay on the cut and the alpha check never
    // ran.
    EXPECT_TRUE(sawCut);
}

TEST(SplitLargeTriangles, NoEdgeIsLeftLongerThanTheLimitAndNothingIsLost) {
    std::vector<DrawVertex> tris = {V(0, 0, 0, 0), V(960, 0, 1, 0),   V(960, 640, 1, 1),
                                    V(0, 0, 0, 0), V(960, 640, 1, 1), V(0, 640, 0, 1)};
    std::vector<DrawVertex> scratch;
    // The list is changed in place, and scratch is a working buffer handed in by the caller. The
    // diagonal is about 1154 long, six times the limit, so a single halving cannot be enough.
    SplitLargeTriangles(tris, 192, scratch);
    EXPECT_GT(tris.size(), 6u);
    EXPECT_EQ(tris.size() % 3, 0u);
    EXPECT_NEAR(Area(tris), 960.0 * 640.0, 1.0);
    for (size_t i = 0; i < tris.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const DrawVertex& a = tris[i + k];
            // The remainder closes the triangle: for k = 2 the partner is vertex 0.
            const DrawVertex& b = tris[i + (k + 1) % 3];
            EXPECT_LE(std::hypot(a.x - b.x, a.y - b.y), 192.01);
            // New corners must take texture values from their place in the whole picture, or it
            // would look distorted after splitting.
            EXPECT_NEAR(a.u, a.x / 960, 1e-4);
            EXPECT_NEAR(a.v, a.y / 640, 1e-4);
        }
    }
}

TEST(SplitLargeTriangles, SmallTrianglesStayAsTheyAre) {
    // The longest edge is about 141, under the limit of 192, so nothing may be cut.
    std::vector<DrawVertex> tris = {V(0, 0), V(100, 0), V(0, 100)};
    std::vector<DrawVertex> scratch;
    SplitLargeTriangles(tris, 192, scratch);
    ASSERT_EQ(tris.size(), 3u);
    EXPECT_FLOAT_EQ(tris[1].x, 100);
}

}  // namespace
}  // namespace bm
