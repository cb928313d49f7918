// The enemy loop on "Basic": lanes, the screen clamp, blocking and side steps, the walking cadence,
// sliding in, rising from below and the attack cycle, in frames.

#include <cmath>
#include <functional>
#include <utility>

#include "EnemyFixture.h"
#include "battle/enemies/EnemySteps.h"

namespace bm::testing {
namespace {

// ---- lanes

TEST_F(EnemyTest, FrontLineZombieTakesTheLanesWithinThreeQuartersOfItsWidth) {
    auto e = Place("Basic", 200, 290, "Attacking");
    e->ProxyWidth = 120;
    Frames(1);
    const std::vector<bool> expected{true, true, false, false, false, false, true, true, true, true};
    EXPECT_EQ(b().Stage.LaneFree, expected);
    EXPECT_EQ(b().Stage.FreeLanes, (std::vector<int>{60, 100, 300, 340, 380, 420}));
}

TEST_F(EnemyTest, LaneReachIncludesItsEdge) {
    auto e = Place("Basic", 160, 290, "Attacking");
    e->ProxyWidth = 80;  // reaches 60 either way: 100 and 220 are just inside
    Frames(1);
    EXPECT_EQ(b().Stage.FreeLanes, (std::vector<int>{60, 240, 300, 340, 380, 420}));
}

TEST_F(EnemyTest, OnlyZombiesAtTheFrontLineTakeLanes) {
    for (float y : {280.f, 284.f}) {
        layer().Clear();
        auto e = Place("Basic", 200, y, "Walking");
        e->ProxyWidth = 120;
        e->PosTimer = 0;  // not due: stays where it is
        Frames(1);
        EXPECT_EQ(b().Stage.FreeLanes.size(), 10u) << y;
    }
    layer().Clear();
    auto e = Place("Basic", 200, 285, "Walking");
    e->ProxyWidth = 120;
    e->PosTimer = 0;
    Frames(1);
    EXPECT_EQ(b().Stage.FreeLanes.size(), 6u);
}

TEST_F(EnemyTest, LanesAreTheViewsAndFollowTheCamera) {
    b().Camera.SetCameraOffset(-800);
    auto e = Place("Basic", 800 + 420, 290, "Attacking");
    e->ProxyWidth = 40;
    Frames(1);
    EXPECT_EQ(b().Stage.FreeLanes, (std::vector<int>{60, 100, 140, 180, 220, 240, 300, 340, 380}));
}

TEST_F(EnemyTest, FreeLanesKeepTheirContentsInAFrameWithoutZombies) {
    b().Stage.FreeLanes = {100, 300};
    Frames(1);
    EXPECT_EQ(b().Stage.FreeLanes, (std::vector<int>{100, 300}));
}

// ---- screen clamp

TEST_F(EnemyTest, RisingZombieInAnEdgeLaneIsPulledOnScreen) {
    for (auto [lane, expected] : {std::pair{60, 80}, std::pair{420, 400}}) {
        layer().Clear();
        b().Stage.KindPool = {KindId::Basic};
        b().Stage.FreeLanes = {lane};
        CreateZombie(b(), "FrontPops");
        Frames(1);
        auto* e = dynamic_cast<Enemy*>(layer().ChildAt(0));
        EXPECT_FLOAT_EQ(e->x + b().Camera.GetCameraOffset(), expected) << lane;
    }
}

TEST_F(EnemyTest, ClampPullsAZombieLeftBehindIntoTheNewView) {
    auto tank = Place("Tank", 200, 290, "Attacking");
    tank->AttackSpeed = 10000;  // no blows in this test
    b().Camera.SetCameraOffset(-1400);
    Frames(1);
    EXPECT_FLOAT_EQ(tank->x + b().Camera.GetCameraOffset(), 80 * tank->SetScale);
}

TEST_F(EnemyTest, NoClampWhileTheCameraIsBusyOrForOtherActions) {
    auto walker = Place("Basic", 5, 200, "Walking");
    walker->PosTimer = 0;
    b().Camera.SetCameraMode("Pan");
    Frames(1);
    EXPECT_FLOAT_EQ(walker->x, 5);
    b().Camera.SetCameraMode("false");
    walker->Action = "StepPositiveDirection";
    Frames(1);
    EXPECT_FLOAT_EQ(walker->x, 5);
    walker->Action = "Walking";
    Frames(1);
    EXPECT_FLOAT_EQ(walker->x, 80 * walker->SetScale);
}

// ---- blocking and side steps

TEST_F(EnemyTest, SideStepGoesToTheFarthestLaneOnTheNearerSide) {
    struct Case {
        std::vector<int> lanes;
        std::string action;
    };
    const Case cases[] = {
        {{60, 380}, "StepNegitiveDirection"},       // 60 is 140 away, 380 is 180 away
        {{100, 300}, "StepPositiveDirection"},      // a tie goes right
        {{60, 180, 300}, "StepPositiveDirection"},  // 300 is 100 away, 60 is 140 away
        {{380}, "StepPositiveDirection"},
        {{60}, "StepNegitiveDirection"},
        {{200}, "Stand Still"},  // no lane on either side
        {{}, "Stand Still"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.lanes));
        layer().Clear();
        auto z = Place("Basic", 200, 250, "Stand Still");
        z->PosTimer = 3;
        b().Stage.FreeLanes = c.lanes;
        SeekSideStep(b(), *z);
        EXPECT_EQ(z->Action, c.action);
        if (c.action != "Stand Still") {
            EXPECT_EQ(z->Position, 2);
            EXPECT_EQ(z->NextPosition, 1);
            EXPECT_EQ(z->PosTimer, z->MoveRate);
        } else {
            EXPECT_EQ(z->PosTimer, 3);
        }
    }
}

TEST_F(EnemyTest, ANeighbourAtTheSameDepthClosesThatSide) {
    auto z = Place("Basic", 200, 250, "Stand Still");
    auto n = Place("Basic", 240, 250, "Walking");
    b().Stage.FreeLanes = {60, 380};
    SeekSideStep(b(), *z);
    EXPECT_EQ(z->Action, "StepNegitiveDirection");
    z->Action = "Stand Still";
    b().Stage.FreeLanes = {380};
    SeekSideStep(b(), *z);
    EXPECT_EQ(z->Action, "Stand Still");
    // One clearly farther back does not count.
    n->y = 220;
    n->SetScale = n->DepthScale();
    SeekSideStep(b(), *z);
    EXPECT_EQ(z->Action, "StepPositiveDirection");
}

TEST_F(EnemyTest, TheScreenEdgeClosesASide) {
    auto z = Place("Basic", 420, 270, "Stand Still");
    b().Stage.FreeLanes = {100, 420};
    SeekSideStep(b(), *z);  // 420 + step + width >= 460: right closed
    EXPECT_EQ(z->Action, "StepNegitiveDirection");
}

TEST_F(EnemyTest, TheLeftScreenEdgeClosesTheLeftSideAtExactlyZero) {
    // step = Speed x SetScale + Speed = 3; the left side closes once x - 3 - ProxyWidth x SetScale
    // reaches 0, that is at x = 53. Lane 20 is the nearer target while the left side is open.
    struct Case {
        float x;
        const char* action;
    };
    for (const Case& c : {Case{54, "StepNegitiveDirection"}, Case{53, "StepPositiveDirection"},
                          Case{40, "StepPositiveDirection"}}) {
        SCOPED_TRACE(c.x);
        layer().Clear();
        auto z = Place("Basic", c.x, 250, "Stand Still");
        z->Speed = 2;
        z->SetScale = 0.5;
        z->ProxyWidth = 100;
        b().Stage.FreeLanes = {20, 400};
        SeekSideStep(b(), *z);
        EXPECT_EQ(z->Action, c.action);
    }
}

// A zombie right behind a front-line zombie that claims every lane: it stands without its
// cadence moving on, frame after frame.
TEST_F(EnemyTest, BlockedZombieWithNoFreeLaneStandsStill) {
    auto z = Place("Basic", 240, 285, "Walking");
    auto front = Place("Basic", 240, 290, "Attacking");  // on top: visited first
    front->AttackSpeed = 10000;
    front->ProxyWidth = 1000;
    ASSERT_LT(z->FootLine(), front->FootLine());
    z->PosTimer = 4;
    const float y0 = z->y;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        ASSERT_EQ(z->Action, "Walking");
        ASSERT_FLOAT_EQ(z->y, y0);
        ASSERT_EQ(z->PosTimer, 4);
    }
    EXPECT_TRUE(b().Stage.FreeLanes.empty());
}

