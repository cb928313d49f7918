// Text metrics of the two faces through SDL_ttf, and lines laid out letter by letter as SDL_ttf's
// own shaping lays out and rasterises the whole string.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SdlTestUtil.h"
#include "platform/sdl/SdlText.h"

namespace bm {
namespace {

// Each test gets a scratch folder with its own copy of the fonts, so it can delete a font file
// without disturbing another test, and builds its SdlText on that folder or on an empty one. One
// group checks measures and what stands in for a missing font, reading the log through a Console
// that keeps its lines. The other lays lines out with LayOutLine from the metrics and kerning
// SdlText gives, and holds the box or the texels against a reference: a TTF_Font the test opens
// itself, SdlText's own render of the whole string, or Measure.
class TextTest : public ::testing::Test {
  protected:
    void SetUp() override { test::CopyFonts(dir_); }
    test::ScratchDir dir_;
};

TEST_F(TextTest, SizesScaleWithThePointSize) {
    SdlText text(dir_.Path());
    ASSERT_TRUE(text.Ready());
    float w12 = 0, h12 = 0, w24 = 0, h24 = 0;
    text.Measure("Total High Score 0042", "Helvetica-Oblique", 12, w12, h12);
    text.Measure("Total High Score 0042", "Helvetica-Oblique", 24, w24, h24);
    // Loose bounds for 21 characters at 12 points: a width between 60 and 180 is an average
    // advance of about 0.24 to 0.71 em. They catch a wrong unit, not a wrong kern.
    EXPECT_GT(w12, 12 * 5);
    EXPECT_LT(w12, 12 * 15);
    // Measure scales one layout made at a fixed size, so twice the points must give twice the
    // numbers. Laying out afresh at each size would let hinting bend this ratio.
    EXPECT_NEAR(w24 / w12, 2.0, 0.01);
    EXPECT_NEAR(h24 / h12, 2.0, 0.01);
    // Liberation Sans is about 1.15 em from ascent to descent.
    EXPECT_NEAR(h12, 12 * 1.15, 1.0);
}

TEST_F(TextTest, FacesDifferAndUnknownFacesFallBackToThePlainOne) {
    SdlText text(dir_.Path());
    float plain = 0, bold = 0, other = 0, h = 0;
    text.Measure("tftr", "Helvetica-Oblique", 20, plain, h);
    text.Measure("tftr", "Helvetica-BoldOblique", 20, bold, h);
    // No face goes by this name. It must measure exactly as the plain one, so a text with an
    // unknown face still shows.
    text.Measure("tftr", "Comic", 20, other, h);
    EXPECT_GT(bold, plain);
    EXPECT_FLOAT_EQ(other, plain);
}

TEST_F(TextTest, EmptyTextHasHeightButNoWidthAndRendersNothing) {
    SdlText text(dir_.Path());
    // The width starts at 1 and the height at 0, each the opposite of what is expected, so the
    // checks fail if Measure leaves its outputs untouched.
    float w = 1, h = 0;
    text.Measure("", "Helvetica-Oblique", 10, w, h);
    EXPECT_FLOAT_EQ(w, 0);
    EXPECT_GT(h, 0);
    // An empty string yields a null surface, so whoever calls Render has to test the result before
    // reading from it.
    EXPECT_EQ(text.Render("", "Helvetica-Oblique", 20), nullptr);
    SDL_Surface* s = text.Render("Go", "Helvetica-BoldOblique", 40);
    ASSERT_NE(s, nullptr);
    // 40 pixels times about 1.15 em is 46; the 3 leaves room for rounding at this size.
    EXPECT_NEAR(s->h, 46, 3);
    SDL_FreeSurface(s);
}

/// Pixels of a rendered surface with any coverage.
int InkOf(SDL_Surface* s) {
    // A null surface counts as no ink, so a failed render fails the caller's check instead of
    // crashing here.
    if (!s) return 0;
    // Converting puts the alpha in the top eight bits whatever format came in. The copy is freed
    // below; the surface passed in stays the caller's.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    int ink = 0;
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is in bytes and may be larger than four times the width, so the row is found
        // in bytes before the cast.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        // Counts texels more than half covered: an alpha of 129 adds one, 128 adds none. Faint
        // edges therefore do not swell the sum.
        for (int x = 0; x < argb->w; ++x) ink += (row[x] >> 24) > 128 ? 1 : 0;
    }
    SDL_FreeSurface(argb);
    return ink;
}

// Stands in for the log. Each line is copied into a string, since a view need not stay valid after
// the call.
struct Lines : Console {
    void Log(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// Without any font file at all the alerts must still have words: the game's own letters draw them.
TEST_F(TextTest, WithoutAnyFontTheBuiltInLettersDrawAndTheLogSaysSoOnce) {
    test::ScratchDir empty;
    Lines console;
    // The empty list of system folders keeps the fonts installed on the machine out of the test;
    // with them, the built-in letters might not be reached.
    SdlText text(empty.Path(), &console, {});
    EXPECT_FALSE(text.Ready()) << "the game's own fonts are missing";
    EXPECT_EQ(text.FallbackOf("Helvetica-Oblique"), "built-in");
    EXPECT_EQ(text.FallbackOf("Helvetica-BoldOblique"), "built-in");
    // Two faces are missing, yet there is one line, and it names both files. It is there before
    // anything has been measured or drawn.
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_TRUE(
        console.lines[0].starts_with("missing font: fonts/LiberationSans-Italic.ttf, "
                                     "fonts/LiberationSans-BoldItalic.ttf"))
        << console.lines[0];
    EXPECT_NE(console.lines[0].find("built-in letters"), std::string::npos) << console.lines[0];

    float w10 = 0, h10 = 0, w20 = 0, h20 = 0;
    text.Measure("CANNOT READ SAVE", "Helvetica-BoldOblique", 10, w10, h10);
    text.Measure("CANNOT READ SAVE", "Helvetica-BoldOblique", 20, w20, h20);
    EXPECT_GT(w10, 10 * 5);
    EXPECT_NEAR(w20 / w10, 2.0, 0.01);
    EXPECT_GT(h10, 10);
    SDL_Surface* word = text.Render("OK", "Helvetica-BoldOblique", 36);
    ASSERT_NE(word, nullptr);
    EXPECT_GT(InkOf(word), 100) << "the letters have dots";
    // Both words have two letters and share the O. Equal widths with unequal ink show that K and N
    // are really drawn as different shapes, not as one box for every letter.
    SDL_Surface* other = text.Render("NO", "Helvetica-BoldOblique", 36);
    EXPECT_EQ(word->w, other->w);
    EXPECT_NE(InkOf(word), InkOf(other)) << "different letters, different dots";
    SDL_FreeSurface(word);
    SDL_FreeSurface(other);
    // At 9 pixels the dots are tiny; some must still come out more than half covered, or small
    // texts would vanish.
    SDL_Surface* small = text.Render("quit", "Helvetica-Oblique", 9);
    EXPECT_GT(InkOf(small), 10);
    SDL_FreeSurface(small);
}

TEST_F(TextTest, WithoutTheGamesFontsAFontOfTheSystemStandsIn) {
    test::ScratchDir empty, system;
    // The font lies two folders below the root handed to SdlText, so it is found only if the
    // search goes down into subfolders.
    std::filesystem::create_directories(system.File("truetype/some"));
    std::filesystem::copy_file(dir_.File("fonts/LiberationSans-Italic.ttf"),
                               system.File("truetype/some/Plain.ttf"));
    Lines console;
    SdlText text(empty.Path(), &console, {system.Path()});
    EXPECT_EQ(text.FallbackOf("Helvetica-Oblique"), system.File("truetype/some/Plain.ttf"));
    // One system file serves both faces, so bold text looks like plain text here.
    EXPECT_EQ(text.FallbackOf("Helvetica-BoldOblique"), system.File("truetype/some/Plain.ttf"));
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find(system.File("truetype/some/Plain.ttf")), std::string::npos)
        << console.lines[0];
    SDL_Surface* s = text.Render("Quit", "Helvetica-BoldOblique", 40);
    EXPECT_GT(InkOf(s), 100);
    SDL_FreeSurface(s);
}

TEST_F(TextTest, AFaceWithoutItsFileTakesTheOtherFace) {
    std::filesystem::remove(dir_.File("fonts/LiberationSans-BoldItalic.ttf"));
    Lines console;
    SdlText text(dir_.Path(), &console, {});
    // An empty answer means the face has its own file and nothing stands in for it.
    EXPECT_EQ(text.FallbackOf("Helvetica-Oblique"), "");
    EXPECT_EQ(text.FallbackOf("Helvetica-BoldOblique"), dir_.Path() + "/fonts/LiberationSans-Italic.ttf");
    ASSERT_EQ(console.lines.size(), 1u);
    // The word "in" straight after the bold file's name proves that the plain file, which is
    // present, is not listed as missing too.
    EXPECT_TRUE(console.lines[0].starts_with("missing font: fonts/LiberationSans-BoldItalic.ttf in"))
        << console.lines[0];
    float plain = 0, bold = 0, h = 0;
    text.Measure("tftr", "Helvetica-Oblique", 20, plain, h);
    text.Measure("tftr", "Helvetica-BoldOblique", 20, bold, h);
    // Both names now open the same file, so the widths match exactly; with both files present the
    // bold one is wider.
    EXPECT_FLOAT_EQ(bold, plain);
}

TEST_F(TextTest, WithItsOwnFontsNothingIsSaid) {
    Lines console;
    SdlText text(dir_.Path(), &console, {});
    EXPECT_TRUE(text.Ready());
    EXPECT_TRUE(console.lines.empty());
    EXPECT_EQ(text.FallbackOf("Helvetica-Oblique"), "");
}

// The game's own strings and the pairs that kern most in these faces.
const char* const kLines[] = {"000000 pts",
                              "000128 pts",
                              "1000",
                              "999",
                              "x1.0",
                              "SWIPE TO SLASH",
                              "TAP TO SHOOT",
                              "Cost: $2700",
                              "LVL: 1 KNIFE",
                              "DOWNTOWN",
                              "100/100",
                              "AVAWAY To Yo LT",
                              "Total High Score 0042",
                              "office fluff",
                              "\"Quit\" (x) [y] {j} _g|"};

/// One face's font opened on its own at a pixel size, for SDL_ttf's own answers.
struct OwnFont {
    OwnFont(const std::string& path, int pixels) {
        // SDL_ttf counts its initialisations, so this one and the TTF_Quit in the destructor
        // balance each other and leave the library running for an SdlText alive at the same time.
        TTF_Init();
        // Null if the file cannot be opened. SDL_ttf opens at 72 dots an inch here, so the point
        // size it takes equals the pixel size.
        font = TTF_OpenFont(path.c_str(), pixels);
    }
    ~OwnFont() {
        // The font has to be closed before TTF_Quit, which may shut the library down.
        if (font) TTF_CloseFont(font);
        TTF_Quit();
    }
    TTF_Font* font = nullptr;
};

// Face 1 is the bold one and any other number the plain one. FaceName maps the same way, and both
// must agree with the face numbers SdlText takes, or a line would be compared with the wrong font.
std::string FontFile(const test::ScratchDir& dir, int face) {
    return dir.File(face == 1 ? "fonts/LiberationSans-BoldItalic.ttf" : "fonts/LiberationSans-Italic.ttf");
}

const char* FaceName(int face) { return face == 1 ? "Helvetica-BoldOblique" : "Helvetica-Oblique"; }

// Measuring lays lines out as SDL_ttf sizes them (at its measuring size of 128 pixels), without
// going through the shaper.
TEST_F(TextTest, MeasuresEveryLineAsSdlTtfSizesIt) {
    SdlText text(dir_.Path());
    for (int face = 0; face < 2; ++face) {
        // Has to be the size SdlText measures at; at another size hinting rounds the advances
        // differently and the exact comparison below fails.
        OwnFont own(FontFile(dir_, face), 128);
        ASSERT_NE(own.font, nullptr);
        for (const char* line : kLines) {
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(own.font, line, &w, &h), 0);
            for (float size : {9.0f, 23.0f, 55.0f}) {
                float width = 0, height = 0;
                text.Measure(line, FaceName(face), size, width, height);
                EXPECT_FLOAT_EQ(width, static_cast<float>(w) * size / 128) << line << " at " << size;
                // The height is the font's, the same for every line, whatever letters it holds.
                EXPECT_FLOAT_EQ(height, static_cast<float>(TTF_FontHeight(own.font)) * size / 128) << line;
            }
        }
    }
}

/// A line composed from the letters one by one, coverage or-ed as SDL_ttf joins it.
std::vector<uint8_t> Compose(const SdlText& text, int face, int pixels, const std::string& line,
                             LineBox& box) {
    int ascent = 0, height = 0;
    text.LineMetrics(face, pixels, ascent, height);
    struct Placed {
        uint32_t ch;
        GlyphMetrics m;
        int x, y;
    };
    std::vector<Placed> placed;
    // LayOutLine is given pointers into this vector, so it gets its full size now and never grows.
    // One slot a byte is enough, as a code point takes at least one byte.
    std::vector<GlyphMetrics> held(line.size());
    size_t next = 0;
    uint32_t current = 0;
    box = LayOutLine(
        line, ascent, height,
        [&](uint32_t ch) -> const GlyphMetrics* {
            // The placing callback receives metrics but no character, so the last one looked up is
            // remembered here. This works only while LayOutLine places a letter before it asks for
            // the next.
            current = ch;
            // The slot is used up only when the glyph exists; a missing one leaves it for the next
            // letter.
            return text.Glyph(face, pixels, ch, held[next]) ? &held[next++] : nullptr;
        },
        [&](uint32_t a, uint32_t b) { return text.Kerning(face, a, b, pixels); },
        [&](const GlyphMetrics& m, int x, int y) {
            placed.push_back(Placed{current, m, x, y});
        });
    std::vector<uint8_t> out(static_cast<size_t>(box.Width() * box.Height()), 0);
    for (const Placed& p : placed) {
        // A space moves the pen but has no bitmap to draw.
        if (p.m.width <= 0 || p.m.rows <= 0) continue;
        int sx = 0, sy = 0;
        // The last two arguments come back as the place in the surface where the letter's own box
        // starts.
        SDL_Surface* s = text.RenderGlyph(face, pixels, p.ch, p.m, sx, sy);
        if (!s) continue;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        for (int r = 0; r < p.m.rows; ++r) {
            for (int c = 0; c < p.m.width; ++c) {
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(argb->pixels) + (sy + r) * argb->pitch);
                // Shifts layout coordinates so that the box's corner is 0, 0. With minX at -2, for
                // a first letter that overhangs to the left, column 3 of a letter placed at 0 goes
                // to x = 5. The index relies on the box enclosing every placed letter.
                const int x = p.x - box.minX + c, y = p.y - box.minY + r;
                // Kerned letters can overlap. Plain assignment would let the empty texels of the
                // later letter wipe out the earlier one's edge.
                out[static_cast<size_t>(y * box.Width() + x)] |= static_cast<uint8_t>(row[sx + c] >> 24);
            }
        }
        SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
    }
    return out;
}

