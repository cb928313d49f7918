#pragma once
// A battle on the headless backend: the world without start-up (support/HeadlessWorld.h), the
// profile set as the test asks, the `gameplay` scene entered with no transition. Helpers run frames, touch,
// tap and place zombies by hand.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleState.h"
#include "battle/Scenes.h"
#include "battle/enemies/Enemy.h"
#include "battle/gameplay.h"
#include "platform/Runtime.h"
#include "support/HeadlessWorld.h"
#include "widgets/movieclip.h"
#include "widgets/ui.h"

namespace bm::battletest {

using Services = test::HeadlessWorld;

/// An empty scene standing in for the screens a battle leads to.
class StandInScene : public Scene {
  public:
    explicit StandInScene(Runtime& rt) : rt_(rt) {}
    GroupRef New() override { return rt_.NewGroup(nullptr); }

  private:
    Runtime& rt_;
};

/// The profile a battle is built from.
struct BattleSetup {
    int level = 1;
    int difficulty = 1;
    int weapon = 1;
    std::vector<int> weaponLevels{1, 0, 0, 0, 0, 0, 0};
    int armor = 0;
    int ammo = 20;
    int fuel = 100;
    int scoreMod = 10;
    LocalDate date{2026, 12, 23};
    bool sound = true;
    bool music = true;
    bool blood = true;
};

class BattleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        docs_ = std::filesystem::temp_directory_path() /
                ("bm-battle-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(docs_);
        std::filesystem::create_directories(docs_);
        services_ = std::make_unique<Services>(docs_.string(), Adaptation());
        rt().RegisterScene("gameplay", [this] { return MakeGameplay(services_->game); });
    }

    /// Swaps services of the backend before the world is made; none by default.
    virtual Services::Adapt Adaptation() { return nullptr; }

    void TearDown() override {
        services_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(docs_, ignored);
    }

    Runtime& rt() { return services_->rt; }
    varibles& profile() { return services_->profile; }
    HeadlessBackend& backend() { return services_->backend; }
    Partical& particles() { return services_->particles; }
    Services& services() { return *services_; }
    /// Registers empty stand-ins for scenes the battle may change to.
    void RegisterStandIns(std::initializer_list<const char*> names) {
        for (const char* name : names)
            rt().RegisterScene(name, [this] { return std::make_unique<StandInScene>(rt()); });
    }

    void Configure(const BattleSetup& s) {
        varibles& p = profile();
        p.SetSelectedLevel(s.level);
        p.SetDifficulty(s.difficulty);
        p.SetSelectedWeapon(s.weapon);
        for (int i = 1; i <= 7; ++i) p.SetWeaponsLevelArray(i, s.weaponLevels[static_cast<size_t>(i - 1)]);
        p.SetPlayerArmor(s.armor);
        p.SetRemainingPlayerAmmo(s.ammo);
        p.SetRemainingPlayerFuel(s.fuel);
        p.SetPlayerScoreMod(s.scoreMod);
        p.SetSoundOn(s.sound);
        p.SetMusicOn(s.music);
        p.SetBloodOn(s.blood);
        backend().device.SetToday(s.date);
    }

    /// Enters the battle; the intro pan is then running.
    BattleState& Start(const BattleSetup& s = {}) {
        Configure(s);
        rt().GotoScene("gameplay", Transition::None);
        rt().Tick();
        BattleState* b = BattleOf(rt().CurrentScene());
        EXPECT_NE(b, nullptr);
        return *b;
    }

    /// Enters the battle and runs the intro pan to its end (play has begun).
    BattleState& StartPlay(const BattleSetup& s = {}) {
        BattleState& b = Start(s);
        for (int i = 0; i < 200 && b.Stage.GameState == "Intro"; ++i) rt().Tick();
        EXPECT_EQ(b.Stage.GameState, "Gameplay");
        return b;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt().Tick();
    }

    void Touch(TouchPhase phase, float x, float y) { rt().HandleTouch(phase, x, y); }
    void Swipe(float x1, float y1, float x2, float y2, int steps) {
        Touch(TouchPhase::Began, x1, y1);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Touch(TouchPhase::Moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
            rt().Tick();
        }
        Touch(TouchPhase::Ended, x2, y2);
    }
    void Tap(float x, float y) {
        Touch(TouchPhase::Began, x, y);
        rt().Tick();
        Touch(TouchPhase::Ended, x, y);
    }

    /// A zombie of a kind placed by hand at world (x, y), attacking-ready and at scale for its y.
    std::shared_ptr<Enemy> PlaceZombie(BattleState& b, const std::string& kind, float x, float y,
                                       const std::string& action = "Walking") {
        auto e = NewEnemy(b, KindNamed(kind)->id);
        e->SetPosition(x, y);
        e->Action = ActionWord::Named(action).value();
        e->SetScale = std::min(e->DepthScale(), e->SizeModifier);
        e->ApplyScale();
        b.Layers.GetEnemyLayer()->Add(e);
        b.Stage.EnemiesSpawned += 1;
        return e;
    }

    std::vector<std::string> TakePlayed() { return backend().audio.TakePlayed(); }

  private:
    std::filesystem::path docs_;
    std::unique_ptr<Services> services_;
};

}  // namespace bm::battletest
