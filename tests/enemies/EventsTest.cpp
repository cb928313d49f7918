// The tick's event lists: what the enemy loop and the player's blows report, in order.

#include "EnemyFixture.h"
#include "battle/Weapons.h"

namespace bm::testing {
namespace {

// A zombie at the front about to land its blow (or throw) this frame.
std::shared_ptr<Enemy> AboutToStrike(std::shared_ptr<Enemy> e) {
    // With the timer already at AttackSpeed the strike falls in the very next loop frame, so one
    // Frames(1) is enough. The zombie is handed back so that the call can wrap Place.
    e->NextPosition = 2;
    e->AttackTimer = e->AttackSpeed;
    return e;
}

class EventsTest : public EnemyTest {
  protected:
    std::shared_ptr<Enemy> Striker(const std::string& kind, float x) {
        // The y of 290 is the fixture's GroundY, the front of the field.
        return AboutToStrike(Place(kind, x, 290, "Attacking"));
    }
};

TEST_F(EventsTest, EachKindsBlowIsReportedWithItsPowerSideAndKindOfBlow) {
    struct Case {
        const char* kind;
        KindId id;
        AttackTypeWord attack;
    };
    for (const Case& c :
         {Case{"Basic", KindId::Basic, attack::Slash}, Case{"Stalker", KindId::Stalker, attack::Slash},
          Case{"Tank", KindId::Tank, attack::Blunt}, Case{"Slasher", KindId::Slasher, attack::Metalic}}) {
        SCOPED_TRACE(c.kind);
        layer().Clear();
        // The enemy loop adds to the lists without emptying them, so the blow of the previous case
        // would still be counted.
        b().Events.Clear();
        b().Camera.SetCameraMode(camera::Idle);
        // Restored for each case, so that the blows of earlier kinds don't add up on the player.
        b().Vitals.SetPlayerLife(100);
        auto z = Striker(c.kind, 240);
        Frames(1);
        ASSERT_EQ(b().Events.blows.size(), 1u);
        const BlowEvent& blow = b().Events.blows[0];
        EXPECT_EQ(blow.kind, c.id);
        EXPECT_EQ(blow.power, z->AttackPower);
        // An unhurt zombie strikes from the camera's left; the next test covers the other side.
        EXPECT_EQ(blow.from, hitfrom::CamLeft);
        EXPECT_EQ(blow.attack, c.attack);
        EXPECT_TRUE(b().Events.throws.empty());
        EXPECT_TRUE(b().Events.kills.empty());
    }
}

TEST_F(EventsTest, ABlowWithoutTheRightForearmComesFromTheRight) {
    auto z = Striker("Basic", 240);
    // The flag, the sprite and the Life are set together to match a forearm that is already
    // severed, so the side doesn't depend on whether the loop severs before it strikes. One
    // missing forearm doesn't kill a Basic, so it still lands its blow.
    z->RightLowerArmAttached = false;
    z->Part(PartId::RightLowerArm).sprite->visible = false;
    z->Part(PartId::RightLowerArm).Life = 0;
    Frames(1);
    ASSERT_EQ(b().Events.blows.size(), 1u);
    EXPECT_EQ(b().Events.blows[0].from, hitfrom::CamRight);
}

TEST_F(EventsTest, AThrowAndThenTheCrowbarsArrivalAsABlowFromTheThrownObject) {
    auto thrower = Place("Thrower", 240, 290, "AltAttack");
    AboutToStrike(thrower);
    Frames(1);
    ASSERT_EQ(b().Events.throws.size(), 1u);
    EXPECT_EQ(b().Events.throws[0].kind, KindId::Thrower);
    EXPECT_FLOAT_EQ(b().Events.throws[0].x, 240);
    EXPECT_TRUE(b().Events.blows.empty());
    // The timer can't reach this within the frames below, so the blow that arrives can only come
    // from the first throw.
    thrower->AttackSpeed = 1000000;  // no second throw
    // The crowbar needs some frames to fly. The limit of 30 makes a throw that never lands fail at
    // the assert below and not hang.
    for (int i = 0; i < 30 && b().Events.blows.empty(); ++i) Frames(1);
    ASSERT_EQ(b().Events.blows.size(), 1u);
    EXPECT_EQ(b().Events.blows[0].from, hitfrom::Thrown);
    EXPECT_EQ(b().Events.blows[0].attack, attack::Crowbar);
    // The expected power is worked out from the kind's row at the current difficulty.
    EXPECT_EQ(b().Events.blows[0].power, RowOf(KindId::Thrower).AttackPowerAt(b().Stage.Difficulty));
    EXPECT_EQ(b().Events.throws.size(), 1u);
}

TEST_F(EventsTest, NoBlowWhileTheStrikeIsNotDue) {
    auto z = Place("Basic", 240, 290, "Attacking");
    z->AttackSpeed = 1000000;
    Frames(5);
    // Empty covers all the lists at once, so five frames of waiting must leave no trace of any
    // sort.
    EXPECT_TRUE(b().Events.Empty());
}

TEST_F(EventsTest, AHitThatKillsIsAHitThenAKillAndAHeadshotOnlyOnTheHead) {
    struct Case {
        PartId part;
        bool headshot;
    };
    for (const Case& c :
         {Case{PartId::Head, true}, Case{PartId::Body, false}, Case{PartId::LeftUpperArm, false}}) {
        SCOPED_TRACE(PartName(c.part));
        layer().Clear();
        b().Events.Clear();
        auto z = Place("Stalker", 200, 250, "Walking");
        // With 10 weapon damage against a Life of 1, any part factor above 0.1 kills, so each case
        // ends in a kill whatever the part.
        z->Life = 1;
        b().Weapon.SetWeaponDamage(10);
        EnemyPart& part = z->Part(c.part);
        // No loop frame is run, so both the hit and the kill are reported within this one call.
        HitEnemyPart(b(), part.Name, *z, part);
        ASSERT_EQ(b().Events.hits.size(), 1u);
        EXPECT_EQ(b().Events.hits[0].kind, KindId::Stalker);
        EXPECT_EQ(b().Events.hits[0].part, c.part);
        EXPECT_DOUBLE_EQ(b().Events.hits[0].damage, 10 * PartDamageFactor(part.Name));
        ASSERT_EQ(b().Events.kills.size(), 1u);
        EXPECT_EQ(b().Events.kills[0].kind, KindId::Stalker);
        EXPECT_EQ(b().Events.kills[0].headshot, c.headshot);
        // The zombie has left the layer by now, but z still holds it, so its Score can be read.
        EXPECT_EQ(b().Events.kills[0].score, z->Score);
        EXPECT_FLOAT_EQ(b().Events.kills[0].x, 200);
    }
}

TEST_F(EventsTest, AHitThatLeavesTheZombieStandingIsNoKill) {
    auto z = Place("Tank", 200, 250, "Walking");
    b().Weapon.SetWeaponDamage(1);
    EnemyPart& body = z->Part(PartId::Body);
    HitEnemyPart(b(), body.Name, *z, body);
    EXPECT_EQ(b().Events.hits.size(), 1u);
    EXPECT_TRUE(b().Events.kills.empty());
    // A dead zombie reports nothing more.
    z->DealDamage(100000);
    // DealDamage called on its own can report a kill. The second call finds the zombie already
    // dead, and the count stays at 1.
    EXPECT_EQ(b().Events.kills.size(), 1u);
    z->DealDamage(100000);
    EXPECT_EQ(b().Events.kills.size(), 1u);
}

TEST_F(EventsTest, ADisarmedZombieDiesInTheLoopAsAKill) {
    auto z = Place("Basic", 200, 250, "Walking");
    // Both forearms are needed, as a Basic survives the loss of one. No weapon is involved, so the
    // kill comes with no hit beside it and is never a headshot.
    z->Part(PartId::LeftLowerArm).Life = 0;
    z->Part(PartId::RightLowerArm).Life = 0;
    Frames(1);
    ASSERT_EQ(b().Events.kills.size(), 1u);
    EXPECT_FALSE(b().Events.kills[0].headshot);
    EXPECT_TRUE(b().Events.hits.empty());
}

TEST_F(EventsTest, TheFrameOfPlayClearsTheLists) {
    auto z = Striker("Basic", 240);
    Frames(1);
    // The blow is still listed after the enemy loop has finished, so it can be read until the next
    // GameAnimation clears it.
    ASSERT_FALSE(b().Events.Empty());
    GameAnimation(b());
    EXPECT_TRUE(b().Events.Empty());
}

}  // namespace
}  // namespace bm::testing
