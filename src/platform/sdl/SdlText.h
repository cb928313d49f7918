#pragma once
// Text in the game's two faces through SDL_ttf. Sizes are logical points; the renderer asks for
// pixels at the size the text is shown, so text stays sharp at any window size.
//
// Lines are laid out here, from each letter's metrics kept at hand, the way SDL_ttf's own shaping
// places them (pens in 1/64 pixel, kerning between pairs, every image at its pen's whole pixel):
// measuring a string and drawing it from the glyph atlas then agree with each other and with a
// string rasterised whole, and neither goes through the shaper, which allocates on every call.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

struct SDL_Surface;
struct _TTF_Font;

namespace bm {

/// Where one letter's image sits at one pixel size, in whole pixels: left of the pen and top
/// above the baseline, its size, and how far the pen moves on.
struct GlyphMetrics {
    int left = 0, top = 0;
    int width = 0, rows = 0;
    int advance = 0;
};

/// The box of one laid-out line in pixels: x from the first pen position, y from the line's top.
/// An image reaching left of the pen or above the ascent makes minX or minY negative.
struct LineBox {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int Width() const { return maxX - minX; }
    int Height() const { return maxY - minY; }
};

/// The next code point of UTF-8 text from byte i (moved past it); a malformed byte reads as U+FFFD.
uint32_t NextCodePoint(std::string_view text, size_t& i);

/// Lays out one line: glyphAt(ch) gives a letter's metrics (a pointer to GlyphMetrics or to a type
/// derived from it; null leaves the letter out), kern(previous, ch) the pair's kerning in 1/64
/// pixel, and place(glyph, x, y) hears where each image's top-left goes, from the first pen
/// position and the line's top. The returned box is as SDL_ttf sizes the string.
template <class GlyphAt, class Kern, class Place>
LineBox LayOutLine(std::string_view text, int ascent, int height, GlyphAt&& glyphAt, Kern&& kern,
                   Place&& place) {
    LineBox box;
    box.maxY = height;
    int pen = 0;  // 1/64 pixel
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t ch = NextCodePoint(text, i);
        const auto* glyph = glyphAt(ch);
        if (!glyph) continue;
        const GlyphMetrics& m = *glyph;
        if (previous) pen += kern(previous, ch);
        const int x = (pen >> 6) + m.left, y = ascent - m.top;
        place(*glyph, x, y);
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x + m.width);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y + m.rows);
        pen += m.advance * 64;
        previous = ch;
    }
    box.maxX = std::max(box.maxX, pen >> 6);
    return box;
}

class SdlText : public TextMetrics {
  public:
    /// Reads fonts/LiberationSans-Italic.ttf and fonts/LiberationSans-BoldItalic.ttf from the
    /// assets folder once. A face whose file cannot be read takes the other face's, else a font of
    /// the system's (looked for in fontDirs), else the game's own built-in letters; the console
    /// says so in one line. console may be null.
    explicit SdlText(const std::string& assetsDir, Console* console = nullptr,
                     const std::vector<std::string>& fontDirs = SystemFontDirs());
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    /// Allocates nothing for the printable ASCII letters.
    void Measure(const std::string& text, const std::string& face, float size, float& width,
                 float& height) const override;

    /// Kept for the renderer, which rasterises them for the size it draws at.
    void Expect(const std::string& face, float shownSize, const std::string& letters) const override;
    struct Expected {
        int face = 0;
        float shownSize = 0;
        std::string letters;
    };
    const std::vector<Expected>& ExpectedTexts() const { return expected_; }
    /// Bumped whenever ExpectedTexts gains letters.
    uint64_t ExpectedRevision() const { return expectedRevision_; }

    /// White text at a pixel size, for tinting by vertex colour; the caller frees it. nullptr for
    /// an empty string or a face whose font could not be read.
    SDL_Surface* Render(const std::string& text, const std::string& face, int pixelSize) const;
    /// Both fonts were read from the assets.
    bool Ready() const;
    /// Where the text of a face comes from when its own font is missing: a font file's path, or
    /// "built-in" for the game's own letters; empty while the face has its own font.
    std::string FallbackOf(const std::string& face) const;
    /// The folders where the system keeps its fonts.
    static std::vector<std::string> SystemFontDirs();

    // Letter by letter, for the glyph atlas. Faces by number: 0 the plain oblique (and any name
    // that is not the bold one), 1 the bold oblique.
    static constexpr int kFaces = 2;
    static int FaceIndex(const std::string& face);
    /// The face's letters can be drawn one by one: a font's or the built-in ones.
    bool HasLetters(int face) const;
    /// The line's ascent and height at a pixel size; false without letters.
    bool LineMetrics(int face, int pixelSize, int& ascent, int& height) const;
    /// A letter's metrics at a pixel size; false without letters.
    bool Glyph(int face, int pixelSize, uint32_t ch, GlyphMetrics& out) const;
    /// The letter drawn white with its coverage as alpha, in a surface the caller frees; its image
    /// of m.width x m.rows (m from Glyph at the same size) starts at (x, y) in it.
    SDL_Surface* RenderGlyph(int face, int pixelSize, uint32_t ch, const GlyphMetrics& m, int& x,
                             int& y) const;
    /// Kerning of a pair at a pixel size, in 1/64 pixel; no allocation for printable ASCII pairs.
    int Kerning(int face, uint32_t previous, uint32_t ch, int pixelSize) const;

  private:
    static constexpr uint32_t kFirstAscii = 32, kAsciiCount = 95;
    struct Face {
        std::vector<char> data;        // the fonts read from here for their lifetime
        _TTF_Font* measure = nullptr;  // one fixed size, so its glyph metrics stay cached
        _TTF_Font* render = nullptr;   // resized to what is drawn
        _TTF_Font* kerning = nullptr;  // large, so its whole-pixel kerning is nearly exact
        mutable int renderSize = 0;
        bool own = false;      // the assets' own font
        bool builtIn = false;  // no font file at all: the game's letters
        std::string fallback;  // the file used instead of the own one
        // At the measuring size: the printable ASCII letters, the line, and every ASCII pair's
        // kerning at the kerning size (whole pixels there).
        GlyphMetrics ascii[kAsciiCount];
        int ascent = 0, height = 0;
        std::vector<int16_t> asciiKerning;
    };
    bool Open(Face& face, const std::string& path);
    void Prepare(Face& face);
    const Face* FaceFor(const std::string& face) const;
    const Face* FaceAt(int face) const;
    bool SetRenderSize(const Face& face, int pixelSize) const;
    static int Kerning(const Face& face, uint32_t previous, uint32_t ch, int pixelSize);

    Face italic_, boldItalic_;
    bool ttfStarted_ = false;
    mutable std::vector<Expected> expected_;
    mutable uint64_t expectedRevision_ = 0;
};

}  // namespace bm
