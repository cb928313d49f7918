// Making zombies: statistics per kind and difficulty, part lives, the four placements, the rigs and
// their poses, and what is preloaded.

#include <algorithm>
#include <cmath>
#include <set>

#include "EnemyFixture.h"
#include "battle/enemies/RigData.h"

namespace bm::testing {
namespace {

// One row of expected values. The numbers follow patterns that help when adding rows: life grows
// by one per difficulty point (Basic 70 + 34 = 104), and score is difficulty plus 10 times a
// factor per kind, with halves going up (Stalker at 1: 11 x 1.5 = 16.5, listed as 17).
struct StatsCase {
    const char* kind;
    int difficulty;
    int attackPower;
    double life;
    int score;
    // Falls as difficulty rises, since it is a wait in frames: fewer frames mean quicker blows.
    int attackSpeed;
    // Not the speed itself but the number below its random range: the zombie gets this plus 1 to
    // 6, so a Basic moves at 15 to 20.
    int speedBase;
    double sizeModifier;
};

// The values the rules list for every kind at the four difficulties.
const StatsCase kStats[] = {
    {"Basic", 1, 10, 71, 11, 25, 14, 1},         {"Basic", 34, 13, 104, 44, 24, 14, 1},
    {"Basic", 67, 16, 137, 77, 22, 14, 1},       {"Basic", 100, 20, 170, 110, 20, 14, 1},
    {"Stalker", 1, 10, 51, 17, 25, 10, 0.75},    {"Stalker", 34, 13, 84, 66, 24, 10, 0.75},
    {"Stalker", 67, 16, 117, 116, 22, 10, 0.75}, {"Stalker", 100, 20, 150, 165, 20, 10, 0.75},
    {"Tank", 1, 15, 101, 22, 25, 30, 0.75},      {"Tank", 34, 20, 134, 88, 24, 30, 0.75},
    {"Tank", 67, 25, 167, 154, 22, 30, 0.75},    {"Tank", 100, 30, 200, 220, 20, 30, 0.75},
    {"Slasher", 1, 20, 86, 28, 30, 30, 0.8},     {"Slasher", 34, 26, 119, 110, 29, 30, 0.8},
    {"Slasher", 67, 33, 152, 193, 27, 30, 0.8},  {"Slasher", 100, 40, 185, 275, 25, 30, 0.8},
    {"Thrower", 1, 15, 71, 17, 20, 30, 0.9},     {"Thrower", 34, 20, 104, 66, 19, 30, 0.9},
    {"Thrower", 67, 25, 137, 116, 17, 30, 0.9},  {"Thrower", 100, 30, 170, 165, 15, 30, 0.9},
};

TEST_F(EnemyTest, EveryKindAtEveryDifficultyHasItsStatistics) {
    for (const StatsCase& c : kStats) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.difficulty));
        // Has to be set before the zombie is made, because the statistics are worked out from it
        // at construction.
        b().Stage.Difficulty = c.difficulty;
        auto e = NewEnemy(b(), KindNamed(c.kind)->id);
        EXPECT_EQ(e->Type, "Enemy");
        EXPECT_EQ(e->Name, c.kind);
        EXPECT_EQ(e->AttackPower, c.attackPower);
        EXPECT_DOUBLE_EQ(e->Life, c.life);
        EXPECT_EQ(e->Score, c.score);
        EXPECT_EQ(e->AttackSpeed, c.attackSpeed);
        // Speed and MoveRate are drawn at random, so they can be held to their ranges but not to
        // exact values.
        EXPECT_GE(e->Speed, c.speedBase + 1);
        EXPECT_LE(e->Speed, c.speedBase + 6);
        EXPECT_DOUBLE_EQ(e->SizeModifier, c.sizeModifier);
        EXPECT_GE(e->MoveRate, 8);
        EXPECT_LE(e->MoveRate, 12);
        // The timer starts full, so a walking zombie takes its first step in its very first frame
        // instead of waiting out a whole beat.
        EXPECT_EQ(e->PosTimer, e->MoveRate);
        EXPECT_EQ(e->Position, 1);
        EXPECT_EQ(e->NextPosition, 2);
        EXPECT_EQ(e->AttackTimer, 0);
        EXPECT_EQ(e->StunCounter, 0);
        EXPECT_FALSE(e->StunSlash);
        EXPECT_TRUE(e->HeadAttached && e->LeftUpperArmAttached && e->RightUpperArmAttached &&
                    e->LeftLowerArmAttached && e->RightLowerArmAttached);