/// Texels whose coverage differs between a composed line and a whole line's ARGB raster.
int CoverageDiffers(const std::vector<uint8_t>& mine, const SDL_Surface* argb) {
    // Both sides are indexed by the surface's width, so the caller must have checked that the
    // sizes agree, and the surface must hold 32-bit texels with alpha on top.
    int differ = 0;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            differ += mine[static_cast<size_t>(y * argb->w + x)] != (row[x] >> 24) ? 1 : 0;
    }
    return differ;
}

// Advances, kerning and bearings together: every line put together from its letters is, texel for
// texel, the string SDL_ttf rasterises whole, at the sizes the game shows its texts at and between.
TEST_F(TextTest, LettersLandWhereSdlTtfRastersTheWholeLine) {
    SdlText text(dir_.Path());
    for (int face = 0; face < 2; ++face) {
        for (int pixels : {9, 13, 22, 26, 28, 33, 46, 55, 65, 78, 93, 110, 131}) {
            OwnFont own(FontFile(dir_, face), pixels);
            for (const char* line : kLines) {
                // With an opaque white colour, the alpha of each texel is the coverage itself.
                SDL_Surface* whole = TTF_RenderUTF8_Blended(own.font, line, SDL_Color{255, 255, 255, 255});
                ASSERT_NE(whole, nullptr);
                SDL_Surface* argb = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_ARGB8888, 0);
                LineBox box;
                const std::vector<uint8_t> mine = Compose(text, face, pixels, line, box);
                // These two stop the test on a mismatch, because CoverageDiffers would otherwise
                // compare shifted rows or read past the composed line.
                ASSERT_EQ(box.Width(), argb->w) << line << " at " << pixels;
                ASSERT_EQ(box.Height(), argb->h) << line << " at " << pixels;
                EXPECT_EQ(CoverageDiffers(mine, argb), 0) << line << " at " << pixels << " in face " << face;
                SDL_FreeSurface(argb);
                SDL_FreeSurface(whole);
            }
        }
    }
}

