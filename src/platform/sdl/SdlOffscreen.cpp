/*
 * Renders a display tree into a 32-bit surface in memory through SDL's software renderer and reads
 * the result back as a PNG or as packed pixel values. A draw first walks the tree to rebuild a
 * table from its texture ids to this store's ids, then hands tree and table to the same renderer
 * the window uses. The reading methods look at that one surface, so they show what the last draw
 * left there. The drawer refers to the image store and the text, and SDL's renderer draws into the
 * surface, which fixes the order of construction and teardown.
 */
#include "platform/sdl/SdlOffscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "platform/Runtime.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

namespace bm {

struct SdlOffscreen::Impl {
    int width, height;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlImageStore> images;
    std::unique_ptr<SdlText> text;
    std::unique_ptr<SdlRenderer> drawer;
    // Indexed by the tree's texture id, with -1 for an id that has no image here.
    std::vector<int> textureMap;

    // Texture ids of the tree (from whichever store built it) to ids of this store, by file name.
    void MapTextures(const DisplayObject& object) {
        if (object.GetKind() == DisplayObject::Kind::Image) {
            const auto& image = static_cast<const Image&>(object);
            Map(image.texture, image.file);
        } else if (object.GetKind() == DisplayObject::Kind::Group) {
            const auto& group = static_cast<const Group&>(object);
            // A mask is looked up by the tree's id as well, so it needs an entry just as an image
            // does.
            if (const Group::Mask* mask = group.GetMask()) Map(mask->texture, mask->file);
            for (const ObjectRef& child : group.Children()) MapTextures(*child);
        }
    }
    void Map(int id, const std::string& file) {
        if (id < 0 || file.empty()) return;
        // Id 7 in an empty table grows it to 8 entries; 0 to 6 stay -1 until their own images are
        // met.
        if (static_cast<size_t>(id) >= textureMap.size()) textureMap.resize(static_cast<size_t>(id) + 1, -1);
        textureMap[static_cast<size_t>(id)] = images->Find(file).texture;
    }
};

SdlOffscreen::SdlOffscreen(std::string assetsDir, int width, int height, Console* console, bool useAtlases)
    : impl_(std::make_unique<Impl>()) {
    impl_->width = std::max(1, width);
    impl_->height = std::max(1, height);
    impl_->surface =
        SDL_CreateRGBSurfaceWithFormat(0, impl_->width, impl_->height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Without a surface the renderer stays null and Ok() is false. The services below are built
    // all the same, so the accessors have something to return.
    if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer && console)
        console->Log(std::string("offscreen drawing unavailable: ") + SDL_GetError());
    // The larger scale picks the image variant: 960 x 960 over 480 x 320 gives max(2, 3) = 3, so
    // neither axis is short of pixels.
    const double ppp = std::max(impl_->width / double(kLogicalWidth), impl_->height / double(kLogicalHeight));
    impl_->images = std::make_unique<SdlImageStore>(impl_->renderer, assetsDir, ppp, console, useAtlases);
    impl_->text = std::make_unique<SdlText>(assetsDir, console);
    impl_->drawer = std::make_unique<SdlRenderer>(impl_->renderer, *impl_->images, *impl_->text);
}

SdlOffscreen::~SdlOffscreen() {
    // The drawer destroys its text textures, so it goes before SDL's renderer; the surface goes
    // last because that renderer draws into it.
    impl_->drawer.reset();
    impl_->images.reset();
    impl_->text.reset();
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
}

bool SdlOffscreen::Ok() const { return impl_->renderer != nullptr; }
int SdlOffscreen::Width() const { return impl_->width; }
int SdlOffscreen::Height() const { return impl_->height; }
ImageStore& SdlOffscreen::Images() { return *impl_->images; }
SdlImageStore& SdlOffscreen::SdlImages() { return *impl_->images; }
TextMetrics& SdlOffscreen::Text() { return *impl_->text; }

bool SdlOffscreen::Draw(const Group& stage) {
    if (!Ok()) return false;
    // Old entries are wiped, as the next tree may come from another store where the same id means
    // another image.
    impl_->textureMap.assign(impl_->textureMap.size(), -1);
    impl_->MapTextures(stage);
    impl_->drawer->Draw(stage, impl_->width, impl_->height, &impl_->textureMap);
    // SDL queues its draw calls; without the flush the last batches could be absent from the
    // surface when it is read.
    SDL_RenderFlush(impl_->renderer);
    return true;
}

bool SdlOffscreen::Screenshot(const Group& stage, const std::string& pngPath) {
    return Draw(stage) && IMG_SavePNG(impl_->surface, pngPath.c_str()) == 0;
}

uint32_t SdlOffscreen::PixelAt(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    SDL_LockSurface(s);
    // Rows are pitch bytes apart, so the offset is in bytes: with a pitch of 3840, pixel (2, 1) is
    // at 3840 + 8 = 3848.
    const uint32_t pixel = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                              static_cast<ptrdiff_t>(y) * s->pitch + x * 4);
    SDL_UnlockSurface(s);
    uint8_t r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
    // Red lands in the top byte whatever the surface's own order: opaque red gives 0xFF0000FF.
    return (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | a;
}

std::vector<uint32_t> SdlOffscreen::Pixels() const {
    std::vector<uint32_t> out;
    SDL_Surface* s = impl_->surface;
    if (!s) return out;
    out.reserve(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint8_t r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            out.push_back((uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | a);
        }
    }
    SDL_UnlockSurface(s);
    return out;
}

int SdlOffscreen::LastBatchCount() const { return impl_->drawer->LastStats().batches; }
int SdlOffscreen::LastVertexCount() const { return impl_->drawer->LastStats().vertices; }

bool SaveScreenshot(Runtime& rt, const std::string& assetsDir, const std::string& pngPath, int width,
                    int height) {
    // No console is passed, so a failure shows only as the returned false.
    SdlOffscreen offscreen(assetsDir, width, height);
    return offscreen.Screenshot(rt.Stage(), pngPath);
}

}  // namespace bm
