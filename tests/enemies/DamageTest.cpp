// Damage, severed limbs, the disarm rule, death with its splash, and the stun after a slash.

#include <cmath>

#include "EnemyFixture.h"

namespace bm::testing {
namespace {

// What the hit search does with a blow of a weapon on one part.
void Blow(Enemy& e, const std::string& partName, double weaponDamage) {
    // The lookup is by name, so a misspelt part gives null. The assert then leaves only this
    // helper, and the calling test carries on with an unhurt zombie.
    EnemyPart* part = e.PartNamed(partName);
    ASSERT_NE(part, nullptr);
    // A part loses twice the weapon damage whatever it is, while the factor below weighs only what
    // the zombie itself loses. A blow of 25 on the head takes 50 from the head's own Life and 50
    // from the zombie's, but on a forearm it takes 50 from the forearm and 12.5 from the zombie.
    part->Life -= 2 * weaponDamage;
    const double factor = partName == "Head" ? 2 : partName == "Body" ? 1 : 0.5;
    // A zombie already at or below zero takes no second DealDamage from here, though its part is
    // still worn down.
    if (e.Life > 0) e.DealDamage(weaponDamage * factor, partName);
}

TEST_F(EnemyTest, HeadHitLowersPartAndZombie) {
    auto e = Place("Basic", 200, 230, "Walking");
    Blow(*e, "Head", 25);
    // The head starts at 35.5, half the zombie's 71, so 35.5 - 50 = -14.5. The zombie keeps 71 -
    // 50 = 21.
    EXPECT_NEAR(e->PartNamed("Head")->Life, -14.5, 1e-9);
    EXPECT_NEAR(e->Life, 21, 1e-9);
    EXPECT_TRUE(e->HeadAttached);  // the head never comes off
    EXPECT_EQ(e->Parent(), &layer());
}

TEST_F(EnemyTest, ForearmHitSeversItInTheNextFrame) {
    auto e = Place("Basic", 200, 230, "Walking");
    Blow(*e, "RightLowerArm", 25);
    EXPECT_NEAR(e->PartNamed("RightLowerArm")->Life, 7.1 - 50, 1e-9);
    EXPECT_NEAR(e->Life, 71 - 12.5, 1e-9);
    // The blow only lowers numbers. The attached flag and the sprite change when the enemy loop
    // next looks at the part, hence the frame between the two sets of checks.
    EXPECT_TRUE(e->RightLowerArmAttached);
    Frames(1);
    EXPECT_FALSE(e->RightLowerArmAttached);
    EXPECT_FALSE(e->Part(PartId::RightLowerArm).sprite->visible);
    EXPECT_TRUE(e->RightUpperArmAttached);
    EXPECT_EQ(e->Parent(), &layer());  // one forearm lost: still alive
}

// The limit is strict: a part at exactly 1 stays on, and one at 0.99 comes off in the next frame.
TEST_F(EnemyTest, DetachmentThresholdIsBelowOne) {
    auto e = Place("Basic", 200, 230, "Walking");
    e->PartNamed("LeftLowerArm")->Life = 1;
    Frames(1);
    EXPECT_TRUE(e->LeftLowerArmAttached);
    e->PartNamed("LeftLowerArm")->Life = 0.99;
    Frames(1);
    EXPECT_FALSE(e->LeftLowerArmAttached);
}

// A severed upper arm takes its intact forearm in the same frame, whichever the loop visits first.
TEST_F(EnemyTest, SeveredUpperArmTakesItsForearm) {
    struct Case {
        const char* kind;
        const char* upper;
        const char* lower;
    };
    // Basic walk A draws the right forearm in front of its upper arm (forearm visited first);
    // Slasher walk A draws the left upper arm in front of its forearm (upper arm visited first).
    for (const Case& c :
         {Case{"Basic", "RightUpperArm", "RightLowerArm"}, Case{"Slasher", "LeftUpperArm", "LeftLowerArm"}}) {
        SCOPED_TRACE(c.kind);
        // The zombie of the previous case would otherwise stay on the layer and be run by the same
        // frame.
        layer().Clear();
        auto e = Place(c.kind, 200, 230, "Walking");
        // A higher index in the rig means drawn later, so in front. Checking it here proves that
        // the two cases really cover both visiting orders; should a pose be redrawn, this fails
        // instead of one order silently going untested.
        const int upperAt = e->IndexOf(e->PartNamed(c.upper)->sprite.get());
        const int lowerAt = e->IndexOf(e->PartNamed(c.lower)->sprite.get());
        EXPECT_EQ(std::string(c.kind) == "Basic", lowerAt > upperAt);
        e->PartNamed(c.upper)->Life = 0.5;
        Frames(1);
        EXPECT_FALSE(e->PartNamed(c.upper)->sprite->visible);
        EXPECT_FALSE(e->PartNamed(c.lower)->sprite->visible);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that picks which side's flags to read.
        const bool left = std::string(c.upper).rfind("Left", 0) == 0;
        EXPECT_FALSE(left ? e->LeftUpperArmAttached : e->RightUpperArmAttached);
        EXPECT_FALSE(left ? e->LeftLowerArmAttached : e->RightLowerArmAttached);
        EXPECT_GT(e->PartNamed(c.lower)->Life, 1);  // its own life untouched
    }
}

TEST_F(EnemyTest, SeveredPartsDropOutOfTheRigBox) {
    auto e = Place("Basic", 200, 230, "Walking");
    // Taken while all the parts are still on, as the reference for both later widths: the live
    // one, which must shrink, and ProxyWidth, which must not.
    const double before = e->RigWidth();
    e->PartNamed("LeftUpperArm")->Life = 0;
    Frames(1);
    EXPECT_LT(e->RigWidth(), before);
    EXPECT_NEAR(e->RigWidth(), e->LocalBounds().Width(), 1e-3);
    EXPECT_DOUBLE_EQ(e->ProxyWidth, before);  // fixed at creation
}

TEST_F(EnemyTest, DisarmRuleByKind) {
    struct Case {
        const char* kind;
        bool loseRight, loseLeft;
        bool dies;
    };
    // One lost forearm leaves a Basic or a Tank alive, but a Thrower dies without its right one
    // and survives without its left. Losing both kills each kind listed with both; a Tank in that
    // state has its own test below.
    const Case cases[] = {
        {"Basic", true, false, false},  {"Basic", false, true, false},   {"Basic", true, true, true},
        {"Stalker", true, true, true},  {"Tank", true, false, false},    {"Slasher", true, true, true},
        {"Thrower", true, false, true}, {"Thrower", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.loseRight ? " right" : "") + (c.loseLeft ? " left" : ""));
        layer().Clear();
        // Both counters add up over the whole battle, so without the reset the second death would
        // read as 2.
        b().Stage.EnemiesKilled = 0;
        b().Stage.HeadshotKills = 0;
        auto e = Place(c.kind, 200, 230, "Walking");
        // Zero is below the severing limit of 1, so the one frame run below both takes the forearm
        // off and applies the disarm rule.
        if (c.loseRight) e->PartNamed("RightLowerArm")->Life = 0;
        if (c.loseLeft) e->PartNamed("LeftLowerArm")->Life = 0;
        Frames(1);
        // Leaving the layer is how a death shows: the test's own pointer keeps the object
        // readable, but its parent is null.
        EXPECT_EQ(e->Parent() == nullptr, c.dies);
        EXPECT_EQ(b().Stage.EnemiesKilled, c.dies ? 1 : 0);
        EXPECT_EQ(b().Stage.HeadshotKills, 0);  // never a headshot
    }
}

TEST_F(EnemyTest, DisarmedTankBleedsOutOverTwoFrames) {
    b().Stage.Difficulty = 100;
    auto e = Place("Tank", 200, 230, "Walking");
    // Chosen to outlast one frame's loss and not two: the first frame takes 100 and leaves 50,
    // with the Tank still on the layer, and the second finishes it.
    e->Life = 150;
    e->PartNamed("RightLowerArm")->Life = 0;
    e->PartNamed("LeftLowerArm")->Life = 0;
    Frames(1);
    EXPECT_DOUBLE_EQ(e->Life, 50);
    EXPECT_EQ(e->Parent(), &layer());
    Frames(1);
    EXPECT_EQ(e->Parent(), nullptr);
    EXPECT_EQ(b().Stage.EnemiesKilled, 1);
}

TEST_F(EnemyTest, AZombieDiesOnce) {
    auto e = Place("Basic", 200, 230, "Walking");
    e->Life = 10;
    b().End.SetBattleScore(5);
    e->DealDamage(25, "Body");
    EXPECT_EQ(e->Parent(), nullptr);
    EXPECT_EQ(b().Stage.EnemiesKilled, 1);
    EXPECT_EQ(b().End.GetBattleScore(), 5 + e->Score);
    // Plain subtraction would give 10 - 25 = -15. Death itself drives Life to a huge negative
    // value.
    EXPECT_LT(e->Life, -1e13);
    EXPECT_EQ(ObjectsOf<DeathSplash>().size(), 1u);

    // Called directly, since Blow would stop at its own Life check. Naming the head also shows
    // that a late blow can't turn the earlier kill into a headshot.
    e->DealDamage(25, "Head");
    EXPECT_EQ(b().Stage.EnemiesKilled, 1);
    EXPECT_EQ(b().Stage.HeadshotKills, 0);
    EXPECT_EQ(b().End.GetBattleScore(), 5 + e->Score);
    EXPECT_EQ(ObjectsOf<DeathSplash>().size(), 1u);
}

TEST_F(EnemyTest, ScoreOfAKillShowsOnTheHud) {
    auto e = Place("Basic", 200, 230, "Walking");
    b().End.SetBattleScore(0);
    e->DealDamage(1000, "Body");
    ASSERT_TRUE(b().Hud.GetScoreText());
    // The score starts from 0 and a Basic is worth 11 here, which the HUD pads with zeros to six
    // digits.
    EXPECT_EQ(b().Hud.GetScoreText()->GetText(), "000011 pts");
}

TEST_F(EnemyTest, HeadshotCountsOnlyAFinalBlowToTheHead) {
    for (const char* part : {"Head", "Body", "LeftUpperArm"}) {
        SCOPED_TRACE(part);
        b().Stage.HeadshotKills = 0;
        b().Stage.EnemiesKilled = 0;
        auto e = Place("Basic", 200, 230, "Walking");
        // With Life at 1 even the weakest case is fatal: a weapon of 20 costs 40 on the head, 20
        // on the body and 10 on the arm. Only the part struck differs between the cases.
        e->Life = 1;  // a risen zombie
        Blow(*e, part, 20);
        EXPECT_EQ(e->Parent(), nullptr);
        EXPECT_EQ(b().Stage.EnemiesKilled, 1);
        EXPECT_EQ(b().Stage.HeadshotKills, std::string(part) == "Head" ? 1 : 0);
    }
}

TEST_F(EnemyTest, DeathReleasesTheTouchFocus) {
    auto e = Place("Basic", 200, 230, "Walking");
    rt().SetFocus(b().Layers.GetBattleGroup().get());
    // No frame or tick follows, so the focus has to be dropped within the fatal call itself.
    e->DealDamage(500, "Body");
    EXPECT_EQ(rt().Focus(), nullptr);
}

TEST_F(EnemyTest, SplashSitsAboveTheOriginAtTheZombiesScale) {
    auto e = Place("Basic", 300, 234, "Walking");  // scale 0.5 at HorizonY 178
    // The y of 234 lies half-way between HorizonY 178 and GroundY 290. The splash's expected scale
    // below relies on this 0.5, so a different depth scale stops the test here.
    ASSERT_DOUBLE_EQ(e->SetScale, 0.5);
    e->DealDamage(500, "Body");
    auto splashes = ObjectsOf<DeathSplash>();
    ASSERT_EQ(splashes.size(), 1u);
    DeathSplash* s = splashes[0];
    EXPECT_EQ(s->Type, "Body");
    EXPECT_FLOAT_EQ(s->x, 300);
    EXPECT_FLOAT_EQ(s->y, 234 - 20);
    EXPECT_FLOAT_EQ(s->xScale, 0.5);
    EXPECT_FLOAT_EQ(s->yScale, 0.5);
    EXPECT_EQ(layer().ChildAt(layer().NumChildren() - 1), s);  // on top
    // Children are drawn in order, so the spatter at index 1 lies over the remains at index 0.
    ASSERT_EQ(s->NumChildren(), 2u);
    auto* remains = dynamic_cast<Image*>(s->ChildAt(0));
    auto* spatter = dynamic_cast<Image*>(s->ChildAt(1));
    ASSERT_TRUE(remains && spatter);
    EXPECT_EQ(remains->file, "ParticleGraphics/BloodRemains.png");
    EXPECT_FLOAT_EQ(remains->width, 206);
    EXPECT_EQ(spatter->file, "ParticleGraphics/BloodSpatter.png");
    EXPECT_FLOAT_EQ(spatter->height, 213);
    EXPECT_FLOAT_EQ(remains->x, 0);
    EXPECT_FLOAT_EQ(remains->y, 0);
}

TEST_F(EnemyTest, TheSplashShowsWithTheBloodSettingOff) {
    game().profile.SetBloodOn(false);
    auto e = Place("Basic", 300, 234, "Walking");
    e->DealDamage(500, "Body");
    auto splashes = ObjectsOf<DeathSplash>();
    ASSERT_EQ(splashes.size(), 1u);
    ASSERT_EQ(splashes[0]->NumChildren(), 2u);
    // Both properties are checked because either one alone could hide an image that is still in
    // the group.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(splashes[0]->ChildAt(i)->visible);
        EXPECT_GT(splashes[0]->ChildAt(i)->alpha, 0);
    }
    EXPECT_TRUE(splashes[0]->visible);
}

