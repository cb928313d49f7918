// A low-memory warning in battle, with the real SDL image store: only textures that no live
// display object uses are freed, so the hidden preloaded rigs and pose frames stay loaded, and so
// do the end screens waiting hidden for the battle's end.

#include <gtest/gtest.h>

#include <memory>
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

// A battle in play on the SDL image store, drawn, warned of low memory and drawn again.
class LowMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Ok());
        world_ = std::make_unique<test::SdlBattle>(docs_.Path(), screen_.Images(), &screen_.Text());
        b_ = &world_->StartPlay();
        Frames(10, 10);
        world_->rt.HandleLowMemory();
        ASSERT_TRUE(screen_.Draw(world_->rt.Stage()));
    }
    /// Ticks, drawing after the first and every `every` ticks from it, and after the last.
    void Frames(int n, int every) {
        for (int i = 1; i <= n; ++i) {
            world_->rt.Tick();
            if ((i - 1) % every == 0 || i == n) {
                ASSERT_TRUE(screen_.Draw(world_->rt.Stage()));
            }
        }
    }
    BattleState& b() { return *b_; }
    SdlImageStore& store() { return screen_.SdlImages(); }

  private:
    test::ScratchDir docs_;
    SdlOffscreen screen_{BM_ASSETS_DIR, 480, 320};
    std::unique_ptr<test::SdlBattle> world_;
    BattleState* b_ = nullptr;
};

TEST_F(LowMemoryTest, AfterAWarningInBattleANewZombieLoadsNoImage) {
    // The rigs wait hidden in the preload layer: not drawn, but in use.
    ASSERT_FALSE(b().Layers.GetPreloadLayer()->visible);
    ASSERT_GT(b().Layers.GetPreloadLayer()->NumChildren(), 0u);
    const int loads = store().LoadCount();
    std::vector<KindId> kinds;
    for (size_t k = 0; k < kKinds.size() && k < b().Stage.KindWeights.size(); ++k)
        if (b().Stage.KindWeights[k] > 0) kinds.push_back(kKinds[k].id);
    ASSERT_FALSE(kinds.empty());
    for (KindId kind : kinds) {
        auto zombie = NewEnemy(b(), kind);
        zombie->SetPosition(240, 200);
        b().Layers.GetEnemyLayer()->Add(zombie);
    }
    // Through every pose the walk and the attacks show.
    Frames(30, 10);
    EXPECT_EQ(store().LoadCount(), loads) << "images were loaded again after the warning";
}

struct EndCase {
    const char* name;
    bool won;
};

class EndAfterLowMemoryTest : public LowMemoryTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndAfterLowMemoryTest, TheEndScreensLoadNoImage) {
    const int loads = store().LoadCount();
    if (GetParam().won) {
        Victory(b());
    } else {
        b().Vitals.SetPlayerLife(0);
        SetLifeBar(b());
    }
    // Through the count-up to the continue button, or through the fall to the game-over buttons.
    Frames(130, 1);
    ASSERT_NE(test::Named(*b().Layers.GetResultLayer(), GetParam().won ? "ContinueButton" : "QuitButton",
                          test::Hidden::Invisible),
              nullptr)
        << "the screen shows";
    EXPECT_EQ(store().LoadCount(), loads) << "images were loaded as the battle ended";
}

INSTANTIATE_TEST_SUITE_P(Ends, EndAfterLowMemoryTest,
                         ::testing::Values(EndCase{"Won", true}, EndCase{"Lost", false}),
                         [](const ::testing::TestParamInfo<EndCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
}  // namespace bm
