// Text metrics of the two faces through SDL_ttf.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SdlTestUtil.h"
#include "platform/sdl/SdlText.h"

namespace bm {
namespace {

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
    EXPECT_GT(w12, 12 * 5);
    EXPECT_LT(w12, 12 * 15);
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
    text.Measure("tftr", "Comic", 20, other, h);
    EXPECT_GT(bold, plain);
    EXPECT_FLOAT_EQ(other, plain);
}

TEST_F(TextTest, EmptyTextHasHeightButNoWidthAndRendersNothing) {
    SdlText text(dir_.Path());
    float w = 1, h = 0;
    text.Measure("", "Helvetica-Oblique", 10, w, h);
    EXPECT_FLOAT_EQ(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_EQ(text.Render("", "Helvetica-Oblique", 20), nullptr);
    SDL_Surface* s = text.Render("Go", "Helvetica-BoldOblique", 40);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->h, 46, 3);
    SDL_FreeSurface(s);
}

/// Pixels of a rendered surface with any coverage.
int InkOf(SDL_Surface* s) {
    if (!s) return 0;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    int ink = 0;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) ink += (row[x] >> 24) > 128 ? 1 : 0;
    }
    SDL_FreeSurface(argb);
    return ink;
}

struct Lines : Console {
    void Log(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// Without any font file at all the alerts must still have words: the game's own letters draw them.
TEST_F(TextTest, WithoutAnyFontTheBuiltInLettersDrawAndTheLogSaysSoOnce) {
    test::ScratchDir empty;
    Lines console;
    SdlText text(empty.Path(), &console, {});
    EXPECT_FALSE(text.Ready()) << "the game's own fonts are missing";
    EXPECT_EQ(text.FallbackOf("Helvetica-Oblique"), "built-in");
    EXPECT_EQ(text.FallbackOf("Helvetica-BoldOblique"), "built-in");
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
    SDL_Surface* other = text.Render("NO", "Helvetica-BoldOblique", 36);
    EXPECT_EQ(word->w, other->w);
    EXPECT_NE(InkOf(word), InkOf(other)) << "different letters, different dots";
    SDL_FreeSurface(word);
    SDL_FreeSurface(other);
    SDL_Surface* small = text.Render("quit", "Helvetica-Oblique", 9);
    EXPECT_GT(InkOf(small), 10);
    SDL_FreeSurface(small);
}

TEST_F(TextTest, WithoutTheGamesFontsAFontOfTheSystemStandsIn) {
    test::ScratchDir empty, system;
    std::filesystem::create_directories(system.File("truetype/some"));
    std::filesystem::copy_file(dir_.File("fonts/LiberationSans-Italic.ttf"),
                               system.File("truetype/some/Plain.ttf"));
    Lines console;
    SdlText text(empty.Path(), &console, {system.Path()});
    EXPECT_EQ(text.FallbackOf("Helvetica-Oblique"), system.File("truetype/some/Plain.ttf"));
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
    EXPECT_EQ(text.FallbackOf("Helvetica-Oblique"), "");
    EXPECT_EQ(text.FallbackOf("Helvetica-BoldOblique"), dir_.Path() + "/fonts/LiberationSans-Italic.ttf");
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_TRUE(console.lines[0].starts_with("missing font: fonts/LiberationSans-BoldItalic.ttf in"))
        << console.lines[0];
    float plain = 0, bold = 0, h = 0;
    text.Measure("tftr", "Helvetica-Oblique", 20, plain, h);
    text.Measure("tftr", "Helvetica-BoldOblique", 20, bold, h);
    EXPECT_FLOAT_EQ(bold, plain);
}

TEST_F(TextTest, WithItsOwnFontsNothingIsSaid) {
    Lines console;
    SdlText text(dir_.Path(), &console, {});
    EXPECT_TRUE(text.Ready());
    EXPECT_TRUE(console.lines.empty());
    EXPECT_EQ(text.FallbackOf("Helvetica-Oblique"), "");
}

}  // namespace
}  // namespace bm
