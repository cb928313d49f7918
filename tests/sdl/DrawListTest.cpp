// The flattening of the display tree into triangles: transforms, alpha, batching, lines, texts,
// placeholders and mask clipping.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/DrawList.h"
#include "platform/Services.h"

namespace bm {
namespace {

// Builds small display trees by hand, flattens them with BuildDrawList and checks the resulting
// vertices, indices and batches as plain numbers, without a window or renderer. The two factors
// passed to BuildDrawList stretch stage points to output pixels. A plain image becomes four
// vertices and six indices, and neighbours in drawing order share a batch when they draw from the
// same source. Fake metrics and image stores supply text sizes, mask alpha and atlas regions with
// round values, so the expected numbers can be worked out by hand. A list that is used again is
// cleared before the next build.
class FixedMetrics : public TextMetrics {
  public:
    // Half the font size per character, whatever the font: "abcd" at size 10 measures 20 by 10.
    void Measure(const std::string& text, const std::string&, float size, float& width,
                 float& height) const override {
        width = static_cast<float>(text.size()) * size * 0.5f;
        height = size;
    }
};

/// Texture 7 is a mask: opaque on its left half, clear on its right half (8 texels wide, so the
/// edge blends across the middle eighth).
class MaskStore : public ImageStore {
  public:
    // A single row of eight texels, so the mask varies from left to right but not from top to
    // bottom.
    MaskStore() {
        map.width = 8;
        map.height = 1;
        map.alpha = {255, 255, 255, 255, 0, 0, 0, 0};
    }
    ImageInfo Find(const std::string&) override { return {}; }
    // Hands out a pointer to the store's own map, so the store must outlive the build that uses
    // it.
    const AlphaMap* Alpha(int texture) override { return texture == 7 ? &map : nullptr; }
    AlphaMap map;
};

// Sets the texture number directly, so no file is looked up. The position is the centre of the
// box, and the returned pointer is the object in the tree, so a test can still change it before
// building.
std::shared_ptr<Image> AddImage(Group& parent, float x, float y, float w, float h, int texture = 1) {
    auto image = std::make_shared<Image>();
    image->file = "Test.png";
    image->x = x;
    image->y = y;
    image->width = w;
    image->height = h;
    image->texture = texture;
    parent.Add(image);
    return image;
}

struct Corner {
    float x, y;
};

// Corners go top left, top right, bottom right, bottom left of the untransformed box, so a turned
// or mirrored image shows up as a different order. The size check leaves only this helper, not the
// calling test.
void ExpectQuad(const DrawList& list, size_t firstVertex, const Corner (&expected)[4]) {
    ASSERT_GE(list.vertices.size(), firstVertex + 4);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(list.vertices[firstVertex + i].x, expected[i].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(list.vertices[firstVertex + i].y, expected[i].y, 1e-3) << "corner " << i;
    }
}

TEST(DrawListTransform, PlacesAnImageBoxStretchedToTheOutput) {
    Group root;
    AddImage(root, 100, 50, 40, 20);
    DrawList list;
    BuildDrawList(root, 2.0f, 3.0f, nullptr, list);
    // Centred on (100, 50), the box spans 80 to 120 by 40 to 60. Times 2 across and 3 down, that
    // is 160 to 240 by 120 to 180.
    ExpectQuad(list, 0, {{160, 120}, {240, 120}, {240, 180}, {160, 180}});
    EXPECT_FLOAT_EQ(list.vertices[0].u, 0);
    EXPECT_FLOAT_EQ(list.vertices[2].u, 1);
    EXPECT_FLOAT_EQ(list.vertices[2].v, 1);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].source, DrawBatch::Source::Texture);
    EXPECT_EQ(list.batches[0].texture, 1);
    EXPECT_EQ(list.batches[0].indexCount, 6u);
}

// With y pointing down, a quarter turn takes (x, y) to (-y, x), which looks clockwise.
TEST(DrawListTransform, RotatesClockwiseOnScreen) {
    Group root;
    AddImage(root, 100, 100, 40, 20)->rotation = 90;
    DrawList list;
    BuildDrawList(root, 1, 1, nullptr, list);
    // The top-left corner (-20, -10) turns to (10, -20).
    ExpectQuad(list, 0, {{110, 80}, {110, 120}, {90, 120}, {90, 80}});
}

