// How "Stalker", "Tank", "Slasher" and "Thrower" differ from "Basic": rising, arrival life, strike
// poses and blow types, attacks that do not wait for the camera, two-pose walking, side-step
// poses, and the Thrower's line of fire.

#include <cmath>
#include <functional>
#include <set>

#include "EnemyFixture.h"

namespace bm::testing {
namespace {

TEST_F(EnemyTest, RiseSpeedByKind) {
    struct Case {
        const char* kind;
        int speed;
        float perFrame;
    };
    const Case cases[] = {
        {"Basic", 17, 17}, {"Stalker", 11, 5}, {"Tank", 36, 15}, {"Slasher", 31, 13}, {"Thrower", 33, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        layer().Clear();
        auto e = Place(c.kind, 240, 590, "MoveFromBottom");
        e->Speed = c.speed;
        Frames(1);
        EXPECT_FLOAT_EQ(590 - e->y, c.perFrame);
        Frames(1);
        EXPECT_FLOAT_EQ(590 - e->y, 2 * c.perFrame);
    }
}

TEST_F(EnemyTest, LifeOnArrivalFromBelowByKind) {
    struct Case {
        const char* kind;
        int difficulty;
        double life;
    };
    const Case cases[] = {{"Basic", 100, 1},
                          {"Tank", 100, 50},
                          {"Stalker", 1, 12.75},
                          {"Slasher", 34, 29.75},
                          {"Thrower", 67, 34.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        layer().Clear();
        b().Stage.Difficulty = c.difficulty;
        auto e = Place(c.kind, 240, 590, "MoveFromBottom");
        const double bodyLife = e->PartNamed("Body")->Life;
        e->Speed = 400;
        for (int i = 0; i < 10 && e->Action == "MoveFromBottom"; ++i) Frames(1);
        EXPECT_EQ(e->Action, "Attacking");
        EXPECT_DOUBLE_EQ(e->Life, c.life);
        EXPECT_DOUBLE_EQ(e->PartNamed("Body")->Life, bodyLife);  // the parts keep their lives
        EXPECT_EQ(e->AttackTimer, static_cast<int>(std::ceil(e->AttackSpeed * 0.5)));
    }
}

// The pose of the strike, the side the blow comes from and its sound, by kind and lost forearm.
TEST_F(EnemyTest, StrikePoseBlowSideAndSoundByKind) {
    struct Case {
        const char* kind;
        const char* lostForearm;  // "" for none
        Pose pose;
        int knock;  // +1: a hit from the camera's left, -1: from its right
        const char* sound;
    };
    const Case cases[] = {
        {"Basic", "", Pose::Strike, 1, "Sound/EnemySlashAttack.mp3"},
        {"Basic", "RightLowerArm", Pose::AltStrike, -1, "Sound/EnemySlashAttack.mp3"},
        {"Basic", "LeftLowerArm", Pose::Strike, 1, "Sound/EnemySlashAttack.mp3"},
        {"Stalker", "RightLowerArm", Pose::AltStrike, -1, "Sound/EnemySlashAttack.mp3"},
        {"Tank", "", Pose::Strike, 1, "Sound/EnemyBluntAttack.mp3"},
        {"Tank", "LeftLowerArm", Pose::AltStrike, 1, "Sound/EnemyBluntAttack.mp3"},
        {"Tank", "RightLowerArm", Pose::Strike, -1, "Sound/EnemyBluntAttack.mp3"},
        {"Slasher", "RightLowerArm", Pose::Strike, -1, "Sound/EnemyMetalAttack.mp3"},
        {"Thrower", "LeftLowerArm", Pose::Strike, 1, "Sound/EnemyMetalPipeAttack.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " without " + c.lostForearm);
        layer().Clear();
        b().Vitals.SetPlayerLife(1000);
        Played();
        auto e = Place(c.kind, 240, 290, "Attacking");
        if (*c.lostForearm) e->PartNamed(c.lostForearm)->Life = 0;
        e->NextPosition = 2;
        e->AttackTimer = e->AttackSpeed;
        b().Camera.SetCameraMode("false");
        Frames(1);
        ASSERT_LT(b().Vitals.GetPlayerLife(), 1000);
        EXPECT_EQ(b().Camera.GetCameraShake().direction, c.knock);
        EXPECT_TRUE(Contains(Played(), c.sound));
        Frames(1);  // the strike pose shows from the next frame
        EXPECT_EQ(e->CurrentPose(), c.pose);
        const bool turned = std::string(c.kind) == "Stalker" && c.pose == Pose::AltStrike;
        EXPECT_FLOAT_EQ(e->Part(PartId::LeftUpperArm).sprite->rotation, turned ? 90 : 0);
    }
}

TEST_F(EnemyTest, SlasherStrikesDuringAShakeWhileABasicWaits) {
    b().Vitals.SetPlayerLife(1000);
    auto basic = Place("Basic", 150, 290, "Attacking");
    auto slasher = Place("Slasher", 330, 290, "Attacking");
    for (Enemy* e : {basic.get(), slasher.get()}) {
        e->NextPosition = 2;
        e->AttackTimer = e->AttackSpeed;
    }
    b().Camera.SetCameraMode("Shake");
    Frames(1);
    EXPECT_EQ(slasher->NextPosition, 3);
    EXPECT_EQ(basic->NextPosition, 2);
    const auto played = Played();
    EXPECT_TRUE(Contains(played, "Sound/EnemyMetalAttack.mp3"));
    EXPECT_FALSE(Contains(played, "Sound/EnemySlashAttack.mp3"));
}

TEST_F(EnemyTest, NoKindStartsAWindUpWhileTheCameraIsBusy) {
    auto slasher = Place("Slasher", 330, 290, "Attacking");
    slasher->NextPosition = 1;
    slasher->AttackTimer = slasher->AttackSpeed;
    b().Camera.SetCameraMode("Shake");
    Frames(5);
    EXPECT_EQ(slasher->NextPosition, 1);
    EXPECT_EQ(slasher->AttackTimer, slasher->AttackSpeed);
}

// The camera is idle only while the zombie rests at step 1 and busy the rest of the time, as after
// each blow: the other kinds keep a steady cycle, a "Basic" never lands a blow.
TEST_F(EnemyTest, OnlyABasicWaitsForTheCameraOncePastItsRest) {
    for (const char* kind : {"Slasher", "Basic"}) {
        SCOPED_TRACE(kind);
        layer().Clear();
        b().Vitals.SetPlayerLife(1000);
        auto e = Place(kind, 240, 290, "Walking");
        std::vector<int> hits;
        for (int frame = 0; frame < 230; ++frame) {
            b().Camera.SetCameraMode(e->NextPosition == 1 || e->Action == "Walking" ? camera::Idle
                                                                                    : camera::Shake);
            const double life = b().Vitals.GetPlayerLife();
            Frames(1);
            if (b().Vitals.GetPlayerLife() < life) hits.push_back(frame);
        }
        if (std::string(kind) == "Slasher") {
            ASSERT_EQ(e->AttackSpeed, 30);
            EXPECT_EQ(hits, (std::vector<int>{31, 124, 217}));  // every 3 x 31 frames
        } else {
            EXPECT_TRUE(hits.empty());
        }
    }
}

TEST_F(EnemyTest, TwoPoseKindsWalkOnTheSameCadence) {
    auto e = Place("Stalker", 240, 200, "Walking");
    e->MoveRate = 10;
    e->PosTimer = 10;
    std::vector<int> full, half;
    std::vector<Pose> poses;
    for (int frame = 0; frame <= 90; ++frame) {
        const double stride = e->Speed * e->SetScale;
        const float y0 = e->y;
        const Pose before = e->CurrentPose();
        Frames(1);
        if (e->y != y0) (std::fabs((e->y - y0) - stride) < 1e-3 ? full : half).push_back(frame);
        if (e->CurrentPose() != before) poses.push_back(e->CurrentPose());
        ASSERT_NE(e->CurrentPose(), Pose::WalkC);
    }
    EXPECT_EQ(full, (std::vector<int>{0, 43, 86}));
    EXPECT_EQ(half, (std::vector<int>{32, 75}));
    EXPECT_EQ(poses, (std::vector<Pose>{Pose::WalkB, Pose::WalkA, Pose::WalkB, Pose::WalkA, Pose::WalkB}));
}

TEST_F(EnemyTest, SideStepPoseByKind) {
    for (const char* kind : {"Basic", "Tank"}) {
        for (int direction : {-1, 1}) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(direction));
            layer().Clear();
            auto e = Place(kind, 240, 230, direction < 0 ? "StepNegitiveDirection" : "StepPositiveDirection");
            e->Position = 1;
            e->NextPosition = 2;
            e->MoveRate = 8;
            e->PosTimer = 16;
            const float x0 = e->x;
            const double stride = e->Speed * e->SetScale + e->Speed;
            Frames(1);
            EXPECT_NEAR(e->x - x0, direction * stride, 1e-3);
            const bool basicRight = std::string(kind) == "Basic" && direction > 0;
            EXPECT_EQ(e->CurrentPose(), basicRight ? Pose::WalkC : Pose::WalkB);
            EXPECT_EQ(e->Action, "Walking");
        }
    }
}

// ---- the Thrower

// Frames at which new crowbars appear (one not yet turned has not flown a frame).
std::vector<int> ThrowFrames(EnemyTest& t, BattleState& b, Group& layer, int frames) {
    std::vector<int> throws;
    for (int frame = 0; frame < frames; ++frame) {
        b.Camera.SetCameraMode("false");
        EnemyLoop(b);
        for (const auto& child : layer.Children()) {
            auto* thrown = dynamic_cast<ThrownObject*>(child.get());
            if (thrown && thrown->rotation == 0) throws.push_back(frame);
        }
    }
    (void)t;
    return throws;
}

TEST_F(EnemyTest, LoneThrowerNeverWalksAndThrowsOnItsCycle) {
    struct Case {
        int difficulty;
        std::vector<int> throws;
    };
    for (const Case& c : {Case{1, {20, 83, 146}}, Case{100, {15, 63, 111, 159}}}) {
        SCOPED_TRACE(c.difficulty);
        layer().Clear();
        b().Stage.Difficulty = c.difficulty;
        // Crowbars that get through would shake the camera and hold the thrower back a frame.
        b().Vitals.SetPlayerLife(0);
        auto thrower = Place("Thrower", 240, 200, "Walking");
        const float y0 = thrower->y;
        EXPECT_EQ(ThrowFrames(*this, b(), layer(), 170), c.throws);
        EXPECT_EQ(thrower->Action, "AltAttack");
        EXPECT_FLOAT_EQ(thrower->y, y0);
    }
}

TEST_F(EnemyTest, ThrowerNotHeldOnScreenWhileThrowing) {
    auto thrower = Place("Thrower", 5, 200, "AltAttack");
    Frames(1);
    EXPECT_FLOAT_EQ(thrower->x, 5);
}

TEST_F(EnemyTest, LineOfFireClosesAndOpens) {
    b().Vitals.SetPlayerLife(1e6);
    auto thrower = Place("Thrower", 240, 200, "Walking");
    Frames(3);
    ASSERT_EQ(thrower->Action, "AltAttack");

    // Another zombie walks in front of it, far ahead: the line closes and it walks on.
    auto other = Place("Basic", 250, 240, "Walking");
    other->PosTimer = 0;
    other->MoveRate = 1000;  // keeps its place
    ASSERT_GT(other->FootLine(), thrower->FootLine());
    Frames(1);
    EXPECT_EQ(thrower->Action, "Walking");
    const float y0 = thrower->y;
    for (int i = 0; i < 4 * thrower->MoveRate + 3; ++i) Frames(1);
    EXPECT_GT(thrower->y, y0);
    EXPECT_EQ(thrower->Action, "Walking");

    // A zombie behind it does not close it: once the one in front is gone it throws again.
    other->RemoveSelf();
    auto behind = Place("Basic", 240, 185, "Walking");
    behind->PosTimer = 0;
    behind->MoveRate = 1000;
    Frames(1);
    EXPECT_EQ(thrower->Action, "AltAttack");
}

// Wherever its attack cycle stood when the line closed, the Thrower walks on.
TEST_F(EnemyTest, ThrowerWalksAgainFromAnyPointOfItsCycle) {
    for (int at : {1, 2, 3}) {
        SCOPED_TRACE(at);
        layer().Clear();
        b().Vitals.SetPlayerLife(0);
        auto thrower = Place("Thrower", 240, 200, "AltAttack");
        thrower->Position = at;
        thrower->NextPosition = at;
        thrower->MoveRate = 10;
        thrower->PosTimer = 10;
        auto other = Place("Basic", 250, 240, "Walking");
        other->PosTimer = 0;
        other->MoveRate = 1000;
        const float y0 = thrower->y;
        Frames(1);
        EXPECT_EQ(thrower->Action, "Walking");
        Frames(4 * 10 + 3);
        EXPECT_GT(thrower->y, y0);
        EXPECT_TRUE(ObjectsOf<ThrownObject>().empty());
    }
}

TEST_F(EnemyTest, LineOfFireWindowIsHorizontal) {
    auto thrower = Place("Thrower", 240, 200, "Walking");
    auto aside = Place("Basic", 400, 240, "Walking");
    aside->PosTimer = 0;
    aside->MoveRate = 1000;
    Frames(1);
    EXPECT_EQ(thrower->Action, "AltAttack");  // too far to the side to be in the way
}

TEST_F(EnemyTest, ThrowerThatReachesTheFrontStrikesWithItsCrowbar) {
    b().Vitals.SetPlayerLife(1000);
    auto thrower = Place("Thrower", 240, 290, "Walking");
    // One still rising far below closes its line without blocking it.
    auto below = Place("Basic", 240, 590, "MoveFromBottom");
    below->Speed = 0;
    below->SetScale = 1;  // as made: capped at full size
    std::vector<int> hits;
    for (int frame = 0; frame < 80; ++frame) {
        b().Camera.SetCameraMode("false");
        const double life = b().Vitals.GetPlayerLife();
        Frames(1);
        if (b().Vitals.GetPlayerLife() < life) hits.push_back(frame);
        ASSERT_TRUE(ObjectsOf<ThrownObject>().empty());
    }
    EXPECT_EQ(thrower->Action, "Attacking");
    EXPECT_EQ(hits, (std::vector<int>{21}));  // AttackSpeed 20 at difficulty 1
    EXPECT_TRUE(Contains(Played(), "Sound/EnemyMetalPipeAttack.mp3"));
}

}  // namespace
}  // namespace bm::testing
