// What a landed blow shows: the struck part lit for a moment, blood drops with blood on, stars
// over a stunned zombie; and that none of it draws from the game's random numbers.

#include <algorithm>
#include <vector>

#include "BattleFixture.h"
#include "battle/HitFeedback.h"
#include "platform/Random.h"

namespace bm::battletest {
namespace {

// Gives each test a frozen battle with an emptied enemy layer, so the zombie a test places is the
// one its blow can reach. The tests strike it by touch, then compare what is drawn (tinted parts,
// blood decals, star rings) with what the blow did to the part lives. Frames() still runs the
// other handlers, which is how a light or a drop can end while play stands still.
class HitFeedbackTest : public BattleTest {
  protected:
    /// Play frozen (only input changes the state), sound off so a slash draws no sound pick.
    BattleState& Ready(bool blood = true, int weapon = 1) {
        // Levels are indexed by weapon number less one: weapon 7 is owned through weaponLevels[6].
        // A test that asks for another weapon needs a level above 0 there.
        BattleSetup s;
        s.sound = false;
        s.blood = blood;
        s.weapon = weapon;
        s.weaponLevels = {1, 0, 0, 0, 0, 1, 1};
        BattleState& b = StartPlay(s);
        rt().RemoveFrameHandler(kGameAnimation);
        b.Layers.GetEnemyLayer()->Clear();
        return b;
    }
    /// A slash of one move across the zombie's body: the move is what strikes.
    void SlashBody(Enemy& z) {
        // Aims at the middle of the body, 30% of the way down. The touch ends where the move
        // ended, so the release adds no further stretch to the slash.
        const Rect r = z.Part(PartId::Body).sprite->ScreenBounds();
        const float x = (r.x1 + r.x2) / 2, y = r.y1 + (r.y2 - r.y1) * 0.3f;
        Touch(TouchPhase::Began, x - 2, y);
        Touch(TouchPhase::Moved, x, y);
        Touch(TouchPhase::Ended, x, y);
    }
    static bool Lit(Enemy& z, PartId id) {
        // The tint is read from the image of the frame now showing, so a sprite that changes frame
        // on being hit is still judged by what is on screen.
        Image* shown = z.Part(id).sprite->FrameImage(z.Part(id).sprite->CurrentFrame());
        return shown->tint.g < 0.9f;
    }
    /// The parts lit now; the struck one is the one whose life fell.
    static std::vector<PartId> LitParts(Enemy& z) {
        std::vector<PartId> lit;
        for (int i = 0; i < static_cast<int>(kPartCount); ++i)
            if (Lit(z, static_cast<PartId>(i))) lit.push_back(static_cast<PartId>(i));
        return lit;
    }
    // Takes the lives that Lives() returned for the same zombie before the blow; both run in
    // PartId order, so index i is the same part in each. A part whose life is unchanged is left
    // out.
    static std::vector<PartId> HurtParts(Enemy& z, const std::vector<double>& before) {
        std::vector<PartId> hurt;
        for (int i = 0; i < static_cast<int>(kPartCount); ++i)
            if (z.Part(static_cast<PartId>(i)).Life < before[static_cast<size_t>(i)])
                hurt.push_back(static_cast<PartId>(i));
        return hurt;
    }
    static std::vector<double> Lives(Enemy& z) {
        std::vector<double> out;
        for (int i = 0; i < static_cast<int>(kPartCount); ++i)
            out.push_back(z.Part(static_cast<PartId>(i)).Life);
        return out;
    }
    size_t BloodDrops(BattleState& b) {
        // A drop counts while it carries the blood texture and hangs in this battle's decal layer;
        // other decals, or one already taken out of the layer, do not.
        return static_cast<size_t>(
            std::count_if(particles().Decals().begin(), particles().Decals().end(), [&](const auto& d) {
                return d->Texture == "ParticleGraphics/BloodSpatter.png" &&
                       d->Parent() == b.Layers.GetDecalLayer().get();
            }));
    }
    Group* Stars(BattleState& b) {
        for (size_t i = 0; i < b.Layers.GetWorldGroup()->NumChildren(); ++i)
            if (b.Layers.GetWorldGroup()->ChildAt(i)->name == kHitFeedbackLayer)
                return static_cast<Group*>(b.Layers.GetWorldGroup()->ChildAt(i));
        return nullptr;
    }
    int VisibleRings(BattleState& b) {
        Group* layer = Stars(b);
        if (!layer) return 0;
        int n = 0;
        // Each visible flag adds 0 or 1. Counting children instead would include rings that are
        // hidden but still in the layer.
        for (size_t i = 0; i < layer->NumChildren(); ++i) n += layer->ChildAt(i)->visible;
        return n;
    }
};

// A frame lasts about 33 ms, so the two checks stand on either side of 80 ms: still lit after two
// frames, dark after four.
TEST_F(HitFeedbackTest, TheStruckPartIsLitForAboutEightyMilliseconds) {
    BattleState& b = Ready();
    auto z = PlaceZombie(b, "Tank", 240, 290);
    EXPECT_TRUE(LitParts(*z).empty());
    const std::vector<double> before = Lives(*z);
    SlashBody(*z);
    ASSERT_TRUE(z->StunSlash) << "the slash landed";
    // The struck part is found by its loss of life, not assumed to be the body, because the
    // sprites of neighbouring parts may overlap at the point touched.
    const std::vector<PartId> struck = HurtParts(*z, before);
    ASSERT_EQ(struck.size(), 1u);
    EXPECT_EQ(LitParts(*z), struck) << "the part struck and only that one";
    Frames(2);  // 67 ms
    EXPECT_EQ(LitParts(*z), struck);
    Frames(2);  // 133 ms
    EXPECT_TRUE(LitParts(*z).empty());
}

TEST_F(HitFeedbackTest, AShotLightsThePartItStrikes) {
    BattleState& b = Ready(true, 7);
    auto z = PlaceZombie(b, "Tank", 240, 290);
    const Rect r = z->Part(PartId::Body).sprite->ScreenBounds();
    const std::vector<double> before = Lives(*z);
    Tap((r.x1 + r.x2) / 2, r.y1 + (r.y2 - r.y1) * 0.4f);
    const std::vector<PartId> struck = HurtParts(*z, before);
    ASSERT_EQ(struck.size(), 1u) << "the shot struck";
    EXPECT_EQ(LitParts(*z), struck);
}

struct BloodCase {
    bool blood;
    size_t drops;
};

class HitFeedbackBloodTest : public HitFeedbackTest, public ::testing::WithParamInterface<BloodCase> {};

TEST_P(HitFeedbackBloodTest, ASlashThrowsAFewDropsOnlyWithBloodOn) {
    BattleState& b = Ready(GetParam().blood);
    auto z = PlaceZombie(b, "Tank", 240, 290);
    SlashBody(*z);
    ASSERT_TRUE(z->StunSlash);
    EXPECT_EQ(BloodDrops(b), GetParam().drops);
    Frames(30);
    EXPECT_EQ(BloodDrops(b), 0u) << "the drops are gone within a second";
}

INSTANTIATE_TEST_SUITE_P(Setting, HitFeedbackBloodTest,
                         ::testing::Values(BloodCase{true, 3}, BloodCase{false, 0}),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param.blood ? "BloodOn" : "BloodOff");
                         });

