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
    MappedStore(SdlImageStore& inner, const std::vector<int>& map) : inner_(inner), map_(map) {}
    ImageInfo Find(const std::string& file) override { return inner_.Find(file); }
    const AlphaMap* Alpha(int texture) override { return inner_.Alpha(Mapped(texture)); }
    TextureRegion Region(int texture) override { return inner_.Region(Mapped(texture)); }
    int Mapped(int texture) const {
        return texture >= 0 && static_cast<size_t>(texture) < map_.size() ? map_[static_cast<size_t>(texture)]
                                                                          : -1;
    }

  private:
    SdlImageStore& inner_;
    const std::vector<int>& map_;
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlImageStore& images, const SdlText& text)
    : renderer_(renderer), images_(images), text_(text) {
    clipped_.reserve(8192);
    splitScratch_.reserve(8192);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, entry] : textsByKey_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

int SdlRenderer::PixelSizeOf(const DrawBatch& batch, float sx, float sy) const {
    // Output pixels per local unit along the text's vertical axis, times its point size.
    const Affine m = batch.text->ScreenTransform();
    const double perUnit = std::hypot(m.c * sx, m.d * sy);
    return static_cast<int>(std::lround(batch.text->Size() * perUnit));
}

bool SdlRenderer::IsPlainQuad(const DrawBatch& batch) const {
    if (batch.indexCount != 6) return false;
    const int* i = list_.indices.data() + batch.firstIndex;
    return i[1] == i[0] + 1 && i[2] == i[0] + 2 && i[3] == i[0] && i[4] == i[0] + 2 && i[5] == i[0] + 3;
}

SdlRenderer::TextEntry* SdlRenderer::TextTexture(const Text& text, int pixelSize) {
    TextSlot& slot = textsByObject_[&text];
    TextEntry* entry = slot.entry;
    // The address of a destroyed text can come back with another string: compare it too.
    if (!entry || slot.revision != text.Revision() || slot.pixelSize != pixelSize ||
        entry->text != text.GetText() || entry->face != text.Face()) {
        std::string key = text.Face() + '\n' + std::to_string(pixelSize) + '\n' + text.GetText();
        auto [it, inserted] = textsByKey_.try_emplace(std::move(key));
        entry = &it->second;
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
        slot.entry = entry;
        slot.revision = text.Revision();
        slot.pixelSize = pixelSize;
    }
    slot.lastUsed = frame_;
    entry->lastUsed = frame_;
    return entry;
}

void SdlRenderer::FitText(const DrawBatch& batch, const TextEntry& entry) {
    // The quad has the box of the tree's metrics; place the rasterised string's own box on the
    // same origin and axes, so a tree measured by other metrics still shows undistorted text.
    const Text& text = *batch.text;
    DrawVertex* v = &list_.vertices[static_cast<size_t>(list_.indices[batch.firstIndex])];
    const float w = text.Width(), h = text.Height();
    if (w <= 0 || h <= 0 || entry.pixelSize <= 0) return;
    const float exX = (v[1].x - v[0].x) / w, exY = (v[1].y - v[0].y) / w;
    const float eyX = (v[3].x - v[0].x) / h, eyY = (v[3].y - v[0].y) / h;
    const float ox = v[0].x + text.anchorX * w * exX + text.anchorY * h * eyX;
    const float oy = v[0].y + text.anchorX * w * exY + text.anchorY * h * eyY;
    const float rw = static_cast<float>(entry.width) * text.Size() / entry.pixelSize;
    const float rh = static_cast<float>(entry.height) * text.Size() / entry.pixelSize;
    const float left = -text.anchorX * rw, right = left + rw, top = -text.anchorY * rh, bottom = top + rh;
    const float xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        v[i].x = ox + xs[i] * exX + ys[i] * eyX;
        v[i].y = oy + xs[i] * exY + ys[i] * eyY;
    }
}

