/*
 * Draws letters when they are first asked for and packs them into a limited number of page
 * textures, with one table for each face and pixel size. Get finds the table, GlyphOf looks a
 * letter up and has Make rasterise and upload it, and Place finds its cell on a shelf of some
 * page. Warm does the same for a batch, sorted to pack well. When no room is left a flag is set,
 * and TrimIfFull later empties the whole atlas, after which tables and glyphs obtained earlier
 * must not be used.
 */
#include "platform/sdl/GlyphAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

namespace bm {
namespace {

// Each image is stored with this many clear texels around it: its quad reaches kGutter beyond the
// image and filtering reads half a texel further, so nothing outside the cell is ever sampled and
// the rest of a page need not be cleared.
constexpr int kPadding = GlyphAtlas::kGutter + 1;
// Linear filtering mixes the colour of neighbouring texels as well as their alpha, so a dark
// background would show at the letters' edges.
constexpr uint32_t kClear = 0x00FFFFFF;  // white at no alpha, as SDL_ttf leaves the background

}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, const SdlText& text, bool keepAlpha)
    : renderer_(renderer), text_(text), keepAlpha_(keepAlpha) {}

// Must run while the renderer still exists, because SDL destroys a renderer's textures along with
// it.
GlyphAtlas::~GlyphAtlas() {
    for (PageSpace& page : pages_) {
        if (page.texture) SDL_DestroyTexture(page.texture);
    }
}

bool GlyphAtlas::NewPage() {
    if (static_cast<int>(pages_.size()) >= kMaxPages || !renderer_) return false;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             kPageSize, kPageSize);
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    PageSpace page;
    page.texture = texture;
    // A copy in memory, since a static texture cannot be read back. An empty vector means that no
    // copy is kept.
    if (keepAlpha_) page.alpha.assign(static_cast<size_t>(kPageSize) * kPageSize, 0);
    pages_.push_back(std::move(page));
    return true;
}

// Moves on to a page left over from before a Clear if there is one, and creates a texture only
// when there is none.
bool GlyphAtlas::OpenPage() {
    if (filling_ + 1 < Pages() || NewPage()) {
        ++filling_;
        return true;
    }
    return false;
}

// With a page index given only that page is tried; with -1 they are searched from the first. The
// index and position are written only on success. The size includes the padding.
bool GlyphAtlas::Place(int width, int height, int& pageIndex, int& x, int& y) {
    if (width > kPageSize || height > kPageSize) return false;
    const int first = pageIndex >= 0 ? pageIndex : 0;
    const int last = pageIndex >= 0 ? pageIndex : static_cast<int>(pages_.size()) - 1;
    for (int p = first; p <= last && p < static_cast<int>(pages_.size()); ++p) {
        PageSpace& page = pages_[static_cast<size_t>(p)];
        for (Shelf& shelf : page.shelves) {
            // A shelf's height is fixed by its first cell: on a shelf of 24 a cell of 20 fits and
            // wastes 4 rows, while one of 25 needs another shelf.
            if (height <= shelf.height && shelf.x + width <= kPageSize) {
                pageIndex = p;
                x = shelf.x;
                y = shelf.y;
                shelf.x += width;
                return true;
            }
        }
        if (page.top + height <= kPageSize) {
            // The shelf starts with this cell already on it, so its next free x is the cell's
            // width.
            page.shelves.push_back(Shelf{page.top, height, width});
            pageIndex = p;
            x = 0;
            y = page.top;
            page.top += height;
            return true;
        }
    }
    return false;
}

// False means only that there was no room, so the letter can be tried again later. A letter with
// no image, such as a space, succeeds with page -1 and takes no cell.
bool GlyphAtlas::Make(Table& table, uint32_t ch, Glyph& glyph) {
    GlyphMetrics m;
    if (!text_.Glyph(table.face, table.pixelSize, ch, m)) m = GlyphMetrics{};
    static_cast<GlyphMetrics&>(glyph) = m;
    glyph.page = -1;
    if (m.width <= 0 || m.rows <= 0) return true;
    const int w = m.width + 2 * kPadding, h = m.rows + 2 * kPadding;
    // A table's letters on its own page where they fit, so that a text is one draw; else anywhere.
    int page = table.page, x = 0, y = 0;
    bool placed = page >= 0 && Place(w, h, page, x, y);
    if (!placed) {
        page = -1;
        placed = Place(w, h, page, x, y);
    }
    if (!placed && OpenPage()) {
        page = filling_;
        placed = Place(w, h, page, x, y);
    }
    // A table that had no page adopts the one its first letter landed on, which keeps later
    // letters together.
    if (placed && table.page < 0) table.page = page;
    if (!placed) {
        // Nothing is evicted here, as glyphs already handed out may still be in use. The flag
        // waits for TrimIfFull.
        full_ = true;
        return false;
    }
    int sx = 0, sy = 0;
    SDL_Surface* surface = text_.RenderGlyph(table.face, table.pixelSize, ch, m, sx, sy);
    ++rasterised_;
    // Starts clear, so the padding is right and a letter whose surface could not be made is
    // uploaded as an empty cell.
    scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kClear);
    // The copy below reads whole 32-bit pixels with alpha in the top byte. If the conversion fails
    // the surface is null and the copy is skipped.
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    if (surface) {
        SDL_LockSurface(surface);
        for (int r = 0; r < m.rows; ++r) {
            if (sy + r < 0 || sy + r >= surface->h) continue;
            // Rows are found through the pitch, which is in bytes and may be larger than the width
            // needs.
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                  static_cast<ptrdiff_t>(sy + r) * surface->pitch);
            uint32_t* out =
                scratch_.data() + static_cast<size_t>(r + kPadding) * static_cast<size_t>(w) + kPadding;
            for (int c = 0; c < m.width; ++c) {
                // Only the alpha is taken; the colour stays white as in the clear texels.
                if (sx + c >= 0 && sx + c < surface->w) out[c] = (row[sx + c] & 0xFF000000u) | kClear;
            }
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
    }
    const SDL_Rect rect{x, y, w, h};
    PageSpace& space = pages_[static_cast<size_t>(page)];
    // The upload covers the padding too, which overwrites whatever an earlier letter left there
    // before a Clear.
    SDL_UpdateTexture(space.texture, &rect, scratch_.data(), w * 4);
    if (!space.alpha.empty()) {
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                space.alpha[static_cast<size_t>(y + r) * kPageSize + static_cast<size_t>(x + c)] =
                    static_cast<uint8_t>(scratch_[static_cast<size_t>(r) * static_cast<size_t>(w) + c] >> 24);
            }
        }
    }
    glyph.page = page;
    glyph.x = x + kPadding;
    glyph.y = y + kPadding;
    return true;
}