TEST(DrawListTransform, RotatesAndScalesAboutThePivot) {
    Group root;
    auto image = AddImage(root, 50, 50, 20, 20);
    // The pivot is an offset from the image's position, so the fixed point is x = 60, the right
    // edge of the unturned box.
    image->pivotX = 10;
    image->rotation = 180;
    DrawList list;
    BuildDrawList(root, 1, 1, nullptr, list);
    // Turned half round about (60, 50): the box spans 60..80 by 40..60, corners swapped.
    ExpectQuad(list, 0, {{80, 60}, {60, 60}, {60, 40}, {80, 40}});

    image->rotation = 0;
    image->xScale = 2;
    list.Clear();
    BuildDrawList(root, 1, 1, nullptr, list);
    // The pivot stays put while scaling too: the box from 40 to 60 doubles away from x = 60 and
    // spans 20 to 60.
    ExpectQuad(list, 0, {{20, 40}, {60, 40}, {60, 60}, {20, 60}});
}

TEST(DrawListTransform, RotatedParentWithUnevenChildScaleShears) {
    Group root;
    auto parent = std::make_shared<Group>();
    parent->x = 200;
    parent->y = 100;
    parent->rotation = 90;
    root.Add(parent);
    auto child = AddImage(*parent, 0, 0, 10, 10);
    child->xScale = 3;  // wide along the parent's x, which points down the screen
    DrawList list;
    BuildDrawList(root, 1, 1, nullptr, list);
    // The child's scale comes before the parent's turn. Its box is -15 to 15 by -5 to 5, and the
    // corner (-15, -5) turns to (5, -15), hence (205, 85). In the other order the box would be 30
    // wide on screen instead of 30 high.
    ExpectQuad(list, 0, {{205, 85}, {205, 115}, {195, 115}, {195, 85}});
}

TEST(DrawListTransform, VerticesMatchTheTreeTransformsForNestedGroups) {
    struct Case {
        float gx, gy, grot, gsx, gsy, ix, iy, irot, isx, isy, ipx, ipy;
    };
    // Mixes uneven scales under a rotation, which shear the box, with mirroring by negative scales
    // and off-centre pivots. Hand-written corners would be tedious here, so the tree's own
    // ScreenTransform supplies them.
    const Case cases[] = {
        {10, 20, 30, 1, 1, 5, 5, 0, 1, 1, 0, 0},
        {240, 160, -45, 2, 0.5f, 10, -10, 60, 1.5f, 1, 3, 4},
        {0, 0, 0, -1, 1, 100, 50, 15, 1, -2, -5, 0},
        {50, 300, 170, 0.7f, 0.7f, -20, 0, -90, 2, 3, 1, 1},
    };
    for (const Case& c : cases) {
        Group root;
        auto g = std::make_shared<Group>();
        g->x = c.gx, g->y = c.gy, g->rotation = c.grot, g->xScale = c.gsx, g->yScale = c.gsy;
        root.Add(g);
        auto image = AddImage(*g, c.ix, c.iy, 30, 12);
        image->rotation = c.irot, image->xScale = c.isx, image->yScale = c.isy;
        image->pivotX = c.ipx, image->pivotY = c.ipy;
        // Makes the box lopsided about its origin, so the anchor takes part in the comparison as
        // well.
        image->anchorX = 0;
        DrawList list;
        BuildDrawList(root, 2, 1.5f, nullptr, list);
        // The rightmost transform applies first: the tree places the box on the stage, then the
        // output scale stretches the result.
        const Affine m = Affine::Scale(2, 1.5) * image->ScreenTransform();
        const Rect box = image->LocalBounds();
        const double xs[4] = {box.x1, box.x2, box.x2, box.x1}, ys[4] = {box.y1, box.y1, box.y2, box.y2};
        ASSERT_EQ(list.vertices.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            double ex = 0, ey = 0;
            m.Apply(xs[i], ys[i], ex, ey);
            EXPECT_NEAR(list.vertices[i].x, ex, 1e-3) << "group rotation " << c.grot << " corner " << i;
            EXPECT_NEAR(list.vertices[i].y, ey, 1e-3) << "group rotation " << c.grot << " corner " << i;
        }
    }
}

