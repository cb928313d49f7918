// The weapon table, EquipWeapon, swipes (stamina, winded, chainsaw motor, trail, slash sounds),
// taps (ammunition, pellets, gunshot marks) and the hit search.

#include <cmath>

#include "BattleFixture.h"
#include "CaseName.h"
#include "battle/BattleEnd.h"
#include "battle/Hud.h"
#include "battle/PauseScreen.h"
#include "battle/Weapons.h"

namespace bm::battletest {
namespace {

// Damage rises evenly in these rows: the knife gains 5 a level (25 to 35 at level 3), the rifle 90
// (270 to 540 at level 4) and the chainsaw 25, which makes 85 + 49 * 25 = 1310 at level 50. The
// chainsaw's cost falls unevenly, by 0.004 from level 1 to 2 but by 0.09 over the forty levels
// from 10 to 50.
TEST(WeaponTable, DamageCostAndSplashFollowTheUpgradeLevel) {
    struct Case {
        int index, level;
        const char* name;
        const char* usage;
        double damage, cost;
    };
    const Case cases[] = {
        {1, 1, "Knife", "Stamina", 25, 0},        {1, 3, "Knife", "Stamina", 35, 0},
        {2, 1, "Hatchet", "Stamina", 40, 0},      {3, 2, "Machette", "Stamina", 70, 0},
        {4, 1, "Axe", "Stamina", 70, 0},          {5, 1, "Chainsaw", "Fuel", 85, 0.196},
        {5, 2, "Chainsaw", "Fuel", 110, 0.192},   {5, 10, "Chainsaw", "Fuel", 310, 0.162},
        {5, 50, "Chainsaw", "Fuel", 1310, 0.072}, {6, 1, "Shotgun", "Ammo", 180, 1},
        {7, 1, "Rifle", "Ammo", 270, 1},          {7, 4, "Rifle", "Ammo", 540, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " L" << c.level);
        const WeaponStats w = WeaponFor(c.index, c.level);
        EXPECT_EQ(w.EquippedWeapon, c.name);
        EXPECT_EQ(w.WeaponUsageType, c.usage);
        EXPECT_EQ(w.WeaponClass, c.index >= 6 ? "Range" : "Melee");
        EXPECT_DOUBLE_EQ(w.WeaponDamage, c.damage);
        EXPECT_NEAR(w.WeaponCost, c.cost, 1e-12);
    }
    // Splash and trail are optional: the knife has no splash and the shotgun no trail. EquipWeapon
    // keeps the battle's old value where a row names none, as the equip test below checks, so an
    // empty optional does not mean zero.
    EXPECT_DOUBLE_EQ(*WeaponFor(6, 1).WeaponSplash, 30.25);
    EXPECT_DOUBLE_EQ(*WeaponFor(7, 1).WeaponSplash, 10.125);
    EXPECT_FALSE(WeaponFor(1, 1).WeaponSplash.has_value());
    EXPECT_FALSE(WeaponFor(6, 1).TrailWidth.has_value());
    EXPECT_EQ(*WeaponFor(5, 1).TrailWidth, 15);
    EXPECT_EQ(*WeaponFor(5, 1).TrailTime, 250);
    EXPECT_EQ(*WeaponFor(2, 1).TrailTime, 300);
}

TEST(WeaponTable, PelletsAndPartFactors) {
    // A shot fires the whole part of this factor as pellets, 6 for 6.05 and 2 for 2.7, but shares
    // out its damage by the unrounded factor. The mark counts and the thrown-object test below
    // depend on both readings.
    EXPECT_EQ(static_cast<int>(PelletFactor(180, 30.25)), 6);
    EXPECT_NEAR(PelletFactor(180, 30.25), 6.05, 1e-9);
    EXPECT_EQ(static_cast<int>(PelletFactor(270, 10.125)), 2);
    EXPECT_NEAR(PelletFactor(270, 10.125), 2.7, 1e-9);
    // The factor scales what the whole zombie loses, not what the part loses: a knife blow of 25
    // takes 50 from its life through the head, 25 through the body and 12.5 through an arm.
    EXPECT_EQ(PartDamageFactor("Head"), 2);
    EXPECT_EQ(PartDamageFactor("Body"), 1);
    for (const char* arm : {"LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm"}) {
        EXPECT_EQ(PartDamageFactor(arm), 0.5);
    }
}

class WeaponTest : public BattleTest {
  protected:
    // Starts a battle in play with the given weapon in hand. The list holds one upgrade level per
    // weapon, and only the entry of the weapon in hand affects its damage.
    BattleState& Armed(int weapon, std::vector<int> levels = {1, 1, 1, 1, 1, 1, 1}) {
        BattleSetup s;
        s.weapon = weapon;
        s.weaponLevels = std::move(levels);
        BattleState& b = StartPlay(s);
        // Freeze the frame loop so only the input under test changes the state.
        rt().RemoveFrameHandler(kGameAnimation);
        // On an empty layer a stroke can strike only what the test itself places. Taking the
        // sounds played so far leaves later TakePlayed calls with the test's own sounds.
        b.Layers.GetEnemyLayer()->Clear();
        TakePlayed();
        return b;
    }
    static bool Played(const std::vector<std::string>& played, const std::string& file) {
        return std::find(played.begin(), played.end(), file) != played.end();
    }
};

TEST_F(WeaponTest, ChangingWeaponsTracksTheStartingWeapon) {
    struct Case {
        int start;
        std::vector<int> changes;
        int expected;
    };
    // Swapping one gun for the other keeps the starting weapon, and so does taking the weapon
    // already in hand. A change to a different melee weapon sets it to 0, and going back does not
    // restore it: 1 to 4 to 1 ends at 0, while 6 to 7 to 6 ends at 6.
    const Case cases[] = {
        {7, {6}, 7}, {6, {7, 6}, 6}, {7, {1}, 0}, {1, {4, 1}, 0}, {1, {1}, 1}, {4, {4, 4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        BattleState& b = Armed(c.start);
        EXPECT_EQ(b.Weapon.GetStartingWeapon(), c.start);
        for (int w : c.changes) EquipWeapon(b, w);
        EXPECT_EQ(b.Weapon.GetStartingWeapon(), c.expected);
        // A fresh battle for the next case; the closing SetUp also leaves a fixture for the
        // framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(WeaponTest, EquipSetsTheRowAndKeepsWhatItDoesNotName) {
    BattleState& b = Armed(1, {3, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(b.Weapon.GetWeaponDamage(), 35);  // only the knife's level counts
    EquipWeapon(b, 7);
    EXPECT_EQ(b.Weapon.GetWeaponClass(), "Range");
    EXPECT_EQ(b.Weapon.GetTrailWidth(), 5);  // the knife's trail stays
    EXPECT_EQ(b.Weapon.GetTrailTime(), 350);
    // The icon's frame number is the item index of the weapon in hand.
    EXPECT_EQ(b.Hud.GetWeaponIcon()->CurrentFrame(), 7);
    EXPECT_TRUE(b.Hud.GetAmmoBar()->visible);
    EXPECT_FALSE(b.Hud.GetStaminaBar()->visible);
    EquipWeapon(b, 4);
    EXPECT_EQ(b.Weapon.GetWeaponSplash(), 10.125);  // the rifle's splash stays
    EXPECT_EQ(b.Weapon.GetWeaponDamage(), 70);
    EXPECT_TRUE(b.Hud.GetStaminaBar()->visible);
    EXPECT_TRUE(b.Hud.GetStaminaMarker()->visible);
    EXPECT_FALSE(b.Hud.GetAmmoBar()->visible);
}

TEST_F(WeaponTest, BladesCostNoStaminaAndNeverWind) {
    BattleState& b = Armed(4);
    Swipe(100, 200, 400, 200, 20);
    // The axe costs 0, so neither the start of the stroke nor its moves draw on stamina. With a
    // cost of 1, in the next test, the start alone takes 51.
    EXPECT_EQ(b.Vitals.GetStamina(), 100);
    EXPECT_FALSE(b.Vitals.GetWinded());
    EXPECT_TRUE(b.Weapon.GetSwipeTrail().empty());  // the touch ended in the play area
}

TEST_F(WeaponTest, AStaminaWeaponWithACostWindsAndRecoversAt25) {
    BattleState& b = Armed(1);
    b.Weapon.SetWeaponCost(1);  // the rules hold for any stamina weapon that costs something
    Touch(TouchPhase::Began, 100, 200);
    EXPECT_EQ(b.Vitals.GetStamina(), 100 - 50 - 1);
    // Each move event costs 1 whatever its length; the first one here does not even leave the
    // starting point. The 48 moves bring 49 down to 1.
    for (int i = 0; i < 48; ++i) Touch(TouchPhase::Moved, 100.0f + i, 200);
    EXPECT_EQ(b.Vitals.GetStamina(), 1);
    EXPECT_FALSE(b.Vitals.GetWinded());
    Touch(TouchPhase::Moved, 160, 200);  // stamina 1: the last unit goes
    EXPECT_EQ(b.Vitals.GetStamina(), 0);
    // Reaching 0 does not wind the player by itself. It is the next move, with nothing left to pay
    // for it, that does so and drops the trail.
    Touch(TouchPhase::Moved, 161, 200);
    EXPECT_TRUE(b.Vitals.GetWinded());
    EXPECT_TRUE(b.Weapon.GetSwipeTrail().empty());
    EXPECT_FALSE(b.Vitals.GetStaminaExhausted());
    b.Vitals.SetStamina(24.5);
    Touch(TouchPhase::Moved, 170, 200);
    EXPECT_TRUE(b.Vitals.GetWinded());
    // 25 is the exact threshold: 24.5 above was not enough. The move that ends the winded state is
    // also paid for, so 24 remains.
    b.Vitals.SetStamina(25);
    Touch(TouchPhase::Moved, 180, 200);
    EXPECT_FALSE(b.Vitals.GetWinded());
    EXPECT_EQ(b.Vitals.GetStamina(), 24);
    EXPECT_TRUE(b.Vitals.GetStaminaExhausted());
    Touch(TouchPhase::Ended, 180, 200);
    EXPECT_FALSE(b.Vitals.GetStaminaExhausted());
}

TEST_F(WeaponTest, StaminaRegainsHalfAPointAFrameAfterAPauseOf16Frames) {
    BattleState& b = Armed(1);
    // Armed took the frame loop away; stamina comes back only through it, so it is put back here.
    rt().AddFrameHandler(kGameAnimation, [&b] { GameAnimation(b); });
    b.Vitals.SetStamina(50);
    b.Vitals.SetStaminaExhausted(true);
    b.Vitals.SetExhaustTimer(0);
    // All 16 frames go into the pause: the flag is cleared by the last of them, but no stamina is
    // added yet. The ten frames after it add 10 * 0.5 = 5, and the bar's scale is the stamina as a
    // share of 100.
    Frames(16);
    EXPECT_EQ(b.Vitals.GetStamina(), 50);
    EXPECT_FALSE(b.Vitals.GetStaminaExhausted());
    Frames(10);
    EXPECT_EQ(b.Vitals.GetStamina(), 55);
    EXPECT_NEAR(b.Hud.GetStaminaBar()->xScale, 0.55, 1e-6);
    b.Vitals.SetStamina(100);
    b.Vitals.SetStaminaExhausted(true);
    // 20 frames would be enough to run the whole pause, so a timer still at 0 shows that it never
    // counted.
    Frames(20);
    EXPECT_EQ(b.Vitals.GetExhaustTimer(), 0);  // a full bar skips the step
}

TEST_F(WeaponTest, ChainsawStartCostsFuelAndTheMotorDrainsIt) {
    BattleState& b = Armed(5);
    b.Vitals.SetFuel(100);
    Touch(TouchPhase::Began, 200, 200);
    EXPECT_TRUE(b.Weapon.GetChainsawRunning());
    // The start takes 14.7, which is 75 times the level 1 cost of 0.196. The running motor then
    // takes half that cost, 0.098, each frame. The frame loop is added only after this check so
    // that the two can be measured apart.
    EXPECT_NEAR(b.Vitals.GetFuel(), 100 - 14.7, 1e-9);
    rt().AddFrameHandler(kGameAnimation, [&b] { GameAnimation(b); });
    Frames(10);
    EXPECT_NEAR(b.Vitals.GetFuel(), 100 - 14.7 - 10 * 0.098, 1e-9);
    Touch(TouchPhase::Ended, 200, 200);
    EXPECT_FALSE(b.Weapon.GetChainsawRunning());
    const double fuel = b.Vitals.GetFuel();
    Frames(5);
    EXPECT_EQ(b.Vitals.GetFuel(), fuel);
}

TEST_F(WeaponTest, TooLittleFuelToStartPlaysTheEmptySound) {
    BattleState& b = Armed(5);
    // Just short of the 14.7 a start takes. A refused start must leave the fuel as it was.
    b.Vitals.SetFuel(14);
    Touch(TouchPhase::Began, 200, 200);
    EXPECT_FALSE(b.Weapon.GetChainsawRunning());
    EXPECT_EQ(b.Vitals.GetFuel(), 14);
    EXPECT_TRUE(Played(TakePlayed(), "Sound/ChainsawEmpty.mp3"));
    // A start in the HUD strip or over the show-items button does nothing and makes no sound.
    b.Vitals.SetFuel(100);
    // The finger is lifted between the tries so that each Began opens a new touch. With the tank
    // full again, only the position can be what refuses the start.
    Touch(TouchPhase::Ended, 200, 200);
    Touch(TouchPhase::Began, 30, 100);
    EXPECT_FALSE(b.Weapon.GetChainsawRunning());
    Touch(TouchPhase::Ended, 30, 100);
    Touch(TouchPhase::Began, 200, 40);
    EXPECT_FALSE(b.Weapon.GetChainsawRunning());
    Touch(TouchPhase::Ended, 200, 40);
}

TEST_F(WeaponTest, RunningShortOfFuelStopsTheMotor) {
    BattleState& b = Armed(5);
    // Enough for one start, with 15 - 14.7 = 0.3 to spare.
    b.Vitals.SetFuel(15);
    Touch(TouchPhase::Began, 200, 200);
    ASSERT_TRUE(b.Weapon.GetChainsawRunning());
    EXPECT_NEAR(b.Vitals.GetFuel(), 0.3, 1e-9);
    // The sounds of the start are dropped, so an empty sound found below can only come from the
    // motor running short.
    TakePlayed();
    b.Vitals.SetFuel(0.1);
    Touch(TouchPhase::Moved, 220, 200);
    EXPECT_FALSE(b.Weapon.GetChainsawRunning());
    EXPECT_TRUE(b.Weapon.GetSwipeTrail().empty());
    EXPECT_TRUE(Played(TakePlayed(), "Sound/ChainsawEmpty.mp3"));
}

TEST_F(WeaponTest, SlashSoundsAreThrottledTo150Ms) {
    BattleState& b = Armed(1);
    Touch(TouchPhase::Began, 100, 200);
    Touch(TouchPhase::Moved, 130, 200);  // 30 from the last point: a sound
    Touch(TouchPhase::Moved, 160, 200);  // within 150 ms: none
    auto slashes = [](const std::vector<std::string>& played) {
        // Searching backwards from position 0 can match only at the very start of the name, so
        // this is a prefix test that counts any slash file.
        return std::count_if(played.begin(), played.end(),
                             [](const std::string& f) { return f.rfind("Sound/slash", 0) == 0; });
    };
    EXPECT_EQ(slashes(TakePlayed()), 1);
    EXPECT_FALSE(b.Weapon.GetSlashSoundReady());
    // The pause has to run out before the distance rule can be tested alone: a move that comes too
    // early would be silent for either reason.
    Frames(6);  // 200 ms
    EXPECT_TRUE(b.Weapon.GetSlashSoundReady());
    // The distance is taken from the previous touch point, not from the last point that made a
    // sound: 170 is 40 away from 130 but only 10 from 160. The next move covers 30 from 170 and
    // sounds again.
    Touch(TouchPhase::Moved, 170, 200);  // only 10 away: none
    EXPECT_EQ(slashes(TakePlayed()), 0);
    Touch(TouchPhase::Moved, 200, 200);
    EXPECT_EQ(slashes(TakePlayed()), 1);
}

TEST_F(WeaponTest, TheTrailKeepsTwoPointsAndItsLinesNarrowAway) {
    BattleState& b = Armed(2);
    Touch(TouchPhase::Began, 100, 200);
    Touch(TouchPhase::Moved, 150, 210);
    Touch(TouchPhase::Moved, 200, 220);
    ASSERT_EQ(b.Weapon.GetSwipeTrail().size(), 2u);
    // The newest point comes first, and the third point has pushed out the oldest, 100.
    EXPECT_EQ(b.Weapon.GetSwipeTrail()[0].x, 200);
    EXPECT_EQ(b.Weapon.GetSwipeTrail()[1].x, 150);
    // Three events leave 1 + 2 + 2 = 5 lines, and the newest is the last child, index 4.
    ASSERT_EQ(b.Layers.GetTrailLayer()->NumChildren(), 5u);  // one line, then two per event
    const auto* line = dynamic_cast<const Line*>(b.Layers.GetTrailLayer()->ChildAt(4));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->width, 8);
    EXPECT_EQ(line->x1, 149);  // a point short of the old position, away from the finger
    EXPECT_EQ(line->y1, 209);
    Frames(12);  // 400 ms: past the hatchet's 300
    EXPECT_EQ(b.Layers.GetTrailLayer()->NumChildren(), 0u);
    // Only the lines go when their time is up; the layer itself must stay on the stage for the
    // next stroke.
    EXPECT_EQ(b.Layers.GetTrailLayer()->Parent(), &rt().Stage());
}

TEST_F(WeaponTest, OnlyMovedEventsHitAndASlashStunsTheZombie) {
    BattleState& b = Armed(1);
    auto z = PlaceZombie(b, "Basic", 240, 290);
    EnemyPart& body = z->Part(PartId::Body);
    float x, y;
    const Rect r = body.sprite->ScreenBounds();
    x = (r.x1 + r.x2) / 2;
    // 20 below the centre of the body, so that the blow stays clear of the parts above it.
    y = (r.y1 + r.y2) / 2 + 20;
    const double life = z->Life;
    Touch(TouchPhase::Began, x, y);
    EXPECT_EQ(z->Life, life);
    Touch(TouchPhase::Moved, x + 1, y);
    EXPECT_TRUE(z->StunSlash);
    EXPECT_LT(z->Life, life);
    const double afterFirst = z->Life;
    Touch(TouchPhase::Moved, x + 2, y);
    // The touch is still down and still over the body, so the stun is the only thing that holds
    // off a second blow. Without it a slow swipe would strike once for every move event.
    EXPECT_EQ(z->Life, afterFirst);  // stunned: no second blow
    Touch(TouchPhase::Ended, x + 3, y);
}

TEST_F(WeaponTest, AStunnedZombieShieldsWhatIsDrawnBelowIt) {
    BattleState& b = Armed(1);
    auto below = PlaceZombie(b, "Basic", 240, 290);
    auto above = PlaceZombie(b, "Basic", 240, 290);
    // The stun is set by hand. The search for a hit goes from the front of the layer to the back
    // and ends at a stunned zombie, so nothing drawn behind one is reached.
    above->StunSlash = true;
    const Rect r = below->Part(PartId::Body).sprite->ScreenBounds();
    const double life = below->Life;
    Touch(TouchPhase::Began, (r.x1 + r.x2) / 2, r.y2 - 10);
    Touch(TouchPhase::Moved, (r.x1 + r.x2) / 2 + 1, r.y2 - 10);
    EXPECT_EQ(below->Life, life);
    Touch(TouchPhase::Ended, (r.x1 + r.x2) / 2 + 1, r.y2 - 10);
    // A zombie drawn above the stunned one can still be hit.
    above->StunSlash = false;
    below->StunSlash = true;
    // Whatever order the first two calls leave, taking the lower zombie out and inserting it at
    // index 0 puts it at the back. The test's own pointer keeps it alive while it is off the
    // layer.
    b.Layers.GetEnemyLayer()->Swap(0, 1);
    b.Layers.GetEnemyLayer()->ToFront(above.get());
    below->RemoveSelf();
    b.Layers.GetEnemyLayer()->InsertAt(0, below);
    const double aboveLife = above->Life;
    Touch(TouchPhase::Began, (r.x1 + r.x2) / 2, r.y2 - 10);
    Touch(TouchPhase::Moved, (r.x1 + r.x2) / 2 + 1, r.y2 - 10);
    EXPECT_LT(above->Life, aboveLife);
}

TEST_F(WeaponTest, AStunShieldsForTheFifteenLoopFramesAfterTheSlashAndNotTheSixteenth) {
    BattleState& b = Armed(1);
    auto below = PlaceZombie(b, "Basic", 100, 290);
    auto above = PlaceZombie(b, "Basic", 380, 290);  // drawn in front, far to the side
    for (auto* z : {below.get(), above.get()}) {
        // A step would move the zombies, and the fixed points they are struck at depend on where
        // they stand.
        z->MoveRate = 100000;  // no step falls due while the test runs
        z->PosTimer = 0;
    }
    auto centre = [](Enemy& z) {
        const Rect r = z.Part(PartId::Body).sprite->ScreenBounds();
        return std::pair<float, float>{(r.x1 + r.x2) / 2, r.y2 - 10};
    };
    auto slash = [&](Enemy& z) {
        // The point is worked out anew for each slash. Began alone never hits, so the one-point
        // move is what delivers the blow.
        const auto [x, y] = centre(z);
        Touch(TouchPhase::Began, x, y);
        Touch(TouchPhase::Moved, x + 1, y);
        Touch(TouchPhase::Ended, x + 1, y);
    };
    slash(*above);
    ASSERT_TRUE(above->StunSlash);
    const double life = below->Life;
    // The loop runs before the slash in each round, so round 15 strikes after exactly 15 loop
    // frames. The two zombies stand 280 points apart, which shows that the shield depends on
    // drawing order and not on overlap.
    for (int frame = 1; frame <= 15; ++frame) {
        EnemyLoop(b);
        slash(*below);
        EXPECT_EQ(below->Life, life) << "frame " << frame << " after the stun";
    }
    EnemyLoop(b);  // the 16th clears the stun
    EXPECT_FALSE(above->StunSlash);
    slash(*below);
    EXPECT_LT(below->Life, life);
}

TEST_F(WeaponTest, DeathRemainsShieldEverythingBelowThem) {
    BattleState& b = Armed(1);
    auto z = PlaceZombie(b, "Basic", 240, 290);
    // Remains are children of the enemy layer too, and they end the search wherever they lie, 160
    // points to the side in this case. ScriptedPlayer waits for the same reason when it meets an
    // object of type Body.
    DeathEmitter(b, 400, 100, 1);  // on top, far away from the zombie
    const Rect r = z->Part(PartId::Body).sprite->ScreenBounds();
    const double life = z->Life;
    Touch(TouchPhase::Began, (r.x1 + r.x2) / 2, r.y2 - 10);
    Touch(TouchPhase::Moved, (r.x1 + r.x2) / 2 + 1, r.y2 - 10);
    EXPECT_EQ(z->Life, life);
}

// A severed limb stays in the rig, hidden; it is no longer drawn, so a blow where it lay over the
// body strikes the body, even while the limb's own life is above 0.
TEST_F(WeaponTest, ASeveredLimbCanNoLongerBeStruck) {
    struct Case {
        const char* name;
        PartId cut;  // the part whose life is taken below 1
        double cutLife;
    };
    // The two ways to lose a forearm with life left in it: its own life falls below 1 without
    // reaching 0, or the upper arm is cut and takes the untouched forearm along. A search that
    // looked only at the part's life would still strike it in both cases.
    const Case cases[] = {
        {"forearm cut to 0.5", PartId::RightLowerArm, 0.5},
        {"upper arm cut, forearm intact", PartId::RightUpperArm, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleState& b = Armed(1);  // knife: 25
        auto z = PlaceZombie(b, "Basic", 240, 290, "Stand Still");
        z->Part(c.cut).Life = c.cutLife;
        // The arm is severed by the enemy loop, not by the change of life itself, so one step has
        // to run before the checks below.
        EnemyLoop(b);  // the limb rules sever the arm
        EnemyPart& forearm = z->Part(PartId::RightLowerArm);
        EnemyPart& body = z->Part(PartId::Body);
        ASSERT_FALSE(z->RightLowerArmAttached);
        ASSERT_FALSE(forearm.sprite->visible);
        ASSERT_GT(forearm.Life, 0);
        // A point where the severed forearm lay over the body and no other part is drawn.
        const Rect arm = forearm.sprite->ScreenBounds();
        // Scans the forearm's box point by point for a spot that also lies in the body's box and
        // in that of no other visible part. There the severed forearm and the body are the only
        // two candidates for the blow.
        bool found = false;
        float px = 0, py = 0;
        for (float y = arm.y1 + 1; y < arm.y2 && !found; y += 1) {
            for (float x = arm.x1 + 1; x < arm.x2 && !found; x += 1) {
                // Points above 60 are left out to keep the stroke clear of the HUD strip, where it
                // would not count.
                if (y < 60 || !body.sprite->ScreenBounds().Contains(x, y)) continue;
                bool other = false;
                for (size_t k = 0; k < z->NumChildren(); ++k) {
                    // Not every child need be a body part, so the result can be null and is tested
                    // before use.
                    EnemyPart* part = z->PartAtChild(k);
                    if (part && part != &body && part->sprite->visible &&
                        part->sprite->ScreenBounds().Contains(x, y)) {
                        other = true;
                    }
                }
                if (!other) {
                    found = true;
                    px = x;
                    py = y;
                }
            }
        }
        ASSERT_TRUE(found);
        // The forearm is drawn over the body, so a search from the front meets it first. If the
        // order were the other way round, the body would be struck anyway and the test would show
        // nothing.
        ASSERT_GT(z->IndexOf(forearm.sprite.get()), z->IndexOf(body.sprite.get()));  // it lay on top
        const double life = z->Life, armLife = forearm.Life, bodyLife = body.Life;
        Touch(TouchPhase::Began, px, py);
        Touch(TouchPhase::Moved, px, py);
        Touch(TouchPhase::Ended, px, py);
        EXPECT_EQ(forearm.Life, armLife);
        // The body part loses twice the knife's 25, while the zombie loses 25 times the body
        // factor of 1.
        EXPECT_DOUBLE_EQ(body.Life, bodyLife - 50);
        EXPECT_DOUBLE_EQ(z->Life, life - 25);
        EXPECT_TRUE(z->StunSlash);
        TearDown();
        SetUp();
    }
}

TEST_F(WeaponTest, HitEnemyPartTakesTwiceTheDamageFromThePart) {
    BattleState& b = Armed(1);  // knife: 25
    auto z = PlaceZombie(b, "Basic", 240, 290);
    ASSERT_EQ(z->Life, 71);
    EnemyPart& head = z->Part(PartId::Head);
    HitEnemyPart(b, head.Name, *z, head);
    // The part loses 2 * 25 = 50 whichever part it is, and its life may go below 0. The zombie's
    // own life drops by the part factor instead: 71 - 25 * 2 = 21 for the head, then 25 * 0.5 =
    // 12.5 less for the arm.
    EXPECT_DOUBLE_EQ(head.Life, 35.5 - 50);
    EXPECT_DOUBLE_EQ(z->Life, 21);
    EnemyPart& arm = z->Part(PartId::RightLowerArm);
    HitEnemyPart(b, arm.Name, *z, arm);
    EXPECT_DOUBLE_EQ(arm.Life, 7.1 - 50);
    EXPECT_DOUBLE_EQ(z->Life, 21 - 12.5);
}

TEST_F(WeaponTest, AShotgunShotMakesSixMarksAndDamagesAtMostOneZombie) {
    BattleState& b = Armed(6);
    b.Vitals.SetAmmo(5);
    auto a = PlaceZombie(b, "Tank", 240, 290);
    auto c = PlaceZombie(b, "Tank", 250, 290);
    const Rect r = a->Part(PartId::Body).sprite->ScreenBounds();
    const double lifeA = a->Life, lifeC = c->Life;
    Tap((r.x1 + r.x2) / 2, r.y2 - 30);
    EXPECT_EQ(b.Vitals.GetAmmo(), 4);
    // One mark for each of the six pellets, whether or not it struck something. The marks are held
    // both by the decal layer and by the particle system, so both counts are checked.
    EXPECT_EQ(b.Layers.GetDecalLayer()->NumChildren(), 6u);
    EXPECT_EQ(particles().Decals().size(), 6u);
    // Adds up two comparisons, each 0 or 1. The zombies overlap, only 10 points apart, so pellets
    // could reach either of them, yet the whole shot may hurt just one.
    const int damaged = (a->Life != lifeA) + (c->Life != lifeC);
    EXPECT_EQ(damaged, 1);
    EXPECT_FALSE(a->StunSlash || c->StunSlash);  // a shot does not stun
    EXPECT_TRUE(Played(TakePlayed(), "Sound/ShotgunShot.mp3"));
}

TEST_F(WeaponTest, ARifleShotsPelletsLieWithinItsSplash) {
    BattleState& b = Armed(7);
    // The camera offset and the position of the world group are set to the same value, since the
    // frame loop is not running to bring them together. The tap at screen x 200 then belongs at
    // world x 1000.
    b.Camera.SetCameraOffset(-800);
    b.Layers.GetWorldGroup()->x = -800;
    Tap(200, 150);
    ASSERT_EQ(b.Layers.GetDecalLayer()->NumChildren(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const DisplayObject* mark = b.Layers.GetDecalLayer()->ChildAt(i);
        // The small allowance covers float rounding for a mark that falls right on the edge of the
        // splash.
        EXPECT_LE(std::fabs(mark->x - 800 - 200), 10.125f + 1e-3f);  // world x = screen x - offset
        EXPECT_LE(std::fabs(mark->y - 150), 10.125f + 1e-3f);
    }
    EXPECT_TRUE(Played(TakePlayed(), "Sound/RifleShot.mp3"));
}

TEST_F(WeaponTest, TapsInTheHudOrWithoutAmmunitionAreIgnoredSilently) {
    BattleState& b = Armed(6);
    b.Vitals.SetAmmo(3);
    // 43 is the last whole row of the HUD strip; the next test fires at 44.
    Tap(200, 43);
    EXPECT_EQ(b.Vitals.GetAmmo(), 3);
    EXPECT_EQ(b.Layers.GetDecalLayer()->NumChildren(), 0u);
    b.Vitals.SetAmmo(1);
    Tap(200, 200);  // the last round empties the bar
    EXPECT_EQ(b.Vitals.GetAmmo(), 0);
    EXPECT_EQ(b.Hud.GetAmmoBar()->alpha, 0);
    // Drops the sound of the shot that was allowed, so that the final check hears only the tap
    // with an empty gun.
    TakePlayed();
    const size_t marks = b.Layers.GetDecalLayer()->NumChildren();
    Tap(200, 200);
    EXPECT_EQ(b.Vitals.GetAmmo(), 0);
    EXPECT_EQ(b.Layers.GetDecalLayer()->NumChildren(), marks);
    EXPECT_FALSE(Played(TakePlayed(), "Sound/ShotgunShot.mp3"));
}

TEST_F(WeaponTest, AShotAtTheHudsEdgeOfY44Fires) {
    BattleState& b = Armed(6);
    b.Vitals.SetAmmo(3);
    Tap(200, 44);
    EXPECT_EQ(b.Vitals.GetAmmo(), 2);
    EXPECT_EQ(b.Layers.GetDecalLayer()->NumChildren(), 6u);
}

TEST_F(WeaponTest, EveryPelletLeavesAGunshotMarkWithTheMarkValues) {
    BattleState& b = Armed(7);
    b.Camera.SetCameraOffset(-300);
    b.Layers.GetWorldGroup()->x = -300;
    Tap(200, 150);
    // Two pellets for a level 1 rifle. The fixed count also keeps the loop below from passing on
    // an empty list.
    ASSERT_EQ(particles().Decals().size(), 2u);
    for (const auto& d : particles().Decals()) {
        EXPECT_EQ(d->Parent(), b.Layers.GetDecalLayer().get());
        EXPECT_EQ(d->Texture, "ParticleGraphics/GunShot.png");
        EXPECT_FLOAT_EQ(d->xScale, 1);
        EXPECT_FLOAT_EQ(d->yScale, 1);
        EXPECT_EQ(d->SpawnAmount, 1);
        EXPECT_DOUBLE_EQ(d->Spray, 20);
        EXPECT_DOUBLE_EQ(d->Angle, 0);
        EXPECT_DOUBLE_EQ(d->Momentum, 40);
        EXPECT_EQ(d->Lifetime, 8);
        EXPECT_DOUBLE_EQ(d->FadeOut, 0.1);
        EXPECT_FALSE(d->UseGravity);
        EXPECT_FLOAT_EQ(d->IntialWidth, 100);
        EXPECT_FLOAT_EQ(d->IntialHeight, 100);
        // A missing mask ends the test here instead of being dereferenced on the next line.
        ASSERT_NE(d->GetMask(), nullptr);
        EXPECT_EQ(d->GetMask()->file, "ParticleMask.png");
    }
}

TEST_F(WeaponTest, APelletStrikesAThrownObjectWithItsShareOfTheUnroundedPelletCount) {
    // Rifle at level 1: damage 270 over n = 2.7 pellets, so each pellet deals 100 (not 270 / 2).
    BattleState& b = Armed(7);
    // Enough rounds for all 200 tries, so the loop below cannot run dry before a pellet lands.
    b.Vitals.SetAmmo(1000);
    CreateProjectile(b, "Crowbar", 240, 290);
    auto* crowbar = dynamic_cast<ThrownObject*>(
        b.Layers.GetEnemyLayer()->ChildAt(b.Layers.GetEnemyLayer()->NumChildren() - 1));
    ASSERT_NE(crowbar, nullptr);
    const Rect r = crowbar->ScreenBounds();
    const float x = (r.x1 + r.x2) / 2, y = (r.y1 + r.y2) / 2;
    // A tap above 44 belongs to the HUD and would never fire, which would make the loop below
    // pointless.
    ASSERT_GE(y, 44);
    // Pellets scatter within the splash and may miss, so shots are repeated until the life first
    // changes from 5. The result, -95, is the share of a single pellet.
    for (int shot = 0; shot < 200 && crowbar->Life == 5; ++shot) Tap(x, y);
    ASSERT_NE(crowbar->Life, 5) << "no pellet of 200 shots struck the crowbar";
    EXPECT_NEAR(crowbar->Life, 5 - 100, 1e-9);
}

TEST_F(WeaponTest, AThrownCrowbarTakesTwoHitsToDestroy) {
    BattleState& b = Armed(1);
    CreateProjectile(b, "Crowbar", 240, 290);
    auto* crowbar = dynamic_cast<ThrownObject*>(
        b.Layers.GetEnemyLayer()->ChildAt(b.Layers.GetEnemyLayer()->NumChildren() - 1));
    ASSERT_NE(crowbar, nullptr);
    const Rect r = crowbar->ScreenBounds();
    // The height is held at 60 or lower down the screen, because a touch in the HUD strip would
    // not strike anything.
    const float x = (r.x1 + r.x2) / 2, y = std::max(60.0f, (r.y1 + r.y2) / 2);
    Touch(TouchPhase::Began, x, y);
    Touch(TouchPhase::Moved, x, y);
    // The knife's first blow already uses up the crowbar's life of 5, but the object stays on the
    // layer; it takes the second blow to remove it.
    EXPECT_LE(crowbar->Life, 0);
    EXPECT_EQ(crowbar->Parent(), b.Layers.GetEnemyLayer().get());
    Touch(TouchPhase::Moved, x, y);
    // The crowbar pointer does not own its object and must not be used after the removal, so the
    // layer's count is checked instead.
    EXPECT_EQ(b.Layers.GetEnemyLayer()->NumChildren(), 0u);
}

// A stroke that begins in the street and ends anywhere (over the HUD, on a button it never
// pressed) ends for the weapon: the motor stops and no trail is left for the next touch to draw on.
struct StrokeEndCase {
    // Shown by PrintTo as the printed form of the case.
    const char* what;
    int weapon;
    float endX, endY;
};
// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const StrokeEndCase& c, std::ostream* os) { *os << c.what; }

class StrokeEnd : public WeaponTest, public ::testing::WithParamInterface<StrokeEndCase> {};

TEST_P(StrokeEnd, LeavesNothingRunningAndNoTrail) {
    const StrokeEndCase& c = GetParam();
    BattleState& b = Armed(c.weapon);
    Touch(TouchPhase::Began, 300, 200);
    Touch(TouchPhase::Moved, 350, 120);
    // The last move already stands at the end point, so the stroke is carried into the HUD or onto
    // the button before the finger lifts there.
    Touch(TouchPhase::Moved, c.endX, c.endY);
    Touch(TouchPhase::Ended, c.endX, c.endY);
    EXPECT_FALSE(b.Weapon.GetChainsawRunning());
    EXPECT_TRUE(b.Weapon.GetSwipeTrail().empty());
    Touch(TouchPhase::Began, 100, 250);
    // Exactly one point means that the new touch begins a trail of its own; a leftover point would
    // be joined to it by a line across the screen.
    ASSERT_EQ(b.Weapon.GetSwipeTrail().size(), 1u);
    EXPECT_EQ(b.Weapon.GetSwipeTrail().front().x, 100);
    EXPECT_EQ(b.Weapon.GetSwipeTrail().front().y, 250);
    Touch(TouchPhase::Ended, 100, 250);
}

INSTANTIATE_TEST_SUITE_P(Table, StrokeEnd,
                         ::testing::Values(StrokeEndCase{"knife over the HUD", 1, 400, 28},
                                           StrokeEndCase{"knife on the pause button", 1, 456, 24},
                                           StrokeEndCase{"knife on the show-items button", 1, 25, 24},
                                           StrokeEndCase{"chainsaw over the HUD", 5, 400, 28},
                                           StrokeEndCase{"chainsaw on the pause button", 5, 456, 24},
                                           StrokeEndCase{"chainsaw on the show-items button", 5, 25, 24}),
                         bm::PrintedCaseName());
// ---- the chainsaw's motor sound: one loop on its own channel, for as long as the motor runs

class ChainsawMotorTest : public WeaponTest {
  protected:
    std::string MotorState() { return backend().audio.StateName(AudioSystem::kMotorChannel); }
    static long Count(const std::vector<std::string>& played, const std::string& file) {
        return std::count(played.begin(), played.end(), file);
    }
};

TEST_F(ChainsawMotorTest, StartsWithTheMotorAndNeverStacksWhileSawing) {
    BattleState& b = Armed(5);
    b.Vitals.SetFuel(100);
    EXPECT_EQ(MotorState(), "stopped");
    Touch(TouchPhase::Began, 100, 200);
    ASSERT_TRUE(b.Weapon.GetChainsawRunning());
    EXPECT_EQ(MotorState(), "playing");
    EXPECT_EQ(backend().audio.FileOn(AudioSystem::kMotorChannel), "Sound/Chainsaw.mp3");
    EXPECT_EQ(backend().audio.Loops(AudioSystem::kMotorChannel), -1);
    // A long saw back and forth, 40 points a step (past the 30 of the sound rule), 200 ms apart
    // so every step is past the 150 ms pause: an accent each step, the motor started only once.
    std::vector<std::string> played = TakePlayed();
    for (int i = 0; i < 12; ++i) {
        // The touch began at 100, so the even steps go to 140 and the odd ones back to 100, which
        // makes every move 40 long, the first included.
        Touch(TouchPhase::Moved, i % 2 ? 100.0f : 140.0f, 200);
        Frames(6);
        const auto step = TakePlayed();
        played.insert(played.end(), step.begin(), step.end());
    }
    // The one start counted here belongs to the Began event, whose sounds were collected before
    // the loop.
    EXPECT_EQ(Count(played, "Sound/Chainsaw.mp3"), 1) << "the motor loop is never started again";
    EXPECT_EQ(Count(played, "Sound/ChainsawCut.mp3"), 12) << "each step past the rule saws";
    EXPECT_EQ(MotorState(), "playing");
}

TEST_F(ChainsawMotorTest, TheSlashSoundRuleStillThrottlesTheAccent) {
    BattleState& b = Armed(5);
    b.Vitals.SetFuel(100);
    Touch(TouchPhase::Began, 100, 200);
    TakePlayed();
    Touch(TouchPhase::Moved, 125, 200);  // 25: under the chainsaw's 30, no accent
    EXPECT_EQ(Count(TakePlayed(), "Sound/ChainsawCut.mp3"), 0);
    // Measured from 125, the previous touch point, although that move made no sound. The next move
    // is 40 long and would pass the distance rule, so only the time rule silences it.
    Touch(TouchPhase::Moved, 160, 200);  // 35: an accent
    Touch(TouchPhase::Moved, 200, 200);  // within 150 ms of it: none
    EXPECT_EQ(Count(TakePlayed(), "Sound/ChainsawCut.mp3"), 1);
    EXPECT_FALSE(b.Weapon.GetSlashSoundReady());
}

TEST_F(ChainsawMotorTest, StopsWhenTheMotorStops) {
    struct Case {
        const char* how;
        // The runtime and the battle are passed in because each case works on a battle that does
        // not exist yet when the table is built.
        std::function<void(Runtime&, BattleState&)> stop;
    };
    const Case cases[] = {
        {"the finger lifts", [](Runtime& t, BattleState&) { t.HandleTouch(TouchPhase::Ended, 140, 200); }},
        {"the touch is cancelled",
         [](Runtime& t, BattleState&) { t.HandleTouch(TouchPhase::Cancelled, 140, 200); }},
        {"the finger strays into the HUD strip",
         [](Runtime& t, BattleState&) { t.HandleTouch(TouchPhase::Moved, 140, 30); }},
        {"the fuel runs short",
         [](Runtime& t, BattleState& b) {
             b.Vitals.SetFuel(0.1);
             t.HandleTouch(TouchPhase::Moved, 180, 200);
         }},
        {"another weapon is taken", [](Runtime&, BattleState& b) { EquipWeapon(b, 1); }},
        {"the player falls", [](Runtime&, BattleState& b) { Defeat(b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        BattleState& b = Armed(5);
        b.Vitals.SetFuel(100);
        Touch(TouchPhase::Began, 100, 200);
        Touch(TouchPhase::Moved, 140, 200);
        // The motor has to be heard first, or the stopped state below would hold even if the
        // action did nothing.
        ASSERT_EQ(MotorState(), "playing");
        c.stop(rt(), b);
        EXPECT_FALSE(b.Weapon.GetChainsawRunning());
        EXPECT_EQ(MotorState(), "stopped");
    }
}

TEST_F(ChainsawMotorTest, APauseSilencesTheMotorAndANewTouchAfterTheResumeStartsItAgain) {
    BattleState& b = Armed(5);
    b.Vitals.SetFuel(100);
    Touch(TouchPhase::Began, 100, 200);
    ASSERT_EQ(MotorState(), "playing");
    PauseF(b);
    rt().Tick();
    // The pause lets go of the touch, so its end never reaches the saw: the stroke ends here.
    EXPECT_FALSE(b.Weapon.GetChainsawRunning());
    EXPECT_EQ(MotorState(), "stopped");
    ResumeGame(b);
    Frames(3);  // the attack input comes back 10 ms later
    EXPECT_EQ(MotorState(), "stopped") << "no finger is down";
    Touch(TouchPhase::Began, 100, 200);
    EXPECT_EQ(MotorState(), "playing");
    // With sound switched off in the pause options, a new stroke after the resume is silent.
    PauseF(b);
    rt().Tick();
    profile().SetSoundOn(false);
    ResumeGame(b);
    Frames(3);
    Touch(TouchPhase::Began, 100, 200);
    // The sound setting silences only the channel: the saw still runs, and the rules that hang on
    // the motor must not depend on sound.
    EXPECT_TRUE(b.Weapon.GetChainsawRunning());
    EXPECT_EQ(MotorState(), "stopped");
}

}  // namespace
}  // namespace bm::battletest
