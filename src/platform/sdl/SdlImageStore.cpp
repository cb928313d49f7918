#include "platform/sdl/SdlImageStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/headless/Headless.h"  // ReadImageSize

namespace bm {
namespace {
// Page ids of atlas pages start here; below it a page id is the id of an image drawn alone.
constexpr int kPageBase = 1 << 20;

/// Gives the memory of freed textures back to the system. glibc keeps a large block freed by
/// the GL driver in its heap (its threshold for mapping blocks of their own grows with each
/// one freed), so without this a freed page would still count as resident.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
}  // namespace

SdlImageStore::SdlImageStore(SDL_Renderer* renderer, std::string assetsDir, double pixelsPerPoint,
                             Console* console, bool useAtlases)
    : renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      pixelsPerPoint_(pixelsPerPoint),
      console_(console) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (useAtlases) atlas_.Load(assetsDir_);
    pageInUse_.reserve(256);
    // SDL's software renderer takes the nearest texel, so the picture of an image drawn small
    // hangs on which texels it lands on: there the lighter art would show. A filtering renderer
    // draws the same picture from either while the lighter one has a texel for every pixel.
    SDL_RendererInfo info;
    lighterRigs_ =
        renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

// Textures belong to the renderer that made them, so it has to outlive this store.
SdlImageStore::~SdlImageStore() {
    for (Entry& e : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
    }
    for (Page& p : pages_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
    }
}

std::string SdlImageStore::Path(const std::string& file) const {
    return assetsDir_.empty() ? file : assetsDir_ + "/" + file;
}

// Returns null on failure. The load counter goes up for failed reads too, and opaque is written
// only when the file could be decoded.
SDL_Texture* SdlImageStore::LoadTexture(const std::string& file, bool* opaque) {
    SDL_Surface* surface = IMG_Load(Path(file).c_str());
    ++loads_;
    if (!surface) {
        if (console_) console_->Log("image " + file + " cannot be read: " + IMG_GetError());
        return nullptr;
    }
    // Judged by the pixel format, not the pixels: 24-bit RGB is opaque, while a 32-bit image with
    // an alpha mask is not, even if every pixel is solid.
    if (opaque) *opaque = !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && surface->format->Amask == 0;
    SDL_Texture* texture = renderer_ ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    // The decoded pixels are the texture's now: nothing keeps a copy.
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    // Opaque JPEGs still fade with their vertex alpha; the renderer turns blending off for a
    // batch that needs none.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* SdlImageStore::PageOf(size_t page) {
    Page& p = pages_[page];
    p.lastDrawn = frame_;
    if (!p.texture && !p.loadFailed && !p.shared) {
        p.texture = LoadTexture(p.file, nullptr);
        p.loadFailed = p.texture == nullptr;
        if (p.texture) SDL_QueryTexture(p.texture, nullptr, nullptr, &p.width, &p.height);
        sharePending_ = sharePending_ || p.texture;
    }
    return p.texture;
}

namespace {
/// The page coordinates and the kept box of a packed variant, in a region.
void SetBox(TextureRegion& r, const AtlasPlace& place) {
    r.left = static_cast<float>(place.left);
    r.top = static_cast<float>(place.top);
    r.right = static_cast<float>(place.left + place.w);
    r.bottom = static_cast<float>(place.top + place.h);
    r.fullW = static_cast<float>(place.fullW);
    r.fullH = static_cast<float>(place.fullH);
    r.opaque = false;
    r.mesh = place.mesh.empty() ? nullptr : place.mesh.data();
    r.meshCount = static_cast<int>(place.mesh.size());
}

void SetUv(TextureRegion& r, int page, int x, int y, int w, int h, int pageW, int pageH) {
    r.page = kPageBase + page;
    // A hair inside each texel edge: SDL's software renderer turns an upright quad into a copy
    // of whole texels, truncating u x width, which must not fall one texel short.
    constexpr float kInside = 1.0f / 256;
    r.u0 = (static_cast<float>(x) + kInside) / static_cast<float>(pageW);
    r.v0 = (static_cast<float>(y) + kInside) / static_cast<float>(pageH);
    r.u1 = (static_cast<float>(x + w) + kInside) / static_cast<float>(pageW);
    r.v1 = (static_cast<float>(y + h) + kInside) / static_cast<float>(pageH);
}

int ScaleOf(const std::string& variant) {
    const size_t at = variant.find_last_of('@');
    return at == std::string::npos || at + 1 >= variant.size() ? 1 : std::max(1, variant[at + 1] - '0');
}
}  // namespace

void SdlImageStore::ShareRigPages() {
    sharePending_ = false;
    if (!renderer_) return;
    // The gutter artgen leaves around each kept box, copied with it.
    constexpr int kPad = 2, kMaxSide = 4096;
    // A box to copy: an image's own variant, or its lighter one.
    struct Item {
        size_t id;
        bool lighter;
        int page, x, y, w, h;
    };
    std::vector<Item> items;
    for (size_t id = 0; id < entries_.size(); ++id) {
        Entry& e = entries_[id];
        if (!e.rig || e.page < 0) continue;
        // Images already on a shared page stay there: a kind that comes later gets a page of its
        // own kinds, never a copy of the first one beside it.
        const Page& p = pages_[static_cast<size_t>(e.page)];
        if (p.shared || (!p.texture && !(e.fresh && !p.loadFailed))) continue;
        items.push_back(Item{id, false, e.page, e.x, e.y, e.w, e.h});
        const int scale = ScaleOf(e.loaded);
        if (!lighterRigs_ || scale <= 1) continue;
        const std::string file = ScaledFile(e.file, scale - 1);
        const AtlasPlace* place = atlas_.Find(file);
        if (!place) continue;
        auto [it, added] = pageByFile_.try_emplace(place->page, static_cast<int>(pages_.size()));
        if (added) pages_.push_back(Page{place->page});
        if (pages_[static_cast<size_t>(it->second)].loadFailed) continue;
        entries_[id].lighterFile = file;
        items.push_back(Item{id, true, it->second, place->x, place->y, place->w, place->h});
    }
    std::vector<bool> from(pages_.size(), false);
    int kinds = 0;
    for (const Item& item : items) {
        if (!from[static_cast<size_t>(item.page)]) ++kinds;
        from[static_cast<size_t>(item.page)] = true;
    }
    if (kinds < 2) {
        // Nothing to share with: the page loads now, not when first drawn in play.
        for (const Item& item : items) PageOf(static_cast<size_t>(item.page));
        return;
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.h != b.h ? a.h > b.h : a.w > b.w; });
    // Shelves, tallest first, at the width that needs the least area on one page.
    auto pack = [&](int width, std::vector<std::pair<int, int>>* at) {
        int x = 0, y = 0, shelf = 0;
        for (const Item& item : items) {
            const int w = item.w + 2 * kPad, h = item.h + 2 * kPad;
            if (x + w > width) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            if (at) at->push_back({x + kPad, y + kPad});
            x += w;
            shelf = std::max(shelf, h);
        }
        return y + shelf;
    };
    SDL_RendererInfo info;
    int maxSide = kMaxSide;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
        maxSide = std::min({maxSide, info.max_texture_width, info.max_texture_height});
    int bestW = 0, bestH = 0;
    auto choose = [&] {
        bestW = bestH = 0;
        int widest = 0;
        for (const Item& item : items) widest = std::max(widest, item.w + 2 * kPad);
        for (int width = (widest + 15) / 16 * 16; width <= maxSide; width += 16) {
            const int height = pack(width, nullptr);
            if (height <= maxSide && (bestW == 0 || long(width) * height < long(bestW) * bestH)) {
                bestW = width;
                bestH = height;
            }
        }
    };
    choose();
    if (bestW == 0) {
        // Too much for one page with every lighter variant: the fewest of the largest left out
        // that lets the rest fit (none at worst).
        const std::vector<Item> all = items;
        std::vector<size_t> lighter;  // largest first, as sorted
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].lighter) lighter.push_back(i);
        auto without = [&](size_t dropped) {
            std::vector<bool> drop(all.size(), false);
            for (size_t k = 0; k < dropped; ++k) drop[lighter[k]] = true;
            items.clear();
            for (size_t i = 0; i < all.size(); ++i)
                if (!drop[i]) items.push_back(all[i]);
            choose();
            return bestW > 0;
        };
        size_t lo = 0, hi = lighter.size();  // lo fails, hi is to be tried
        if (!without(hi)) return;
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            (without(mid) ? hi : lo) = mid;
        }
        without(hi);
        std::fill(from.begin(), from.end(), false);
        for (const Item& item : items) from[static_cast<size_t>(item.page)] = true;
    }
    if (bestW == 0) return;
    SDL_Texture* page =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bestW, bestH);
    if (!page) return;
    std::vector<std::pair<int, int>> at;
    pack(bestW, &at);
    // Page by page: decoded from its file, its images' boxes and gutters uploaded, and freed, so
    // no more than one page's pixels are held beside the shared page (no render target either,
    // which the GL driver would keep a second copy of).
    std::vector<bool> copied(items.size(), false);
    for (size_t p = 0; p < from.size(); ++p) {
        if (!from[p]) continue;
        SDL_Surface* loaded = IMG_Load(Path(pages_[p].file).c_str());
        ++loads_;
        SDL_Surface* pixels = loaded && loaded->format->format != SDL_PIXELFORMAT_RGBA32
                                  ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)
                                  : loaded;
        if (pixels != loaded && loaded) SDL_FreeSurface(loaded);
        if (!pixels) {
            if (console_) console_->Log("image " + pages_[p].file + " cannot be read: " + IMG_GetError());
            pages_[p].loadFailed = true;
            continue;
        }
        SDL_LockSurface(pixels);
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            if (item.page != static_cast<int>(p)) continue;
            const SDL_Rect src{item.x - kPad, item.y - kPad, item.w + 2 * kPad, item.h + 2 * kPad};
            if (src.x < 0 || src.y < 0 || src.x + src.w > pixels->w || src.y + src.h > pixels->h) continue;
            const SDL_Rect dst{at[i].first - kPad, at[i].second - kPad, src.w, src.h};
            const auto* first = static_cast<const uint8_t*>(pixels->pixels) +
                                static_cast<ptrdiff_t>(src.y) * pixels->pitch +
                                static_cast<ptrdiff_t>(src.x) * 4;
            copied[i] = SDL_UpdateTexture(page, &dst, first, pixels->pitch) == 0;
        }
        SDL_UnlockSurface(pixels);
        SDL_FreeSurface(pixels);
    }
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page, SDL_ScaleModeLinear);
    const int shared = static_cast<int>(pages_.size());
    Page made;
    made.file = "(shared rig page)";
    made.texture = page;
    made.shared = true;
    made.width = bestW;
    made.height = bestH;
    made.lastDrawn = frame_;
    pages_.push_back(made);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].lighter) continue;
        Entry& e = entries_[items[i].id];
        e.fresh = false;
        if (copied[i]) Place(e, shared, at[i].first, at[i].second, bestW, bestH);
    }
    // The lighter variants of the images now on the shared page: drawn from the same page.
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].lighter || !copied[i]) continue;
        Entry& e = entries_[items[i].id];
        const AtlasPlace* place = atlas_.Find(e.lighterFile);
        if (!place || e.page != shared) continue;
        auto region = std::make_unique<TextureRegion>();
        SetBox(*region, *place);
        SetUv(*region, shared, at[i].first, at[i].second, items[i].w, items[i].h, bestW, bestH);
        e.lighter = std::move(region);
    }
    // The pages copied from, when nothing else draws from them now.
    std::vector<bool> used(pages_.size(), false);
    for (const Entry& e : entries_)
        if (e.page >= 0) used[static_cast<size_t>(e.page)] = true;
    for (size_t p = 0; p < from.size(); ++p) {
        if (from[p] && !used[p] && pages_[p].texture) {
            SDL_DestroyTexture(pages_[p].texture);
            pages_[p].texture = nullptr;
        }
    }
    ReturnFreedMemory();
}