// Without any font the built-in letters are put together the same way, cell by cell, into what
// the whole string's raster of them is.
TEST_F(TextTest, BuiltInLettersPutTogetherAreTheWholeLine) {
    test::ScratchDir empty;
    SdlText text(empty.Path(), nullptr, {});
    // Without this guard, a real font found by chance would be tested in place of the built-in
    // letters.
    ASSERT_EQ(text.FallbackOf("Helvetica-Oblique"), "built-in");
    for (int pixels : {9, 13, 26, 55, 110}) {
        for (const char* line : {"CANNOT READ SAVE", "x10", "0 pts", "ok?"}) {
            SDL_Surface* whole = text.Render(line, "Helvetica-Oblique", pixels);
            ASSERT_NE(whole, nullptr);
            LineBox box;
            const std::vector<uint8_t> mine = Compose(text, 0, pixels, line, box);
            ASSERT_EQ(box.Width(), whole->w) << line << " at " << pixels;
            ASSERT_EQ(box.Height(), whole->h) << line << " at " << pixels;
            // The surface goes in unconverted, which relies on Render giving the built-in letters
            // as 32-bit texels with alpha on top.
            EXPECT_EQ(CoverageDiffers(mine, whole), 0) << line << " at " << pixels;
            SDL_FreeSurface(whole);
        }
    }
}

