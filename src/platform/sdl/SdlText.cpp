/*
 * Measures and rasterises text for two oblique faces with SDL_ttf, or with built-in dot letters
 * where no font file can be opened. The constructor settles what each face draws with, and Open
 * gives a face three handles over one buffer of file bytes: one at a fixed size for measuring, one
 * at a large size for kerning, one resized on demand for drawing. Measure works on the fixed-size
 * metrics and scales the result, so it leaves the drawing handle alone. Render, LineMetrics, Glyph
 * and RenderGlyph share that handle through SetRenderSize, which changes its size although the
 * methods are const. Expect separately gathers the letters that will be shown, with a revision
 * that grows when new ones arrive.
 */
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sdl/BitmapFont.h"

namespace bm {
namespace {

// Metrics are taken at this pixel size and scaled, so that whole-pixel rounding stays small.
constexpr int kMeasurePixels = 128;
constexpr int kMaxPixelSize = 512;
// Kerning comes in whole pixels: taken at this size (the em of most fonts, where a pixel is one
// font unit) and scaled down, it keeps the fractions the shaper places letters by.
constexpr int kKerningPixels = 2048;

// Rounds toward minus infinity for a positive b, where plain division would truncate toward zero:
// -3 / 2 becomes -((3 + 1) / 2) = -2, not -1. Negative kerning depends on this to round the same
// way as positive kerning.
int FloorDiv(long long a, long long b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

// An empty file counts as a failure too, so a caller that gets true has at least one byte to
// parse.
bool ReadWhole(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

size_t Utf8Length(const std::string& s) { return static_cast<size_t>(bitmapfont::Cells(s)); }

// White letters with the dots' coverage as alpha, as the fonts render.
SDL_Surface* RenderBuiltIn(const std::string& text, int pixelSize) {
    int w = 0, h = 0;
    // A dot is a whole number of pixels, so the drawn height only approximates the size asked for:
    // with 9 rows, size 20 gives dots of 2 pixels and letters 18 high. Tiny sizes stop at one
    // pixel per dot, so size 4 still takes 9 rows.
    const int dot =
        std::max(1, static_cast<int>(std::lround(pixelSize / static_cast<double>(bitmapfont::kCellHeight))));
    const std::vector<uint8_t> coverage = bitmapfont::Draw(text, dot, w, h);
    // The cell's rows one point size high, as measured, with the same room below as the fonts.
    const int below = static_cast<int>(std::lround(0.15 * h));
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), h + below, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // Transparent but white: filtering that mixes edge texels with the empty rows below then fades
    // the letters without darkening them.
    SDL_FillRect(s, nullptr, 0x00FFFFFF);
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may be larger than the row's pixels, so each row is found by
        // bytes before it is treated as 32-bit texels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = (static_cast<uint32_t>(coverage[static_cast<size_t>(y) * w + x]) << 24) | 0x00FFFFFF;
    }
    return s;
}

}  // namespace

// Nothing here checks that a folder exists; the walk in StandIns passes over those it cannot open.
// The order carries no priority either, as StandIns sorts what it finds in all of them together.
std::vector<std::string> SdlText::SystemFontDirs() {
    std::vector<std::string> dirs;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        dirs.push_back(std::string(data) + "/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(std::string(home) + "/.local/share/fonts");
        dirs.push_back(std::string(home) + "/.fonts");
    }
    dirs.push_back("/usr/local/share/fonts");
    dirs.push_back("/usr/share/fonts");
    return dirs;
}

// All or nothing: the face is written only once all three handles are open, so after a failure the
// constructor can try another file on the same face. Handles already in the face would be
// overwritten without being closed, so call it only on a face that has none.
bool SdlText::Open(Face& face, const std::string& path) {
    std::vector<char> data;
    if (!ReadWhole(path, data)) return false;
    const int bytes = static_cast<int>(data.size());
    // SDL_RWFromConstMem does not copy, and SDL_ttf reads from the stream as letters are needed,
    // so the bytes must outlive the fonts. The 1 hands each stream to its font, which closes it.
    TTF_Font* measure = TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), bytes), 1, kMeasurePixels);
    TTF_Font* render = measure ? TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), bytes), 1, 12) : nullptr;
    TTF_Font* kerning =
        render ? TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), bytes), 1, kKerningPixels) : nullptr;
    if (!measure || !render || !kerning) {
        // The kerning handle is opened last, so on any failure it is null and only the first two
        // can need closing.
        for (TTF_Font* f : {measure, render}) {
            if (f) TTF_CloseFont(f);
        }
        return false;
    }
    // Moving the vector keeps its heap buffer where it is, so the pointers the three streams hold
    // stay valid. A copy would leave them pointing into the local buffer, freed on return.
    face.data = std::move(data);
    face.measure = measure;
    face.render = render;
    face.kerning = kerning;
    // Must equal the size the render handle was opened at, or SetRenderSize would skip a resize
    // that is needed.
    face.renderSize = 12;
    Prepare(face);
    return true;
}