void SdlImageStore::Place(Entry& entry, int page, int x, int y, int pageW, int pageH) {
    entry.page = page;
    entry.x = x;
    entry.y = y;
    SetUv(entry.region, page, x, y, entry.w, entry.h, pageW, pageH);
}

void SdlImageStore::Unshare(size_t page) {
    for (Entry& e : entries_) {
        if (e.page != static_cast<int>(page) || e.basePage < 0) continue;
        e.lighter.reset();
        if (const AtlasPlace* place = atlas_.Find(e.loaded))
            Place(e, e.basePage, e.baseX, e.baseY, place->pageW, place->pageH);
    }
}

bool SdlImageStore::Load(Entry& entry, int id) {
    std::error_code ec;
    // The variant the factor asks for, else the next smaller one that exists, else a larger one.
    entry.loaded.clear();
    // A page downloads only its screen's variant: a window made smaller than that finds the larger.
    const int wanted = VariantScale(pixelsPerPoint_);
    for (const int scale : {wanted, wanted - 1, wanted - 2, wanted + 1, wanted + 2}) {
        if (scale < 1 || scale > 3) continue;
        const std::string candidate = ScaledFile(entry.file, scale);
        if (atlas_.Find(candidate) || std::filesystem::is_regular_file(Path(candidate), ec)) {
            entry.loaded = candidate;
            break;
        }
    }
    if (entry.loaded.empty()) return false;
    if (const AtlasPlace* place = atlas_.Find(entry.loaded)) {
        auto [it, added] = pageByFile_.try_emplace(place->page, static_cast<int>(pages_.size()));
        if (added) pages_.push_back(Page{place->page});
        const size_t page = static_cast<size_t>(it->second);
        const bool rig = entry.file.rfind("EnemyGraphics/", 0) == 0;
        // A rig's page loads when the rigs share theirs (one page at a time), or when drawn.
        if (rig) {
            entry.fresh = true;
            sharePending_ = true;
        } else if (!PageOf(page)) {
            return false;
        }
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
        entry.w = place->w;
        entry.h = place->h;
        entry.rig = rig;
        entry.basePage = static_cast<int>(page);
        entry.baseX = place->x;
        entry.baseY = place->y;
        Place(entry, static_cast<int>(page), place->x, place->y, place->pageW, place->pageH);
        SetBox(entry.region, *place);
        entry.lighter.reset();
        return true;
    }
    bool opaque = false;
    SDL_Texture* texture = LoadTexture(entry.loaded, &opaque);
    if (!texture) return false;
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = texture;
    entry.page = -1;
    entry.lighter.reset();
    entry.region = TextureRegion{};
    entry.region.page = id;
    entry.region.opaque = opaque;
    return true;
}