TEST(DrawListAlpha, MultipliesDownTheTreeAndCarriesTheTint) {
    Group root;
    auto g = std::make_shared<Group>();
    g->alpha = 0.5f;
    root.Add(g);
    auto image = AddImage(*g, 0, 0, 10, 10);
    image->alpha = 0.5f;
    image->tint = Color{1, 0.5f, 0};
    DrawList list;
    BuildDrawList(root, 1, 1, nullptr, list);
    ASSERT_EQ(list.vertices.size(), 4u);
    // 0.5 * 0.5 * 255 is 63.75, rounded to 64. The colours carry the tint alone and are not
    // multiplied by the alpha: 0.5 * 255 = 127.5 becomes 128, and red stays 255.
    EXPECT_EQ(list.vertices[0].a, 64);
    EXPECT_EQ(list.vertices[0].r, 255);
    EXPECT_EQ(list.vertices[0].g, 128);
    EXPECT_EQ(list.vertices[0].b, 0);
}

TEST(DrawListAlpha, HiddenAndTransparentObjectsDrawNothing) {
    Group root;
    auto hiddenGroup = std::make_shared<Group>();
    hiddenGroup->visible = false;
    root.Add(hiddenGroup);
    // Visible itself, with nothing but its parent to hide it.
    AddImage(*hiddenGroup, 0, 0, 10, 10);
    AddImage(root, 0, 0, 10, 10)->visible = false;
    AddImage(root, 0, 0, 10, 10)->alpha = 0;
    // A box of zero width covers no pixels and must not leave an empty batch behind.
    AddImage(root, 0, 0, 0, 10);
    DrawList list;
    BuildDrawList(root, 1, 1, nullptr, list);
    EXPECT_TRUE(list.vertices.empty());
    EXPECT_TRUE(list.batches.empty());
}

TEST(DrawListBatches, ConsecutiveQuadsOfOneTextureShareABatchInDrawingOrder) {
    Group root;
    AddImage(root, 0, 0, 10, 10, 1);
    AddImage(root, 20, 0, 10, 10, 1);
    auto nested = std::make_shared<Group>();
    root.Add(nested);
    AddImage(*nested, 40, 0, 10, 10, 1);
    AddImage(root, 60, 0, 10, 10, 2);
    AddImage(root, 80, 0, 10, 10, 1);
    DrawList list;
    BuildDrawList(root, 1, 1, nullptr, list);
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].texture, 1);
    // Three quads of six indices: entering the nested group does not end the batch.
    EXPECT_EQ(list.batches[0].indexCount, 18u);
    EXPECT_EQ(list.batches[1].texture, 2);
    EXPECT_EQ(list.batches[1].firstIndex, 18u);
    // Not merged into the first batch, although the texture is the same: that would draw this quad
    // before the one of texture 2 and change what lies on top. It starts at 18 + 6 = 24.
    EXPECT_EQ(list.batches[2].texture, 1);
    EXPECT_EQ(list.batches[2].firstIndex, 24u);
    // Indices stay inside the vertex list.
    for (int index : list.indices) EXPECT_LT(static_cast<size_t>(index), list.vertices.size());
}

TEST(DrawListShapes, ALineIsAQuadOfItsWidth) {
    Group root;
    auto line = std::make_shared<Line>();
    line->x1 = 10, line->y1 = 10, line->x2 = 30, line->y2 = 10, line->width = 4;
    line->color = Color{0, 1, 0};
    root.Add(line);
    auto diagonal = std::make_shared<Line>();
    // The start stays at the origin. Sides 3 and 4 give length 5, so the direction is (0.6, 0.8)
    // and the offset for half the width is (-0.8, 0.6).
    diagonal->x2 = 3, diagonal->y2 = 4, diagonal->width = 2;
    root.Add(diagonal);
    DrawList list;
    BuildDrawList(root, 1, 1, nullptr, list);
    ExpectQuad(list, 0, {{10, 12}, {30, 12}, {30, 8}, {10, 8}});
    EXPECT_EQ(list.vertices[0].g, 255);
    EXPECT_EQ(list.vertices[0].r, 0);
    // Half the width to each side of the segment, across it.
    ExpectQuad(list, 4, {{-0.8f, 0.6f}, {2.2f, 4.6f}, {3.8f, 3.4f}, {0.8f, -0.6f}});
    // The two lines differ in colour yet share a batch, since colour is stored per vertex.
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].source, DrawBatch::Source::Solid);
}

