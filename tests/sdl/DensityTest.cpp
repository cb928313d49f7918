// Art density by drawn size in the window: a zombie far down the street samples its rig's lighter
// variant from the same shared page, and the street looks as it does drawn from every zombie's own
// variant (at most 0.2 % of pixels off by more than 16 levels).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SdlBattle.h"
#include "SdlTestUtil.h"
#include "battle/BattleState.h"
#include "battle/enemies/Enemy.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

namespace bm {
namespace {

constexpr int kStreetW = 960, kStreetH = 640;

/// A drawer of trees built on another store, through its own image store: ids mapped by file.
struct StreetDrawing {
    StreetDrawing(SDL_Renderer* renderer, bool lighter)
        : images(renderer, BM_ASSETS_DIR, 2), text(BM_ASSETS_DIR) {
        images.SetLighterRigs(lighter);
        drawer = std::make_unique<SdlRenderer>(renderer, images, text);
    }
    void Map(const DisplayObject& o) {
        if (o.GetKind() == DisplayObject::Kind::Image) {
            const auto& image = static_cast<const Image&>(o);
            if (image.texture < 0) return;
            if (static_cast<size_t>(image.texture) >= map.size())
                map.resize(static_cast<size_t>(image.texture) + 1, -1);
            map[static_cast<size_t>(image.texture)] = images.Find(image.file).texture;
        } else if (o.GetKind() == DisplayObject::Kind::Group) {
            for (const ObjectRef& child : static_cast<const Group&>(o).Children()) Map(*child);
        }
    }
    std::vector<uint32_t> Draw(SDL_Renderer* renderer, const Group& stage) {
        Map(stage);
        drawer->Draw(stage, kStreetW, kStreetH, &map);
        std::vector<uint32_t> pixels(static_cast<size_t>(kStreetW) * kStreetH);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kStreetW * 4);
        SDL_RenderPresent(renderer);
        return pixels;
    }
    SdlImageStore images;
    SdlText text;
    std::unique_ptr<SdlRenderer> drawer;
    std::vector<int> map;
};

/// Share of pixels whose nearest match among the other picture's pixel and its eight neighbours
/// is more than 16 levels off in a channel, and the largest such difference.
std::pair<double, int> StreetOff(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    long off = 0;
    int worst = 0;
    for (int y = 0; y < kStreetH; ++y) {
        for (int x = 0; x < kStreetW; ++x) {
            const uint32_t p = a[static_cast<size_t>(y) * kStreetW + x];
            int best = 256;
            for (int dy = -1; dy <= 1 && best > 0; ++dy) {
                for (int dx = -1; dx <= 1 && best > 0; ++dx) {
                    const uint32_t q = b[static_cast<size_t>(std::clamp(y + dy, 0, kStreetH - 1)) * kStreetW +
                                         std::clamp(x + dx, 0, kStreetW - 1)];
                    int d = 0;
                    for (int shift : {16, 8, 0})
                        d = std::max(d, std::abs(static_cast<int>((p >> shift) & 0xff) -
                                                 static_cast<int>((q >> shift) & 0xff)));
                    best = std::min(best, d);
                }
            }
            worst = std::max(worst, best);
            off += best > 16 ? 1 : 0;
        }
    }
    return {static_cast<double>(off) / (static_cast<double>(kStreetW) * kStreetH), worst};
}

class DensityTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        // Under X only (ctest's sdl_window_drawing runs it under Xvfb): the window's filtering renderer.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        const char* display = std::getenv("DISPLAY");
        if ((driver && std::string(driver) == "dummy") || !display || !*display) GTEST_SKIP() << "no display";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        window_ = SDL_CreateWindow("density", 0, 0, kStreetW, kStreetH, SDL_WINDOW_HIDDEN);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_P(DensityTest, AStreetFromFarToNearLooksTheSameDrawnFromLighterArt) {
    test::ScratchDir docs;
    HeadlessBackend headless(docs.Path());
    test::SdlBattle world(docs.Path(), headless.images);
    BattleState& b = world.StartPlay(6, 5);
    const KindId kinds[] = {KindId::Basic, KindId::Stalker, KindId::Tank, KindId::Slasher, KindId::Thrower};
    for (int i = 0; i < 30; ++i) {
        auto zombie = NewEnemy(b, kinds[i % 5]);
        // From the far end of the street to its front.
        zombie->SetPosition(30.0f + 14.0f * static_cast<float>(i), 150.0f + 5.0f * static_cast<float>(i));
        zombie->SetScale = std::min(zombie->DepthScale(), zombie->SizeModifier);
        zombie->ApplyScale();
        b.Layers.GetEnemyLayer()->Add(zombie);
    }
    for (int i = 0; i < 6; ++i) world.rt.Tick();
    StreetDrawing lighter(renderer_, true), own(renderer_, false);
    // The first drawing finds the rigs; they share their page from the next.
    lighter.Draw(renderer_, world.rt.Stage());
    own.Draw(renderer_, world.rt.Stage());
    const int loads = lighter.images.LoadCount();
    const std::vector<uint32_t> a = lighter.Draw(renderer_, world.rt.Stage());
    const std::vector<uint32_t> c = own.Draw(renderer_, world.rt.Stage());
    EXPECT_EQ(lighter.images.LoadCount(), loads) << "the lighter art came with the shared page";
    int rigsWithLighter = 0;
    for (int id : lighter.map) rigsWithLighter += id >= 0 && lighter.images.Region(id).lighter ? 1 : 0;
    EXPECT_GT(rigsWithLighter, 0);
    EXPECT_EQ(lighter.drawer->LastStats().batches, own.drawer->LastStats().batches)
        << "far and near zombies draw from one page";
    const auto [off, worst] = StreetOff(a, c);
    EXPECT_GT(worst, 0) << "the far zombies are drawn from their lighter art";
    EXPECT_LE(off, 0.002) << off * 100 << " % of pixels differ by more than 16 (worst " << worst << ")";
    std::printf("street: %d rig images with lighter art; worst pixel %d, %.3f %% off\n", rigsWithLighter,
                worst, off * 100);
}

INSTANTIATE_TEST_SUITE_P(Renderers, DensityTest, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return std::string("Window"); });

}  // namespace
}  // namespace bm
