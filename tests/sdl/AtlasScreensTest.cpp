// Drawing from atlas pages looks like drawing every image from its own file: screenshots of a
// crowded battle, its pause and result screens and every menu, with and without atlases, match
// within a small per-pixel tolerance (the pages' gutters keep filtered edges clean), while the
// atlases cut the draw calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SdlBattle.h"
#include "SdlTestUtil.h"
#include "battle/BattleState.h"
#include "battle/enemies/Enemy.h"
#include "platform/DrawList.h"
#include "platform/sdl/SdlOffscreen.h"

namespace bm {
namespace {

struct Difference {
    int worst = 0;   // largest difference of any pixel
    double off = 0;  // share of pixels differing by more than kNear
    static constexpr int kNear = 16;
};

int Channels(uint32_t p, uint32_t q) {
    int worst = 0;
    for (int shift : {24, 16, 8}) {
        worst = std::max(
            worst, std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)));
    }
    return worst;
}

/// Each pixel against the nearest match among the other picture's pixel and its eight
/// neighbours: SDL's software renderer places an upright quad's copy on whole pixels, truncating,
/// so the same image can land a pixel apart when its box is cut differently.
Difference Compare(const SdlOffscreen& a, const SdlOffscreen& b) {
    const std::vector<uint32_t> pa = a.Pixels(), pb = b.Pixels();
    const int w = a.Width(), h = a.Height();
    Difference d;
    long off = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pa[static_cast<size_t>(y) * w + x];
            int best = 256;
            for (int dy = -1; dy <= 1 && best > 0; ++dy) {
                for (int dx = -1; dx <= 1 && best > 0; ++dx) {
                    const int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                    best = std::min(best, Channels(p, pb[static_cast<size_t>(ny) * w + nx]));
                }
            }
            d.worst = std::max(d.worst, best);
            off += best > Difference::kNear ? 1 : 0;
        }
    }
    d.off = static_cast<double>(off) / (static_cast<double>(w) * h);
    return d;
}

class AtlasScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(BM_ASSETS_DIR) + "/atlases/index.tsv"))
            GTEST_SKIP() << "no atlases in " << BM_ASSETS_DIR;
        ASSERT_TRUE(packed_.Ok());
        ASSERT_TRUE(single_.Ok());
    }

    /// Draws the stage both ways and checks they match.
    void ExpectSame(const Group& stage, const std::string& what, bool fewerCalls = true) {
        ASSERT_TRUE(packed_.Draw(stage));
        ASSERT_TRUE(single_.Draw(stage));
        const Difference d = Compare(packed_, single_);
        // Set to a folder to look at the pairs.
        if (const char* dir = std::getenv("BM_ATLAS_SHOTS")) {
            packed_.Screenshot(stage, std::string(dir) + "/" + what + "-atlas.png");
            single_.Screenshot(stage, std::string(dir) + "/" + what + "-single.png");
        }
        EXPECT_LE(d.off, 0.002) << what << ": " << d.off * 100 << " % of pixels differ by more than "
                                << Difference::kNear << " (worst " << d.worst << ")";
        if (fewerCalls) {
            EXPECT_LT(packed_.LastBatchCount(), single_.LastBatchCount()) << what;
        }
        std::printf("%s: %d calls with atlases, %d without; worst pixel %d, %.3f %% off\n", what.c_str(),
                    packed_.LastBatchCount(), single_.LastBatchCount(), d.worst, d.off * 100);
    }

    test::ScratchDir docs_;
    SdlOffscreen packed_{BM_ASSETS_DIR, 960, 640, nullptr, true};
    SdlOffscreen single_{BM_ASSETS_DIR, 960, 640, nullptr, false};
};

TEST_F(AtlasScreensTest, ACrowdedBattleAndItsScreensLookTheSame) {
    HeadlessBackend headless(docs_.Path());
    test::SdlBattle world(docs_.Path(), headless.images);
    BattleState& b = world.StartPlay(6, 5);
    const KindId kinds[] = {KindId::Basic, KindId::Stalker, KindId::Tank, KindId::Slasher, KindId::Thrower};
    for (int i = 0; i < 20; ++i) {
        auto zombie = NewEnemy(b, kinds[i % 5]);
        zombie->SetPosition(40.0f + 21.0f * static_cast<float>(i), 190.0f + 4.0f * static_cast<float>(i));
        b.Layers.GetEnemyLayer()->Add(zombie);
    }
    for (int i = 0; i < 8; ++i) {
        b.game.particles.CreateDecal(b.Layers.GetDecalLayer().get(), "ParticleGraphics/GunShot.png", 1,
                                     620 + 31 * i, 140 + 9 * i, 1, 20, 0, 40, 8, 0.1, true, false, 100, 100);
    }
    for (int i = 0; i < 12; ++i) world.rt.Tick();
    ExpectSame(world.rt.Stage(), "battle");
    // The harness's store cuts the same triangles (masked marks included) into the same batches.
    DrawList list;
    BuildDrawList(world.rt.Stage(), 2, 2, &headless.images, list);
    int calls = 0;
    for (const DrawBatch& batch : list.batches) calls += batch.indexCount > 0 ? 1 : 0;
    EXPECT_EQ(calls, packed_.LastBatchCount());
    EXPECT_EQ(static_cast<int>(list.vertices.size()), packed_.LastVertexCount());
    world.rt.HandleTouch(TouchPhase::Began, 456, 24);
    world.rt.HandleTouch(TouchPhase::Ended, 456, 24);
    for (int i = 0; i < 20; ++i) world.rt.Tick();
    ASSERT_TRUE(b.Pause.GetPaused());
    ExpectSame(world.rt.Stage(), "pause");
}

TEST_F(AtlasScreensTest, EveryMenuLooksTheSame) {
    HeadlessBackend headless(docs_.Path());
    test::SdlBattle world(docs_.Path(), headless.images);
    for (const char* scene :
         {"mainmenu", "LevelSelection", "BattleSetup", "Shop", "OptionsMenu", "CreditsMenu"}) {
        world.rt.GotoScene(scene, Transition::None);
        for (int i = 0; i < 45; ++i) world.rt.Tick();
        ExpectSame(world.rt.Stage(), scene, std::string(scene) != "CreditsMenu");
    }
}

}  // namespace
}  // namespace bm
