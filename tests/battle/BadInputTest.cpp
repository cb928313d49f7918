// Input a player (or a cat) can produce: phases in any order, a second finger, touches that start
// on the HUD and end in the field, taps during the intro, weapon changes mid-swipe. The battle
// neither crashes nor locks.

#include "BattleFixture.h"
#include "battle/Weapons.h"

namespace bm::battletest {
namespace {

class BadInputTest : public BattleTest {
  protected:
    // Play goes on afterwards: the frame loop runs and a fresh swipe still works.
    void ExpectStillPlayable(BattleState& b) {
        const int timer = b.Stage.SpawnTimer, spawned = b.Stage.EnemiesSpawned;
        Frames(3);
        EXPECT_TRUE(b.Stage.SpawnTimer != timer || b.Stage.EnemiesSpawned != spawned ||
                    b.Stage.WavePhase != 1);
        EXPECT_TRUE(b.Weapon.GetAttackInputLive());
        Touch(TouchPhase::Began, 100, 200);
        Touch(TouchPhase::Moved, 140, 200);
        EXPECT_FALSE(b.Weapon.GetSwipeTrail().empty());
        Touch(TouchPhase::Ended, 140, 200);
    }
};

TEST_F(BadInputTest, PhasesInAnyOrderAnywhereOnScreen) {
    BattleSetup s;
    s.weaponLevels = {1, 1, 1, 1, 1, 1, 1};
    BattleState& b = StartPlay(s);
    Random chaos(7);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                 TouchPhase::Cancelled};
    for (int weapon : {1, 5, 6, 3}) {
        EquipWeapon(b, weapon);
        for (int i = 0; i < 400; ++i) {
            const TouchPhase phase = phases[chaos.Int(0, 3)];
            Touch(phase, static_cast<float>(chaos.Int(-20, 500)), static_cast<float>(chaos.Int(-20, 340)));
            if (i % 7 == 0) rt().Tick();
        }
        Touch(TouchPhase::Ended, 10, 10);
    }
    EquipWeapon(b, 1);
    ExpectStillPlayable(b);
}

TEST_F(BadInputTest, MovedAndEndedWithoutABeganAndASecondFinger) {
    BattleState& b = StartPlay();
    Touch(TouchPhase::Moved, 200, 200);
    Touch(TouchPhase::Ended, 200, 200);
    Touch(TouchPhase::Cancelled, 200, 200);
    rt().HandleTouch(TouchPhase::Began, 100, 200, 0);
    rt().HandleTouch(TouchPhase::Began, 300, 200, 1);  // a second finger is not followed
    rt().HandleTouch(TouchPhase::Moved, 320, 220, 1);
    rt().HandleTouch(TouchPhase::Moved, 130, 200, 0);
    rt().HandleTouch(TouchPhase::Ended, 320, 220, 1);
    rt().HandleTouch(TouchPhase::Ended, 130, 200, 0);
    ExpectStillPlayable(b);
}

TEST_F(BadInputTest, ATouchFromTheHudIntoTheField) {
    BattleState& b = StartPlay();
    // Starting on the pause button and on the show-items button, ending in the field.
    for (float x : {454.0f, 30.0f, 240.0f}) {
        Touch(TouchPhase::Began, x, 20);
        for (int i = 1; i <= 10; ++i) {
            Touch(TouchPhase::Moved, x - 15 * i, 20.0f + 20 * i);
            rt().Tick();
        }
        Touch(TouchPhase::Ended, x - 150, 220);
    }
    EXPECT_EQ(b.Stage.GameState, "Gameplay");
    EXPECT_TRUE(b.Hud.GetPauseButton()->Enabled());
    ExpectStillPlayable(b);
}

TEST_F(BadInputTest, SwipesAndTapsDuringTheIntroUseResourcesButHitNothing) {
    BattleSetup s;
    s.weapon = 6;
    s.weaponLevels = {1, 0, 0, 0, 1, 1, 0};
    s.ammo = 10;
    s.fuel = 100;
    BattleState& b = Start(s);
    Tap(240, 200);
    EXPECT_EQ(b.Vitals.GetAmmo(), 9);
    EquipWeapon(b, 5);
    Touch(TouchPhase::Began, 240, 200);
    EXPECT_TRUE(b.Weapon.GetChainsawRunning());
    const double fuel = b.Vitals.GetFuel();
    Frames(5);
    EXPECT_EQ(b.Vitals.GetFuel(), fuel);  // no drain before play
    Touch(TouchPhase::Ended, 240, 200);
    EXPECT_EQ(b.Stage.GameState, "Intro");
    EXPECT_EQ(b.Stage.EnemiesSpawned, 0);
    for (int i = 0; i < 200 && b.Stage.GameState == "Intro"; ++i) rt().Tick();
    EXPECT_EQ(b.Stage.GameState, "Gameplay");
    EXPECT_EQ(b.Stage.EnemiesSpawned, 1);  // the first zombie comes only with play
}

TEST_F(BadInputTest, ChangingWeaponsMidSwipe) {
    BattleSetup s;
    s.weaponLevels = {1, 1, 1, 1, 1, 1, 1};
    s.fuel = 100;
    BattleState& b = StartPlay(s);
    EquipWeapon(b, 5);
    Touch(TouchPhase::Began, 200, 200);
    Touch(TouchPhase::Moved, 220, 200);
    ASSERT_TRUE(b.Weapon.GetChainsawRunning());
    EquipWeapon(b, 7);  // the touch goes to no handler now
    EXPECT_FALSE(b.Weapon.GetChainsawRunning());
    const double fuel = b.Vitals.GetFuel();
    Touch(TouchPhase::Moved, 240, 200);
    Frames(10);
    EXPECT_EQ(b.Vitals.GetFuel(), fuel);  // a gun in hand draws no fuel
    Touch(TouchPhase::Ended, 240, 200);
    EquipWeapon(b, 2);
    Touch(TouchPhase::Moved, 260, 200);  // the rest of a swipe that began with another weapon
    Touch(TouchPhase::Ended, 260, 200);
    EXPECT_EQ(b.Weapon.GetEquippedWeapon(), "Hatchet");
    ExpectStillPlayable(b);
}

TEST_F(BadInputTest, OpeningTheItemPanelMidSwipeAndTouchingUnderIt) {
    BattleSetup s;
    s.weaponLevels = {1, 1, 0, 0, 0, 0, 0};
    BattleState& b = StartPlay(s);
    Touch(TouchPhase::Began, 200, 200);
    Touch(TouchPhase::Moved, 230, 200);
    Touch(TouchPhase::Ended, 230, 200);
    Tap(b.Hud.GetShowItemsButton()->x, b.Hud.GetShowItemsButton()->y);
    ASSERT_TRUE(b.Hud.GetItemsGroup()->visible);
    Swipe(100, 250, 300, 250, 5);  // play goes on under the open panel
    EXPECT_TRUE(b.Hud.GetItemsGroup()->visible);
    Frames(20);
    const Rect r = b.Hud.GetItemButtons()[1]->ScreenBounds();
    Tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    EXPECT_EQ(b.Weapon.GetEquippedWeapon(), "Hatchet");
    ExpectStillPlayable(b);
}

TEST_F(BadInputTest, AZombieKilledWhileItsSplashIsPendingLeavesNothingDangling) {
    BattleState& b = StartPlay();
    auto z = PlaceZombie(b, "Basic", 240, 290);
    z->DealDamage(1000, "Head");
    // Leave the battle before the splash's timers and tweens have run.
    rt().RegisterScene("empty", [] {
        struct Empty : Scene {
            GroupRef New() override { return std::make_shared<Group>(); }
        };
        return std::make_unique<Empty>();
    });
    rt().GotoScene("empty", Transition::None);
    Frames(60);
    EXPECT_EQ(rt().CurrentSceneName(), "empty");
    EXPECT_FALSE(rt().HasFrameHandler(kGameAnimation));
    EXPECT_TRUE(particles().Decals().empty());
}

}  // namespace
}  // namespace bm::battletest