        // Six parts, lives as fractions of the zombie's, not rounded.
        ASSERT_EQ(e->NumChildren(), kPartCount);
        // Each part has its own life counter. For a Basic at difficulty 1 (life 71) that gives
        // 14.2 per upper arm, 71 for the body, 35.5 for the head and 7.1 per forearm.
        EXPECT_DOUBLE_EQ(e->PartNamed("RightUpperArm")->Life, 0.2 * c.life);
        EXPECT_DOUBLE_EQ(e->PartNamed("LeftUpperArm")->Life, 0.2 * c.life);
        EXPECT_DOUBLE_EQ(e->PartNamed("Body")->Life, c.life);
        EXPECT_DOUBLE_EQ(e->PartNamed("Head")->Life, 0.5 * c.life);
        EXPECT_DOUBLE_EQ(e->PartNamed("RightLowerArm")->Life, 0.1 * c.life);
        EXPECT_DOUBLE_EQ(e->PartNamed("LeftLowerArm")->Life, 0.1 * c.life);
    }
}

TEST_F(EnemyTest, PartLivesAreNotRounded) {
    // Difficulty 1 gives a life of 71, whose fractions are not whole: a part life stored as an
    // integer would turn 14.2 into 14 and fail here. At 100 the life is 170 and the head and
    // forearm shares come out whole.
    b().Stage.Difficulty = 1;
    auto weak = NewEnemy(b(), KindId::Basic);
    EXPECT_NEAR(weak->PartNamed("RightUpperArm")->Life, 14.2, 1e-9);
    EXPECT_NEAR(weak->PartNamed("LeftLowerArm")->Life, 7.1, 1e-9);
    b().Stage.Difficulty = 100;
    auto strong = NewEnemy(b(), KindId::Basic);
    EXPECT_DOUBLE_EQ(strong->Life, 170);
    EXPECT_DOUBLE_EQ(strong->PartNamed("Head")->Life, 85);
    EXPECT_DOUBLE_EQ(strong->PartNamed("RightLowerArm")->Life, 17);
}

TEST_F(EnemyTest, EveryChildOfAZombieMapsToItsPart) {
    auto e = NewEnemy(b(), KindId::Tank);
    std::set<std::string> names;
    for (size_t i = 0; i < e->NumChildren(); ++i) {
        EnemyPart* p = e->PartAtChild(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sprite.get(), e->ChildAt(i));
        names.insert(p->Name);
    }
    // Six distinct names over six children, each matched by sprite above, make the mapping one to
    // one: no part is listed twice and none is left out.
    EXPECT_EQ(names.size(), 6u);
    // An index past the last child and an unknown name both give null, so callers can test the
    // result.
    EXPECT_EQ(e->PartAtChild(6), nullptr);
    EXPECT_EQ(e->PartNamed("Tail"), nullptr);
}

// ---- placements

TEST_F(EnemyTest, FirstFrontPopWithNoLanesKnownRisesAtARandomScreenX) {
    // A shifted camera tells world from screen coordinates: screen x is world x plus the offset,
    // so the range 100 to 380 below means world x from 900 to 1180.
    b().Camera.SetCameraOffset(-800);
    b().Stage.KindPool = {KindId::Basic};
    const int before = b().Stage.EnemiesSpawned;
    CreateZombie(b(), "FrontPops");
    EXPECT_EQ(b().Stage.EnemiesSpawned, before + 1);
    ASSERT_EQ(layer().NumChildren(), 1u);
    auto* e = dynamic_cast<Enemy*>(layer().ChildAt(0));
    ASSERT_NE(e, nullptr);
    const double screenX = e->x + b().Camera.GetCameraOffset();
    EXPECT_GE(screenX, 100);
    EXPECT_LE(screenX, 380);
    EXPECT_FLOAT_EQ(e->y, b().Stage.GroundY + 300);
    EXPECT_EQ(e->Action, "MoveFromBottom");
    // Full size for its kind although far below the front line.
    EXPECT_DOUBLE_EQ(e->SetScale, 1);
    // The drawn scale must agree with SetScale. At y = 590 the plain depth formula would give (590
    // - 178) / 112, about 3.7, so without the cap the zombie would rise as a giant.
    EXPECT_FLOAT_EQ(e->xScale, 1);
    EXPECT_FLOAT_EQ(e->yScale, 1);
}

