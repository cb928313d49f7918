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

/// A renderer to draw on: SDL's software one on a surface, or a hidden window's accelerated one.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
    }
};

std::unique_ptr<Target> OpenTarget(bool window) {
    auto t = std::make_unique<Target>();
    if (!window) {
        t->surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (t->surface) t->renderer = SDL_CreateSoftwareRenderer(t->surface);
        return t;
    }
    // The window's renderer is checked under X (ctest's sdl_window_drawing runs it under Xvfb);
    // without a display SDL would fall back to an off-screen GL context that proves nothing here.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    if ((driver && std::string(driver) == "dummy") || !display || !*display) return t;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return t;
    t->window = SDL_CreateWindow("blend", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    if (t->window) t->renderer = SDL_CreateRenderer(t->window, -1, SDL_RENDERER_ACCELERATED);
    return t;
}

class BlendTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        test::CopyFonts(dir_);
        ASSERT_TRUE(test::WriteSolid(dir_.File("White.png"), 8, 8, 0xffffffffu));
        // The result screens' panel: a dark slate at 249/255.
        ASSERT_TRUE(
            test::WriteSolid(dir_.File("Panel.png"), 8, 8, (40u << 24) | (45u << 16) | (53u << 8) | 249u));
        target_ = OpenTarget(GetParam());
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

    uint32_t Pixel(int x, int y) {
        uint32_t argb = 0;
        SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(target_->renderer, &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        return (argb << 8) | 0xff;  // as 0xRRGGBBAA
    }

    test::ScratchDir dir_;
    std::unique_ptr<Target> target_;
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

INSTANTIATE_TEST_SUITE_P(Renderers, BlendTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? std::string("Window") : std::string("Software");
                         });

}  // namespace
}  // namespace bm