TEST_F(EnemyTest, BlockedZombieStepsAsideAndWalksOn) {
    auto z = Place("Basic", 240, 284, "Walking");  // just short of the lanes
    auto front = Place("Basic", 240, 290, "Attacking");
    front->AttackSpeed = 10000;
    front->ProxyWidth = 60;  // takes 220 and 240 only
    z->MoveRate = 10;
    z->PosTimer = 0;
    Frames(1);
    // The right target 420 and the left one 60 are both 180 away: a tie goes right.
    EXPECT_EQ(z->Action, "StepPositiveDirection");
    const float x0 = z->x;
    // M frames of waiting, walk A, 2M frames, then the side pose and the move: 3M + 1 frames.
    int moved = -1;
    for (int frame = 1; frame <= 40 && moved < 0; ++frame) {
        const double stride = z->Speed * z->SetScale + z->Speed;
        Frames(1);
        if (z->x != x0) {
            moved = frame;
            EXPECT_NEAR(z->x - x0, stride, 1e-3);
        }
    }
    EXPECT_EQ(moved, 3 * 10 + 1);  // frames after the one that decided
    EXPECT_EQ(z->Action, "Walking");
    EXPECT_EQ(z->CurrentPose(), Pose::WalkC);  // toward larger x
    EXPECT_EQ(z->Position, 2);
    EXPECT_EQ(z->NextPosition, 1);
}