TEST(DrawListShapes, TextsAreBatchesOfTheirOwn) {
    FixedMetrics metrics;
    Group root;
    auto a = std::make_shared<Text>(&metrics);
    a->SetFont("Helvetica-Oblique", 10);
    a->SetText("abcd");
    a->x = 100;
    a->y = 100;
    a->color = Color{1, 0, 0};
    root.Add(a);
    auto b = std::make_shared<Text>(&metrics);
    b->SetText("x");
    root.Add(b);
    auto empty = std::make_shared<Text>(&metrics);
    root.Add(empty);
    DrawList list;
    BuildDrawList(root, 1, 1, nullptr, list);
    // Two batches for three texts: the empty one adds none, and neighbouring texts are not merged.
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].source, DrawBatch::Source::Text);
    // The batch points at the Text object itself, so the tree has to outlive the list.
    EXPECT_EQ(list.batches[0].text, a.get());
    EXPECT_EQ(list.batches[1].text, b.get());
    // The measured 20 by 10 box is centred on (100, 100).
    ExpectQuad(list, 0, {{90, 95}, {110, 95}, {110, 105}, {90, 105}});
    EXPECT_EQ(list.vertices[0].r, 255);
    EXPECT_EQ(list.vertices[0].g, 0);
}

TEST(DrawListShapes, AMissingImageIsACheckerAtItsSize) {
    Group root;
    auto image = AddImage(root, 50, 50, 40, 40, -1);
    image->missing = true;
    DrawList list;
    BuildDrawList(root, 1, 1, nullptr, list);
    // Sixteen cells with four vertices each. Half the cells are magenta and half black, which
    // gives the 32 vertices of each colour below.
    ASSERT_EQ(list.vertices.size(), 16u * 4u);
    float minX = 1e9f, maxX = -1e9f;
    int magenta = 0, black = 0;
    for (const DrawVertex& v : list.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        magenta += (v.r == 255 && v.g == 0 && v.b == 255) ? 1 : 0;
        black += (v.r == 0 && v.g == 0 && v.b == 0) ? 1 : 0;
    }
    EXPECT_FLOAT_EQ(minX, 30);
    EXPECT_FLOAT_EQ(maxX, 70);
    EXPECT_EQ(magenta, 32);
    EXPECT_EQ(black, 32);
    for (const DrawBatch& b : list.batches) EXPECT_EQ(b.source, DrawBatch::Source::Solid);
}

TEST(DrawListMask, MultipliesVertexAlphaByTheMaskAndDropsHiddenCells) {
    MaskStore store;
    Group root;
    auto masked = std::make_shared<Group>();
    masked->x = 100;
    masked->y = 100;
    masked->SetMaskData(Group::Mask{7, 100, 100, "Mask.png"});
    root.Add(masked);
    AddImage(*masked, 0, 0, 100, 100);
    DrawList list;
    BuildDrawList(root, 1, 1, &store, list);
    // Alpha is blended between vertices, so four corners alone would fade across the whole image.
    // The quad has to be cut up for the mask's edge to stay in the middle.
    ASSERT_GT(list.vertices.size(), 4u);
    for (const DrawVertex& v : list.vertices) {
        // The mask covers 50 to 150 with 12.5 points per texel. The last opaque texel is centred
        // at 93.75 and the first clear one at 106.25; the limits leave a quarter point of slack.
        if (v.x < 93.5f) {
            EXPECT_EQ(v.a, 255) << "x " << v.x;
        } else if (v.x > 106.5f) {
            EXPECT_EQ(v.a, 0) << "x " << v.x;
        } else {
            // A straight ramp between the two texel centres: 255 at 93.75, 127.5 at 100 and 0 at
            // 106.25. The tolerance of 2 allows for rounding.
            EXPECT_NEAR(v.a, std::clamp(255 * (106.25f - v.x) / 12.5f, 0.0f, 255.0f), 2) << "x " << v.x;
        }
    }
    // No triangle lies wholly in the clear part.
    for (size_t i = 0; i < list.indices.size(); i += 3) {
        // Three indices make a triangle. If even its leftmost corner lay in the clear part, the
        // triangle would cost work and show nothing.
        const float left = std::min({list.vertices[list.indices[i]].x, list.vertices[list.indices[i + 1]].x,
                                     list.vertices[list.indices[i + 2]].x});
        EXPECT_LT(left, 106.5f);
    }

    // The same tree unmasked draws one plain quad.
    masked->ClearMask();
    list.Clear();
    BuildDrawList(root, 1, 1, &store, list);
    EXPECT_EQ(list.vertices.size(), 4u);
}

