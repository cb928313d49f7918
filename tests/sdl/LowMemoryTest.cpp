// A low-memory warning in battle, with the real SDL image store: only textures that no live
// display object uses are freed, so the hidden preloaded rigs and pose frames stay loaded, and so
// do the end screens waiting hidden for the battle's end.

#include <gtest/gtest.h>

#include <string>

#include "SdlBattle.h"
#include "SdlTestUtil.h"
#include "battle/BattleEnd.h"
#include "battle/Hud.h"
#include "battle/enemies/Enemy.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlOffscreen.h"
#include "support/Find.h"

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

struct EndCase {
    const char* name;
    bool won;
};

class EndAfterLowMemoryTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndAfterLowMemoryTest, TheEndScreensLoadNoImage) {
    test::ScratchDir docs;
    SdlOffscreen screen(BM_ASSETS_DIR, 480, 320);
    ASSERT_TRUE(screen.Ok());
    test::SdlBattle world(docs.Path(), screen.Images(), &screen.Text());
    BattleState& b = world.StartPlay();
    for (int i = 0; i < 10; ++i) world.rt.Tick();
    ASSERT_TRUE(screen.Draw(world.rt.Stage()));
    world.rt.HandleLowMemory();
    ASSERT_TRUE(screen.Draw(world.rt.Stage()));

    SdlImageStore& store = screen.SdlImages();
    const int loads = store.LoadCount();
    if (GetParam().won) {
        Victory(b);
    } else {
        b.Vitals.SetPlayerLife(0);
        SetLifeBar(b);
    }
    // Through the count-up to the continue button, or through the fall to the game-over buttons.
    for (int i = 0; i < 130; ++i) {
        world.rt.Tick();
        ASSERT_TRUE(screen.Draw(world.rt.Stage()));
    }
    ASSERT_NE(test::Named(*b.Layers.GetResultLayer(), GetParam().won ? "ContinueButton" : "QuitButton",
                          test::Hidden::Invisible),
              nullptr)
        << "the screen shows";
    EXPECT_EQ(store.LoadCount(), loads) << "images were loaded as the battle ended";
}

INSTANTIATE_TEST_SUITE_P(Ends, EndAfterLowMemoryTest,
                         ::testing::Values(EndCase{"Won", true}, EndCase{"Lost", false}),
                         [](const ::testing::TestParamInfo<EndCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
}  // namespace bm