// The cap applies to the depth part before the kind's size factor is multiplied in: 1 x 0.75 here,
// not 1.
TEST_F(EnemyTest, FrontPopStalkerIsCappedAtItsSizeFactor) {
    b().Stage.KindPool = {KindId::Stalker};
    CreateZombie(b(), "FrontPops");
    auto* e = dynamic_cast<Enemy*>(layer().ChildAt(0));
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->SetScale, 0.75);
}

TEST_F(EnemyTest, FrontPopTakesTheOnlyFreeLane) {
    b().Stage.FreeLanes = {220};
    CreateZombie(b(), "FrontPops");
    auto* e = dynamic_cast<Enemy*>(layer().ChildAt(0));
    EXPECT_FLOAT_EQ(e->x + b().Camera.GetCameraOffset(), 220);
    // The lane is used up at once, without waiting for the next frame of the enemy loop to work
    // out the lanes again.
    EXPECT_TRUE(b().Stage.FreeLanes.empty());
}

TEST_F(EnemyTest, FrontPopClearsTheLanesAroundTheDrawnOne) {
    // Find a seed whose first draw picks the second of four lanes (100).
    uint32_t seed = 1;
    // A separate generator with the same seed foretells the draw. This holds as long as the lane
    // is the first thing CreateZombie draws; a new draw ahead of it would change which lane comes
    // out. Draws count from 1, so 2 means lane 100.
    for (; seed < 1000; ++seed) {
        Random peek(seed);
        if (peek.Int(1, 4) == 2) break;
    }
    rt().Rng().Seed(seed);
    b().Stage.FreeLanes = {60, 100, 140, 300};
    CreateZombie(b(), "FrontPops");
    auto* e = dynamic_cast<Enemy*>(layer().ChildAt(0));
    EXPECT_FLOAT_EQ(e->x + b().Camera.GetCameraOffset(), 100);
    // Around lane 100 the window runs from 0 to 220, which takes 60, 100 and 140 and leaves 300.
    EXPECT_EQ(b().Stage.FreeLanes, (std::vector<int>{300}));
}

// The lanes strictly within 100 before and 120 after the drawn one go with it.
TEST_F(EnemyTest, FrontPopLaneWindowIsOpenAtBothEnds) {
    struct Case {
        int drawn;
        std::vector<int> left;
    };
    const std::vector<int> all{60, 100, 140, 180, 220, 240, 300, 340, 380, 420};
    // Both cases have a lane exactly on an edge. For 180 the window is 80 to 300, so 300 stays;
    // for 240 it is 140 to 360, so 140 stays. A closed comparison would lose one lane in each.
    for (const Case& c : {Case{180, {60, 300, 340, 380, 420}}, Case{240, {60, 100, 140, 380, 420}}}) {
        SCOPED_TRACE(c.drawn);
        layer().Clear();
        // The draw counts from 1 while the iterator distance counts from 0, hence the + 1.
        const int index = static_cast<int>(std::find(all.begin(), all.end(), c.drawn) - all.begin()) + 1;
        uint32_t seed = 1;
        for (; seed < 5000; ++seed) {
            Random peek(seed);
            if (peek.Int(1, 10) == index) break;
        }
        rt().Rng().Seed(seed);
        b().Stage.FreeLanes = all;
        CreateZombie(b(), "FrontPops");
        auto* e = dynamic_cast<Enemy*>(layer().ChildAt(0));
        EXPECT_FLOAT_EQ(e->x + b().Camera.GetCameraOffset(), c.drawn);
        EXPECT_EQ(b().Stage.FreeLanes, c.left);
    }
}

