// Lettering stays where the screens can show it: the loading screen lets the bottom of a tip hang
// off the screen, and on the level selection each area tile lies under the right of its neighbour.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ImagesCommon.h"

namespace {

using imagetest::Load;
using imagetest::Surface;
using imagetest::Variant;

// Pixels of the light bone lettering in a rectangle (in pixels of this surface).
int LetterPixels(const SDL_Surface* s, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x) {
            const uint32_t p = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                  y * s->pitch + x * 4);
            const int r = p & 0xff, g = (p >> 8) & 0xff, b = (p >> 16) & 0xff, a = p >> 24;
            if (a > 200 && std::abs(r - 0xe9) < 24 && std::abs(g - 0xe2) < 24 && std::abs(b - 0xcf) < 24)
                ++count;
        }
    }
    return count;
}

TEST(Lettering, TipsKeepTheirWordsAboveTheHiddenBottom) {
    // A tip is 960 x 252 drawn at half size, centred 266.7 points down a 320-point screen: its
    // lowest ten points (twenty of its own) are off the screen.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        for (int scale = 1; scale <= 3; ++scale) {
            Surface tip = Load(Variant("Interface/Tip" + std::to_string(n) + ".png", scale));
            ASSERT_TRUE(tip);
            const int hidden = static_cast<int>(std::ceil((266.7 + 63 - 320) * 2 * scale));
            EXPECT_EQ(LetterPixels(tip.get(), 0, tip->h - hidden - 4 * scale, tip->w, tip->h), 0)
                << "scale " << scale;
            EXPECT_GT(LetterPixels(tip.get(), 0, 0, tip->w, tip->h - hidden), 500 * scale * scale)
                << "the tip has words";
        }
    }
}

TEST(Lettering, AreaNamesOnTheTilesStayClearOfTheNextTile) {
    // Tiles 80 x 60 stand 45 points apart at 0.8 scale: the next one covers the right of each from
    // about x 56. The name is lettered at the top, left of that.
    for (int level = 1; level <= 5; ++level) {
        for (const char* frame : {"a", "b"}) {
            SCOPED_TRACE(std::to_string(level) + frame);
            Surface tile =
                Load(Variant("LevelSelectGraphics/Preview" + std::to_string(level) + frame + ".png", 2));
            ASSERT_TRUE(tile);
            EXPECT_GT(LetterPixels(tile.get(), 0, 2 * 4, 2 * 56, 2 * 19), 40) << "the name is there";
            EXPECT_EQ(LetterPixels(tile.get(), 2 * 56, 2 * 4, tile->w, 2 * 19), 0);
        }
    }
}

}  // namespace
