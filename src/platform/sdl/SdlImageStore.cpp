#include "platform/sdl/SdlImageStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/headless/Headless.h"  // ReadImageSize

namespace bm {

SdlImageStore::SdlImageStore(SDL_Renderer* renderer, std::string assetsDir, double pixelsPerPoint,
                             Console* console)
    : renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      pixelsPerPoint_(pixelsPerPoint),
      console_(console) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlImageStore::~SdlImageStore() {
    for (Entry& e : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
    }
}

std::string SdlImageStore::Path(const std::string& file) const {
    return assetsDir_.empty() ? file : assetsDir_ + "/" + file;
}

bool SdlImageStore::Load(Entry& entry) {
    std::error_code ec;
    // The variant the factor asks for, else the next smaller one that exists.
    entry.loaded.clear();
    for (int scale = VariantScale(pixelsPerPoint_); scale >= 1; --scale) {
        const std::string candidate = ScaledFile(entry.file, scale);
        if (std::filesystem::is_regular_file(Path(candidate), ec)) {
            entry.loaded = candidate;
            break;
        }
    }
    if (entry.loaded.empty()) return false;
    SDL_Surface* surface = IMG_Load(Path(entry.loaded).c_str());
    ++loads_;
    if (!surface) {
        if (console_) console_->Log("image " + entry.loaded + " cannot be read: " + IMG_GetError());
        return false;
    }
    SDL_Texture* texture = renderer_ ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    SDL_FreeSurface(surface);
    if (!texture) return false;
    // Opaque JPEGs still fade with their vertex alpha.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = texture;
    return true;
}

ImageInfo SdlImageStore::Find(const std::string& file) {
    if (auto it = byFile_.find(file); it != byFile_.end()) {
        const Entry& e = entries_[static_cast<size_t>(it->second)];
        return ImageInfo{true, it->second, e.naturalWidth, e.naturalHeight};
    }
    if (missing_.count(file)) return ImageInfo{};
    Entry entry;
    entry.file = file;
    if (!Load(entry)) {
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
        SDL_QueryTexture(entry.texture, nullptr, nullptr, &tw, &th);
        const size_t at = entry.loaded.find_last_of('@');
        const int scale = at == std::string::npos ? 1 : std::max(1, entry.loaded[at + 1] - '0');
        entry.naturalWidth = static_cast<float>(tw) / scale;
        entry.naturalHeight = static_cast<float>(th) / scale;
    }
    const int id = static_cast<int>(entries_.size());
    entry.lastDrawn = frame_;
    entries_.push_back(std::move(entry));
    byFile_.emplace(file, id);
    const Entry& e = entries_.back();
    return ImageInfo{true, id, e.naturalWidth, e.naturalHeight};
}

const AlphaMap* SdlImageStore::Alpha(int texture) {
    if (texture < 0 || static_cast<size_t>(texture) >= entries_.size()) return nullptr;
    Entry& e = entries_[static_cast<size_t>(texture)];
    if (!e.alphaDecoded) {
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
                const uint8_t* row =
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
                for (int x = 0; x < rgba->w; ++x)
                    e.alpha.alpha[static_cast<size_t>(y) * rgba->w + x] = row[x * 4 + 3];
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
    }
    return e.alpha.width > 0 ? &e.alpha : nullptr;
}

void SdlImageStore::ReleaseUnused() {
    for (Entry& e : entries_) {
        if (e.texture && e.lastDrawn < frame_) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
    }
}

void SdlImageStore::ReleaseUnused(const std::vector<bool>& inUse) {
    for (size_t id = 0; id < entries_.size(); ++id) {
        Entry& e = entries_[id];
        if (e.texture && (id >= inUse.size() || !inUse[id])) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
    }
}

void SdlImageStore::SetPixelsPerPoint(double pixelsPerPoint) {
    const bool changed = VariantScale(pixelsPerPoint) != VariantScale(pixelsPerPoint_);
    pixelsPerPoint_ = pixelsPerPoint;
    if (!changed) return;
    for (Entry& e : entries_) {
        if (e.texture) Load(e);
    }
}

SDL_Texture* SdlImageStore::Texture(int texture) {
    if (texture < 0 || static_cast<size_t>(texture) >= entries_.size()) return nullptr;
    Entry& e = entries_[static_cast<size_t>(texture)];
    e.lastDrawn = frame_;
    // Released after a low-memory warning and shown again.
    if (!e.texture && !e.reloadFailed) e.reloadFailed = !Load(e);
    return e.texture;
}

std::string SdlImageStore::LoadedFile(int texture) const {
    if (texture < 0 || static_cast<size_t>(texture) >= entries_.size()) return {};
    return entries_[static_cast<size_t>(texture)].loaded;
}

int SdlImageStore::LoadedCount() const {
    int n = 0;
    for (const Entry& e : entries_) n += e.texture ? 1 : 0;
    return n;
}

}  // namespace bm