TEST_F(EnemyTest, SplashFadesAndGoesOnTheClock) {
    auto e = Place("Basic", 300, 234, "Walking");
    e->DealDamage(500, "Body");
    // A bare pointer into the layer, which owns the splash. It must not be used after the last
    // Frames(1), when the splash leaves.
    DeathSplash* s = ObjectsOf<DeathSplash>().at(0);
    // Weak references keep the test from holding the images alive, so a later expired() tells
    // whether something else still does.
    std::weak_ptr<DisplayObject> remains = s->ChildRefAt(0);
    std::weak_ptr<DisplayObject> spatter = s->ChildRefAt(1);

    RunMs(600);  // the remains are half-way through their slide, the spatter fading
    ASSERT_FALSE(remains.expired());
    EXPECT_GT(remains.lock()->y, 10);
    EXPECT_LT(remains.lock()->y, 40);
    EXPECT_LT(spatter.lock()->alpha, 1);

    RunMs(500);                       // past 1000 ms: the spatter is gone, the remains have slid 100 x 0.5
    ASSERT_FALSE(spatter.expired());  // kept by the battle's pool for the next death
    EXPECT_EQ(spatter.lock()->Parent(), nullptr);
    ASSERT_FALSE(remains.expired());
    EXPECT_NEAR(remains.lock()->y, 50, 1e-3);
    EXPECT_NEAR(remains.lock()->alpha, 0, 1e-3);
    // Only the remains are left in the group, already faded out but not yet taken off.
    EXPECT_EQ(s->NumChildren(), 1u);

    RunMs(400);  // past 1400 ms
    ASSERT_FALSE(remains.expired());
    EXPECT_EQ(remains.lock()->Parent(), nullptr);
    EXPECT_EQ(s->NumChildren(), 0u);
    EXPECT_EQ(ObjectsOf<DeathSplash>().size(), 1u);
    Frames(1);  // the empty splash leaves with the next enemy-loop frame
    EXPECT_TRUE(ObjectsOf<DeathSplash>().empty());
}

