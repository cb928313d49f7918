// A low-memory warning in battle, with the real SDL image store: only textures that no live
// display object uses are freed, so the hidden preloaded rigs and pose frames stay loaded.

#include <gtest/gtest.h>

#include "SdlBattle.h"
#include "SdlTestUtil.h"
#include "battle/enemies/Enemy.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlOffscreen.h"

namespace bm {
namespace {

TEST(LowMemoryTest, AfterAWarningInBattleANewZombieLoadsNoImage) {
    test::ScratchDir docs;
    SdlOffscreen screen(BM_ASSETS_DIR, 480, 320);
    ASSERT_TRUE(screen.Ok());
    test::SdlBattle world(docs.Path(), screen.Images(), &screen.Text());
    BattleState& b = world.StartPlay();
    for (int i = 0; i < 10; ++i) world.rt.Tick();
    ASSERT_TRUE(screen.Draw(world.rt.Stage()));

    SdlImageStore& store = screen.SdlImages();
    // The rigs wait hidden in the preload layer: not drawn, but in use.
    ASSERT_FALSE(b.Layers.GetPreloadLayer()->visible);
    ASSERT_GT(b.Layers.GetPreloadLayer()->NumChildren(), 0u);
    world.rt.HandleLowMemory();
    ASSERT_TRUE(screen.Draw(world.rt.Stage()));

    const int loads = store.LoadCount();
    std::vector<KindId> kinds;
    for (size_t k = 0; k < kKinds.size() && k < b.Stage.KindWeights.size(); ++k)
        if (b.Stage.KindWeights[k] > 0) kinds.push_back(kKinds[k].id);
    ASSERT_FALSE(kinds.empty());
    for (KindId kind : kinds) {
        auto zombie = NewEnemy(b, kind);
        zombie->SetPosition(240, 200);
        b.Layers.GetEnemyLayer()->Add(zombie);
    }
    // Through every pose the walk and the attacks show.
    for (int i = 0; i < 30; ++i) {
        world.rt.Tick();
        if (i % 10 == 0) {
            ASSERT_TRUE(screen.Draw(world.rt.Stage()));
        }
    }
    ASSERT_TRUE(screen.Draw(world.rt.Stage()));
    EXPECT_EQ(store.LoadCount(), loads) << "images were loaded again after the warning";
}

}  // namespace
}  // namespace bm