// The gap within which a zombie in front blocks grows with the ninth power of its scale: at
// scale 0.75 it is its Speed plus about 7.5.
TEST_F(EnemyTest, BlockingGapFollowsTheScaleOfTheOneInFront) {
    for (double margin : {6.5, 8.5}) {
        SCOPED_TRACE(margin);
        layer().Clear();
        auto front = Place("Basic", 240, 262, "Walking");  // scale 0.75
        front->PosTimer = 0;
        front->MoveRate = 1000;
        ASSERT_NEAR(front->SetScale, 0.75, 1e-9);
        auto z = Place("Basic", 240, 200, "Walking");
        z->PosTimer = 0;
        z->MoveRate = 1000;
        // Put z's foot line the given margin beyond front's Speed above front's foot line.
        const double target = front->FootLine() - front->Speed - margin;
        const double h = z->RigHeight() / 2;
        z->y = static_cast<float>((target + h * 178 / 112.0) / (1 + h / 112.0));
        z->SetScale = z->DepthScale();
        z->ApplyScale();
        ASSERT_NEAR(front->FootLine() - z->FootLine(), front->Speed + margin, 0.01);
        Frames(1);
        if (margin < 7.5) {
            EXPECT_EQ(z->Action, "StepPositiveDirection");
        } else {
            EXPECT_EQ(z->Action, "Walking");
        }
    }
}

TEST_F(EnemyTest, AZombieFarBehindIsNotBlocked) {
    auto z = Place("Basic", 240, 200, "Walking");
    auto front = Place("Basic", 240, 290, "Attacking");
    front->AttackSpeed = 10000;
    z->PosTimer = z->MoveRate;
    ASSERT_GT(front->FootLine() - z->FootLine(), front->Speed + 100.0);
    const float y0 = z->y;
    Frames(1);
    EXPECT_GT(z->y, y0);
}

// ---- walking

TEST_F(EnemyTest, BasicWaddleTakesFullAndHalfStepsOnItsCadence) {
    auto e = Place("Basic", 240, 200, "Walking");
    e->MoveRate = 10;
    e->PosTimer = 10;
    e->Speed = 15;
    std::vector<std::pair<int, double>> steps;  // frame, stride in units of Speed x scale
    std::vector<std::pair<int, Pose>> poses;
    Pose last = e->CurrentPose();
    for (int frame = 0; frame <= 90; ++frame) {
        const double scale = e->SetScale;
        const float y0 = e->y;
        Frames(1);
        if (e->y != y0) steps.push_back({frame, (e->y - y0) / (15 * scale)});
        if (e->CurrentPose() != last) poses.push_back({frame, last = e->CurrentPose()});
        if (frame == 1) {
            // The beat after the full step swings the right forearm round.
            EXPECT_FLOAT_EQ(e->Part(PartId::RightLowerArm).sprite->x, -50);
            EXPECT_NEAR(e->Part(PartId::RightLowerArm).sprite->y, -79.02, 0.01);
            EXPECT_EQ(e->NextPosition, 3);
        }
    }
    ASSERT_EQ(steps.size(), 5u);
    const std::pair<int, double> expectedSteps[] = {{0, 1}, {32, 0.5}, {43, 1}, {75, 0.5}, {86, 1}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(steps[i].first, expectedSteps[i].first);
        EXPECT_NEAR(steps[i].second, expectedSteps[i].second, 1e-4);
    }
    const std::vector<std::pair<int, Pose>> expectedPoses{
        {0, Pose::WalkB}, {32, Pose::WalkA}, {43, Pose::WalkC}, {75, Pose::WalkA}, {86, Pose::WalkB}};
    EXPECT_EQ(poses, expectedPoses);
}