// What the HUD relies on: digits all advance alike (a score keeps its width as it counts), pairs
// that overhang are drawn closer, and a line at twice the size is about twice as wide.
TEST_F(TextTest, AdvancesAndKerningAreSane) {
    SdlText text(dir_.Path());
    for (int face = 0; face < 2; ++face) {
        float zeros = 0, digits = 0, h = 0;
        text.Measure("000000 pts", FaceName(face), 27.5f, zeros, h);
        text.Measure("123456 pts", FaceName(face), 27.5f, digits, h);
        EXPECT_FLOAT_EQ(zeros, digits);
        for (int pixels : {13, 55, 110}) {
            // Negative kerning pulls the second letter towards the first.
            EXPECT_LT(text.Kerning(face, 'A', 'V', pixels), 0) << pixels;
            EXPECT_LT(text.Kerning(face, 'T', 'o', pixels), 0) << pixels;
            // Zero between digits keeps a number's width independent of which digits stand side by
            // side.
            EXPECT_EQ(text.Kerning(face, '0', '7', pixels), 0) << pixels;
            EXPECT_EQ(text.Kerning(face, 'x', '1', pixels), 0) << pixels;
        }
        float av = 0, a = 0, v = 0, av2 = 0;
        text.Measure("AV", FaceName(face), 40, av, h);
        text.Measure("AV", FaceName(face), 80, av2, h);
        text.Measure("A", FaceName(face), 40, a, h);
        text.Measure("V", FaceName(face), 40, v, h);
        // The pair measures less than its letters apart, so Measure does apply the kerning.
        EXPECT_LT(av, a + v);
        EXPECT_NEAR(av2 / av, 2.0, 0.02);
    }
}

