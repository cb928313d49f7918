#pragma once
// Flattens the display tree into triangles, the one drawing path of the window, the screenshots and
// the benchmark. Buffers keep their capacity between frames, so a steady frame allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Display.h"

namespace bm {

class ImageStore;

struct DrawVertex {
    float x, y;  // output pixels
    float u, v;  // 0..1 in the texture
    uint8_t r, g, b, a;
};

struct DrawBatch {
    enum class Source { Texture, Text, Solid };
    Source source = Source::Solid;
    int texture = -1;            // Source::Texture: the page (ImageStore::Region) the quads draw from
    const Text* text = nullptr;  // Source::Text: the renderer draws its cached texture of the string
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    /// False when every quad is of an opaque image at full alpha: drawn without blending.
    bool blend = true;
};

/// One drawn object's triangles, for the pass that drops what later opaque images hide.
struct DrawQuad {
    uint32_t firstIndex = 0, indexCount = 0;
    uint32_t batch = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;      // output bounds
    bool occluder = false;                     // an opaque rectangle at full alpha, upright or nearly
    bool upright = false;                      // its edges along the output's axes
    float ox1 = 0, oy1 = 0, ox2 = 0, oy2 = 0;  // what it surely covers: a box inside it
};

struct DrawList {
    /// Room from the start for about three times a busy battle's frame (some 330 quads, 26 batches),
    /// so that not even its first frames grow a buffer.
    static constexpr size_t kReservedQuads = 1024;
    DrawList() { Reserve(kReservedQuads); }
    void Reserve(size_t quadCount) {
        vertices.reserve(quadCount * 4);
        indices.reserve(quadCount * 6);
        scratch.reserve(quadCount * 6);
        quads.reserve(quadCount);
        batches.reserve(quadCount / 8);
    }

    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;
    std::vector<DrawQuad> quads;
    std::vector<int> scratch;  // the index list being rebuilt without hidden objects
    int hidden = 0;            // objects left out because opaque images drawn later cover them
    bool covered = false;      // opaque images at full alpha cover the whole output
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        quads.clear();
        hidden = 0;
        covered = false;
    }
};

/// Appends the visible tree under root, back to front, scaled from logical points to output pixels
/// by (scaleX, scaleY). Consecutive quads of one page share a batch; an atlas image's quad covers
/// only the drawn part of its box. Quads under a masked group are subdivided and their vertex
/// alpha multiplied by the mask's alpha, unless the mask is wholly opaque (one plain quad) or
/// wholly clear (nothing) over them. Objects that opaque images drawn later cover on the whole
/// output (the backdrop behind the stage panels) are left out; an opaque upright image they
/// mostly cover is drawn as the few strips they leave.
void BuildDrawList(const Group& root, float scaleX, float scaleY, ImageStore* images, DrawList& out);

}  // namespace bm