// Null for a size out of range, a face without letters or missing line metrics; nothing is stored
// then. Each table has its own allocation, so its address holds when tables_ grows.
GlyphAtlas::Table* GlyphAtlas::Get(int face, int pixelSize) {
    if (pixelSize <= 0 || pixelSize > kMaxPixels || !text_.HasLetters(face)) return nullptr;
    for (const std::unique_ptr<Table>& t : tables_) {
        if (t->face == face && t->pixelSize == pixelSize) return t.get();
    }
    auto table = std::make_unique<Table>();
    table->face = face;
    table->pixelSize = pixelSize;
    if (!text_.LineMetrics(face, pixelSize, table->ascent, table->height)) return nullptr;
    table->page = filling_;
    tables_.push_back(std::move(table));
    return tables_.back().get();
}

void GlyphAtlas::Warm(int face, int pixelSize, std::string_view letters) {
    Table* table = Get(face, pixelSize);
    if (!table) return;
    // The letters not made yet, tallest first so that each shelf is filled by letters of about
    // its height.
    struct Pending {
        uint32_t ch;
        GlyphMetrics m;
    };
    std::vector<Pending> pending;
    for (size_t i = 0; i < letters.size();) {
        const uint32_t ch = NextCodePoint(letters, i);
        if (Known(*table, ch)) continue;
        bool twice = false;
        // Known sees only letters already made, so repeats within this batch are caught here.
        for (const Pending& p : pending) twice = twice || p.ch == ch;
        GlyphMetrics m;
        if (!twice && text_.Glyph(face, pixelSize, ch, m)) pending.push_back(Pending{ch, m});
    }
    // Equal heights are ordered by code point, so the order of the input does not change the
    // layout.
    std::sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        return a.m.rows != b.m.rows ? a.m.rows > b.m.rows : a.ch < b.ch;
    });
    // On a new page when this one's room below its shelves would not take them all.
    int need = 0, shelfWidth = kPageSize, shelfHeight = 0;
    // Rehearses the shelves on a blank area. The width starts as full so that the first letter
    // opens a shelf, and the sorting makes each shelf's first letter its tallest. Shelves of 30,
    // 24 and 20 need 74 rows.
    for (const Pending& p : pending) {
        if (p.m.width <= 0 || p.m.rows <= 0) continue;
        const int w = p.m.width + 2 * kPadding, h = p.m.rows + 2 * kPadding;
        if (shelfWidth + w > kPageSize) {
            need += shelfHeight;
            shelfWidth = 0;
            shelfHeight = h;
        }
        shelfWidth += w;
    }
    need += shelfHeight;
    const bool fits = table->page >= 0 && pages_[static_cast<size_t>(table->page)].top + need <= kPageSize;
    // If no page can be opened the table keeps its page, and Make looks for room letter by letter.
    if (need > 0 && !fits && OpenPage()) table->page = filling_;
    for (const Pending& p : pending) GlyphOf(*table, p.ch);
}

// Printable ASCII has direct slots, from 0 for the space to 94 for the tilde; other letters are
// searched one by one.
bool GlyphAtlas::Known(const Table& table, uint32_t ch) const {
    if (ch >= 32 && ch < 127) return table.asciiReady[ch - 32];
    for (const auto& entry : table.others) {
        if (entry.first == ch) return true;
    }
    return false;
}

// Null when the atlas has no room. Such a letter is not marked as made, so the next call tries
// again.
const GlyphAtlas::Glyph* GlyphAtlas::GlyphOf(Table& table, uint32_t ch) {
    if (ch >= 32 && ch < 127) {
        const size_t i = ch - 32;
        if (!table.asciiReady[i]) table.asciiReady[i] = Make(table, ch, table.ascii[i]);
        return table.asciiReady[i] ? &table.ascii[i] : nullptr;
    }
    for (const auto& [key, glyph] : table.others) {
        if (key == ch) return &glyph;
    }
    Glyph glyph;
    if (!Make(table, ch, glyph)) return nullptr;
    table.others.emplace_back(ch, glyph);
    return &table.others.back().second;
}

// The textures are kept for reuse and not wiped, but the tables are destroyed, and with them the
// pointers that Get and GlyphOf gave out.
void GlyphAtlas::Clear() {
    tables_.clear();
    for (PageSpace& page : pages_) {
        page.shelves.clear();
        page.top = 0;
    }
    filling_ = Pages() > 0 ? 0 : -1;
    full_ = false;
}

// Call it between uses of the atlas, not while glyphs are held; after true, tables must be fetched
// again with Get.
bool GlyphAtlas::TrimIfFull() {
    if (!full_) return false;
    Clear();
    return true;
}

}  // namespace bm