TEST_F(EnemyTest, ScaleFollowsDepthUncappedOnceWalking) {
    auto e = Place("Basic", 240, 289, "Walking");
    e->SetScale = 1;
    e->Speed = 6;
    e->PosTimer = e->MoveRate;
    Frames(1);
    EXPECT_FLOAT_EQ(e->y, 295);
    EXPECT_NEAR(e->SetScale, (295 - 178) / 112.0, 1e-6);
    EXPECT_GT(e->SetScale, e->SizeModifier);
    EXPECT_FLOAT_EQ(e->xScale, static_cast<float>(e->SetScale));
    Frames(1);
    EXPECT_EQ(e->Action, "Attacking");
    EXPECT_EQ(e->Position, 1);
    EXPECT_EQ(e->NextPosition, 2);
    EXPECT_FLOAT_EQ(e->y, 295);
}

TEST_F(EnemyTest, StandStillTurnsBackIntoWalkingAtOnce) {
    auto e = Place("Basic", 240, 200, "Stand Still");
    e->PosTimer = 0;
    Frames(1);
    EXPECT_EQ(e->Action, "Walking");
    EXPECT_EQ(e->PosTimer, 0);
}

// ---- sliding in and rising

TEST_F(EnemyTest, SideEntrySlidesTwentyPerFrameThenWalks) {
    auto e = Place("Basic", -50, 230, "MoveFromSide");
    e->IntroSlidePoint = 45;
    e->MoveRate = 10;
    Frames(1);  // rears up, no movement, not clamped
    EXPECT_FLOAT_EQ(e->x, -50);
    EXPECT_EQ(e->CurrentPose(), Pose::Raised);
    EXPECT_EQ(e->Position, 2);
    EXPECT_EQ(e->NextPosition, 2);
    for (float x : {-30.f, -10.f, 10.f, 30.f}) {
        Frames(1);
        EXPECT_FLOAT_EQ(e->x, x);
        EXPECT_EQ(e->Action, "MoveFromSide");
    }
    Frames(1);
    EXPECT_FLOAT_EQ(e->x, 45);
    EXPECT_EQ(e->Action, "Walking");
    EXPECT_EQ(e->Position, 3);
    EXPECT_EQ(e->NextPosition, 1);
    EXPECT_EQ(e->PosTimer, 30);
    const float y0 = e->y;
    const double half = e->Speed * e->SetScale / 2;
    Frames(1);  // a half step into walk A
    EXPECT_NEAR(e->y - y0, half, 1e-4);
    EXPECT_EQ(e->CurrentPose(), Pose::WalkA);
}

TEST_F(EnemyTest, SlidingFromTheRightStopsAtItsPoint) {
    auto e = Place("Basic", 530, 230, "MoveFromSide");
    e->IntroSlidePoint = 400;
    Frames(1 + 7);
    EXPECT_FLOAT_EQ(e->x, 400);
    EXPECT_EQ(e->Action, "Walking");
}

TEST_F(EnemyTest, RisingBasicArrivesAtTheFrontWithOneLife) {
    b().Stage.KindPool = {KindId::Basic};
    b().Stage.FreeLanes = {220};
    CreateZombie(b(), "FrontPops");
    auto* e = dynamic_cast<Enemy*>(layer().ChildAt(0));
    e->Speed = 20;
    const double headLife = e->PartNamed("Head")->Life;
    Frames(1);
    EXPECT_EQ(e->CurrentPose(), Pose::Raised);
    EXPECT_FLOAT_EQ(e->y, 590 - 20);
    int frames = 1;
    while (e->Action == "MoveFromBottom" && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 16);  // 15 frames to climb 300, arriving in the next
    EXPECT_FLOAT_EQ(e->y, 290);
    EXPECT_EQ(e->Action, "Attacking");
    EXPECT_DOUBLE_EQ(e->Life, 1);
    EXPECT_DOUBLE_EQ(e->PartNamed("Head")->Life, headLife);
    EXPECT_EQ(e->AttackTimer, 13);  // half-way through its first wind-up
    EXPECT_EQ(e->Position, 1);
    EXPECT_EQ(e->NextPosition, 2);
    EXPECT_EQ(e->PosTimer, 0);
    EXPECT_DOUBLE_EQ(e->SetScale, 1);

    // Any hit kills it: the weakest is a knife's 25 on an arm.
    auto keep = std::static_pointer_cast<Enemy>(e->shared_from_this());
    keep->PartNamed("LeftUpperArm")->Life -= 50;
    keep->DealDamage(12.5, "LeftUpperArm");
    EXPECT_EQ(keep->Parent(), nullptr);
}

// ---- attacking

