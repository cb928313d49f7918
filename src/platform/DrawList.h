#pragma once
// Flattens the display tree into triangles, the one drawing path of the window, the screenshots and
// the benchmark. Buffers keep their capacity between frames, so a steady frame allocates nothing.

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
    int texture = -1;            // Source::Texture
    const Text* text = nullptr;  // Source::Text: the renderer draws its cached texture of the string
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct DrawList {
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

/// Appends the visible tree under root, back to front, scaled from logical points to output pixels
/// by (scaleX, scaleY). Consecutive quads of one texture share a batch. Quads under a masked group
/// are subdivided and their vertex alpha multiplied by the mask's alpha.
void BuildDrawList(const Group& root, float scaleX, float scaleY, ImageStore* images, DrawList& out);

}  // namespace bm