ImageInfo SdlImageStore::Find(const std::string& file) {
    if (auto it = byFile_.find(file); it != byFile_.end()) {
        const Entry& e = entries_[static_cast<size_t>(it->second)];
        return ImageInfo{true, it->second, e.naturalWidth, e.naturalHeight};
    }
    if (missing_.count(file)) return ImageInfo{};
    const int id = static_cast<int>(entries_.size());
    Entry entry;
    entry.file = file;
    if (!Load(entry, id)) {
        // The runtime reports the missing file; remembering it keeps later finds off the disk.
        missing_.insert(file);
        return ImageInfo{};
    }
    int w = 0, h = 0;
    if (ReadImageSize(Path(file), w, h)) {
        entry.naturalWidth = static_cast<float>(w);
        entry.naturalHeight = static_cast<float>(h);
    } else {
        // Only a high-resolution file exists: its size over its scale.
        int tw = 0, th = 0;
        if (const AtlasPlace* place = atlas_.Find(entry.loaded)) {
            tw = place->fullW;
            th = place->fullH;
        } else {
            SDL_QueryTexture(entry.texture, nullptr, nullptr, &tw, &th);
        }
        const int scale = ScaleOf(entry.loaded);
        entry.naturalWidth = static_cast<float>(tw) / scale;
        entry.naturalHeight = static_cast<float>(th) / scale;
    }
    entry.lastDrawn = frame_;
    entries_.push_back(std::move(entry));
    byFile_.emplace(file, id);
    const Entry& e = entries_.back();
    return ImageInfo{true, id, e.naturalWidth, e.naturalHeight};
}

