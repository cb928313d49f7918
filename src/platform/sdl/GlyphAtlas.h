#pragma once
// Letters rasterised once per face and pixel size into shared texture pages, so that a text is
// drawn as quads of its letters: a changed string of letters seen before costs no rasterising, no
// texture and no allocation. A letter is rasterised when first drawn, or ahead of that when its
// size is warmed (the letters a scene's texts will show, told before it shows them). When the
// pages are full, everything is dropped at the start of the next frame and made again as texts
// are drawn.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/sdl/SdlText.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace bm {

class GlyphAtlas {
  public:
    static constexpr int kPageSize = 512;
    static constexpr int kMaxPages = 16;
    /// Clear texels around every image: a quad reaches one beyond it, so that filtering fades its
    /// edge as it fades a string's, and reads no neighbour.
    static constexpr int kGutter = 1;
    /// Texts shown larger than this many pixels are few and big: they are rasterised whole.
    static constexpr int kMaxPixels = 256;

    struct Glyph : GlyphMetrics {
        int page = -1;     // -1: no image (a space)
        int x = 0, y = 0;  // the image's top-left in its page
    };
    struct Table {
        int face = 0, pixelSize = 0;
        int ascent = 0, height = 0;
        int page = -1;  // where its letters go
        Glyph ascii[95];
        bool asciiReady[95] = {};
        std::vector<std::pair<uint32_t, Glyph>> others;
    };

    /// keepAlpha: the pages' coverage is kept in memory too, for composing strings on the CPU.
    GlyphAtlas(SDL_Renderer* renderer, const SdlText& text, bool keepAlpha = false);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The table of a face at a pixel size, made empty when first asked for; null for a face with
    /// no letters at all or a size past kMaxPixels.
    Table* Get(int face, int pixelSize);
    /// Rasterises the letters (UTF-8) of a face at a pixel size that are not made yet, on one page
    /// where they fit.
    void Warm(int face, int pixelSize, std::string_view letters);
    /// A letter of the table, rasterised now if it is new; null when the pages have no room.
    const Glyph* GlyphOf(Table& table, uint32_t ch);
    SDL_Texture* Page(int page) const { return pages_[static_cast<size_t>(page)].texture; }
    /// A page's coverage, kPageSize texels a row; null unless kept.
    const uint8_t* Alpha(int page) const {
        const std::vector<uint8_t>& a = pages_[static_cast<size_t>(page)].alpha;
        return a.empty() ? nullptr : a.data();
    }
    int Pages() const { return static_cast<int>(pages_.size()); }
    int Tables() const { return static_cast<int>(tables_.size()); }
    /// Letters rasterised since the atlas was made.
    uint64_t Rasterised() const { return rasterised_; }
    /// Drops what the full pages hold (their textures stay) if a letter found no room, and says
    /// so; called between frames, while no table is in use.
    bool TrimIfFull();
    /// Drops every table (the pages' textures stay), for a new output size.
    void Clear();

  private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct PageSpace {
        SDL_Texture* texture = nullptr;
        std::vector<uint8_t> alpha;  // when kept
        std::vector<Shelf> shelves;
        int top = 0;  // below the last shelf
    };
    bool Make(Table& table, uint32_t ch, Glyph& glyph);
    bool Place(int width, int height, int& page, int& x, int& y);
    bool NewPage();
    /// Moves on to the next page, made if there is none yet.
    bool OpenPage();
    bool Known(const Table& table, uint32_t ch) const;

    SDL_Renderer* renderer_;
    const SdlText& text_;
    std::vector<PageSpace> pages_;
    std::vector<std::unique_ptr<Table>> tables_;
    std::vector<uint32_t> scratch_;  // one letter's texels and gutter
    uint64_t rasterised_ = 0;
    int filling_ = -1;  // the page new tables start on
    bool full_ = false;
    bool keepAlpha_;
};

}  // namespace bm