// Runs frames with the camera idle before each one; returns the frames at which the player was hit.
std::vector<int> BlowFrames(EnemyTest* t, BattleState& b, int frames, std::function<void()> each = {}) {
    std::vector<int> hits;
    for (int frame = 0; frame < frames; ++frame) {
        b.Camera.SetCameraMode("false");
        if (each) each();
        const double life = b.Vitals.GetPlayerLife();
        EnemyLoop(b);
        if (b.Vitals.GetPlayerLife() < life) hits.push_back(frame);
    }
    (void)t;
    return hits;
}

TEST_F(EnemyTest, BasicStrikesEveryThreeAttackSteps) {
    b().Vitals.SetPlayerLife(1000);
    auto e = Place("Basic", 240, 290, "Walking");
    ASSERT_EQ(e->AttackSpeed, 25);
    const auto hits = BlowFrames(this, b(), 190);
    EXPECT_EQ(hits, (std::vector<int>{26, 104, 182}));
    EXPECT_TRUE(Contains(Played(), "Sound/EnemySlashAttack.mp3"));
}

TEST_F(EnemyTest, AttackPosesFollowTheCycle) {
    b().Vitals.SetPlayerLife(1000);
    auto e = Place("Basic", 240, 290, "Attacking");
    e->AttackSpeed = 2;
    std::vector<Pose> seen;
    for (int i = 0; i < 9; ++i) {
        b().Camera.SetCameraMode("false");
        Frames(1);
        seen.push_back(e->CurrentPose());
    }
    EXPECT_EQ(seen, (std::vector<Pose>{Pose::Raised, Pose::Raised, Pose::Raised, Pose::Strike, Pose::Strike,
                                       Pose::Strike, Pose::WalkA, Pose::WalkA, Pose::WalkA}));
    // Without its right forearm it strikes in the alternate pose, and the blow comes from the other side.
    e->RightLowerArmAttached = false;
    e->Part(PartId::RightLowerArm).sprite->visible = false;
    e->NextPosition = 3;
    b().Camera.SetCameraMode("false");
    Frames(1);
    EXPECT_EQ(e->CurrentPose(), Pose::AltStrike);
}

TEST_F(EnemyTest, BlowDirectionFollowsTheRightForearm) {
    for (bool rightForearm : {true, false}) {
        layer().Clear();
        b().Vitals.SetPlayerLife(1000);
        auto e = Place("Basic", 240, 290, "Attacking");
        e->RightLowerArmAttached = rightForearm;
        e->NextPosition = 2;
        e->AttackTimer = e->AttackSpeed;
        b().Camera.SetCameraMode("false");
        Frames(1);
        ASSERT_LT(b().Vitals.GetPlayerLife(), 1000);
        // A hit from the camera's left knocks the view right, and the other way round.
        EXPECT_TRUE(b().Camera.GetCameraShake().jolt);
        EXPECT_EQ(b().Camera.GetCameraShake().direction, rightForearm ? 1 : -1);
    }
}

TEST_F(EnemyTest, WhileTheCameraPansAnAttackerAtRestStaysFrozen) {
    auto rest = Place("Basic", 150, 290, "Attacking");
    rest->NextPosition = 1;
    rest->Position = 1;
    rest->AttackTimer = 7;
    auto striking = Place("Basic", 330, 290, "Attacking");
    striking->NextPosition = 3;
    striking->Position = 3;
    striking->AttackTimer = striking->AttackSpeed - 2;
    b().Camera.SetCameraMode("Pan");
    Frames(3);
    EXPECT_EQ(rest->AttackTimer, 7);
    EXPECT_EQ(rest->NextPosition, 1);
    EXPECT_EQ(striking->NextPosition, 1);  // its strike still runs out
    EXPECT_EQ(striking->AttackTimer, 0);
    Frames(5);
    EXPECT_EQ(striking->AttackTimer, 0);  // now at rest, it waits too
}

TEST_F(EnemyTest, BasicHoldsItsBlowWhileTheCameraShakes) {
    auto e = Place("Basic", 240, 290, "Attacking");
    e->NextPosition = 2;
    e->AttackTimer = e->AttackSpeed;
    b().Camera.SetCameraMode("Shake");
    const double life = b().Vitals.GetPlayerLife();
    Frames(1);
    EXPECT_DOUBLE_EQ(b().Vitals.GetPlayerLife(), life);
    EXPECT_EQ(e->NextPosition, 2);
    EXPECT_EQ(e->AttackTimer, 0);  // the wind-up starts over
    b().Camera.SetCameraMode("false");
    Frames(e->AttackSpeed + 1);
    EXPECT_LT(b().Vitals.GetPlayerLife(), life);
}

}  // namespace
}  // namespace bm::testing