// Caches what layout asks for most, so that measuring ASCII text makes no SDL_ttf calls. The
// metrics are in pixels at kMeasurePixels, the kerning in pixels at kKerningPixels.
void SdlText::Prepare(Face& face) {
    face.ascent = TTF_FontAscent(face.measure);
    face.height = TTF_FontHeight(face.measure);
    for (uint32_t i = 0; i < kAsciiCount; ++i) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(face.measure, kFirstAscii + i, &minX, &maxX, &minY, &maxY, &advance) == 0)
            face.ascii[i] = GlyphMetrics{minX, maxY, maxX - minX, maxY - minY, advance};
    }
    // A square table, the earlier letter choosing the row and the later one the column; Kerning
    // reads it with the same index.
    face.asciiKerning.assign(kAsciiCount * kAsciiCount, 0);
    for (uint32_t a = 0; a < kAsciiCount; ++a) {
        for (uint32_t b = 0; b < kAsciiCount; ++b) {
            const int k = TTF_GetFontKerningSizeGlyphs32(face.kerning, kFirstAscii + a, kFirstAscii + b);
            face.asciiKerning[a * kAsciiCount + b] = static_cast<int16_t>(k == -1 ? 0 : k);
        }
    }
}

namespace {

// Fonts of the system to stand in for a face, best first: the same family, then look-alikes.
std::vector<std::string> StandIns(const std::vector<std::string>& dirs, bool bold) {
    // The position in this list is the rank used for sorting below. A slanted face of another
    // family comes before an upright one of the first family.
    const std::vector<std::string> preferred =
        bold
            ? std::vector<std::string>{"LiberationSans-BoldItalic.ttf", "DejaVuSans-BoldOblique.ttf",
                                       "FreeSansBoldOblique.ttf", "LiberationSans-Bold.ttf",
                                       "DejaVuSans-Bold.ttf"}
            : std::vector<std::string>{"LiberationSans-Italic.ttf", "DejaVuSans-Oblique.ttf",
                                       "FreeSansOblique.ttf", "LiberationSans-Regular.ttf", "DejaVuSans.ttf"};
    std::vector<std::string> named, any;
    std::error_code ec;
    for (const std::string& dir : dirs) {
        // A bounded walk: a font folder is small, but a home folder link may lead anywhere.
        int seen = 0;
        // A folder that is missing or fails midway sets ec, which ends its walk without throwing;
        // what was found until then is kept. The limit of 20000 entries is counted afresh for each
        // folder.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 dir, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator() && seen < 20000;
             it.increment(ec), ++seen) {
            // Direct entries have depth 0, so files up to five folders down are still seen and
            // folders deeper than that are not entered.
            if (it.depth() > 4) it.disable_recursion_pending();
            if (!it->is_regular_file(ec)) continue;
            const std::string name = it->path().filename().string();
            const std::string path = it->path().string();
            if (std::find(preferred.begin(), preferred.end(), name) != preferred.end())
                named.push_back(path);
            else if (name.ends_with(".ttf"))
                any.push_back(path);
        }
        ec.clear();
    }
    // Equal names in several folders fall back to path order, so the choice does not depend on the
    // order in which the file system lists its entries.
    std::sort(named.begin(), named.end(), [&](const std::string& a, const std::string& b) {
        const auto rank = [&](const std::string& p) {
            return std::find(preferred.begin(), preferred.end(),
                             std::filesystem::path(p).filename().string()) -
                   preferred.begin();
        };
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    // Every other .ttf follows the preferred ones as a last resort, in path order; the constructor
    // takes the first that opens.
    std::sort(any.begin(), any.end());
    named.insert(named.end(), any.begin(), any.end());
    return named;
}

}  // namespace

SdlText::SdlText(const std::string& assetsDir, Console* console, const std::vector<std::string>& fontDirs) {
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_ && console) console->Log(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
    const std::string folder = assetsDir.empty() ? "fonts/" : assetsDir + "/fonts/";
    struct Source {
        Face* face;
        const char* file;
        bool bold;
    };
    const Source sources[] = {{&italic_, "LiberationSans-Italic.ttf", false},
                              {&boldItalic_, "LiberationSans-BoldItalic.ttf", true}};
    // Both faces try their own file before any fallback is chosen, because the loop below asks
    // whether the other face has its own.
    for (const Source& s : sources) s.face->own = ttfStarted_ && Open(*s.face, folder + s.file);
    std::string missing, used;
    for (const Source& s : sources) {
        if (s.face->own) continue;
        missing += std::string(missing.empty() ? "" : ", ") + "fonts/" + s.file;
        // The other face of the game's own, then the system's, then the built-in letters.
        const Source& other = &s == &sources[0] ? sources[1] : sources[0];
        bool found = false;
        // The file is opened a second time instead of sharing handles, so each face keeps its own
        // render size and the destructor closes each handle once.
        if (ttfStarted_ && other.face->own) {
            found = Open(*s.face, folder + other.file);
            if (found) s.face->fallback = folder + other.file;
        }
        if (ttfStarted_ && !found) {
            for (const std::string& path : StandIns(fontDirs, s.bold)) {
                if (Open(*s.face, path)) {
                    s.face->fallback = path;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            s.face->builtIn = true;
            s.face->fallback = "built-in";
        }
        const std::string what = s.face->builtIn ? "the game's built-in letters" : s.face->fallback;
        // Two faces with the same substitute name it once: with both on the built-in letters, the
        // log line mentions them a single time.
        if (used.find(what) == std::string::npos) used += std::string(used.empty() ? "" : " and ") + what;
    }
    // One line, whatever is missing.
    if (!missing.empty() && console)
        console->Log("missing font: " + missing + " in " + folder + "; text is drawn with " + used +
                     " instead");
}

std::string SdlText::FallbackOf(const std::string& face) const {
    return (face == "Helvetica-BoldOblique" ? boldItalic_ : italic_).fallback;
}

// The handles are closed in the body, while the faces' byte buffers still exist, and before
// TTF_Quit, after which SDL_ttf must not be called.
SdlText::~SdlText() {
    for (Face* f : {&italic_, &boldItalic_}) {
        for (TTF_Font* font : {f->measure, f->render, f->kerning}) {
            if (font) TTF_CloseFont(font);
        }
    }
    if (ttfStarted_) TTF_Quit();
}

// False means only that a face lacks its own file; text is still drawn, with the substitute the
// constructor chose.
bool SdlText::Ready() const { return italic_.own && boldItalic_.own; }

const SdlText::Face* SdlText::FaceFor(const std::string& face) const {
    // Any other face name draws in the plain oblique.
    return face == "Helvetica-BoldOblique" ? &boldItalic_ : &italic_;
}

void SdlText::Measure(const std::string& text, const std::string& face, float size, float& width,
                      float& height) const {
    const Face* f = FaceFor(face);
    if (size <= 0 || f->builtIn || !f->measure) {
        // The built-in letters: a cell of 6 x 9 dots, the 9 rows one point size high.
        width = size > 0 ? size * bitmapfont::kCellWidth / bitmapfont::kCellHeight *
                               static_cast<float>(Utf8Length(text))
                         : 0;
        height = std::max(size, 0.0f) * 1.15f;
        return;
    }
    GlyphMetrics other;
    const LineBox box = LayOutLine(
        text, f->ascent, f->height,
        [&](uint32_t ch) -> const GlyphMetrics* {
            // The subtraction is unsigned: a code below kFirstAscii wraps to a huge value, so one
            // comparison checks both ends of the range.
            if (ch - kFirstAscii < kAsciiCount) return &f->ascii[ch - kFirstAscii];
            int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
            if (TTF_GlyphMetrics32(f->measure, ch, &minX, &maxX, &minY, &maxY, &advance) != 0) return nullptr;
            // One slot serves every letter outside the table, so the pointer returned is good only
            // until the next such letter is looked up.
            other = GlyphMetrics{minX, maxY, maxX - minX, maxY - minY, advance};
            return &other;
        },
        [&](uint32_t a, uint32_t b) { return Kerning(*f, a, b, kMeasurePixels); },
        [](const GlyphMetrics&, int, int) {});
    // The box is in pixels at size 128: one 640 wide comes out as 640 * 16 / 128 = 80 at size 16.
    // The height comes from the face rather than the letters, so it is the same for any string of
    // that size.
    width = static_cast<float>(box.Width()) * size / kMeasurePixels;
    height = static_cast<float>(f->height) * size / kMeasurePixels;
}

// The caller owns the surface and frees it; null means empty text or a failed render.
SDL_Surface* SdlText::Render(const std::string& text, const std::string& face, int pixelSize) const {
    if (text.empty()) return nullptr;
    const Face* f = FaceFor(face);
    // A request above kMaxPixelSize yields an image at that size, so the caller must scale by the
    // surface's real dimensions, not by the size it asked for.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (f->builtIn || !f->render) return RenderBuiltIn(text, pixelSize);
    SetRenderSize(*f, pixelSize);
    return TTF_RenderUTF8_Blended(f->render, text.c_str(), SDL_Color{255, 255, 255, 255});
}

// Keeps one set of distinct letters per face and exact size. Expecting "hello" first stores h, e,
// l and o and raises the revision once; expecting it again changes nothing, so whoever compares
// revisions has no work to repeat.
void SdlText::Expect(const std::string& face, float shownSize, const std::string& letters) const {
    const int index = FaceIndex(face);
    Expected* entry = nullptr;
    for (Expected& e : expected_) {
        if (e.face == index && e.shownSize == shownSize) entry = &e;
    }
    if (!entry) entry = &expected_.emplace_back(Expected{index, shownSize, {}});
    bool added = false;
    for (size_t i = 0; i < letters.size();) {
        const size_t at = i;
        NextCodePoint(letters, i);
        // The letter's whole byte sequence is looked up, not single bytes, since different letters
        // can share a lead or continuation byte.
        const std::string_view letter(letters.data() + at, i - at);
        if (entry->letters.find(letter) != std::string::npos) continue;
        entry->letters.append(letter);
        added = true;
    }
    if (added) ++expectedRevision_;
}

// The numbering must agree with FaceAt, and the name test with FaceFor, or measuring and glyph
// drawing would use different faces.
int SdlText::FaceIndex(const std::string& face) { return face == "Helvetica-BoldOblique" ? 1 : 0; }

const SdlText::Face* SdlText::FaceAt(int face) const { return face == 1 ? &boldItalic_ : &italic_; }

bool SdlText::HasLetters(int face) const {
    const Face* f = FaceAt(face);
    return f->builtIn || f->render;
}

namespace {

// The built-in letters at a pixel size: dots of a whole number of pixels, a cell's 9 rows one
// pixel size high, with the same room below as the fonts (as RenderBuiltIn draws them).
int BuiltInDot(int pixelSize) {
    return std::max(1, static_cast<int>(std::lround(std::clamp(pixelSize, 1, kMaxPixelSize) /
                                                    static_cast<double>(bitmapfont::kCellHeight))));
}

// RenderBuiltIn takes a string, so a single code point is encoded first: 0xE9 becomes the bytes
// 0xC3 0xA9.
std::string Utf8Of(uint32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

}  // namespace

// The one place that resizes the render handle. Remembering the size matters because a resize
// makes SDL_ttf drop its cached glyphs. False means the face has no font to size.
bool SdlText::SetRenderSize(const Face& face, int pixelSize) const {
    if (face.builtIn || !face.render) return false;
    if (face.renderSize != pixelSize) {
        TTF_SetFontSize(face.render, pixelSize);
        face.renderSize = pixelSize;
    }
    return true;
}

bool SdlText::LineMetrics(int face, int pixelSize, int& ascent, int& height) const {
    const Face* f = FaceAt(face);
    if (f->builtIn) {
        // At size 20 a dot is 2 pixels, so the ascent is 18 and the height 18 + 3 = 21, the same
        // room below as in RenderBuiltIn.
        ascent = bitmapfont::kCellHeight * BuiltInDot(pixelSize);
        height = ascent + static_cast<int>(std::lround(0.15 * ascent));
        return true;
    }
    if (!SetRenderSize(*f, pixelSize)) return false;
    ascent = TTF_FontAscent(f->render);
    height = TTF_FontHeight(f->render);
    return true;
}

bool SdlText::Glyph(int face, int pixelSize, uint32_t ch, GlyphMetrics& out) const {
    const Face* f = FaceAt(face);
    if (f->builtIn) {
        // Each letter a whole cell, its dots from the cell's top; a space has none.
        const int dot = BuiltInDot(pixelSize), rows = bitmapfont::kCellHeight * dot;
        const int width = bitmapfont::kCellWidth * dot;
        // A space has no image but still advances by a full cell, 12 pixels at size 20.
        out = ch == ' ' ? GlyphMetrics{0, 0, 0, 0, width} : GlyphMetrics{0, rows, width, rows, width};
        return true;
    }
    if (!SetRenderSize(*f, pixelSize)) return false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(f->render, ch, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
    out = GlyphMetrics{minX, maxY, maxX - minX, maxY - minY, advance};
    return true;
}

// Sets x and y to where the letter's ink starts inside the returned surface, which the caller
// frees. The metrics passed in must come from Glyph for the same face, size and letter, or the
// offsets will not match the image.
SDL_Surface* SdlText::RenderGlyph(int face, int pixelSize, uint32_t ch, const GlyphMetrics& m, int& x,
                                  int& y) const {
    const Face* f = FaceAt(face);
    if (f->builtIn) {
        x = y = 0;
        return RenderBuiltIn(Utf8Of(ch), pixelSize);
    }
    if (!SetRenderSize(*f, pixelSize)) return nullptr;
    // A one-letter line: its box starts at the pen, or at the image where that reaches further
    // left or above the ascent.
    const int ascent = TTF_FontAscent(f->render);
    // Both offsets amount to max(0, value). A left bearing of 2 puts the ink at x = 2, and one of
    // -3 at 0, as the image itself then starts further left. With an ascent of 15, a top of 11
    // gives y = 4 and a top of 17 gives 0.
    x = m.left - std::min(0, m.left);
    y = ascent - m.top - std::min(0, ascent - m.top);
    return TTF_RenderGlyph32_Blended(f->render, ch, SDL_Color{255, 255, 255, 255});
}

int SdlText::Kerning(int face, uint32_t previous, uint32_t ch, int pixelSize) const {
    const Face* f = FaceAt(face);
    // Built-in letters sit in equal cells and are never kerned.
    return f->builtIn || f->asciiKerning.empty() ? 0 : Kerning(*f, previous, ch, pixelSize);
}

// Returns 1/64 pixels at pixelSize, not whole pixels.
int SdlText::Kerning(const Face& face, uint32_t previous, uint32_t ch, int pixelSize) {
    int k = 0;
    if (previous - kFirstAscii < kAsciiCount && ch - kFirstAscii < kAsciiCount) {
        k = face.asciiKerning[(previous - kFirstAscii) * kAsciiCount + (ch - kFirstAscii)];
    } else if (face.kerning) {
        k = TTF_GetFontKerningSizeGlyphs32(face.kerning, previous, ch);
        if (k == -1) k = 0;  // no such letter
    }
    // Scaled as the shaper scales font units, rounding halves up.
    return FloorDiv(static_cast<long long>(k) * pixelSize * 64 + kKerningPixels / 2, kKerningPixels);
}

// Needs i below text.size(), and moves it past at least one byte, so loops over malformed text
// still end.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    constexpr uint32_t kReplacement = 0xFFFD;
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
    const uint8_t lead = byte(i++);
    if (lead < 0x80) return lead;
    int more = 0;
    uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        cp = lead & 0x07;
    } else {
        // A stray continuation byte or an impossible lead byte is consumed alone and counts as one
        // replacement letter.
        return kReplacement;
    }
    for (int k = 0; k < more; ++k) {
        // The byte that breaks a sequence is not consumed, so it starts the next letter: 0xC3 0x41
        // reads as the replacement, then as 'A'. A sequence cut off by the end of the text also
        // gives one replacement.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace bm
