#pragma once
// A whole game on the headless backend with the battle scene entered and its intro stopped, so a
// test sets up EnemyLayer by hand and runs the enemy loop frame by frame (EnemyLoop), or ticks the
// runtime when clock time matters (splash timers and tweens).

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleState.h"
#include "battle/Camera.h"
#include "battle/enemies/Enemy.h"
#include "battle/gameplay.h"
#include "platform/Runtime.h"
#include "platform/headless/Headless.h"
#include "profile/varibles.h"
#include "support/StartedGame.h"

namespace bm::testing {

class EnemyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        docs_ = std::filesystem::temp_directory_path() /
                ("bm-enemies-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(docs_);
        std::filesystem::create_directories(docs_);
        world_ = std::make_unique<test::StartedGame>(docs_.string());
        world_->Start();
        // Past the splash first, so its timer cannot change scene in the middle of a test.
        world_->PastSplash(400);
        rt().GotoScene("gameplay", Transition::None);
        for (int i = 0; i < 10 && (rt().CurrentSceneName() != "gameplay" || rt().IsTransitioning()); ++i) {
            rt().Tick();
        }
        ASSERT_EQ(rt().CurrentSceneName(), "gameplay");
        b_ = BattleOf(rt().CurrentScene());
        ASSERT_NE(b_, nullptr);
        // No intro and no frame loop: the test drives the enemy loop itself.
        for (const char* name :
             {kIntroAnimation, kGameAnimation, kPanCameraAnimation, kShakeCameraAnimation}) {
            rt().RemoveFrameHandler(name);
        }
        b().Camera.SetCameraMode("false");
        b().Camera.SetCameraOffset(0);
        b().Layers.GetWorldGroup()->x = 0;
        b().Layers.GetWorldGroup()->rotation = 0;
        b().Stage.HorizonY = 178;
        b().Stage.GroundY = 290;
        b().Stage.Difficulty = 1;
        b().Vitals.SetPlayerLife(100);
        b().Vitals.SetArmor(0);
        b().Layers.GetEnemyLayer()->Clear();
        b().Stage.FreeLanes.clear();
        backend().audio.TakePlayed();
    }

    void TearDown() override {
        b_ = nullptr;
        world_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(docs_, ignored);
    }

    Runtime& rt() { return world_->rt(); }
    Game& game() { return world_->game(); }
    BattleState& b() { return *b_; }
    HeadlessBackend& backend() { return world_->backend; }
    Group& layer() { return *b().Layers.GetEnemyLayer(); }

    /// A zombie of a kind at world (x, y) with an action, its depth scale taken at y (uncapped),
    /// put on top of EnemyLayer.
    std::shared_ptr<Enemy> Place(const std::string& kind, float x, float y, const std::string& action) {
        auto e = NewEnemy(b(), KindNamed(kind)->id);
        e->x = x;
        e->y = y;
        e->Action = ActionWord::Named(action).value();
        e->SetScale = e->DepthScale();
        e->ApplyScale();
        layer().Add(e);
        return e;
    }

    /// Runs the enemy loop n times.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) EnemyLoop(b());
    }
    /// Ticks the runtime until the clock has moved on by at least ms.
    void RunMs(double ms) {
        const int64_t until = rt().NowMs() + static_cast<int64_t>(ms);
        while (rt().NowMs() < until) rt().Tick();
    }

    std::vector<std::string> Played() { return backend().audio.TakePlayed(); }
    static bool Contains(const std::vector<std::string>& files, const std::string& file) {
        for (const auto& f : files) {
            if (f == file) return true;
        }
        return false;
    }

    template <class T>
    std::vector<T*> ObjectsOf() {
        std::vector<T*> out;
        for (const auto& child : layer().Children()) {
            if (auto* o = dynamic_cast<T*>(child.get())) out.push_back(o);
        }
        return out;
    }

  private:
    std::filesystem::path docs_;
    std::unique_ptr<test::StartedGame> world_;
    BattleState* b_ = nullptr;
};

}  // namespace bm::testing