void SdlRenderer::EvictTexts() {
    if (frame_ < kTextKeepFrames) return;
    const uint64_t oldest = frame_ - kTextKeepFrames;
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

void SdlRenderer::Record(SDL_Texture* texture, bool blend, const DrawVertex* v, int vertexCount,
                         const int* indices, int indexCount) {
    Call call;
    call.texture = texture;
    call.blend = blend;
    call.vertexCount = static_cast<uint32_t>(vertexCount);
    call.firstIndex = static_cast<uint32_t>(capture_->indices.size());
    call.indexCount = static_cast<uint32_t>(indexCount);
    // Indexed calls all name the frame's one vertex list: copied once.
    if (indices && v == list_.vertices.data() && captureListAt_ >= 0) {
        call.firstVertex = static_cast<uint32_t>(captureListAt_);
    } else {
        call.firstVertex = static_cast<uint32_t>(capture_->vertices.size());
        capture_->vertices.insert(capture_->vertices.end(), v, v + vertexCount);
        if (indices && v == list_.vertices.data()) captureListAt_ = static_cast<int>(call.firstVertex);
    }
    if (indices) capture_->indices.insert(capture_->indices.end(), indices, indices + indexCount);
    capture_->calls.push_back(call);
}

void SdlRenderer::Replay(SDL_Renderer* renderer, const Capture& c) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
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

void SdlRenderer::Draw(const Group& stage, int outputWidth, int outputHeight,
                       const std::vector<int>* textureMap) {
    ++frame_;
    stats_ = Stats{};
    images_.BeginFrame();
    list_.Clear();
    if (capture_) capture_->Clear();
    captureListAt_ = -1;
    const float sx = static_cast<float>(outputWidth) / kLogicalWidth;
    const float sy = static_cast<float>(outputHeight) / kLogicalHeight;
    if (textureMap) {
        MappedStore mapped(images_, *textureMap);
        BuildDrawList(stage, sx, sy, &mapped, list_);
    } else {
        BuildDrawList(stage, sx, sy, &images_, list_);
    }

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const int vertexCount = static_cast<int>(list_.vertices.size());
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
            const TextEntry* entry = TextTexture(*batch.text, pixelSize);
            if (!entry->texture) continue;
            if (IsPlainQuad(batch)) FitText(batch, *entry);
            texture = entry->texture;
        }
        const DrawVertex* v = list_.vertices.data();
        const int* indices = list_.indices.data() + batch.firstIndex;
        const float w = static_cast<float>(outputWidth), h = static_cast<float>(outputHeight);
        // Opaque images at full alpha need no blending: a plain copy fills faster.
        const bool copy = texture && !batch.blend;
        if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        if (!software_ && InsideTarget(v, indices, batch.indexCount, w, h)) {
            SDL_RenderGeometryRaw(renderer_, texture, &v->x, sizeof(DrawVertex),
                                  reinterpret_cast<const SDL_Color*>(&v->r), sizeof(DrawVertex), &v->u,
                                  sizeof(DrawVertex), vertexCount, indices,
                                  static_cast<int>(batch.indexCount), sizeof(int));
            if (capture_) Record(texture, !copy, v, vertexCount, indices, static_cast<int>(batch.indexCount));
        } else {
            // See ClipTriangles.h: the software rasteriser gets small triangles inside its target.
            clipped_.clear();
            ClipTrianglesToRect(v, indices, batch.indexCount, w, h, clipped_);
            if (clipped_.empty()) {
                if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                continue;
            }
            if (software_ && texture) SplitLargeTriangles(clipped_, kSoftwareMaxEdge, splitScratch_);
            const DrawVertex* c = clipped_.data();
            SDL_RenderGeometryRaw(renderer_, texture, &c->x, sizeof(DrawVertex),
                                  reinterpret_cast<const SDL_Color*>(&c->r), sizeof(DrawVertex), &c->u,
                                  sizeof(DrawVertex), static_cast<int>(clipped_.size()), nullptr, 0, 0);
            if (capture_) Record(texture, !copy, c, static_cast<int>(clipped_.size()), nullptr, 0);
        }
        if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        ++stats_.batches;
    }
    stats_.vertices = vertexCount;
    stats_.hidden = list_.hidden;
    if (frame_ % 60 == 0 && !keepTexts_) EvictTexts();
    stats_.cachedTexts = static_cast<int>(textsByKey_.size());
}

}  // namespace bm