TEST(DrawListMask, FollowsTheMaskedGroupsTransform) {
    MaskStore store;
    Group root;
    auto masked = std::make_shared<Group>();
    masked->x = 100;
    masked->y = 100;
    masked->rotation = 180;  // the opaque half now lies on the right of the screen
    masked->SetMaskData(Group::Mask{7, 100, 100, "Mask.png"});
    root.Add(masked);
    auto image = AddImage(*masked, 0, 0, 100, 100);
    DrawList list;
    BuildDrawList(root, 1, 1, &store, list);
    // The half turn about x = 100 swaps the two limits of the previous test, since 93.5 and 106.5
    // lie equally far from it. The ramp between them is not checked here.
    for (const DrawVertex& v : list.vertices) {
        if (v.x > 106.5f) {
            EXPECT_EQ(v.a, 255) << "x " << v.x;
        }
        if (v.x < 93.5f) {
            EXPECT_EQ(v.a, 0) << "x " << v.x;
        }
    }
}

TEST(DrawListMemory, ASteadyFrameKeepsItsBuffers) {
    Group root;
    // The texture changes from one image to the next, so each opens its own batch and the batch
    // buffer is put to the test along with the others.
    for (int i = 0; i < 50; ++i) AddImage(root, static_cast<float>(i), 0, 10, 10, i % 3);
    DrawList list;
    BuildDrawList(root, 2, 2, nullptr, list);
    // Recorded after the first build, which may grow the buffers. A later reallocation would
    // normally show up as a changed address.
    const auto* vertices = list.vertices.data();
    const auto* indices = list.indices.data();
    const auto* batches = list.batches.data();
    const size_t vertexCapacity = list.vertices.capacity();
    for (int frame = 0; frame < 3; ++frame) {
        list.Clear();
        BuildDrawList(root, 2, 2, nullptr, list);
    }
    EXPECT_EQ(list.vertices.data(), vertices);
    EXPECT_EQ(list.indices.data(), indices);
    EXPECT_EQ(list.batches.data(), batches);
    EXPECT_EQ(list.vertices.capacity(), vertexCapacity);
    EXPECT_EQ(list.vertices.size(), 200u);
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

/// Textures 1..3 live on page 50 (1 trimmed to its middle half), texture 4 is an opaque backdrop of
/// its own, texture 9 a mask opaque in its middle and clear at its rim.
class AtlasStore : public ImageStore {
  public:
    AtlasStore() {
        mask.width = mask.height = 10;
        mask.alpha.assign(100, 0);
        for (int y = 2; y < 8; ++y)
            for (int x = 2; x < 8; ++x) mask.alpha[static_cast<size_t>(y) * 10 + x] = 255;
        mask.Summarise();
    }
    ImageInfo Find(const std::string&) override { return {}; }
    const AlphaMap* Alpha(int texture) override { return texture == 9 ? &mask : nullptr; }
    TextureRegion Region(int texture) override {
        TextureRegion r;
        r.page = texture;
        if (texture >= 1 && texture <= 3) {
            r.page = 50;
            r.u0 = 0.25f * static_cast<float>(texture - 1);
            r.u1 = r.u0 + 0.25f;
        }
        if (texture == 1) {
            r.left = 25;
            r.right = 75;
            r.fullW = 100;
        }
        r.opaque = texture == 4;
        if (texture == 5) {
            // Kept [20, 80) x [0, 10) of 100 x 10, drawn as two parts.
            r.page = 60;
            r.left = 20;
            r.right = 80;
            r.fullW = 100;
            r.fullH = 10;
            r.bottom = 10;
            r.mesh = parts;
            r.meshCount = 2;
        }
        return r;
    }
    AlphaMap mask;
    MeshRect parts[2] = {{20, 0, 40, 10}, {60, 2, 80, 10}};
};

TEST(DrawListAtlas, ImagesOfOnePageShareABatchAndDrawTheirRegion) {
    AtlasStore store;
    Group root;
    AddImage(root, 50, 50, 100, 20, 1);
    AddImage(root, 200, 50, 10, 10, 2);
    AddImage(root, 300, 50, 10, 10, 3);
    DrawList list;
    BuildDrawList(root, 1, 1, &store, list);
    // Three different images, one batch: batching goes by page, and the batch names page 50
    // instead of an image's texture.
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, 50);
    EXPECT_EQ(list.batches[0].indexCount, 18u);
    // The first image keeps only the middle half of its box, the page's first quarter.
    ExpectQuad(list, 0, {{25, 40}, {75, 40}, {75, 60}, {25, 60}});
    EXPECT_FLOAT_EQ(list.vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(list.vertices[1].u, 0.25f);
    // Vertex 4 begins the second quad, which samples the page's second quarter.
    EXPECT_FLOAT_EQ(list.vertices[4].u, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[5].u, 0.5f);
}

TEST(DrawListAtlas, ASparseImageDrawsOnlyItsMeshsParts) {
    AtlasStore store;
    Group root;
    AddImage(root, 50, 50, 100, 10, 5);
    DrawList list;
    BuildDrawList(root, 2, 2, &store, list);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, 60);
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    ASSERT_EQ(list.vertices.size(), 8u);
    ExpectQuad(list, 0, {{40, 90}, {80, 90}, {80, 110}, {40, 110}});
    ExpectQuad(list, 4, {{120, 94}, {160, 94}, {160, 110}, {120, 110}});
    // Texture coordinates run across the kept box as the whole box's would.
    EXPECT_FLOAT_EQ(list.vertices[0].u, 0.0f);
    EXPECT_NEAR(list.vertices[1].u, 1.0f / 3, 1e-6);
    EXPECT_NEAR(list.vertices[4].u, 2.0f / 3, 1e-6);
    EXPECT_NEAR(list.vertices[5].u, 1.0f, 1e-6);
    EXPECT_NEAR(list.vertices[4].v, 0.2f, 1e-6);
    EXPECT_NEAR(list.vertices[6].v, 1.0f, 1e-6);
}

