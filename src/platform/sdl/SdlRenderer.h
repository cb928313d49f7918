#pragma once
// Draws the display tree with SDL_RenderGeometry: one call per batch of the draw list, the
// 480 x 320 logical screen stretched to the output with independent x and y factors.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/GlyphAtlas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace bm {

class SdlImageStore;
class SdlText;

class SdlRenderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, SdlImageStore& images, const SdlText& text);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears the output (unless opaque images cover it all) and draws the tree over outputWidth x
    /// outputHeight pixels; does not present.
    /// textureMap, when given, turns the tree's texture ids into this store's (a tree built on
    /// another backend's image store); ids it does not cover draw as missing.
    void Draw(const Group& stage, int outputWidth, int outputHeight,
              const std::vector<int>* textureMap = nullptr);

    struct Stats {
        int batches = 0;  // geometry calls of the last frame
        int vertices = 0;
        int textRenders = 0;   // strings rasterised whole during the last frame
        int glyphRenders = 0;  // letters rasterised into the glyph atlas during the last frame
        int cachedTexts = 0;   // whole-string text textures held
        int hidden = 0;        // objects left out as covered or off the output
    };
    const Stats& LastStats() const { return stats_; }

    /// The geometry calls of one frame as submitted: same vertices, textures and blending.
    struct Call {
        SDL_Texture* texture = nullptr;
        bool blend = true;
        bool nearest = false;  // sampled nearest: its texels land one to one on whole pixels
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstIndex = 0, indexCount = 0;  // none: the vertices are whole triangles
    };
    struct Capture {
        std::vector<DrawVertex> vertices;
        std::vector<int> indices;
        std::vector<Call> calls;
        bool cleared = true;  // the frame cleared the output first
        void Clear() {
            vertices.clear();
            indices.clear();
            calls.clear();
        }
    };
    /// Records every later frame's calls into capture (cleared each frame) until set to null.
    void SetCapture(Capture* capture) { capture_ = capture; }
    /// Clears the output where the frame did and issues a capture's calls again, nothing else (the
    /// bare program of the benchmark); the textures must still live.
    static void Replay(SDL_Renderer* renderer, const Capture& capture);
    /// While true no text texture is freed, so a captured frame's textures stay valid.
    void KeepTexts(bool keep) { keepTexts_ = keep; }
    const GlyphAtlas& Atlas() const { return atlas_; }

  private:
    struct TextEntry {
        std::string text, face;
        int pixelSize = 0;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // texture pixels
        uint64_t lastUsed = 0;
    };
    struct TextSlot {
        uint64_t revision = 0;
        int pixelSize = 0;
        TextEntry* entry = nullptr;
        uint64_t lastUsed = 0;
    };
    TextEntry* TextTexture(const Text& text, int pixelSize);
    /// Where a text's own box goes on the output: the origin and the local axes of its quad.
    struct TextFrame {
        float ox = 0, oy = 0, exX = 0, exY = 0, eyX = 0, eyY = 0;
        /// Where the point (x, y) of the text's box, in points from its origin, lands.
        float X(float x, float y) const { return ox + x * exX + y * eyX; }
        float Y(float x, float y) const { return oy + x * exY + y * eyY; }
    };
    bool FrameOf(const DrawBatch& batch, TextFrame& frame) const;
    void FitText(const DrawBatch& batch, const TextEntry& entry);
    /// Draws the text as quads of its letters from the glyph atlas; false when it must be drawn
    /// whole (a size past the atlas's, a masked text, no room).
    bool DrawGlyphs(const DrawBatch& batch, int pixelSize, float width, float height);
    /// SDL's software rasteriser copies each upright quad to whole pixels on its own, so quads of
    /// letters would not land as the string's one quad does: there the letters are composed into
    /// one string on the CPU, as SDL_ttf composes them, and drawn as that one quad.
    bool DrawComposed(const DrawBatch& batch, const TextFrame& frame, const LineBox& box, int pixelSize,
                      float width, float height);
    /// One geometry call, cut for the software rasteriser where it needs that.
    void Submit(SDL_Texture* texture, bool copy, const DrawVertex* v, int vertexCount, const int* indices,
                int indexCount, float width, float height);
    int PixelSizeOf(const DrawBatch& batch, float sx, float sy) const;
    bool IsPlainQuad(const DrawBatch& batch) const;
    void EvictTexts();
    /// Triangles of the batch being drawn, cut to the target; both keep their capacity between frames.
    std::vector<DrawVertex> clipped_, splitScratch_;
    /// A batch's indices counted from the first vertex they name; keeps its capacity too.
    std::vector<int> rebased_;
    /// The filter each page drawn this frame is sampled with (see ChooseFilters).
    struct PageFilter {
        SDL_Texture* texture = nullptr;
        bool nearest = false;
    };
    std::vector<PageFilter> filters_;
    /// Art whose texels land one to one on whole pixels looks the same sampled nearest, which a
    /// software GL fills faster: each page drawn only so this frame is sampled nearest, every
    /// other page filtered.
    void ChooseFilters();
    /// SDL's software rasteriser, which needs its geometry prepared (see ClipTriangles.h).
    bool software_ = false;
    static constexpr float kSoftwareMaxEdge = 192;

    SDL_Renderer* renderer_;
    SdlImageStore& images_;
    const SdlText& text_;
    DrawList list_;
    Stats stats_;
    Capture* capture_ = nullptr;
    bool keepTexts_ = false;
    int captureListAt_ = -1;  // where this frame's vertex list starts in the capture
    void Record(SDL_Texture* texture, bool blend, bool nearest, const DrawVertex* v, int vertexCount,
                const int* indices, int indexCount);
    uint64_t frame_ = 0;
    std::unordered_map<std::string, TextEntry> textsByKey_;
    std::unordered_map<const Text*, TextSlot> textsByObject_;
    GlyphAtlas atlas_;
    /// A text's letters as laid out, and their quads; both keep their capacity between frames.
    struct PlacedGlyph {
        int page, u, v, width, rows;  // the image in the atlas
        int x, y;                     // where it goes in the line's pixels
    };
    std::vector<PlacedGlyph> placed_;
    std::vector<DrawVertex> glyphVertices_;
    std::vector<int> glyphIndices_;
    int warmedHeight_ = 0;             // the output height the atlas's sizes are for
    uint64_t warmedRevision_ = ~0ull;  // the expected texts it holds
    static constexpr int kComposedWidth = 2048, kComposedHeight = 512;
    SDL_Texture* composed_ = nullptr;  // the software rasteriser's string of the moment
    std::vector<uint32_t> composedTexels_;
};

}  // namespace bm
