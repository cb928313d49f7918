// Text metrics of the two faces through SDL_ttf.

#include <gtest/gtest.h>

#include "SdlTestUtil.h"
#include "platform/sdl/SdlText.h"

namespace bm {
namespace {

class TextTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so the fonts always go into a fresh folder
    // and the copy never meets an existing file.
    void SetUp() override { test::CopyFonts(dir_); }
    test::ScratchDir dir_;
};

TEST_F(TextTest, SizesScaleWithThePointSize) {
    SdlText text(dir_.Path());
    ASSERT_TRUE(text.Ready());
    float w12 = 0, h12 = 0, w24 = 0, h24 = 0;
    text.Measure("Total High Score 0042", "Helvetica-Oblique", 12, w12, h12);
    text.Measure("Total High Score 0042", "Helvetica-Oblique", 24, w24, h24);
    // A loose range for 21 characters: 60 to 180 wide means about 3 to 8.5 for each character at
    // size 12.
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
    // The width starts at 1 and the height at 0, so both checks fail if Measure leaves its outputs
    // untouched.
    float w = 1, h = 0;
    text.Measure("", "Helvetica-Oblique", 10, w, h);
    EXPECT_FLOAT_EQ(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_EQ(text.Render("", "Helvetica-Oblique", 20), nullptr);
    SDL_Surface* s = text.Render("Go", "Helvetica-BoldOblique", 40);
    ASSERT_NE(s, nullptr);
    // 40 points times the 1.15 em line height is 46; the margin of 3 allows for rounding to whole
    // pixels.
    EXPECT_NEAR(s->h, 46, 3);
    // The surface from Render belongs to the caller, who must free it.
    SDL_FreeSurface(s);
}

TEST_F(TextTest, WithoutFontsTheBoxIsApproximateAndNothingRenders) {
    // The fixture's own folder holds the fonts, so this test needs a second, empty one.
    test::ScratchDir empty;
    SdlText text(empty.Path());
    EXPECT_FALSE(text.Ready());
    float w = 0, h = 0;
    text.Measure("abcd", "Helvetica-Oblique", 10, w, h);
    // The expected box matches half the point size for each character, 4 * 10 * 0.5 = 20, and 1.15
    // times the point size for the height.
    EXPECT_FLOAT_EQ(w, 20);
    EXPECT_FLOAT_EQ(h, 11.5f);
    EXPECT_EQ(text.Render("abcd", "Helvetica-Oblique", 20), nullptr);
}

}  // namespace
}  // namespace bm