TEST_F(EnemyTest, NewZombiesGoToTheBackOfTheLayer) {
    b().Stage.KindPool = {KindId::Basic};
    // The two lanes lie far enough apart that whichever is drawn first leaves the other free for
    // the second zombie.
    b().Stage.FreeLanes = {60, 420};
    CreateZombie(b(), "FrontPops");
    Enemy* first = dynamic_cast<Enemy*>(layer().ChildAt(0));
    CreateZombie(b(), "FrontPops");
    // The older zombie has moved up to index 1, so the newcomer was put in at index 0 and is drawn
    // behind it.
    EXPECT_EQ(layer().ChildAt(1), first);
}

TEST_F(EnemyTest, SidePopStartsOffScreenAndSlidesInByItsDepth) {
    b().Camera.SetCameraOffset(-200);
    b().Stage.KindPool = {KindId::Basic, KindId::Tank};
    for (int side : {1, 2}) {
        SCOPED_TRACE(side);
        layer().Clear();
        // Both entries hold the same side, so the cycle gives that side wherever it stands.
        b().Stage.SideCycle.values = {side, side};
        b().Stage.SideCycle.position = 0;
        // A copy of the game's generator: drawing from it foretells the values without using them
        // up. The three draws below must keep the order in which CreateZombie makes them, which is
        // depth, kind, then slide distance.
        Random peek = rt().Rng();
        const int y = peek.Int(190, b().Stage.GroundY - 30);
        const int kind = peek.Int(1, 2);
        const int r = peek.Int(15, 30);
        CreateZombie(b(), "SidePops");
        auto* e = dynamic_cast<Enemy*>(layer().ChildAt(0));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Action, "MoveFromSide");
        EXPECT_FLOAT_EQ(e->y, y);
        EXPECT_EQ(e->Name, kind == 1 ? "Basic" : "Tank");
        const double s0 = (y - b().Stage.HorizonY) / double(b().Stage.GroundY - b().Stage.HorizonY);
        // Zombies nearer the front slide farther in. With y = 234 the depth scale is 56 / 112 =
        // 0.5, and r = 20 gives 20 x 5 x 0.5 + 5 = 55. From the left the slide then ends at 255,
        // from the right at 625.
        const double d = std::ceil(r * 5 * s0 + 5);
        if (side == 1) {
            EXPECT_FLOAT_EQ(e->x, 200 - 50);
            EXPECT_DOUBLE_EQ(e->IntroSlidePoint, 200 + d);
        } else {
            EXPECT_FLOAT_EQ(e->x, 200 + 530);
            EXPECT_DOUBLE_EQ(e->IntroSlidePoint, 200 + 480 - d);
        }
        EXPECT_NEAR(e->SetScale, std::min(1.0, s0) * e->SizeModifier, 1e-6);
    }
}

TEST_F(EnemyTest, CameraPopSlotsGiveColumnsAndRows) {
    b().Camera.SetCameraOffset(-1400);
    b().Stage.KindPool = {KindId::Basic};
    const int columnX[] = {140, 210, 280, 350};
    // Slots 1 to 4 are the front row and 5 to 8 the back row, 50 higher, with the same four
    // columns. Slot 6 has (6 - 1) % 4 = 1, so it stands at 210.
    for (int slot = 1; slot <= 8; ++slot) {
        SCOPED_TRACE(slot);
        layer().Clear();
        // With a single slot left the random pick has no choice, and the empty list afterwards
        // shows that the slot was consumed.
        b().Stage.CamSpawnPoints = {slot};
        CreateZombie(b(), "CamPops");
        EXPECT_TRUE(b().Stage.CamSpawnPoints.empty());
        auto* e = dynamic_cast<Enemy*>(layer().ChildAt(0));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Action, "Walking");
        EXPECT_FLOAT_EQ(e->x + b().Camera.GetCameraOffset(), columnX[(slot - 1) % 4]);
        const int lift = slot > 4 ? 50 : 0;
        EXPECT_GE(e->y, b().Stage.GroundY - 40 - lift);
        EXPECT_LE(e->y, b().Stage.GroundY - 20 - lift);
    }
}

