#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/ClipTriangles.h"
#include "platform/Runtime.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlText.h"

namespace bm {
namespace {

// A text texture nobody drew for this many frames is freed (about two seconds at 60 Hz).
constexpr uint64_t kTextKeepFrames = 120;
// Larger texts are rasterised at this size and stretched.
constexpr int kMaxTextPixels = 512;

/// Mask lookups for a tree whose ids belong to another image store.
class MappedStore : public ImageStore {
  public:
    // Keeps references only, so store and table must outlive it; Draw makes one on the stack for a
    // single BuildDrawList call.
    MappedStore(SdlImageStore& inner, const std::vector<int>& map) : inner_(inner), map_(map) {}
    ImageInfo Find(const std::string& file) override { return inner_.Find(file); }
    const AlphaMap* Alpha(int texture) override { return inner_.Alpha(Mapped(texture)); }
    TextureRegion Region(int texture) override { return inner_.Region(Mapped(texture)); }
    int Mapped(int texture) const {
        // A negative id, one past the end and an unmapped entry all come out as -1.
        return texture >= 0 && static_cast<size_t>(texture) < map_.size() ? map_[static_cast<size_t>(texture)]
                                                                          : -1;
    }

  private:
    SdlImageStore& inner_;
    const std::vector<int>& map_;
};

// Geometry reaching further than this many output sizes past an edge is cut to the output first,
// as for the software rasteriser; nearer, the GL driver clips it itself at no cost of ours.
constexpr float kGpuReach = 2;

/// Whether the indexed vertices lie within kGpuReach of the w x h output; lo and hi: the least and
/// greatest index.
bool WithinReach(const DrawVertex* v, const int* indices, int indexCount, float w, float h, int& lo,
                 int& hi) {
    const float rx = kGpuReach * w, ry = kGpuReach * h;
    lo = indexCount > 0 ? indices[0] : 0;
    hi = lo;
    for (int k = 0; k < indexCount; ++k) {
        const int i = indices[k];
        const DrawVertex& p = v[i];
        if (!(p.x >= -rx && p.x <= w + rx && p.y >= -ry && p.y <= h + ry)) return false;
        lo = std::min(lo, i);
        hi = std::max(hi, i);
    }
    return indexCount > 0;
}

/// Whether every indexed triangle puts its texels one to one on whole output pixels: moved, not
/// turned or scaled, by a whole number of pixels (to within kExactSlack, which also takes in the
/// atlas's inset of its regions). Sampled nearest, such a triangle shows the same texels a filter
/// would give, and a software GL fills it about a quarter faster.
bool PixelExact(const DrawVertex* v, const int* indices, int indexCount, float texW, float texH) {
    constexpr float kExactSlack = 1.0f / 64;
    auto whole = [](float f) { return std::fabs(f - std::round(f)) <= kExactSlack; };
    for (int k = 0; k + 2 < indexCount; k += 3) {
        const DrawVertex& a = v[indices[k]];
        const float ox = a.x - a.u * texW, oy = a.y - a.v * texH;
        if (!whole(ox) || !whole(oy)) return false;
        for (int j = 1; j < 3; ++j) {
            const DrawVertex& b = v[indices[k + j]];
            if (std::fabs(b.x - b.u * texW - ox) > kExactSlack ||
                std::fabs(b.y - b.v * texH - oy) > kExactSlack)
                return false;
        }
    }
    return indexCount >= 3;
}

/// Gives the texture the filter a call needs. SDL sets a texture's filter at once, not in its
/// queue of calls: any calls queued before are run first, so they keep the filter they were given.
void UseFilter(SDL_Renderer* renderer, SDL_Texture* texture, bool nearest) {
    if (!texture) return;
    const SDL_ScaleMode want = nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode now = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(texture, &now) != 0 || now == want) return;
    SDL_RenderFlush(renderer);
    SDL_SetTextureScaleMode(texture, want);
}

bool SampledNearest(SDL_Texture* texture) {
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    return texture && SDL_GetTextureScaleMode(texture, &mode) == 0 && mode == SDL_ScaleModeNearest;
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlImageStore& images, const SdlText& text)
    : software_(IsSoftware(renderer)),
      renderer_(renderer),
      images_(images),
      text_(text),
      atlas_(renderer, text, software_) {
    clipped_.reserve(8192);
    splitScratch_.reserve(8192);
    rebased_.reserve(8192);
    filters_.reserve(64);
    placed_.reserve(256);
    glyphVertices_.reserve(1024);
    glyphIndices_.reserve(1536);
}

SdlRenderer::~SdlRenderer() {
    if (composed_) SDL_DestroyTexture(composed_);
    for (auto& [key, entry] : textsByKey_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

int SdlRenderer::PixelSizeOf(const DrawBatch& batch, float sx, float sy) const {
    // Output pixels per local unit along the text's vertical axis, times its point size.
    const Affine m = batch.text->ScreenTransform();
    // The length of the axis rather than one component, so turned text keeps its size: 20 point
    // text turned by 90 degrees has d = 0 and c of length 1, and with sx = 2 still gives 40
    // pixels.
    const double perUnit = std::hypot(m.c * sx, m.d * sy);
    return static_cast<int>(std::lround(batch.text->Size() * perUnit));
}

bool SdlRenderer::IsPlainQuad(const DrawBatch& batch) const {
    // Accepts two triangles over four consecutive vertices, such as 8 9 10 and 8 10 11. FitText
    // overwrites exactly those four, so text with geometry of another shape must not reach it.
    if (batch.indexCount != 6) return false;
    const int* i = list_.indices.data() + batch.firstIndex;
    return i[1] == i[0] + 1 && i[2] == i[0] + 2 && i[3] == i[0] && i[4] == i[0] + 2 && i[5] == i[0] + 3;
}

SdlRenderer::TextEntry* SdlRenderer::TextTexture(const Text& text, int pixelSize) {
    // The object's slot answers without building a key as long as its string, face and size stand
    // still. Otherwise the string map decides, so equal texts share one texture.
    TextSlot& slot = textsByObject_[&text];
    TextEntry* entry = slot.entry;
    // The address of a destroyed text can come back with another string: compare it too.
    if (!entry || slot.revision != text.Revision() || slot.pixelSize != pixelSize ||
        entry->text != text.GetText() || entry->face != text.Face()) {
        // The separators keep size 1 with text "23" apart from size 12 with text "3".
        std::string key = text.Face() + '\n' + std::to_string(pixelSize) + '\n' + text.GetText();
        auto [it, inserted] = textsByKey_.try_emplace(std::move(key));
        entry = &it->second;
        // A failed rendering stays in the map with a null texture: Draw skips it, and it is not
        // tried again every frame.
        if (inserted) {
            entry->text = text.GetText();
            entry->face = text.Face();
            entry->pixelSize = pixelSize;
            if (SDL_Surface* surface = text_.Render(text.GetText(), text.Face(), pixelSize)) {
                entry->texture = SDL_CreateTextureFromSurface(renderer_, surface);
                entry->width = surface->w;
                entry->height = surface->h;
                SDL_FreeSurface(surface);
                if (entry->texture) {
                    SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(entry->texture, SDL_ScaleModeLinear);
                }
            }
            ++stats_.textRenders;
        }
        // An unordered_map does not move its elements when it grows, so this pointer holds until
        // the entry is erased.
        slot.entry = entry;
        slot.revision = text.Revision();
        slot.pixelSize = pixelSize;
    }
    slot.lastUsed = frame_;
    entry->lastUsed = frame_;
    return entry;
}

bool SdlRenderer::FrameOf(const DrawBatch& batch, TextFrame& f) const {
    // The quad has the box of the tree's metrics: its edges give the text's axes per point.
    const Text& text = *batch.text;
    const DrawVertex* v = &list_.vertices[static_cast<size_t>(list_.indices[batch.firstIndex])];
    const float w = text.Width(), h = text.Height();
    if (w <= 0 || h <= 0) return false;
    f.exX = (v[1].x - v[0].x) / w;
    f.exY = (v[1].y - v[0].y) / w;
    f.eyX = (v[3].x - v[0].x) / h;
    f.eyY = (v[3].y - v[0].y) / h;
    f.ox = v[0].x + text.anchorX * w * f.exX + text.anchorY * h * f.eyX;
    f.oy = v[0].y + text.anchorX * w * f.exY + text.anchorY * h * f.eyY;
    return true;
}

void SdlRenderer::FitText(const DrawBatch& batch, const TextEntry& entry) {
    // Place the rasterised string's own box on the same origin and axes as the tree's, so a tree
    // measured by other metrics still shows undistorted text.
    const Text& text = *batch.text;
    TextFrame f;
    if (entry.pixelSize <= 0 || !FrameOf(batch, f)) return;
    DrawVertex* v = &list_.vertices[static_cast<size_t>(list_.indices[batch.firstIndex])];
    const float rw = static_cast<float>(entry.width) * text.Size() / entry.pixelSize;
    const float rh = static_cast<float>(entry.height) * text.Size() / entry.pixelSize;
    const float left = -text.anchorX * rw, right = left + rw, top = -text.anchorY * rh, bottom = top + rh;
    const float xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        v[i].x = f.X(xs[i], ys[i]);
        v[i].y = f.Y(xs[i], ys[i]);
    }
}

bool SdlRenderer::DrawGlyphs(const DrawBatch& batch, int pixelSize, float width, float height) {
    const Text& text = *batch.text;
    TextFrame f;
    if (!IsPlainQuad(batch) || !FrameOf(batch, f)) return false;
    const int face = SdlText::FaceIndex(text.Face());
    GlyphAtlas::Table* table = atlas_.Get(face, pixelSize);
    if (!table) return false;
    placed_.clear();
    bool complete = true;
    const LineBox box = LayOutLine(
        text.GetText(), table->ascent, table->height,
        [&](uint32_t ch) {
            const GlyphAtlas::Glyph* glyph = atlas_.GlyphOf(*table, ch);
            complete = complete && glyph;
            return glyph;
        },
        [&](uint32_t a, uint32_t b) { return text_.Kerning(face, a, b, pixelSize); },
        [&](const GlyphAtlas::Glyph& g, int x, int y) {
            if (g.page >= 0) placed_.push_back(PlacedGlyph{g.page, g.x, g.y, g.width, g.rows, x, y});
        });
    if (!complete) return false;
    if (software_) return DrawComposed(batch, f, box, pixelSize, width, height);

    // The letters where the string rasterised whole would have them, its box placed as FitText
    // places it; each quad reaches a texel beyond its image, so its edge filters the same way.
    const float k = text.Size() / static_cast<float>(pixelSize);  // points per pixel of the line
    const float left = -text.anchorX * static_cast<float>(box.Width()) * k;
    const float top = -text.anchorY * static_cast<float>(box.Height()) * k;
    const DrawVertex& colour = list_.vertices[static_cast<size_t>(list_.indices[batch.firstIndex])];
    constexpr float g = GlyphAtlas::kGutter, page = GlyphAtlas::kPageSize;
    uint32_t pages = 0;
    for (const PlacedGlyph& p : placed_) pages |= 1u << p.page;
    for (int at = 0; pages != 0; ++at) {
        if ((pages & (1u << at)) == 0) continue;
        pages &= ~(1u << at);
        glyphVertices_.clear();
        glyphIndices_.clear();
        for (const PlacedGlyph& p : placed_) {
            if (p.page != at) continue;
            const float x0 = left + (static_cast<float>(p.x - box.minX) - g) * k;
            const float x1 = left + (static_cast<float>(p.x - box.minX + p.width) + g) * k;
            const float y0 = top + (static_cast<float>(p.y - box.minY) - g) * k;
            const float y1 = top + (static_cast<float>(p.y - box.minY + p.rows) + g) * k;
            const float u0 = (static_cast<float>(p.u) - g) / page,
                        u1 = (static_cast<float>(p.u + p.width) + g) / page;
            const float v0 = (static_cast<float>(p.v) - g) / page,
                        v1 = (static_cast<float>(p.v + p.rows) + g) / page;
            const int base = static_cast<int>(glyphVertices_.size());
            const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
            const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
            for (int i = 0; i < 4; ++i) {
                glyphVertices_.push_back(DrawVertex{f.X(xs[i], ys[i]), f.Y(xs[i], ys[i]), us[i], vs[i],
                                                    colour.r, colour.g, colour.b, colour.a});
            }
            for (int i : {0, 1, 2, 0, 2, 3}) glyphIndices_.push_back(base + i);
        }
        Submit(atlas_.Page(at), false, glyphVertices_.data(), static_cast<int>(glyphVertices_.size()),
               glyphIndices_.data(), static_cast<int>(glyphIndices_.size()), width, height);
    }
    return true;
}

void SdlRenderer::EvictTexts() {
    // Both numbers are unsigned, so an early frame would wrap around in the subtraction below.
    if (frame_ < kTextKeepFrames) return;
    const uint64_t oldest = frame_ - kTextKeepFrames;
    // Slots go first. Using a slot stamps its entry in the same frame, so an entry old enough to
    // be freed has no slot left pointing at it.
    for (auto it = textsByObject_.begin(); it != textsByObject_.end();) {
        it = it->second.lastUsed < oldest ? textsByObject_.erase(it) : std::next(it);
    }
    for (auto it = textsByKey_.begin(); it != textsByKey_.end();) {
        if (it->second.lastUsed < oldest) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textsByKey_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::Record(SDL_Texture* texture, bool blend, bool nearest, const DrawVertex* v, int vertexCount,
                         const int* indices, int indexCount) {
    Call call;
    call.texture = texture;
    call.blend = blend;
    call.nearest = nearest;
    call.vertexCount = static_cast<uint32_t>(vertexCount);
    call.firstIndex = static_cast<uint32_t>(capture_->indices.size());
    call.indexCount = static_cast<uint32_t>(indexCount);
    // Indexed calls all name spans of the frame's one vertex list: copied once.
    const DrawVertex* list = list_.vertices.data();
    if (indices && v >= list && v < list + list_.vertices.size()) {
        if (captureListAt_ < 0) {
            captureListAt_ = static_cast<int>(capture_->vertices.size());
            capture_->vertices.insert(capture_->vertices.end(), list_.vertices.begin(), list_.vertices.end());
        }
        call.firstVertex = static_cast<uint32_t>(captureListAt_ + (v - list));
    } else {
        call.firstVertex = static_cast<uint32_t>(capture_->vertices.size());
        capture_->vertices.insert(capture_->vertices.end(), v, v + vertexCount);
    }
    if (indices) capture_->indices.insert(capture_->indices.end(), indices, indices + indexCount);
    capture_->calls.push_back(call);
}

void SdlRenderer::Replay(SDL_Renderer* renderer, const Capture& c) {
    for (const Call& call : c.calls) UseFilter(renderer, call.texture, call.nearest);
    if (c.cleared) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const Call& call : c.calls) {
        const DrawVertex* v = c.vertices.data() + call.firstVertex;
        if (call.texture && !call.blend) SDL_SetTextureBlendMode(call.texture, SDL_BLENDMODE_NONE);
        SDL_RenderGeometryRaw(renderer, call.texture, &v->x, sizeof(DrawVertex),
                              reinterpret_cast<const SDL_Color*>(&v->r), sizeof(DrawVertex), &v->u,
                              sizeof(DrawVertex), static_cast<int>(call.vertexCount),
                              call.indexCount ? c.indices.data() + call.firstIndex : nullptr,
                              static_cast<int>(call.indexCount), call.indexCount ? sizeof(int) : 0);
        if (call.texture && !call.blend) SDL_SetTextureBlendMode(call.texture, SDL_BLENDMODE_BLEND);
    }
}

bool SdlRenderer::DrawComposed(const DrawBatch& batch, const TextFrame& f, const LineBox& box, int pixelSize,
                               float width, float height) {
    const int w = box.Width(), h = box.Height();
    if (w <= 0 || h <= 0) return true;  // spaces only
    if (w > kComposedWidth || h > kComposedHeight) return false;
    if (!composed_) {
        composed_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      kComposedWidth, kComposedHeight);
        if (!composed_) return false;
        SDL_SetTextureBlendMode(composed_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(composed_, SDL_ScaleModeLinear);
        composedTexels_.resize(static_cast<size_t>(kComposedWidth) * kComposedHeight);
    }
    // Coverage joined as SDL_ttf joins it, by or-ing each letter's into the string's.
    std::fill_n(composedTexels_.begin(), static_cast<size_t>(w) * static_cast<size_t>(h), 0x00FFFFFFu);
    for (const PlacedGlyph& p : placed_) {
        const uint8_t* alpha = atlas_.Alpha(p.page);
        if (!alpha) return false;
        for (int r = 0; r < p.rows; ++r) {
            const uint8_t* from = alpha + static_cast<size_t>(p.v + r) * GlyphAtlas::kPageSize + p.u;
            uint32_t* to = composedTexels_.data() +
                           static_cast<size_t>(p.y - box.minY + r) * static_cast<size_t>(w) +
                           (p.x - box.minX);
            for (int c = 0; c < p.width; ++c) to[c] |= static_cast<uint32_t>(from[c]) << 24;
        }
    }
    const SDL_Rect rect{0, 0, w, h};
    SDL_UpdateTexture(composed_, &rect, composedTexels_.data(), w * 4);

    const Text& text = *batch.text;
    const float k = text.Size() / static_cast<float>(pixelSize);
    const float rw = static_cast<float>(w) * k, rh = static_cast<float>(h) * k;
    const float left = -text.anchorX * rw, right = left + rw, top = -text.anchorY * rh, bottom = top + rh;
    const float u1 = static_cast<float>(w) / kComposedWidth, v1 = static_cast<float>(h) / kComposedHeight;
    const float xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    const float us[4] = {0, u1, u1, 0}, vs[4] = {0, 0, v1, v1};
    const DrawVertex& colour = list_.vertices[static_cast<size_t>(list_.indices[batch.firstIndex])];
    glyphVertices_.clear();
    glyphIndices_.clear();
    for (int i = 0; i < 4; ++i) {
        glyphVertices_.push_back(DrawVertex{f.X(xs[i], ys[i]), f.Y(xs[i], ys[i]), us[i], vs[i], colour.r,
                                            colour.g, colour.b, colour.a});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) glyphIndices_.push_back(i);
    Submit(composed_, false, glyphVertices_.data(), 4, glyphIndices_.data(), 6, width, height);
    return true;
}

void SdlRenderer::Submit(SDL_Texture* texture, bool copy, const DrawVertex* v, int vertexCount,
                         const int* indices, int indexCount, float w, float h) {
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    int lo = 0, hi = -1;
    if (!software_ && WithinReach(v, indices, indexCount, w, h, lo, hi)) {
        // SDL checks every vertex it is given on each call: only the span the batch's indices
        // name, counted from its start.
        const DrawVertex* first = v;
        const int* at = indices;
        int count = vertexCount;
        if (lo > 0 || hi + 1 < vertexCount) {
            rebased_.resize(static_cast<size_t>(indexCount));
            for (int k = 0; k < indexCount; ++k) rebased_[static_cast<size_t>(k)] = indices[k] - lo;
            first = v + lo;
            count = hi - lo + 1;
            at = rebased_.data();
        }
        SDL_RenderGeometryRaw(renderer_, texture, &first->x, sizeof(DrawVertex),
                              reinterpret_cast<const SDL_Color*>(&first->r), sizeof(DrawVertex), &first->u,
                              sizeof(DrawVertex), count, at, indexCount, sizeof(int));
        if (capture_) Record(texture, !copy, SampledNearest(texture), first, count, at, indexCount);
    } else {
        // See ClipTriangles.h: the software rasteriser gets small triangles inside its target.
        clipped_.clear();
        ClipTrianglesToRect(v, indices, static_cast<uint32_t>(indexCount), w, h, clipped_);
        if (clipped_.empty()) {
            if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            return;
        }
        if (software_ && texture) SplitLargeTriangles(clipped_, kSoftwareMaxEdge, splitScratch_);
        const DrawVertex* c = clipped_.data();
        SDL_RenderGeometryRaw(renderer_, texture, &c->x, sizeof(DrawVertex),
                              reinterpret_cast<const SDL_Color*>(&c->r), sizeof(DrawVertex), &c->u,
                              sizeof(DrawVertex), static_cast<int>(clipped_.size()), nullptr, 0, 0);
        if (capture_) Record(texture, !copy, false, c, static_cast<int>(clipped_.size()), nullptr, 0);
    }
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++stats_.batches;
}

void SdlRenderer::ChooseFilters() {
    // One filter a page for the whole frame, set before its first call is queued: nearest when
    // every quad the frame draws from it lands one to one on whole pixels.
    filters_.clear();
    for (const DrawBatch& batch : list_.batches) {
        if (batch.source != DrawBatch::Source::Texture || batch.indexCount == 0) continue;
        SDL_Texture* texture = images_.PageTexture(batch.texture);
        if (!texture) continue;
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        auto page = std::find_if(filters_.begin(), filters_.end(),
                                 [texture](const PageFilter& f) { return f.texture == texture; });
        if (page == filters_.end()) {
            filters_.push_back({texture, true});
            page = filters_.end() - 1;
        }
        page->nearest =
            page->nearest &&
            PixelExact(list_.vertices.data(), list_.indices.data() + batch.firstIndex,
                       static_cast<int>(batch.indexCount), static_cast<float>(tw), static_cast<float>(th));
    }
    for (const PageFilter& f : filters_) UseFilter(renderer_, f.texture, f.nearest);
}

void SdlRenderer::Draw(const Group& stage, int outputWidth, int outputHeight,
                       const std::vector<int>* textureMap) {
    ++frame_;
    stats_ = Stats{};
    const uint64_t rasterised = atlas_.Rasterised();
    images_.BeginFrame();
    list_.Clear();
    if (capture_) capture_->Clear();
    captureListAt_ = -1;
    const float sx = static_cast<float>(outputWidth) / kLogicalWidth;
    const float sy = static_cast<float>(outputHeight) / kLogicalHeight;
    // Text sizes follow the output's height: a new height makes them again. The letters the
    // scene said it will show are rasterised now, not in the frame that first shows them.
    if (atlas_.TrimIfFull() || outputHeight != warmedHeight_) {
        if (warmedHeight_ != 0) atlas_.Clear();
        warmedHeight_ = outputHeight;
        warmedRevision_ = ~0ull;
    }
    if (warmedRevision_ != text_.ExpectedRevision()) {
        for (const SdlText::Expected& e : text_.ExpectedTexts())
            atlas_.Warm(e.face, static_cast<int>(std::lround(e.shownSize * sy)), e.letters);
        warmedRevision_ = text_.ExpectedRevision();
    }
    if (textureMap) {
        MappedStore mapped(images_, *textureMap);
        BuildDrawList(stage, sx, sy, &mapped, list_);
    } else {
        BuildDrawList(stage, sx, sy, &images_, list_);
    }

    if (!software_) ChooseFilters();

    // A clear is a screen of fill of its own: not when opaque images overwrite every pixel anyway.
    const bool clear = software_ || !list_.covered;
    if (clear) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (capture_) capture_->cleared = clear;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const int vertexCount = static_cast<int>(list_.vertices.size());
    const float w = static_cast<float>(outputWidth), h = static_cast<float>(outputHeight);
    for (const DrawBatch& batch : list_.batches) {
        if (batch.indexCount == 0) continue;
        SDL_Texture* texture = nullptr;
        if (batch.source == DrawBatch::Source::Texture) {
            // Pages come from this store's regions, mapped or not.
            texture = images_.PageTexture(batch.texture);
            if (!texture) continue;
        } else if (batch.source == DrawBatch::Source::Text) {
            const int pixelSize = std::min(PixelSizeOf(batch, sx, sy), kMaxTextPixels);
            if (pixelSize <= 0) continue;
            if (DrawGlyphs(batch, pixelSize, w, h)) continue;
            const TextEntry* entry = TextTexture(*batch.text, pixelSize);
            if (!entry->texture) continue;
            if (IsPlainQuad(batch)) FitText(batch, *entry);
            texture = entry->texture;
        }
        // Opaque images at full alpha need no blending: a plain copy fills faster.
        Submit(texture, texture && !batch.blend, list_.vertices.data(), vertexCount,
               list_.indices.data() + batch.firstIndex, static_cast<int>(batch.indexCount), w, h);
    }
    stats_.vertices = vertexCount;
    stats_.hidden = list_.hidden;
    if (frame_ % 60 == 0 && !keepTexts_) EvictTexts();
    stats_.cachedTexts = static_cast<int>(textsByKey_.size());
    stats_.glyphRenders = static_cast<int>(atlas_.Rasterised() - rasterised);
}

}  // namespace bm