// Decodes the alpha values on first use and keeps them. They are read from the variant's own file,
// also when the image is drawn from a page. The pointer goes into entries_, so it holds only until
// Find adds another image.
const AlphaMap* SdlImageStore::Alpha(int texture) {
    if (texture < 0 || static_cast<size_t>(texture) >= entries_.size()) return nullptr;
    Entry& e = entries_[static_cast<size_t>(texture)];
    if (!e.alphaDecoded) {
        // Set before the attempt, so a file that cannot be read is tried once and then gives null.
        e.alphaDecoded = true;
        SDL_Surface* loaded = IMG_Load(Path(e.loaded).c_str());
        ++loads_;
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        if (rgba) {
            e.alpha.width = rgba->w;
            e.alpha.height = rgba->h;
            e.alpha.alpha.resize(static_cast<size_t>(rgba->w) * rgba->h);
            SDL_LockSurface(rgba);
            for (int y = 0; y < rgba->h; ++y) {
                // Rows are stepped by pitch, as SDL may pad them beyond width x 4 bytes. RGBA32
                // has the byte order R, G, B, A on every platform, so byte 3 of each pixel is
                // alpha.
                const uint8_t* row =
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
                for (int x = 0; x < rgba->w; ++x)
                    e.alpha.alpha[static_cast<size_t>(y) * rgba->w + x] = row[x * 4 + 3];
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
            e.alpha.Summarise();
        }
    }
    return e.alpha.width > 0 ? &e.alpha : nullptr;
}

TextureRegion SdlImageStore::Region(int texture) {
    if (texture < 0 || static_cast<size_t>(texture) >= entries_.size()) return TextureRegion{};
    const Entry& e = entries_[static_cast<size_t>(texture)];
    TextureRegion r = e.region;
    r.lighter = e.lighter.get();
    return r;
}

void SdlImageStore::ReleaseUnused() {
    for (Entry& e : entries_) {
        if (e.texture && e.lastDrawn < frame_) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
    }
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& p = pages_[i];
        if (p.texture && p.lastDrawn < frame_) {
            SDL_DestroyTexture(p.texture);
            p.texture = nullptr;
            if (p.shared) Unshare(i);
        }
    }
    ReturnFreedMemory();
}