TEST_F(HitFeedbackTest, AStunnedZombieShowsStarsUntilTheStunEnds) {
    BattleState& b = Ready();
    auto z = PlaceZombie(b, "Basic", 240, 290);
    SlashBody(*z);
    ASSERT_TRUE(z->StunSlash);
    // The rings are looked for after one frame has run, not straight after the slash.
    Frames(1);
    ASSERT_EQ(VisibleRings(b), 1);
    const Rect head = z->Part(PartId::Head).sprite->ScreenBounds();
    const Rect stars = Stars(b)->ScreenBounds();
    EXPECT_LT(stars.y1, head.y1 + 5) << "over the head";
    EXPECT_GT(stars.x2, head.x1);
    EXPECT_LT(stars.x1, head.x2);
    // With kGameAnimation removed, nothing counts the stun down here, so the flag is cleared by
    // hand.
    z->StunSlash = false;  // as the enemy loop clears it after its count
    Frames(1);
    EXPECT_EQ(VisibleRings(b), 0);
}

TEST_F(HitFeedbackTest, NothingOfItDrawsFromTheGamesRandomNumbers) {
    BattleState& b = Ready();
    auto z = PlaceZombie(b, "Tank", 240, 290);
    // A copy of the generator, not a reference, taken after the zombie is placed so that placing
    // it may draw freely. If the slash or its drops drew even once, the two would be out of step
    // and the last comparison would almost surely differ.
    Random expected = rt().Rng();
    SlashBody(*z);
    ASSERT_TRUE(z->StunSlash);
    ASSERT_EQ(BloodDrops(b), 3u);
    // Steps the particles directly instead of through Frames(), so no other frame handler gets a
    // chance to draw.
    for (int i = 0; i < 20; ++i) particles().UpdateParticles();  // the drops spawn, fall and go
    EXPECT_EQ(BloodDrops(b), 0u);
    EXPECT_EQ(rt().Rng().Int(1, 1'000'000), expected.Int(1, 1'000'000));
}

}  // namespace
}  // namespace bm::battletest
