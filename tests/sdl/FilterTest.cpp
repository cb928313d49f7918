// In the window, art whose texels land one to one on whole pixels is sampled nearest (cheaper to
// fill in a software GL) and everything else keeps its filter; either way the picture is the one
// the art gives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SdlTestUtil.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

namespace bm {
namespace {

constexpr int kSize = 32;

// One-pixel stripes, black and white: a filter sampling between two texels shows grey.
uint32_t Stripe(int x, int) { return x % 2 ? 0xffffffffu : 0x000000ffu; }
// Red and blue stripes, to tell the two images apart.
uint32_t RedBlue(int x, int) { return x % 2 ? 0xff0000ffu : 0x0000ffffu; }

struct Placed {
    float x = 0, y = 0, scale = 1, rotation = 0;
};

std::shared_ptr<Image> Put(Group& stage, int texture, const Placed& p) {
    auto image = std::make_shared<Image>();
    image->texture = texture;
    image->width = image->height = kSize;
    image->x = p.x;
    image->y = p.y;
    image->xScale = image->yScale = p.scale;
    image->rotation = p.rotation;
    stage.Add(image);
    return image;
}

// One frame of the stage drawn over the 480 x 320 output, its calls captured.
SdlRenderer::Capture DrawCaptured(SdlRenderer& drawer, const Group& stage) {
    SdlRenderer::Capture capture;
    drawer.SetCapture(&capture);
    drawer.Draw(stage, 480, 320);
    drawer.SetCapture(nullptr);
    return capture;
}

// Whether the drawn row through the middle of a stripes image at (left, top) shows only pure
// texels (each pixel black or white, red or blue), and whether they follow the art column by column.
struct Row {
    int pure = 0, grey = 0, matching = 0;
};
Row ReadRow(const test::RenderTarget& t, int left, int top, const test::PixelFn& art) {
    Row row;
    for (int i = 2; i < kSize - 2; ++i) {
        const uint32_t c = t.Pixel(left + i, top + kSize / 2);
        const uint32_t want = art(i, 0);
        int off = 0;
        for (int shift : {24, 16, 8}) {
            const int a = static_cast<int>((c >> shift) & 255), b = static_cast<int>((want >> shift) & 255);
            off = std::max(off, std::abs(a - b));
        }
        row.matching += off <= 2 ? 1 : 0;
        const bool pure = off <= 2 || std::max({test::Red(c), test::Green(c), test::Blue(c)}) < 3 ||
                          std::min({test::Red(c), test::Green(c), test::Blue(c)}) > 252;
        row.pure += pure ? 1 : 0;
        row.grey += pure ? 0 : 1;
    }
    return row;
}

class FilterTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::WriteImage(dir_.File("Stripes.png"), kSize, kSize, Stripe));
        ASSERT_TRUE(test::WriteImage(dir_.File("RedBlue.png"), kSize, kSize, RedBlue));
        test::CopyFonts(dir_);
        target_ = test::OpenRenderTarget(GetParam(), 480, 320);
        if (!target_->renderer) GTEST_SKIP() << "no such renderer here: " << SDL_GetError();
    }
    test::ScratchDir dir_;
    std::unique_ptr<test::RenderTarget> target_;
};