TEST_F(EnemyTest, SplashRemovedWithTweensPendingLeavesNothing) {
    // Zero removes the splash before the clock has moved; the other two fall while its tweens are
    // under way.
    for (double removeAfter : {0.0, 120.0, 700.0}) {
        SCOPED_TRACE(removeAfter);
        layer().Clear();
        auto e = Place("Basic", 300, 234, "Walking");
        e->DealDamage(500, "Body");
        // A strong reference is needed to call RemoveSelf, which takes the splash off its layer.
        // Resetting it afterwards leaves the test with no hold on the group.
        auto splash = std::static_pointer_cast<Group>(layer().ChildRefAt(layer().NumChildren() - 1));
        std::weak_ptr<DisplayObject> remains = splash->ChildRefAt(0);
        if (removeAfter > 0) RunMs(removeAfter);
        splash->RemoveSelf();
        splash.reset();
        // The tweens that end later put nothing back on the layer.
        RunMs(2000);
        EXPECT_EQ(layer().NumChildren(), 0u);
        // The image outlives its splash because the pool keeps it, but it must not be on show
        // anywhere.
        ASSERT_FALSE(remains.expired());
        EXPECT_FALSE(remains.lock()->IsShown());
    }
}

TEST_F(EnemyTest, SplashGoesOnWhileTheLoopIsStopped) {
    auto e = Place("Basic", 300, 234, "Walking");
    e->DealDamage(500, "Body");
    DeathSplash* s = ObjectsOf<DeathSplash>().at(0);
    // The fixture removed the frame handlers, so ticking moves only the clock and the tweens. By
    // 1500 ms both images are off, while the empty group stays for want of a loop frame.
    RunMs(1500);  // no enemy-loop frame at all, as while paused
    EXPECT_EQ(s->NumChildren(), 0u);
}

