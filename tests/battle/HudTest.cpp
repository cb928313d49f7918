// HurtPlayer with armour, the blood overlay, the camera reaction, and the HUD.

#include <cmath>

#include "BattleFixture.h"
#include "battle/Hud.h"
#include "battle/Weapons.h"

namespace bm::battletest {
namespace {

// The fraction is cut off, not rounded: 120.9 gives 000120. Six digits is a minimum width, so
// 1234567 keeps all seven.
TEST(HudRules, ScoreLabelPadsToSixDigits) {
    EXPECT_EQ(ScoreLabel(0), "000000 pts");
    EXPECT_EQ(ScoreLabel(5), "000005 pts");
    EXPECT_EQ(ScoreLabel(120.9), "000120 pts");
    EXPECT_EQ(ScoreLabel(123456), "123456 pts");
    EXPECT_EQ(ScoreLabel(1234567), "1234567 pts");
}

// The expected losses follow one rule: the damage beyond the armour counts in full, the part
// armour covers counts as its square root, and the sum is multiplied by 0.7. With damage 10 and
// armour 9 that is (1 + 3) * 0.7 = 2.8. Armour above the damage helps no further, so 30 gives the
// same as 10, and a single point saves nothing, since the root of 1 is 1.
TEST(HudRules, ArmourAbsorbsPartOfAHit) {
    struct Case {
        int damage, armor;
        double loss;
    };
    const Case cases[] = {
        {10, 0, 7},
        {10, 5, (5 + std::sqrt(5.0)) * 0.7},
        {10, 10, std::sqrt(10.0) * 0.7},
        {10, 30, std::sqrt(10.0) * 0.7},
        {10, 9, (1 + 3) * 0.7},
        {30, 1, (29 + 1) * 0.7},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LifeLoss(c.damage, c.armor), c.loss, 1e-9) << c.damage << "/" << c.armor;
}

// Playing() hands out a battle that no longer animates by itself and has no zombies, so life,
// armour and score change when the test changes them. A test that needs a step of play calls
// GameAnimation() itself.
class HudTest : public BattleTest {
  protected:
    BattleState& Playing(BattleSetup s = {}) {
        BattleState& b = StartPlay(s);
        rt().RemoveFrameHandler(kGameAnimation);
        b.Layers.GetEnemyLayer()->Clear();
        // Empties the list of sounds played while the battle was starting, so the next
        // TakePlayed() returns those of the test's own actions.
        TakePlayed();
        return b;
    }
};

// Each hit is reckoned with the armour held before it, and then one point is used. The first, at
// armour 10, costs about 2.21 life; the second, at 9, costs 2.8, leaving about 94.99 and a life
// bar at 0.95 of its width.
TEST_F(HudTest, TwoHitsWithArmourTenUseOnePointEach) {
    BattleSetup s;
    s.armor = 10;
    BattleState& b = Playing(s);
    HurtPlayer(b, 10, "HitFromCamLeft", "Slash");
    EXPECT_NEAR(b.Vitals.GetPlayerLife(), 100 - std::sqrt(10.0) * 0.7, 1e-9);
    EXPECT_EQ(b.Vitals.GetArmor(), 9);
    EXPECT_EQ(b.Hud.GetArmorText()->GetText(), "9");
    b.Camera.SetCameraMode("Pan");  // hurts, moves no camera
    HurtPlayer(b, 10, "HitFromCamLeft", "Slash");
    EXPECT_NEAR(b.Vitals.GetPlayerLife(), 100 - std::sqrt(10.0) * 0.7 - 2.8, 1e-9);
    EXPECT_EQ(b.Vitals.GetArmor(), 8);
    EXPECT_NEAR(b.Hud.GetLifeBar()->xScale, b.Vitals.GetPlayerLife() * 0.01, 1e-6);
}

// The last point of armour is used up although it absorbs nothing: (9 + 1) * 0.7 is the same 7 as
// a bare hit. After that the count must stay at 0 and not go negative.
TEST_F(HudTest, ArmourRunsOutAtZeroAndTheNextHitsLandInFull) {
    BattleSetup s;
    s.armor = 1;
    BattleState& b = Playing(s);
    b.Camera.SetCameraMode("Pan");  // keep the camera out of it
    HurtPlayer(b, 10, "HitFromCamLeft", "Slash");
    EXPECT_NEAR(b.Vitals.GetPlayerLife(), 100 - (10 - 1 + 1) * 0.7, 1e-9);
    EXPECT_EQ(b.Vitals.GetArmor(), 0);
    for (int hit = 0; hit < 2; ++hit) {
        const double before = b.Vitals.GetPlayerLife();
        HurtPlayer(b, 10, "HitFromCamLeft", "Slash");
        EXPECT_NEAR(before - b.Vitals.GetPlayerLife(), 7, 1e-9);
        EXPECT_EQ(b.Vitals.GetArmor(), 0);
        EXPECT_EQ(b.Hud.GetArmorText()->GetText(), "0");
    }
}

// A hit from the left knocks the camera towards +35, one from the right towards -35, while a
// thrown object gives a plain shake of amplitude 10 with no jolt. The sound depends on the attack
// type and not on the direction.
TEST_F(HudTest, EachAttackTypeHasItsSoundAndEachDirectionItsCameraEffect) {
    struct Case {
        HitDirectionWord direction;
        AttackTypeWord type;
        const char* sound;
        bool jolt;
        float sign;
    };
    const Case cases[] = {
        {"HitFromCamLeft", "Slash", "Sound/EnemySlashAttack.mp3", true, 1},
        {"HitFromCamRight", "Blunt", "Sound/EnemyBluntAttack.mp3", true, -1},
        {"HitFromCamLeft", "Metalic", "Sound/EnemyMetalAttack.mp3", true, 1},
        {"ThrownObject", "Crowbar", "Sound/EnemyMetalPipeAttack.mp3", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BattleState& b = Playing();
        HurtPlayer(b, 10, c.direction, c.type);
        const auto played = TakePlayed();
        EXPECT_NE(std::find(played.begin(), played.end(), c.sound), played.end());
        EXPECT_EQ(b.Camera.GetCameraMode(), "Shake");
        EXPECT_EQ(b.Camera.GetCameraShake().jolt, c.jolt);
        if (c.jolt) {
            EXPECT_EQ(b.Camera.GetCameraShake().knockTo, c.sign * 35);
        } else {
            EXPECT_EQ(b.Camera.GetCameraShake().amplitude, 10);
        }
        // A second hit while the effect runs hurts but starts nothing new.
        const ShakeEffect running = b.Camera.GetCameraShake();
        const double life = b.Vitals.GetPlayerLife();
        HurtPlayer(b, 10, "HitFromCamRight", c.type);
        EXPECT_LT(b.Vitals.GetPlayerLife(), life);
        EXPECT_EQ(b.Camera.GetCameraShake().jolt, running.jolt);
        EXPECT_EQ(b.Camera.GetCameraShake().knockTo, running.knockTo);
        // Each case needs a camera at rest, so the fixture is rebuilt by hand. The battle
        // reference is dead after TearDown() and is fetched again at the top of the loop; the
        // closing SetUp() leaves a live fixture for the test framework's own TearDown().
        TearDown();
        SetUp();
    }
}

// One hit adds 80, but a hit at 150 adds nothing. The opacities checked fit the amount over 100,
// capped at 0.9: 150 shows at 0.9 and 50 at 0.5. The second figure also fixes the order, as the
// opacity is taken from the amount before that step's fading lowers it.
TEST_F(HudTest, BloodBuildsUpAndFadesAndStaysOffWithoutBlood) {
    BattleState& b = Playing();
    HurtPlayer(b, 10, "HitFromCamLeft", "Slash");
    EXPECT_EQ(b.Layers.GetGoreOverlay()->Amount, 80);
    b.Layers.GetGoreOverlay()->Amount = 150;
    HurtPlayer(b, 10, "HitFromCamLeft", "Slash");
    EXPECT_EQ(b.Layers.GetGoreOverlay()->Amount, 150);  // no more above 150
    // Called directly because Playing() removed the handler that would run it each frame.
    GameAnimation(b);
    EXPECT_FLOAT_EQ(b.Layers.GetGoreOverlay()->alpha, 0.9f);
    EXPECT_DOUBLE_EQ(b.Layers.GetGoreOverlay()->Amount, 142.5);
    b.Layers.GetGoreOverlay()->Amount = 50;
    GameAnimation(b);
    EXPECT_FLOAT_EQ(b.Layers.GetGoreOverlay()->alpha, 0.5f);
    TearDown();
    SetUp();
    BattleSetup s;
    s.blood = false;
    BattleState& dry = Playing(s);
    HurtPlayer(dry, 10, "HitFromCamLeft", "Slash");
    EXPECT_EQ(dry.Layers.GetGoreOverlay()->Amount, 0);
    GameAnimation(dry);
    EXPECT_EQ(dry.Layers.GetGoreOverlay()->alpha, 0);
}

// Once life reaches zero, the camera stays in its resting mode, which is the word "false" and not
// a boolean, and the life bar, attack input and pause button are all switched off.
TEST_F(HudTest, TheKillingBlowMovesNoCameraAndEndsPlayOnce) {
    BattleState& b = Playing();
    ResumePlay(b);
    b.Vitals.SetPlayerLife(5);
    HurtPlayer(b, 10, "HitFromCamLeft", "Slash");
    EXPECT_LE(b.Vitals.GetPlayerLife(), 0);
    EXPECT_EQ(b.Camera.GetCameraMode(), "false");
    EXPECT_FALSE(b.Hud.GetLifeBar()->visible);
    EXPECT_FALSE(b.Weapon.GetAttackInputLive());
    EXPECT_FALSE(b.Hud.GetPauseButton()->Enabled());
    // Drops the sounds of the killing blow, so the empty list below speaks for the second blow
    // alone.
    TakePlayed();
    const int armor = b.Vitals.GetArmor();
    HurtPlayer(b, 10, "HitFromCamLeft", "Slash");  // ignored entirely
    EXPECT_TRUE(TakePlayed().empty());
    EXPECT_EQ(b.Vitals.GetArmor(), armor);
}

// The two bars have different full marks: 20 rounds fill the ammo bar, so 7 gives 0.35, while 40
// fuel gives 0.4, a full mark of 100. Changing weapon must swap the bar and the icon frame
// together.
TEST_F(HudTest, UsageBarsShowTheResourceInHand) {
    BattleSetup s;
    s.weapon = 6;
    s.weaponLevels = {1, 0, 0, 0, 1, 1, 0};
    s.ammo = 20;
    s.fuel = 40;
    BattleState& b = Playing(s);
    EXPECT_FLOAT_EQ(b.Hud.GetAmmoBar()->xScale, 1);
    EXPECT_EQ(b.Hud.GetUsageIcon()->CurrentFrame(), 3);
    // The ammo is set behind the HUD's back, so SetUsageBar() is called to bring the bar up to
    // date.
    b.Vitals.SetAmmo(7);
    SetUsageBar(b);
    EXPECT_FLOAT_EQ(b.Hud.GetAmmoBar()->xScale, 0.35f);
    EquipWeapon(b, 5);
    EXPECT_EQ(b.Hud.GetUsageIcon()->CurrentFrame(), 2);
    EXPECT_FLOAT_EQ(b.Hud.GetFuelBar()->xScale, 0.4f);
    EXPECT_TRUE(b.Hud.GetFuelBar()->visible);
    EXPECT_FALSE(b.Hud.GetAmmoBar()->visible);
    EXPECT_FALSE(b.Hud.GetStaminaMarker()->visible);
}

// Weapons 1, 3 and 6 have a level above 0, so the panel holds three buttons. They are packed 61
// apart with no gap for the weapons not owned, so a button's index is not its weapon number:
// button 2 equips weapon 6, the shotgun.
TEST_F(HudTest, TheItemPanelOffersOwnedWeaponsAndChangesTheOneInHand) {
    BattleSetup s;
    s.weaponLevels = {1, 0, 2, 0, 0, 1, 0};
    BattleState& b = Playing(s);
    ASSERT_EQ(b.Hud.GetItemButtons().size(), 3u);
    EXPECT_EQ(b.Hud.GetItemButtons()[1]->DefaultImage()->file, "HUDGraphics/MachetteIconButton.png");
    EXPECT_EQ(b.Hud.GetItemButtons()[1]->x - b.Hud.GetItemButtons()[0]->x, 61);
    EXPECT_EQ(b.Hud.GetItemButtons()[2]->x - b.Hud.GetItemButtons()[1]->x, 61);
    EXPECT_FALSE(b.Hud.GetItemsGroup()->visible);

    Tap(b.Hud.GetShowItemsButton()->x, b.Hud.GetShowItemsButton()->y);
    EXPECT_TRUE(b.Hud.GetItemsGroup()->visible);
    EXPECT_EQ(b.Hud.GetHudPanel()->alpha, 0);
    EXPECT_FALSE(b.Hud.GetShowItemsButton()->Enabled());
    EXPECT_FALSE(b.Hud.GetWeaponIcon()->visible);
    EXPECT_LT(b.Hud.GetItemsGroup()->x, 0);  // sliding in from the left
    // The panel has to come to rest before a button's bounds are read below; bounds taken during
    // the slide would put the tap in the wrong place.
    Frames(20);
    EXPECT_EQ(b.Hud.GetItemsGroup()->x, b.Hud.GetItemsRestX());

    const Rect r = b.Hud.GetItemButtons()[2]->ScreenBounds();
    Tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    EXPECT_EQ(b.Weapon.GetEquippedWeapon(), "Shotgun");
    EXPECT_EQ(b.Weapon.GetStartingWeapon(), 0);
    EXPECT_FALSE(b.Hud.GetItemsGroup()->visible);
    EXPECT_EQ(b.Hud.GetHudPanel()->alpha, 1);
    EXPECT_TRUE(b.Hud.GetShowItemsButton()->Enabled());
    EXPECT_TRUE(b.Hud.GetWeaponIcon()->visible);
    EXPECT_EQ(b.Hud.GetWeaponIcon()->CurrentFrame(), 6);
    const auto played = TakePlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "Sound/Click.mp3"), played.end());
}

// The score is set directly, so ShowScore() has to be called before the label is read.
TEST_F(HudTest, KillsShowInTheScore) {
    BattleState& b = Playing();
    b.End.SetBattleScore(120);
    ShowScore(b);
    EXPECT_EQ(b.Hud.GetScoreText()->GetText(), "000120 pts");
}

// The top strip reads cleanly: no two of its plates, icons, buttons and texts lie over one another,
// the armour count sits in its box, and everything stays on screen.
TEST_F(HudTest, TheTopStripsElementsStandApart) {
    BattleSetup s;
    s.armor = 100;
    BattleState& b = Playing(s);
    b.End.SetBattleScore(999999);  // the widest score a battle shows in practice
    ShowScore(b);
    struct Item {
        const char* name;
        Rect r;
    };
    const Item items[] = {
        {"weapon icon", b.Hud.GetWeaponIcon()->ScreenBounds()},
        {"health icon", b.Hud.GetHealthIcon()->ScreenBounds()},
        {"bar frame", b.Hud.GetBarFrame()->ScreenBounds()},
        {"armor box", b.Hud.GetArmorBox()->ScreenBounds()},
        {"pause button", b.Hud.GetPauseButton()->ScreenBounds()},
        {"score", b.Hud.GetScoreText()->ScreenBounds()},
    };
    auto overlap = [](const Rect& a, const Rect& c) {
        // Strict comparisons: two elements that merely share an edge do not count as overlapping.
        return a.x1 < c.x2 && c.x1 < a.x2 && a.y1 < c.y2 && c.y1 < a.y2;
    };
    for (const Item& item : items) {
        EXPECT_GE(item.r.x1, 0) << item.name;
        EXPECT_LE(item.r.x2, 480) << item.name;
        EXPECT_GE(item.r.y1, -2) << item.name;
        for (const Item& other : items) {
            // Both references point into the same array, so comparing addresses takes each pair
            // once and never sets an item against itself.
            if (&other < &item) {
                EXPECT_FALSE(overlap(item.r, other.r)) << item.name << " / " << other.name;
            }
        }
    }
    const Rect box = b.Hud.GetArmorBox()->ScreenBounds();
    const Rect armor = b.Hud.GetArmorText()->ScreenBounds();
    // Tests the two ends of the text at its middle height, so it is the width of the three-digit
    // count that must fit the box.
    EXPECT_TRUE(box.Contains(armor.x1, (armor.y1 + armor.y2) / 2) &&
                box.Contains(armor.x2, (armor.y1 + armor.y2) / 2))
        << "armor text " << armor.x1 << ".." << armor.x2 << " in box " << box.x1 << ".." << box.x2;
    // The weapon icon and the show-items button over it stay clear of where a chainsaw may start.
    EXPECT_LE(b.Hud.GetShowItemsButton()->ScreenBounds().x2, 48);
}

// A tap on a HUD button is a press of that button only, even on its lowest edge, below the strip
// where taps fire no shot.
TEST_F(HudTest, TappingAHudButtonWithAGunInHandFiresNoShot) {
    BattleSetup s;
    s.weapon = 7;
    s.weaponLevels = {1, 0, 0, 0, 0, 1, 1};
    s.ammo = 20;
    BattleState& b = Playing(s);
    const Rect show = b.Hud.GetShowItemsButton()->ScreenBounds();
    // Half a unit inside the bottom edge, the part of the button lying lowest on the screen.
    Tap((show.x1 + show.x2) / 2, show.y2 - 0.5f);
    ASSERT_TRUE(b.Hud.GetItemsGroup()->visible);
    Frames(20);
    ASSERT_EQ(b.Hud.GetItemButtons().size(), 3u);
    // Weapons 1, 6 and 7 are owned, which makes the shotgun the second button.
    const Rect shotgun = b.Hud.GetItemButtons()[1]->ScreenBounds();
    Tap((shotgun.x1 + shotgun.x2) / 2, shotgun.y2 - 0.5f);
    EXPECT_EQ(b.Weapon.GetEquippedWeapon(), "Shotgun");
    // A shot would show twice, as a round gone from the 20 and as a mark in the decal layer.
    EXPECT_EQ(b.Vitals.GetAmmo(), 20);
    EXPECT_EQ(b.Layers.GetDecalLayer()->NumChildren(), 0u);
}

// The vibration switch: each blow that hurts buzzes the device once; off, or once the player is
// down, nothing does.
TEST_F(HudTest, ABlowThatHurtsVibratesOnlyWithTheSwitchOn) {
    BattleState& b = Playing();
    b.Camera.SetCameraMode("Pan");
    profile().SetVibrationOn(false);
    HurtPlayer(b, 10, "HitFromCamLeft", "Slash");
    EXPECT_EQ(backend().device.Vibrations(), 0);
    profile().SetVibrationOn(true);
    HurtPlayer(b, 10, "HitFromCamLeft", "Slash");
    HurtPlayer(b, 12, "ThrownObject", "Crowbar");
    EXPECT_EQ(backend().device.Vibrations(), 2);
    // With life already at 0 the next hit is ignored, so the count stays at the two earlier blows,
    // one of them a thrown object.
    b.Vitals.SetPlayerLife(0);
    HurtPlayer(b, 10, "HitFromCamLeft", "Slash");
    EXPECT_EQ(backend().device.Vibrations(), 2) << "a blow after the last one hurts no one";
}

}  // namespace
}  // namespace bm::battletest