/// Texture 1: a 40 x 40 point image whose own variant has 80 texels a side (the page's left half),
/// with a lighter variant of 40 a side (the right half of the same page).
class DensityStore : public ImageStore {
  public:
    DensityStore() {
        lighter.page = 70;
        lighter.u0 = 0.5f;
        lighter.u1 = 1.0f;
        lighter.right = lighter.fullW = 40;
        lighter.bottom = lighter.fullH = 40;
    }
    ImageInfo Find(const std::string&) override { return {}; }
    const AlphaMap* Alpha(int) override { return nullptr; }
    TextureRegion Region(int) override {
        TextureRegion r;
        r.page = 70;
        r.u1 = 0.5f;
        r.right = r.fullW = 80;
        r.bottom = r.fullH = 80;
        r.lighter = &lighter;
        return r;
    }
    TextureRegion lighter;
};

TEST(DrawListDensity, AnImageDrawnSmallSamplesItsLighterVariantWhileThatHasATexelAPixel) {
    struct Case {
        float scale;       // output pixels per point
        float scaleX = 0;  // when set, across only (a squeezed image)
        bool lighter;
    };
    const Case cases[] = {
        {2.0f, 0, false},     // 80 pixels: the own variant's texel a pixel
        {1.5f, 0, false},     // 60 pixels: the lighter one would be stretched
        {1.0f, 0, false},     // 40 pixels: the lighter one has a bare texel a pixel, a softer edge
        {0.8f, 0, true},      // 32 pixels: the lighter one has a texel and a quarter a pixel
        {0.4f, 0, true},      // far down the street
        {0.8f, 2.0f, false},  // squeezed down only: stretched across, the lighter one would blur
    };
    for (const Case& c : cases) {
        DensityStore store;
        Group root;
        AddImage(root, 100, 100, 40, 40, 1);
        DrawList list;
        BuildDrawList(root, c.scaleX > 0 ? c.scaleX : c.scale, c.scale, &store, list);
        ASSERT_EQ(list.batches.size(), 1u);
        EXPECT_EQ(list.batches[0].texture, 70) << "the same page either way: the same batch";
        ASSERT_EQ(list.vertices.size(), 4u);
        const float u0 = c.lighter ? 0.5f : 0.0f, u1 = c.lighter ? 1.0f : 0.5f;
        EXPECT_FLOAT_EQ(list.vertices[0].u, u0) << "scale " << c.scale;
        EXPECT_FLOAT_EQ(list.vertices[1].u, u1) << "scale " << c.scale;
        // The box on the output is the same whichever variant fills it.
        EXPECT_NEAR(list.vertices[1].x - list.vertices[0].x, 40 * (c.scaleX > 0 ? c.scaleX : c.scale), 1e-3);
    }
}

TEST(DrawListOverdraw, OpaqueImagesAtFullAlphaDrawWithoutBlending) {
    AtlasStore store;
    struct Case {
        int texture;
        float alpha;
        bool blend;
    };
    // Blending can be left out only when both hold: the texture is opaque and the alpha is full.
    // The other two cases break one condition each.
    for (const Case& c : {Case{4, 1.0f, false}, Case{4, 0.5f, true}, Case{2, 1.0f, true}}) {
        Group root;
        AddImage(root, 100, 100, 50, 50, c.texture)->alpha = c.alpha;
        DrawList list;
        BuildDrawList(root, 1, 1, &store, list);
        ASSERT_EQ(list.batches.size(), 1u);
        EXPECT_EQ(list.batches[0].blend, c.blend) << "texture " << c.texture << " alpha " << c.alpha;
    }
}

