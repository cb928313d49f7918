// Thrown crowbars: how they are made, their flight in frames, the hit on the player, and their
// destruction by two hits.

#include <cmath>

#include "EnemyFixture.h"

namespace bm::testing {
namespace {

// Null for two or more crowbars as well as for none, so a caller's null check also catches one
// thrown twice.
ThrownObject* OnlyCrowbar(EnemyTest& t, const std::vector<ThrownObject*>& all) {
    (void)t;
    return all.size() == 1 ? all[0] : nullptr;
}

TEST_F(EnemyTest, CrowbarStartsWhereItWasThrownAtTheThrowersDepth) {
    // Puts an earlier child in the layer, so the last-child check below shows that the crowbar was
    // added on top of it.
    Place("Basic", 100, 250, "Walking");
    CreateProjectile(b(), "Crowbar", 240, 290);
    ThrownObject* t = OnlyCrowbar(*this, ObjectsOf<ThrownObject>());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(layer().ChildAt(layer().NumChildren() - 1), t);  // drawn in front of everything
    EXPECT_EQ(t->Type, "Mover");
    EXPECT_FLOAT_EQ(t->x, 240);
    EXPECT_FLOAT_EQ(t->y, 310);  // moved 20 down after its scale was taken
    EXPECT_DOUBLE_EQ(t->SetScale, 1);
    EXPECT_FLOAT_EQ(t->xScale, 1);
    EXPECT_DOUBLE_EQ(t->Life, 5);
    EXPECT_TRUE(t->Destructable);
    EXPECT_FLOAT_EQ(t->rotation, 0);
    ASSERT_EQ(t->NumChildren(), 1u);
    auto* sprite = dynamic_cast<movieclip::Anim*>(t->ChildAt(0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->x, -20);
    EXPECT_FLOAT_EQ(sprite->y, -50);
    ASSERT_EQ(sprite->FrameCount(), 1);
    EXPECT_EQ(sprite->FrameImage(1)->file, "PropGraphics/Crowbar.png");
    EXPECT_FLOAT_EQ(sprite->FrameImage(1)->width, 16);
    EXPECT_FLOAT_EQ(sprite->FrameImage(1)->height, 77);
}

TEST_F(EnemyTest, ThrownFarBackTheCrowbarTakesLonger) {
    struct Case {
        double scale;
        int hitFrame;
    };
    b().Stage.HorizonY = 190;  // a depth span of 100, so these scales come out exact
    for (const Case& c : {Case{1, 11}, Case{0.9, 12}, Case{0.75, 14}, Case{0.5, 16}, Case{0.2, 19}}) {
        SCOPED_TRACE(c.scale);
        layer().Clear();
        b().Vitals.SetPlayerLife(100);
        // The inverse of the depth scale: a scale of 0.5 needs y 240, halfway between the horizon
        // at 190 and the front line at 290.
        CreateProjectile(b(), "Crowbar", 240, static_cast<float>(190 + 100 * c.scale));
        ThrownObject* t = OnlyCrowbar(*this, ObjectsOf<ThrownObject>());
        ASSERT_NE(t, nullptr);
        ASSERT_DOUBLE_EQ(t->SetScale, c.scale);
        int hit = 0;
        // The bound lies well past the longest flight expected, 19 frames; a crowbar that misses
        // leaves hit at 0 and fails the comparison below instead of looping on.
        for (int frame = 1; frame <= 30 && hit == 0; ++frame) {
            b().Camera.SetCameraMode("false");
            Frames(1);
            if (b().Vitals.GetPlayerLife() < 100) hit = frame;
            // Looked at only in flight: the hit takes the crowbar out of the layer, and t does not
            // own it.
            if (hit == 0) {
                ASSERT_EQ(t->Parent(), &layer());
                EXPECT_NEAR(t->rotation, -frame, 1e-4);
            }
        }
        EXPECT_EQ(hit, c.hitFrame);
        EXPECT_TRUE(ObjectsOf<ThrownObject>().empty());
    }
}

TEST_F(EnemyTest, CrowbarThrownInTheLoopFliesFromTheNextFrame) {
    auto thrower = Place("Thrower", 240, 290, "AltAttack");
    // Step 2 with a full timer makes the throw due in the very next frame.
    thrower->NextPosition = 2;
    thrower->AttackTimer = thrower->AttackSpeed;
    Frames(1);
    ThrownObject* t = OnlyCrowbar(*this, ObjectsOf<ThrownObject>());
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->SetScale, 1);
    Frames(1);
    EXPECT_NEAR(t->SetScale, 1.1, 1e-12);
}

// Each rise of 33 in difficulty adds 5 to the damage. At difficulty 1 the player is left with 100
// - 10.5 = 89.5, at 100 with 100 - 21 = 79.
TEST_F(EnemyTest, CrowbarDamageByDifficulty) {
    struct Case {
        int difficulty;
        double loss;  // with no armour: damage x 0.7
    };
    for (const Case& c : {Case{1, 15 * 0.7}, Case{34, 20 * 0.7}, Case{67, 25 * 0.7}, Case{100, 30 * 0.7}}) {
        SCOPED_TRACE(c.difficulty);
        layer().Clear();
        b().Stage.Difficulty = c.difficulty;
        b().Vitals.SetPlayerLife(100);
        b().Vitals.SetArmor(0);
        CreateProjectile(b(), "Crowbar", 240, 290);
        // Drops the sounds of the case before, so that the one found below belongs to this hit.
        Played();
        Frames(11);
        EXPECT_NEAR(b().Vitals.GetPlayerLife(), 100 - c.loss, 1e-9);
        EXPECT_TRUE(Contains(Played(), "Sound/EnemyMetalPipeAttack.mp3"));
    }
}

TEST_F(EnemyTest, OneHitLeavesTheCrowbarFlyingTheSecondDestroysIt) {
    CreateProjectile(b(), "Crowbar", 240, 290);
    // Holds a reference of its own, so that the crowbar can still be read and hit after it has
    // left the layer.
    auto ref = layer().ChildRefAt(layer().NumChildren() - 1);
    auto* t = dynamic_cast<ThrownObject*>(ref.get());
    ASSERT_NE(t, nullptr);
    Frames(3);
    t->DealDamage(25);
    // 5 - 25: the hit that takes life below zero does not remove the crowbar; the next one, which
    // finds it already there, does.
    EXPECT_DOUBLE_EQ(t->Life, -20);
    EXPECT_EQ(t->Parent(), &layer());
    Frames(1);
    EXPECT_NEAR(t->SetScale, 1.4, 1e-9);  // still flying
    t->DealDamage(3);                     // any weapon, however weak
    EXPECT_EQ(t->Parent(), nullptr);
    // Set outright on destruction, not counted down: subtracting would give -23.
    EXPECT_DOUBLE_EQ(t->Life, -999999);
    const int killed = b().Stage.EnemiesKilled;
    const int score = b().End.GetBattleScore();
    // Well past the 11 frames a flight from scale 1 takes, so a crowbar still in play would have
    // hit by now.
    Frames(20);
    EXPECT_DOUBLE_EQ(b().Vitals.GetPlayerLife(), 100);  // it hurts nobody
    EXPECT_EQ(b().Stage.EnemiesKilled, killed);
    EXPECT_EQ(b().End.GetBattleScore(), score);
    t->DealDamage(25);  // a late hit finds nothing to remove
    EXPECT_EQ(t->Parent(), nullptr);
}

// Life goes 5, 3, 1, -1 over three hits of 2 and the crowbar stays in the layer; the fourth hit
// finds it below zero and removes it.
TEST_F(EnemyTest, SmallHitsOnlyDestroyOnceLifeIsGone) {
    CreateProjectile(b(), "Crowbar", 240, 290);
    auto ref = layer().ChildRefAt(layer().NumChildren() - 1);
    auto* t = dynamic_cast<ThrownObject*>(ref.get());
    t->DealDamage(2);
    t->DealDamage(2);
    EXPECT_DOUBLE_EQ(t->Life, 1);
    EXPECT_EQ(t->Parent(), &layer());
    t->DealDamage(2);
    EXPECT_DOUBLE_EQ(t->Life, -1);
    EXPECT_EQ(t->Parent(), &layer());
    t->DealDamage(2);
    EXPECT_EQ(t->Parent(), nullptr);
}

TEST_F(EnemyTest, NotDestructableCrowbarIgnoresHits) {
    CreateProjectile(b(), "Crowbar", 240, 290);
    auto ref = layer().ChildRefAt(layer().NumChildren() - 1);
    auto* t = dynamic_cast<ThrownObject*>(ref.get());
    // Two hits of 25 would destroy an ordinary crowbar; with this off they do not even lower its
    // life.
    t->Destructable = false;
    t->DealDamage(25);
    t->DealDamage(25);
    EXPECT_DOUBLE_EQ(t->Life, 5);
    EXPECT_EQ(t->Parent(), &layer());
}

TEST_F(EnemyTest, CrowbarArrivingAfterThePlayersDeathHurtsNothing) {
    CreateProjectile(b(), "Crowbar", 240, 290);
    // Set after the throw, so the crowbar is already in the air when the player dies.
    b().Vitals.SetPlayerLife(0);
    b().Vitals.SetArmor(3);
    const int armor = b().Vitals.GetArmor();
    Played();
    Frames(11);
    EXPECT_TRUE(ObjectsOf<ThrownObject>().empty());  // removed on arrival
    EXPECT_DOUBLE_EQ(b().Vitals.GetPlayerLife(), 0);
    EXPECT_EQ(b().Vitals.GetArmor(), armor);
    EXPECT_FALSE(Contains(Played(), "Sound/EnemyMetalPipeAttack.mp3"));
}

TEST_F(EnemyTest, CrowbarsTakeNoLaneAndBlockNobody) {
    CreateProjectile(b(), "Crowbar", 240, 290);  // y 310, below the front line
    auto walker = Place("Basic", 240, 250, "Walking");
    // Makes a step due in the next frame, so a single frame tells whether the crowbar straight
    // ahead holds the walker back.
    walker->PosTimer = walker->MoveRate;
    const float y0 = walker->y;
    Frames(1);
    EXPECT_EQ(b().Stage.FreeLanes.size(), 10u);
    EXPECT_GT(walker->y, y0);
}

}  // namespace
}  // namespace bm::testing
