// The battle's zombies come from a pool made when it is built: one that died, however it died, comes
// back from the pool as a zombie just made would be, with nothing of its last life about it.

#include <cstdio>
#include <functional>
#include <string>

#include "EnemyFixture.h"
#include "battle/HitFeedback.h"

namespace bm::testing {

class ReuseTest : public EnemyTest {
  public:
    void Loop(int n) { Frames(n); }
    // Kills by damage unless the case already killed it.
    void Kill(Enemy& e) {
        if (e.Life > 0) e.DealDamage(1e9, "Body");
    }
    void Strike(Enemy& e, PartId part) { ShowHit(b(), e, e.Part(part), e.x, e.y, true); }
};

namespace {

// What a zombie shows and does, as text: its record, its group, each part's sprite with every
// frame image, and the drawing order.
std::string StateOf(const Enemy& e) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%s %s %d %d %.6g %.6g %d%d%d%d%d %d %.6g %d %d %d %d %d %d %d %.6g|",
                  e.Name.c_str(), e.Action.c_str(), e.StunCounter, e.StunSlash, e.SetScale, e.IntroSlidePoint,
                  e.HeadAttached, e.LeftUpperArmAttached, e.RightUpperArmAttached, e.LeftLowerArmAttached,
                  e.RightLowerArmAttached, e.AttackPower, e.Life, e.Score, e.Position, e.NextPosition,
                  e.MoveRate, e.PosTimer, e.AttackTimer, e.Speed, e.ProxyWidth);
    out += line;
    std::snprintf(line, sizeof line, "%g %g %g %g %g %g %g %g %d %d %d|", e.x, e.y, e.rotation, e.xScale,
                  e.yScale, e.pivotX, e.pivotY, e.alpha, e.visible, static_cast<bool>(e.touchListener),
                  static_cast<bool>(e.tapListener));
    out += line;
    for (size_t i = 0; i < e.NumChildren(); ++i) {
        const auto* sprite = dynamic_cast<const movieclip::Anim*>(e.ChildAt(i));
        const EnemyPart* part = nullptr;
        for (size_t p = 0; p < kPartCount; ++p) {
            if (e.Part(static_cast<PartId>(p)).sprite.get() == sprite) part = &e.Part(static_cast<PartId>(p));
        }
        if (!sprite || !part) {
            out += "stray child|";
            continue;
        }
        std::snprintf(line, sizeof line, "%s %.6g %d %g %g %g %g %g %g %d:", part->Name.c_str(), part->Life,
                      sprite->CurrentFrame(), sprite->x, sprite->y, sprite->rotation, sprite->xScale,
                      sprite->alpha, sprite->pivotX, sprite->visible);
        out += line;
        for (int f = 1; f <= sprite->FrameCount(); ++f) {
            auto* image = const_cast<movieclip::Anim*>(sprite)->FrameImage(f);
            std::snprintf(line, sizeof line, " %d %g %g %g %g", image->visible, image->alpha, image->tint.r,
                          image->tint.g, image->tint.b);
            out += line;
        }
        out += "|";
    }
    return out;
}

struct DeathCase {
    const char* name;
    const char* kind;
    // Brings the zombie, placed and walking, to the state it dies in; then it is killed.
    std::function<void(ReuseTest&, Enemy&)> before;
};

}  // namespace

TEST_F(ReuseTest, AZombieTakenAgainIsAsNewWhateverStateItDiedIn) {
    const DeathCase cases[] = {
        {"walking, struck in the body", "Basic", [](ReuseTest&, Enemy&) {}},
        {"both forearms cut off (disarmed)", "Basic",
         [](ReuseTest& t, Enemy& e) {
             e.Part(PartId::LeftLowerArm).Life = 0;
             e.Part(PartId::RightLowerArm).Life = 0;
             t.Loop(1);  // the loop cuts them off and the zombie dies
         }},
        {"an upper arm cut off, its forearm with it", "Slasher",
         [](ReuseTest& t, Enemy& e) {
             e.Part(PartId::RightUpperArm).Life = 0;
             t.Loop(1);
         }},
        {"killed by a blow to the head while lit", "Stalker",
         [](ReuseTest& t, Enemy& e) {
             t.Strike(e, PartId::Head);
             e.DealDamage(1e9, "Head");
         }},
        {"mid-strike, arm turned", "Stalker",
         [](EnemyTest&, Enemy& e) {
             e.ApplyPose(Pose::AltStrike);
             e.Action = action::Attacking;
             e.AttackTimer = 7;
         }},
        {"stunned, forearm swung out of its walk", "Basic",
         [](EnemyTest&, Enemy& e) {
             e.StunSlash = true;
             e.StunCounter = 9;
             e.Part(PartId::RightLowerArm).sprite->x = 77;
             e.Part(PartId::RightLowerArm).sprite->y = -40;
             e.RefreshBounds();
         }},
        {"risen from below, faded, moved and scaled", "Tank",
         [](EnemyTest&, Enemy& e) {
             e.Action = action::MoveFromBottom;
             e.ApplyPose(Pose::Raised);
             e.alpha = 0.3f;
             e.rotation = 12;
             e.SetScale = 1.7;
             e.ApplyScale();
             e.Part(PartId::Body).sprite->alpha = 0.5f;
             e.touchListener = [](const TouchEvent&) { return true; };
         }},
        {"a thrower about to throw, a part lit", "Thrower",
         [](ReuseTest& t, Enemy& e) {
             e.Action = action::AltAttack;
             e.ApplyPose(Pose::Strike);
             t.Strike(e, PartId::LeftLowerArm);
         }},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KindId kind = KindNamed(c.kind)->id;
        layer().Clear();
        Frames(1);
        auto first = TakeEnemy(b(), kind);
        Enemy* const raw = first.get();
        const unsigned lives = first->Lives();
        first->SetPosition(240, 250);
        first->SetScale = first->DepthScale();
        first->ApplyScale();
        layer().Add(first);
        c.before(*this, *first);
        Kill(*first);
        ASSERT_EQ(first->Parent(), nullptr);
        first.reset();
        Frames(1);  // the loop lets go of what left the layer

        rt().Rng().Seed(4242);
        auto again = TakeEnemy(b(), kind);
        ASSERT_EQ(again.get(), raw) << "the pool gave another zombie: nothing was used again";
        rt().Rng().Seed(4242);
        auto fresh = NewEnemy(b(), kind);
        EXPECT_EQ(StateOf(*again), StateOf(*fresh));
        EXPECT_EQ(again->Lives(), lives + 1);
    }
}