TEST_P(FilterTest, OnlyArtOnWholePixelsIsSampledNearestAndEachShowsItsArt) {
    struct Case {
        const char* what;
        Placed at;
        bool nearest;  // texels one to one on whole pixels
    };
    const Case cases[] = {
        {"on whole pixels", {100, 100}, true},
        {"a 64th of a pixel off (the atlas's inset)", {100.01f, 100}, true},
        {"half a pixel off", {100.5f, 100}, false},
        {"a quarter pixel down", {100, 100.25f}, false},
        {"drawn half as large again", {100, 100, 1.5f}, false},
        {"turned", {100, 100, 1, 10}, false},
    };
    SdlImageStore images(target_->renderer, dir_.Path(), 1);
    SdlText text(dir_.Path());
    SdlRenderer drawer(target_->renderer, images, text);
    const int stripes = images.Find("Stripes.png").texture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Group stage;
        Put(stage, stripes, c.at);
        const SdlRenderer::Capture capture = DrawCaptured(drawer, stage);
        ASSERT_EQ(capture.calls.size(), 1u);
        EXPECT_EQ(capture.calls[0].nearest, c.nearest);
        if (c.at.scale == 1 && c.at.rotation == 0 && c.at.y == 100) {  // the stripes run down
            const Row row = ReadRow(*target_, 100 - kSize / 2, 100 - kSize / 2, Stripe);
            if (c.nearest) {
                EXPECT_EQ(row.matching, kSize - 4);  // the art's own texels, column by column
            } else {
                EXPECT_GT(row.grey, (kSize - 4) / 2);  // filtered between stripes, as before
            }
        }
        SDL_RenderPresent(target_->renderer);
    }
}

// A page has one filter for the whole frame, set before its first call: nearest in a frame where
// every quad drawn from it lands on whole pixels, filtered in one where any does not, and each
// call shows its own art either way (the other page's too, between them).
TEST_P(FilterTest, APageIsSampledNearestInFramesWhereAllItsQuadsLandOnWholePixels) {
    SdlImageStore images(target_->renderer, dir_.Path(), 1);
    SdlText text(dir_.Path());
    SdlRenderer drawer(target_->renderer, images, text);
    const int stripes = images.Find("Stripes.png").texture;
    const int redBlue = images.Find("RedBlue.png").texture;
    struct Frame {
        const char* what;
        float secondX;  // the second stripes image's place; the first is on whole pixels
        bool stripesNearest;
    };
    const Frame frames[] = {
        {"both on whole pixels", 200, true},
        {"the second half a pixel off", 200.5f, false},
        {"both on whole pixels again", 200, true},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        Group stage;
        // Separate calls: the pages alternate.
        Put(stage, stripes, {100, 60});
        Put(stage, redBlue, {100, 200});
        Put(stage, stripes, {f.secondX, 60});
        Put(stage, redBlue, {200, 200});
        const SdlRenderer::Capture capture = DrawCaptured(drawer, stage);
        ASSERT_EQ(capture.calls.size(), 4u);
        EXPECT_EQ(capture.calls[0].nearest, f.stripesNearest);
        EXPECT_EQ(capture.calls[2].nearest, f.stripesNearest);
        EXPECT_TRUE(capture.calls[1].nearest);
        EXPECT_TRUE(capture.calls[3].nearest);
        const std::vector<uint32_t> drawn = target_->Pixels();
        // On whole pixels an image shows its own texels whichever filter its page has.
        EXPECT_EQ(ReadRow(*target_, 100 - kSize / 2, 60 - kSize / 2, Stripe).matching, kSize - 4);
        EXPECT_EQ(ReadRow(*target_, 100 - kSize / 2, 200 - kSize / 2, RedBlue).matching, kSize - 4);
        EXPECT_EQ(ReadRow(*target_, 200 - kSize / 2, 200 - kSize / 2, RedBlue).matching, kSize - 4);
        const Row second = ReadRow(*target_, 200 - kSize / 2, 60 - kSize / 2, Stripe);
        if (f.stripesNearest) {
            EXPECT_EQ(second.matching, kSize - 4);
        } else {
            EXPECT_GT(second.grey, (kSize - 4) / 2);  // filtered between the stripes
        }
        // The capture replayed alone draws the same pixels.
        SDL_RenderPresent(target_->renderer);
        SdlRenderer::Replay(target_->renderer, capture);
        EXPECT_EQ(target_->Pixels(), drawn);
        SDL_RenderPresent(target_->renderer);
    }
}

// Only the window's renderer filters; SDL's software renderer samples nearest whatever it is told.
INSTANTIATE_TEST_SUITE_P(Renderers, FilterTest, ::testing::Values(true), test::RendererName);

}  // namespace
}  // namespace bm