TEST(DrawListOverdraw, WhatOpaquePanelsCoverOnTheWholeOutputIsLeftOut) {
    AtlasStore store;
    Group root;
    AddImage(root, 240, 160, 480, 320, 2);  // backdrop: hidden by the two panels
    AddImage(root, 100, 100, 40, 40, 3);    // hidden too
    AddImage(root, 120, 160, 300, 400, 4);  // left panel, past the top and bottom
    AddImage(root, 390, 160, 240, 320, 4);  // right panel, overlapping it
    AddImage(root, 240, 160, 20, 20, 2);    // in front: drawn
    DrawList list;
    BuildDrawList(root, 2, 2, &store, list);
    EXPECT_EQ(list.hidden, 2);
    uint32_t drawn = 0;
    for (const DrawBatch& b : list.batches) drawn += b.indexCount;
    EXPECT_EQ(drawn, 18u);
    EXPECT_EQ(list.indices.size(), 18u);
    EXPECT_TRUE(list.covered) << "the panels overwrite every pixel: no clear is needed";

    // A gap between the panels, or a panel drawn at half alpha, keeps the backdrop.
    for (float gapX : {392.0f, 390.0f}) {
        Group again;
        AddImage(again, 240, 160, 480, 320, 2);
        AddImage(again, 120, 160, 300, 400, 4);
        auto right = AddImage(again, gapX, 160, 240, 320, 4);
        if (gapX == 390.0f) right->alpha = 0.5f;
        list.Clear();
        BuildDrawList(again, 2, 2, &store, list);
        EXPECT_EQ(list.hidden, 0) << gapX;
        EXPECT_FALSE(list.covered) << "what shows through needs the clear under it";
    }
}

TEST(DrawListOverdraw, AnOpaqueBackdropMostlyCoveredDrawsOnlyTheStripLeft) {
    AtlasStore store;
    Group root;
    AddImage(root, 240, 160, 480, 320, 4);  // opaque backdrop over the whole output
    AddImage(root, 230, 160, 460, 320, 4);  // opaque panel leaving a strip of 20 on the right
    DrawList list;
    BuildDrawList(root, 1, 1, &store, list);
    EXPECT_EQ(list.hidden, 0);
    ASSERT_EQ(list.batches.size(), 1u);
    ASSERT_EQ(list.batches[0].indexCount, 12u);
    EXPECT_FALSE(list.batches[0].blend);
    // The strip, a pixel wider under the panel's edge, with the texture's part it shows.
    float x1 = 1e9f, x2 = -1e9f, y1 = 1e9f, y2 = -1e9f, u1 = 1e9f, u2 = -1e9f;
    for (int k = 0; k < 6; ++k) {
        const DrawVertex& v = list.vertices[static_cast<size_t>(list.indices[static_cast<size_t>(k)])];
        x1 = std::min(x1, v.x);
        x2 = std::max(x2, v.x);
        y1 = std::min(y1, v.y);
        y2 = std::max(y2, v.y);
        u1 = std::min(u1, v.u);
        u2 = std::max(u2, v.u);
    }
    EXPECT_FLOAT_EQ(x1, 459);
    EXPECT_FLOAT_EQ(x2, 480);
    EXPECT_FLOAT_EQ(y1, 0);
    EXPECT_FLOAT_EQ(y2, 320);
    EXPECT_NEAR(u1, 459.0f / 480, 1e-5);
    EXPECT_NEAR(u2, 1.0f, 1e-5);

    // Covered by less than half, it stays whole; a blended backdrop is never cut.
    for (int texture : {4, 2}) {
        Group again;
        AddImage(again, 240, 160, 480, 320, texture);
        AddImage(again, texture == 4 ? 100 : 230, 160, texture == 4 ? 200 : 460, 320, 4);
        list.Clear();
        BuildDrawList(again, 1, 1, &store, list);
        uint32_t drawn = 0;
        for (const DrawBatch& b : list.batches) drawn += b.indexCount;
        EXPECT_EQ(drawn, 12u) << texture;
        EXPECT_EQ(list.vertices.size(), 8u) << texture;
    }
}