TEST_F(ReuseTest, AFlashLeftFromTheLastLifeDoesNotCutTheNextOneShort) {
    auto first = TakeEnemy(b(), KindId::Basic);
    Enemy* const raw = first.get();
    first->SetPosition(240, 250);
    layer().Add(first);
    StartHitFeedback(b());
    Strike(*first, PartId::Body);  // lit until now + kHitFlashMs
    Kill(*first);
    first.reset();
    Frames(1);

    RunMs(kHitFlashMs / 2);
    auto again = TakeEnemy(b(), KindId::Basic);
    ASSERT_EQ(again.get(), raw);
    again->SetPosition(240, 250);
    layer().Add(again);
    Strike(*again, PartId::Body);
    const float lit = again->Part(PartId::Body).sprite->FrameImage(1)->tint.g;
    EXPECT_LT(lit, 1.0f);
    // Past the end of the first flash, short of the second's: still lit.
    RunMs(kHitFlashMs / 2 + 10);
    EXPECT_FLOAT_EQ(again->Part(PartId::Body).sprite->FrameImage(1)->tint.g, lit);
    RunMs(kHitFlashMs);
    EXPECT_FLOAT_EQ(again->Part(PartId::Body).sprite->FrameImage(1)->tint.g, 1.0f);
}

TEST_F(ReuseTest, SplashesAndCrowbarsAreUsedAgainAndStartAfresh) {
    b().Pools.grown = 0;
    // Crowbars are made ahead where a kind the stage fields throws them; elsewhere the first is made
    // when asked.
    bool throwing = false;
    for (KindId kind : kKindIds) {
        const size_t k = static_cast<size_t>(kind);
        if (k < b().Stage.KindWeights.size() && b().Stage.KindWeights[k] > 0)
            throwing = throwing || RowOf(kind).behaviour.throws;
    }
    const int madeInPlay = throwing ? 0 : 1;
    const ThrownObject* firstCrowbar = nullptr;
    // Six rounds of 300 ms: a fade or removal left running from the first would show in the fourth.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        auto e = TakeEnemy(b(), KindId::Basic);
        e->SetPosition(300, 234);
        e->SetScale = 0.5;
        layer().Add(e);
        e->DealDamage(1e9, "Body");
        e.reset();
        auto* splash = ObjectsOf<DeathSplash>().at(0);
        ASSERT_EQ(splash->NumChildren(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(splash->ChildAt(i)->alpha, 1);
            EXPECT_FLOAT_EQ(splash->ChildAt(i)->y, 0);
        }
        RunMs(300);  // fading, taken out of the layer before its end
        EXPECT_EQ(splash->NumChildren(), 2u);
        EXPECT_GT(splash->ChildAt(1)->alpha, 0.7f);
        splash->RemoveSelf();

        CreateProjectile(b(), attack::Crowbar, 240, 290);
        auto* crowbar = ObjectsOf<ThrownObject>().at(0);
        if (!firstCrowbar) firstCrowbar = crowbar;
        EXPECT_EQ(crowbar, firstCrowbar) << "a crowbar was made again";
        EXPECT_FLOAT_EQ(crowbar->rotation, 0);
        EXPECT_DOUBLE_EQ(crowbar->Life, 5);
        EXPECT_TRUE(crowbar->Destructable);
        crowbar->rotation = 33;
        crowbar->Life = -3;
        crowbar->RemoveSelf();
        Frames(1);
    }
    EXPECT_EQ(b().Pools.grown, madeInPlay) << "the pools made at the build were enough";
}

}  // namespace bm::testing
