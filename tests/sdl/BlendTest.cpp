// Translucent overlays blend straight alpha over what is behind them, in the software renderer of
// the screenshots and in the window's accelerated one: a panel of opacity a lets exactly (1 - a) of
// a HUD text behind it through, whatever the panel's own fade.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "SdlTestUtil.h"
#include "platform/Runtime.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

namespace bm {
namespace {

constexpr int kW = 480, kH = 320;

class BlendTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        test::CopyFonts(dir_);
        ASSERT_TRUE(test::WriteSolid(dir_.File("White.png"), 8, 8, 0xffffffffu));
        // The result screens' panel: a dark slate at 249/255.
        ASSERT_TRUE(
            test::WriteSolid(dir_.File("Panel.png"), 8, 8, (40u << 24) | (45u << 16) | (53u << 8) | 249u));
        target_ = test::OpenRenderTarget(GetParam(), kW, kH);
        if (!target_->renderer) GTEST_SKIP() << "no such renderer here: " << SDL_GetError();
    }

    std::shared_ptr<Image> Place(SdlImageStore& images, Group& parent, const char* file, float x, float y,
                                 float w, float h) {
        auto image = std::make_shared<Image>();
        image->file = file;
        image->texture = images.Find(file).texture;
        image->width = w;
        image->height = h;
        image->x = x;
        image->y = y;
        parent.Add(image);
        return image;
    }

    uint32_t Pixel(int x, int y) const { return target_->Pixel(x, y); }

    test::ScratchDir dir_;
    std::unique_ptr<test::RenderTarget> target_;
};

TEST_P(BlendTest, APanelLetsThroughOnlyWhatItsOpacityLeaves) {
    SdlImageStore images(target_->renderer, dir_.Path(), 1);
    SdlText text(dir_.Path());
    ASSERT_TRUE(text.Ready());
    SdlRenderer drawer(target_->renderer, images, text);
    struct Case {
        float fade;  // the panel's own alpha (a tween's)
    };
    for (const Case& c : {Case{1.0f}, Case{0.8f}, Case{0.5f}}) {
        Group stage;
        stage.isRoot = true;
        // Behind the panel: a white field on the left, a big white HUD-like text on the right, black between.
        Place(images, stage, "White.png", 60, 160, 100, 300);
        auto score = std::make_shared<Text>(&text);
        score->SetFont("Helvetica-BoldOblique", 60);
        score->SetText("IIII");
        score->x = 360;
        score->y = 160;
        stage.Add(score);
        Place(images, stage, "Panel.png", 240, 160, 480, 320)->alpha = c.fade;
        drawer.Draw(stage, kW, kH);
        SDL_RenderFlush(target_->renderer);

        const double a = 249.0 / 255.0 * c.fade;
        auto expected = [a](double panel, double under) { return panel * a + under * (1 - a); };
        const uint32_t overWhite = Pixel(60, 160), overBlack = Pixel(200, 160);
        EXPECT_NEAR(test::Red(overWhite), expected(40, 255), 2) << "fade " << c.fade;
        EXPECT_NEAR(test::Blue(overWhite), expected(53, 255), 2) << "fade " << c.fade;
        EXPECT_NEAR(test::Red(overBlack), expected(40, 0), 2) << "fade " << c.fade;
        EXPECT_NEAR(test::Blue(overBlack), expected(53, 0), 2) << "fade " << c.fade;
        // The text's ghost is no brighter than a white field's.
        int brightest = 0;
        for (int y = 130; y < 190; ++y)
            for (int x = 300; x < 420; ++x) brightest = std::max<int>(brightest, test::Red(Pixel(x, y)));
        EXPECT_LE(brightest, std::lround(expected(40, 255)) + 2) << "fade " << c.fade;
        EXPECT_GT(brightest, std::lround(expected(40, 0)) + 1) << "no text behind the panel, fade " << c.fade;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, BlendTest, ::testing::Values(false, true), test::RendererName);

}  // namespace
}  // namespace bm