TEST(DrawListOverdraw, ABarInFrontOfThePanelsDoesNotSplitTheBackdropsStrips) {
    AtlasStore store;
    Group root;
    AddImage(root, 240, 160, 480, 320, 4);  // opaque backdrop over the whole output
    AddImage(root, 240, 160, 440, 320, 4);  // a panel leaving a strip of 20 on either side
    AddImage(root, 200, 20, 200, 20, 4);    // a bar in front of it, clear of the strips
    DrawList list;
    BuildDrawList(root, 1, 1, &store, list);
    ASSERT_EQ(list.batches.size(), 1u);
    // The backdrop's two strips, a pixel wider under the panel, then the panel and the bar.
    ASSERT_EQ(list.batches[0].indexCount, 24u);
    float x1 = 1e9f, x2 = -1e9f, y1 = 1e9f, y2 = -1e9f;
    for (int k = 0; k < 12; ++k) {
        const DrawVertex& v = list.vertices[static_cast<size_t>(list.indices[static_cast<size_t>(k)])];
        x1 = std::min(x1, v.x);
        x2 = std::max(x2, v.x);
        y1 = std::min(y1, v.y);
        y2 = std::max(y2, v.y);
        EXPECT_TRUE(v.x <= 21 || v.x >= 459) << v.x;
    }
    EXPECT_FLOAT_EQ(x1, 0);
    EXPECT_FLOAT_EQ(x2, 480);
    EXPECT_FLOAT_EQ(y1, 0);
    EXPECT_FLOAT_EQ(y2, 320);
}

TEST(DrawListOverdraw, APanelTurnedByAShakeStillHidesWhatItSurelyCovers) {
    AtlasStore store;
    DrawList list;
    struct Case {
        float w, h, rotation;
        int hidden;
        uint32_t backdropIndices;  // 0: hidden
    };
    // Larger than the output and turned 2 degrees, or by a hard hit's shake (6, 10, -10): the
    // backdrop is hidden. The output's size and turned: only the strips along the edges are left.
    // Turned 20 degrees: what it surely covers is less than half the backdrop, drawn whole.
    for (const Case& c : {Case{560, 400, 2, 1, 0}, Case{640, 480, 6, 1, 0}, Case{700, 560, 10, 1, 0},
                          Case{700, 560, -10, 1, 0}, Case{480, 320, 2, 0, 24}, Case{480, 320, 8, 0, 24},
                          Case{560, 400, 20, 0, 6}}) {
        Group root;
        AddImage(root, 240, 160, 480, 320, 4);
        AddImage(root, 240, 160, c.w, c.h, 4)->rotation = c.rotation;
        list.Clear();
        BuildDrawList(root, 1, 1, &store, list);
        EXPECT_EQ(list.hidden, c.hidden) << c.rotation;
        uint32_t drawn = 0;
        for (const DrawBatch& b : list.batches) drawn += b.indexCount;
        EXPECT_EQ(drawn, c.backdropIndices + 6) << c.w << " " << c.rotation;
    }
}

TEST(DrawListMask, AMaskWhollyOpaqueOrClearOverAQuadCostsNoVertices) {
    AtlasStore store;
    struct Case {
        float x, size;
        int vertices;  // -1: subdivided along the mask's rim
    };
    // The mask spans 100 points over 10 texels: opaque from 20 to 80 (local -30 to 30).
    for (const Case& c : {Case{0, 20, 4}, Case{0, 70, -1}, Case{45, 8, 0}}) {
        // Around the mask's centre, the first box spans -10 to 10, inside the opaque part, and
        // stays a plain quad. The second spans -35 to 35 and crosses the edges at -30 and 30, so
        // it is cut up. The third spans 41 to 49, in the clear rim, and is dropped.
        Group root;
        auto masked = std::make_shared<Group>();
        masked->x = 100;
        masked->y = 100;
        masked->SetMaskData(Group::Mask{9, 100, 100, "Mask.png"});
        root.Add(masked);
        AddImage(*masked, c.x, 0, c.size, c.size, 2);
        DrawList list;
        BuildDrawList(root, 1, 1, &store, list);
        if (c.vertices < 0) {
            EXPECT_GT(list.vertices.size(), 4u) << "straddling the rim: subdivided";
        } else {
            EXPECT_EQ(list.vertices.size(), static_cast<size_t>(c.vertices)) << c.x << " " << c.size;
        }
    }
}

}  // namespace
}  // namespace bm