void SdlImageStore::ReleaseUnused(const std::vector<bool>& inUse) {
    std::vector<bool>& pageInUse = pageInUse_;
    pageInUse.assign(pages_.size(), false);
    for (size_t id = 0; id < entries_.size(); ++id) {
        Entry& e = entries_[id];
        const bool used = id < inUse.size() && inUse[id];
        if (used && e.page >= 0) pageInUse[static_cast<size_t>(e.page)] = true;
        if (e.texture && !used) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
    }
    for (size_t p = 0; p < pages_.size(); ++p) {
        if (pages_[p].texture && !pageInUse[p]) {
            SDL_DestroyTexture(pages_[p].texture);
            pages_[p].texture = nullptr;
            if (pages_[p].shared) Unshare(p);
        }
    }
    ReturnFreedMemory();
}

// A new factor that leads to the same variant is stored without reloading anything.
void SdlImageStore::SetPixelsPerPoint(double pixelsPerPoint) {
    const bool changed = VariantScale(pixelsPerPoint) != VariantScale(pixelsPerPoint_);
    pixelsPerPoint_ = pixelsPerPoint;
    if (!changed) return;
    // Noted before the loop, since Load brings in pages as it goes, and an image on a page that
    // had been released would then pass for loaded.
    std::vector<bool> pageWasLoaded(pages_.size());
    for (size_t p = 0; p < pages_.size(); ++p) pageWasLoaded[p] = pages_[p].texture != nullptr;
    for (size_t id = 0; id < entries_.size(); ++id) {
        Entry& e = entries_[id];
        const bool loaded = e.texture || (e.page >= 0 && pageWasLoaded[static_cast<size_t>(e.page)]);
        // Images whose textures were released are left alone, so a resize does not bring them
        // back.
        if (loaded) Load(e, static_cast<int>(id));
    }
    // Pages of the old variant that no image draws from any more.
    std::vector<bool> used(pages_.size(), false);
    for (const Entry& e : entries_)
        if (e.page >= 0) used[static_cast<size_t>(e.page)] = true;
    for (size_t p = 0; p < pages_.size(); ++p) {
        if (!used[p] && pages_[p].texture) {
            SDL_DestroyTexture(pages_[p].texture);
            pages_[p].texture = nullptr;
        }
    }
}

