// The stage panels: laid side by side as d | a | b | c | d | a, each pair of touching edges matches
// within a small colour tolerance, at every scale; and decoded images are what they claim to be.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "CaseName.h"
#include "ImagesCommon.h"

namespace {

using imagetest::Load;
using imagetest::Surface;

uint32_t Pixel(const SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
}

// Mean per-channel difference between column ax of a and column bx of b.
double ColumnDifference(const SDL_Surface* a, int ax, const SDL_Surface* b, int bx) {
    double sum = 0;
    for (int y = 0; y < a->h; ++y) {
        const uint32_t p = Pixel(a, ax, y), q = Pixel(b, bx, y);
        for (int shift : {0, 8, 16})
            sum += std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
    }
    return sum / (a->h * 3.0);
}

class StagePanels : public ::testing::TestWithParam<int> {};

TEST_P(StagePanels, TouchingEdgesMatch) {
    const int level = GetParam();
    for (int scale = 1; scale <= 3; ++scale) {
        Surface panels[4];
        for (int i = 0; i < 4; ++i) {
            const std::string name =
                "BGGraphics/Stage" + std::to_string(level) + "BG" + std::string(1, char('a' + i)) + ".jpg";
            panels[i] = Load(imagetest::Variant(name, scale));
            ASSERT_TRUE(panels[i]) << name << " @" << scale << ": " << IMG_GetError();
            ASSERT_EQ(panels[i]->w, 512 * scale);
            ASSERT_EQ(panels[i]->h, 512 * scale);
        }
        // a|b, b|c, c|d and the wrap d|a; the edge columns of one panel against the next.
        for (int i = 0; i < 4; ++i) {
            const SDL_Surface* left = panels[i].get();
            const SDL_Surface* right = panels[(i + 1) % 4].get();
            const double seam = ColumnDifference(left, left->w - 1, right, 0);
            // Two neighbouring columns inside one panel show how much the picture itself varies.
            const double inside = ColumnDifference(left, left->w / 2, left, left->w / 2 + 1);
            EXPECT_LT(seam, 9.0) << "level " << level << " @" << scale << " seam " << char('a' + i) << "|"
                                 << char('a' + (i + 1) % 4);
            EXPECT_LT(seam, inside * 2.5 + 3.0) << "level " << level << " @" << scale;
        }
    }
}

TEST_P(StagePanels, PanelsDifferFromEachOther) {
    // Seams that match because every panel is the same picture would be no stage at all: some
    // 32-point blocks of the visible rows must look clearly different between panels a and c.
    const int level = GetParam();
    Surface a = Load("BGGraphics/Stage" + std::to_string(level) + "BGa.jpg");
    Surface c = Load("BGGraphics/Stage" + std::to_string(level) + "BGc.jpg");
    ASSERT_TRUE(a && c);
    int different = 0, blocks = 0;
    for (int by = 40; by < 360; by += 32) {
        for (int bx = 0; bx < 512; bx += 32) {
            double d = 0;
            for (int shift : {0, 8, 16}) {
                double ma = 0, mc = 0;
                for (int y = by; y < by + 32; y += 2) {
                    for (int x = bx; x < bx + 32; x += 2) {
                        ma += (Pixel(a.get(), x, y) >> shift) & 0xff;
                        mc += (Pixel(c.get(), x, y) >> shift) & 0xff;
                    }
                }
                d += std::abs(ma - mc) / 256.0;
            }
            different += d > 20 ? 1 : 0;
            ++blocks;
        }
    }
    EXPECT_GT(different, blocks / 20)
        << "level " << level << ": " << different << " of " << blocks << " blocks differ";
}

INSTANTIATE_TEST_SUITE_P(Levels, StagePanels, ::testing::Range(1, 7), bm::PrintedCaseName());

TEST(StagePanels, AreasLookDifferent) {
    // Six areas, six palettes: the mean colours of panel a differ between every two levels.
    double mean[7][3] = {};
    for (int level = 1; level <= 6; ++level) {
        Surface s = Load("BGGraphics/Stage" + std::to_string(level) + "BGa.jpg");
        ASSERT_TRUE(s);
        for (int y = 40; y < 360; y += 4) {
            for (int x = 0; x < 512; x += 4) {
                const uint32_t p = Pixel(s.get(), x, y);
                for (int ch = 0; ch < 3; ++ch) mean[level][ch] += ((p >> (8 * ch)) & 0xff) / (80.0 * 128.0);
            }
        }
    }
    for (int i = 1; i <= 6; ++i) {
        for (int j = i + 1; j <= 6; ++j) {
            double d = 0;
            for (int ch = 0; ch < 3; ++ch) d += std::abs(mean[i][ch] - mean[j][ch]);
            EXPECT_GT(d, 3.0) << "levels " << i << " and " << j;
        }
    }
}

TEST(ImageContent, ButtonsShowTheirPressAndLock) {
    // A pressed image differs visibly from its normal image; a locked one is greyer.
    auto meanDiff = [](const SDL_Surface* a, const SDL_Surface* b) {
        double d = 0;
        for (int y = 0; y < a->h; ++y) {
            for (int x = 0; x < a->w; ++x) {
                const uint32_t p = Pixel(a, x, y), q = Pixel(b, x, y);
                for (int shift : {0, 8, 16, 24})
                    d += std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff));
            }
        }
        return d / (a->w * a->h * 4.0);
    };
    for (const char* base :
         {"Interface/CampaignButton", "Interface/BuyButton", "HUDGraphics/Resume", "HUDGraphics/PauseButton",
          "LevelSelectGraphics/DifficultyButton2", "Options/OnBubble", "SetupGraphics/Arrow"}) {
        Surface normal = Load(std::string(base) + ".png");
        Surface pressed = Load(std::string(base) + "Pressed.png");
        ASSERT_TRUE(normal && pressed) << base;
        ASSERT_EQ(normal->w, pressed->w);
        EXPECT_GT(meanDiff(normal.get(), pressed.get()), 6.0) << base;
    }
    auto saturation = [](const SDL_Surface* s) {
        double sat = 0;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                const uint32_t p = Pixel(s, x, y);
                const int r = p & 0xff, g = (p >> 8) & 0xff, b = (p >> 16) & 0xff;
                sat += std::max({r, g, b}) - std::min({r, g, b});
            }
        }
        return sat / (s->w * s->h);
    };
    for (int n = 2; n <= 4; ++n) {
        Surface normal = Load("LevelSelectGraphics/DifficultyButton" + std::to_string(n) + ".png");
        Surface locked = Load("LevelSelectGraphics/DisabledDifficultyButton" + std::to_string(n) + ".png");
        ASSERT_TRUE(normal && locked);
        EXPECT_LT(saturation(locked.get()), saturation(normal.get()) * 0.6) << n;
    }
}

}  // namespace