// ---- stun

TEST_F(EnemyTest, SlashStunLastsFifteenFramesThenClears) {
    auto e = Place("Basic", 200, 200, "Walking");
    e->StunSlash = true;  // slashed between frames
    // The counter goes up by one a frame and the flag holds through 15. The next frame resets
    // both, so a later slash starts again from 0.
    for (int frame = 1; frame <= 15; ++frame) {
        Frames(1);
        EXPECT_EQ(e->StunCounter, frame);
        EXPECT_TRUE(e->StunSlash);
    }
    Frames(1);  // the 16th
    EXPECT_EQ(e->StunCounter, 0);
    EXPECT_FALSE(e->StunSlash);
}

TEST_F(EnemyTest, StunnedZombieHoldsItsDueStepUntilTheStunEnds) {
    auto e = Place("Basic", 200, 200, "Walking");
    e->MoveRate = 10;
    // The timer already equals MoveRate, so only the stun can hold the step back. It must be
    // delayed and not lost: Position stays 1 for 15 frames and turns 2 on the 16th.
    e->PosTimer = 10;  // due at once
    e->StunSlash = true;
    const float y0 = e->y;
    Frames(15);
    EXPECT_FLOAT_EQ(e->y, y0);
    EXPECT_EQ(e->Position, 1);
    Frames(1);  // the stun clears first, then the held step happens in the same frame
    EXPECT_GT(e->y, y0);
    EXPECT_EQ(e->Position, 2);
}

}  // namespace
}  // namespace bm::testing