TEST_F(EnemyTest, CameraPopsOfOneBatchNeverShareASlot) {
    b().Stage.KindPool = {KindId::Basic};
    b().Stage.CamSpawnPoints = {1, 2, 3, 4, 5, 6, 7, 8};
    std::set<std::pair<float, bool>> seen;
    for (int i = 0; i < 8; ++i) CreateZombie(b(), "CamPops");
    // Depth varies within a row, so it is reduced to front or back. With the ground at 290 the
    // back row spans 200 to 220 and the front row 250 to 270, and the limit of 245 falls between
    // them. Two zombies in one slot would give equal pairs and shrink the set.
    for (Enemy* e : ObjectsOf<Enemy>()) seen.insert({e->x, e->y < b().Stage.GroundY - 45});
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(EnemyTest, LongRangeZombieWalksInFromThePickedSpawnPoint) {
    b().Stage.KindPool = {KindId::Basic};
    b().Camera.SetCameraOffset(0);
    b().Stage.SpawnXpoint = {147, 360, 490};
    b().Stage.SpawnYpoint = {199, 190, 200};
    b().Stage.SpawnPointIndex = 1;
    CreateZombie(b(), "Longs");
    auto* e = dynamic_cast<Enemy*>(layer().ChildAt(0));
    ASSERT_NE(e, nullptr);
    // The index is read back after the call, so the check holds for whichever point was picked. It
    // counts from 1 and selects the same entry in the x and y lists.
    const size_t i = static_cast<size_t>(b().Stage.SpawnPointIndex - 1);
    EXPECT_FLOAT_EQ(e->x, b().Stage.SpawnXpoint[i]);
    EXPECT_FLOAT_EQ(e->y, b().Stage.SpawnYpoint[i]);
    EXPECT_EQ(e->Action, "Walking");
    EXPECT_NEAR(e->SetScale, (e->y - 178.0) / 112.0, 1e-6);
}

TEST_F(EnemyTest, KindsComeFromThePoolOnly) {
    // Repeats in the pool act as weights: three Tanks, four Slashers and three Throwers out of
    // ten.
    b().Stage.KindPool = {KindId::Tank,    KindId::Tank,    KindId::Tank,    KindId::Slasher,
                          KindId::Slasher, KindId::Slasher, KindId::Slasher, KindId::Thrower,
                          KindId::Thrower, KindId::Thrower};
    b().Stage.CamSpawnPoints = {};
    std::set<std::string> kinds;
    for (int i = 0; i < 60; ++i) {
        // Each pop uses up a slot, so the list is refilled after every eighth zombie.
        if (b().Stage.CamSpawnPoints.empty()) b().Stage.CamSpawnPoints = {1, 2, 3, 4, 5, 6, 7, 8};
        CreateZombie(b(), "CamPops");
    }
    for (Enemy* e : ObjectsOf<Enemy>()) kinds.insert(e->Name);
    // Equality checks both ways: no kind from outside the pool, and none of the three missing.
    // With even draws, 60 zombies without a Tank have a chance of 0.7 to the 60th, less than one
    // in a billion.
    EXPECT_EQ(kinds, (std::set<std::string>{"Tank", "Slasher", "Thrower"}));
}

// ---- rigs

TEST_F(EnemyTest, PartFramesFollowTheKindsViews) {
    EXPECT_EQ(
        RigFrames(KindId::Basic, PartId::Head),
        (std::vector<std::string>{"EnemyGraphics/BasicFrontHead.png", "EnemyGraphics/BasicLeftHead.png",
                                  "EnemyGraphics/BasicRightHead.png", "EnemyGraphics/BasicBackHead.png",
                                  "EnemyGraphics/BasicAttackHead.png", "EnemyGraphics/BasicAltHead.png"}));
    const auto& stalkerArm = RigFrames(KindId::Stalker, PartId::LeftUpperArm);
    ASSERT_EQ(stalkerArm.size(), 6u);
    // The Stalker's left upper arm shows the right arm's picture in its front view, and its second
    // and third frames share one file. The data is meant to be so, and the preload order below
    // relies on it too.
    EXPECT_EQ(stalkerArm[0], "EnemyGraphics/StalkerFrontRightUpperArm.png");
    EXPECT_EQ(stalkerArm[1], stalkerArm[2]);
    EXPECT_EQ(RigFrames(KindId::Tank, PartId::Body).size(), 5u);
    EXPECT_EQ(RigFrames(KindId::Slasher, PartId::Body).size(), 4u);
    EXPECT_EQ(RigFrames(KindId::Thrower, PartId::Body).back(), "EnemyGraphics/ThrowerAttackBody.png");

    auto basic = NewEnemy(b(), KindId::Basic);
    // Frames count from 1 here, unlike the file lists above, which count from 0.
    Image* body1 = basic->Part(PartId::Body).sprite->FrameImage(1);
    ASSERT_NE(body1, nullptr);
    EXPECT_FLOAT_EQ(body1->width, 103);
    EXPECT_FLOAT_EQ(body1->height, 350);
    Image* body6 = basic->Part(PartId::Body).sprite->FrameImage(6);
    EXPECT_FLOAT_EQ(body6->width, 173);
    EXPECT_FLOAT_EQ(body6->height, 287);
}

TEST_F(EnemyTest, EveryPoseSetsFrameOrderAndOffsets) {
    for (const auto& kind : rig::Kinds()) {
        auto e = NewEnemy(b(), kind.id);
        for (int label = 0; label < rig::kPoseLabelCount; ++label) {
            const rig::Pose* pose = rig::PoseOf(kind, static_cast<rig::PoseLabel>(label));
            // A kind need not have every pose; missing ones are skipped.
            if (!pose) continue;
            SCOPED_TRACE(std::string(kind.name) + " " + std::string(rig::PoseLabelName(pose->label)));
            // Disturb the rig first: a pose resets turns and positions.
            for (size_t i = 0; i < kPartCount; ++i) {
                e->ChildAt(i)->rotation = 33;
                e->ChildAt(i)->x = 999;
            }
            // The cast works because Pose and rig::PoseLabel number their poses alike. Reordering
            // one without the other would apply the wrong pose.
            e->ApplyPose(static_cast<Pose>(label));
            for (size_t i = 0; i < kPartCount; ++i) {
                EnemyPart* p = e->PartAtChild(i);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(static_cast<int>(p->id), static_cast<int>(pose->order[i]));
                EXPECT_EQ(p->sprite->CurrentFrame(), pose->frame);
                // Offsets are looked up by part id, while order goes by drawing position, so the
                // part at child i takes the offset of its id and not entry i.
                const rig::Point& at = pose->offset[static_cast<size_t>(p->id)];
                EXPECT_FLOAT_EQ(p->sprite->x, at.x);
                EXPECT_FLOAT_EQ(p->sprite->y, at.y);
                const bool turned = kind.name == "Stalker" && pose->label == rig::PoseLabel::AltStrike &&
                                    p->id == PartId::LeftUpperArm;
                EXPECT_FLOAT_EQ(p->sprite->rotation, turned ? 90 : 0);
            }
        }
    }
}

TEST_F(EnemyTest, BasicPosesMatchTheFixedOffsets) {
    auto e = NewEnemy(b(), KindId::Basic);
    e->ApplyPose(Pose::WalkA);
    // Child 0 is drawn first and child 5 last, so in this pose the left forearm lies on top; in
    // the strike below it is the head.
    EXPECT_EQ(e->ChildAt(0), e->Part(PartId::RightUpperArm).sprite.get());
    EXPECT_EQ(e->ChildAt(5), e->Part(PartId::LeftLowerArm).sprite.get());
    EXPECT_FLOAT_EQ(e->Part(PartId::RightUpperArm).sprite->x, -35);
    EXPECT_FLOAT_EQ(e->Part(PartId::Head).sprite->y, -174);
    e->ApplyPose(Pose::Strike);
    EXPECT_EQ(e->ChildAt(5), e->Part(PartId::Head).sprite.get());
    EXPECT_FLOAT_EQ(e->Part(PartId::Head).sprite->x, 4);
    EXPECT_FLOAT_EQ(e->Part(PartId::LeftLowerArm).sprite->y, -116);
    e->ApplyPose(Pose::AltStrike);
    EXPECT_EQ(e->Part(PartId::RightUpperArm).sprite->CurrentFrame(), 6);
    EXPECT_FLOAT_EQ(e->Part(PartId::RightLowerArm).sprite->x, -60);
}

// The two arms the alternate strike does not draw still stand where the rig puts them.
TEST_F(EnemyTest, BasicAlternateStrikeKeepsItsBlankArmsInPlace) {
    auto e = NewEnemy(b(), KindId::Basic);
    e->ApplyPose(Pose::AltStrike);
    auto& upper = *e->Part(PartId::LeftUpperArm).sprite;
    auto& fore = *e->Part(PartId::LeftLowerArm).sprite;
    ASSERT_FLOAT_EQ(upper.FrameImage(6)->width, 1);
    ASSERT_FLOAT_EQ(fore.FrameImage(6)->width, 1);
    EXPECT_FLOAT_EQ(upper.x, 25);
    EXPECT_FLOAT_EQ(upper.y, -105);
    EXPECT_FLOAT_EQ(fore.x, 70);
    EXPECT_FLOAT_EQ(fore.y, -116);
}

TEST_F(EnemyTest, ProxyWidthIsTheWalkARigWidth) {
    for (const auto& kind : rig::Kinds()) {
        SCOPED_TRACE(std::string(kind.name));
        auto e = NewEnemy(b(), kind.id);
        // The enemy loop derives lane reach from this width, three quarters of it to either side,
        // so moving a part in the WalkA pose can also change which lanes a zombie blocks.
        const float expected = rig::PoseBounds(kind, *rig::PoseOf(kind, rig::PoseLabel::WalkA)).Width();
        EXPECT_NEAR(e->ProxyWidth, expected, 1e-3);
        // The same as the display measures the unscaled group.
        EXPECT_NEAR(e->ProxyWidth, e->LocalBounds().Width(), 1e-3);
    }
}

TEST_F(EnemyTest, PreloadLoadsOnlyKindsWithWeight) {
    b().Layers.GetPreloadLayer()->Clear();
    // One weight per kind, in the order Basic, Stalker, Tank, Slasher, Thrower; a zero keeps that
    // kind's pictures out.
    b().Stage.KindWeights = {0, 0, 3, 4, 3};
    PreloadRigImages(b());
    std::set<std::string> files;
    size_t rigImages = 0;
    for (const auto& child : b().Layers.GetPreloadLayer()->Children()) {
        auto* img = dynamic_cast<Image*>(child.get());
        ASSERT_NE(img, nullptr);
        files.insert(img->file);
        // Matches the start of the path, so prop pictures such as the crowbar are not counted as
        // rig images.
        if (img->file.rfind("EnemyGraphics/", 0) == 0) ++rigImages;
        EXPECT_EQ(img->file.find("EnemyGraphics/Basic"), std::string::npos);
        EXPECT_EQ(img->file.find("EnemyGraphics/Stalker"), std::string::npos);
    }
    // Every frame of all six parts of each kind in use: 6 x (5 + 4 + 4).
    EXPECT_EQ(rigImages, 6u * (5 + 4 + 4));
    EXPECT_TRUE(files.count("EnemyGraphics/TankAltBody.png"));
    EXPECT_TRUE(files.count("EnemyGraphics/ThrowerAttackLeftLowerArm.png"));
    EXPECT_TRUE(files.count("PropGraphics/Crowbar.png"));
    EXPECT_FALSE(b().Layers.GetPreloadLayer()->visible);
}

TEST_F(EnemyTest, PreloadOrderIsPartsThenFrames) {
    b().Layers.GetPreloadLayer()->Clear();
    b().Stage.KindWeights = {6, 3, 1, 0, 0};
    PreloadRigImages(b());
    // Images lie kind by kind, then part by part, then frame by frame. With six frames per part,
    // index 6 is the first frame of Basic's second part, and 6 x 6 = 36 is where Stalker begins.
    auto file = [&](size_t i) { return static_cast<Image*>(b().Layers.GetPreloadLayer()->ChildAt(i))->file; };
    EXPECT_EQ(file(0), "EnemyGraphics/BasicFrontRightUpperArm.png");
    EXPECT_EQ(file(1), "EnemyGraphics/BasicLeftRightUpperArm.png");
    EXPECT_EQ(file(6), "EnemyGraphics/BasicFrontLeftUpperArm.png");
    // Stalker after all 36 Basic images, its first arm frame the quirk image.
    EXPECT_EQ(file(36), "EnemyGraphics/StalkerFrontRightUpperArm.png");
    // Index 42 is the first frame of Stalker's left upper arm, which shares its file with index
    // 36. The shared file is listed again and not merged, so the index arithmetic stays valid.
    EXPECT_EQ(file(42), "EnemyGraphics/StalkerFrontRightUpperArm.png");
}

}  // namespace
}  // namespace bm::testing