// Measured at 128 pixels and drawn at the size shown, a line's box stays within a pixel and 3.5 per
// cent of its measure from 13 pixels up (8 below, where hinting rounds every letter to few pixels):
// what places a text is what it draws.
TEST_F(TextTest, TheDrawnLineKeepsTheMeasuredWidth) {
    SdlText text(dir_.Path());
    for (int face = 0; face < 2; ++face) {
        for (int pixels = 9; pixels <= 140; ++pixels) {
            int ascent = 0, height = 0;
            ASSERT_TRUE(text.LineMetrics(face, pixels, ascent, height));
            for (const char* line : kLines) {
                // One slot serves every letter, unlike in Compose, since nothing is kept for
                // drawing. It relies on LayOutLine being finished with a letter's metrics when it
                // asks for the next.
                GlyphMetrics m;
                const LineBox box = LayOutLine(
                    std::string_view(line), ascent, height,
                    [&](uint32_t ch) -> const GlyphMetrics* {
                        return text.Glyph(face, pixels, ch, m) ? &m : nullptr;
                    },
                    [&](uint32_t a, uint32_t b) { return text.Kerning(face, a, b, pixels); },
                    [](const GlyphMetrics&, int, int) {});
                float width = 0, h = 0;
                text.Measure(line, FaceName(face), static_cast<float>(pixels), width, h);
                // A line measured 200 wide may differ by 1 + 7 = 8 at 20 pixels, and one of 100 by
                // 1 + 8 = 9 at 10 pixels.
                EXPECT_NEAR(box.Width(), width, 1 + (pixels < 13 ? 0.08 : 0.035) * width)
                    << line << " at " << pixels;
            }
        }
    }
}

TEST_F(TextTest, MalformedUtf8ReadsAsReplacementCharacters) {
    // In order: one ASCII byte, sequences of two, three and four bytes, a byte that can never
    // start a character, and a lead byte with nothing after it.
    const std::string bytes = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xC3";
    std::vector<uint32_t> read;
    // NextCodePoint moves the index itself. It has to advance even on a bad byte, or this loop
    // would never end.
    for (size_t i = 0; i < bytes.size();) read.push_back(NextCodePoint(bytes, i));
    EXPECT_EQ(read, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600, 0xFFFD, 0xFFFD}));
    SdlText text(dir_.Path());
    float w = 0, h = 0;
    text.Measure(bytes, "Helvetica-Oblique", 20, w, h);
    EXPECT_GT(w, 0);
}

}  // namespace
}  // namespace bm