SDL_Texture* SdlImageStore::Texture(int texture) {
    if (texture < 0 || static_cast<size_t>(texture) >= entries_.size()) return nullptr;
    Entry& e = entries_[static_cast<size_t>(texture)];
    e.lastDrawn = frame_;
    // Asked first: an image on a page has no texture of its own and would otherwise look released.
    if (e.page >= 0) return PageOf(static_cast<size_t>(e.page));
    // Released after a low-memory warning and shown again.
    if (!e.texture && !e.reloadFailed) e.reloadFailed = !Load(e, texture);
    return e.texture;
}

// Takes both kinds of id: from the base up it is a page index, below it an image id. An index past
// the pages gives null.
SDL_Texture* SdlImageStore::PageTexture(int page) {
    if (page >= kPageBase) {
        const size_t p = static_cast<size_t>(page - kPageBase);
        return p < pages_.size() ? PageOf(p) : nullptr;
    }
    return Texture(page);
}

std::string SdlImageStore::LoadedFile(int texture) const {
    if (texture < 0 || static_cast<size_t>(texture) >= entries_.size()) return {};
    return entries_[static_cast<size_t>(texture)].loaded;
}

std::vector<std::string> SdlImageStore::LoadedFiles(int texture) const {
    if (texture < 0 || static_cast<size_t>(texture) >= entries_.size()) return {};
    const Entry& e = entries_[static_cast<size_t>(texture)];
    std::vector<std::string> files{e.loaded};
    if (e.lighter) files.push_back(e.lighterFile);
    return files;
}

std::string SdlImageStore::PageFile(int texture) const {
    if (texture < 0 || static_cast<size_t>(texture) >= entries_.size()) return {};
    const Entry& e = entries_[static_cast<size_t>(texture)];
    return e.page >= 0 ? pages_[static_cast<size_t>(e.page)].file : std::string();
}

// A page counts once, however many images are drawn from it.
int SdlImageStore::LoadedCount() const {
    int n = 0;
    for (const Entry& e : entries_) n += e.texture ? 1 : 0;
    for (const Page& p : pages_) n += p.texture ? 1 : 0;
    return n;
}

}  // namespace bm
