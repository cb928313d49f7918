// Pan, shake and jolt, and their pause and resume.

#include "BattleFixture.h"
#include "battle/Camera.h"

namespace bm::battletest {
namespace {

// Watches the world group's position, rotation and pivot frame by frame while one camera effect
// runs. Idle first brings the battle into play and takes its frame loop out, so nothing else moves
// the world. A test then starts an effect and ticks until the camera mode reads "false", the
// string that stands for no effect. The mode, the world group and the camera offset live in the
// battle state, so an effect has to start from a world at rest.
class CameraTest : public BattleTest {
  protected:
    BattleState& Idle() {
        BattleState& b = StartPlay();
        StopGame(b);  // the frame loop stays out; only the effect under test runs
        b.Layers.GetEnemyLayer()->Clear();
        b.Layers.GetWorldGroup()->y = 0;  // the intro's bob leaves a fraction of a point
        return b;
    }
    // The mode is checked before each tick, so the frame that ends the effect still adds its x as
    // the last entry. An effect that does not end is cut off at maxFrames without a failure, so a
    // test that cares about the end checks the mode itself.
    std::vector<float> XsUntilIdle(BattleState& b, int maxFrames = 200) {
        std::vector<float> xs;
        for (int i = 0; i < maxFrames && b.Camera.GetCameraMode() != "false"; ++i) {
            rt().Tick();
            xs.push_back(b.Layers.GetWorldGroup()->x);
        }
        return xs;
    }
};

TEST_F(CameraTest, APanOf1400TravelsAt56ThenOvershootsAndReturns) {
    BattleState& b = Idle();
    PanCamera(b, -1400);
    EXPECT_EQ(b.Camera.GetCameraMode(), "Pan");
    const auto xs = XsUntilIdle(b);
    // An assertion that stops the test, because the fixed indices below would read past the end of
    // a shorter trace.
    ASSERT_GT(xs.size(), 30u);
    // 1400 / 56 = 25 steps: xs[0] is -56 and xs[24] is already -1400.
    for (size_t i = 0; i < 25; ++i) EXPECT_EQ(xs[i], -56.0f * static_cast<float>(i + 1)) << i;
    EXPECT_EQ(xs[25], -1400);  // the frame that finds the target
    EXPECT_EQ(xs[26], -1408);  // overshoot by 8
    EXPECT_EQ(xs[27], -1409);  // and 1
    EXPECT_EQ(xs[28], -1409);  // by 0
    EXPECT_EQ(xs.back(), -1400);
    EXPECT_EQ(b.Camera.GetCameraMode(), "false");
    EXPECT_FALSE(rt().HasFrameHandler(kPanCameraAnimation));
    // The bob dips the world and brings it back up within a point.
    EXPECT_NEAR(b.Layers.GetWorldGroup()->y, 0, 0.1);
}

TEST_F(CameraTest, APositiveTargetPansToItsNegative) {
    BattleState& b = Idle();
    // The test above passes -1400 and ends at -1400; here 800 ends at -800, so both signs of a
    // target move the world to the left.
    PanCamera(b, 800);
    XsUntilIdle(b);
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, -800);
}

TEST_F(CameraTest, APanToTheCurrentPositionEndsInTheNextFrame) {
    BattleState& b = Idle();
    PanCamera(b, 0);
    const auto xs = XsUntilIdle(b);
    // One entry means the first tick found the target and ended the pan, with no frame spent on an
    // overshoot.
    EXPECT_EQ(xs.size(), 1u);
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, 0);
}

TEST_F(CameraTest, AShakeOf15TurnsTheWorld15DegreesInOneFrameAndSettlesAtZero) {
    BattleState& b = Idle();
    ShakeCamera(b, 15, 15, 2);
    // The pivot is the middle of the view and is in place before the first tick turns anything.
    EXPECT_EQ(b.Layers.GetWorldGroup()->pivotX, 240);
    EXPECT_EQ(b.Layers.GetWorldGroup()->pivotY, 160);
    rt().Tick();
    EXPECT_EQ(b.Layers.GetWorldGroup()->rotation, 15);
    for (int frames = 1; b.Camera.GetCameraMode() != "false" && frames < 300; ++frames) rt().Tick();
    EXPECT_EQ(b.Camera.GetCameraMode(), "false");
    EXPECT_EQ(b.Layers.GetWorldGroup()->rotation, 0);
    EXPECT_EQ(b.Layers.GetWorldGroup()->pivotX, 0);
}

TEST_F(CameraTest, ASlowShakeSwingsToBothSides) {
    BattleState& b = Idle();
    ShakeCamera(b, 6, 1, 2);
    float lowest = 0, highest = 0;
    for (int frames = 0; b.Camera.GetCameraMode() != "false" && frames < 300; ++frames) {
        rt().Tick();
        lowest = std::min(lowest, b.Layers.GetWorldGroup()->rotation);
        highest = std::max(highest, b.Layers.GetWorldGroup()->rotation);
    }
    // Both extremes start at 0, so these pass only if the rotation really went to each side.
    EXPECT_GE(highest, 5);
    EXPECT_LE(lowest, -3);
    EXPECT_EQ(b.Layers.GetWorldGroup()->rotation, 0);
}

TEST_F(CameraTest, AShakeSwingsTwiceAsOftenAsItsSwingCount) {
    // One step a frame: each swing ends at a turn of the rotation; a swing count of 2 gives four
    // turns, the last one heading back to 0.
    BattleState& b = Idle();
    ShakeCamera(b, 6, 1, 2);
    int turns = 0, lastDirection = 0;
    float previous = b.Layers.GetWorldGroup()->rotation;
    for (int frames = 0; b.Camera.GetCameraMode() != "false" && frames < 300; ++frames) {
        rt().Tick();
        const float now = b.Layers.GetWorldGroup()->rotation;
        // Frames without movement count as no direction, so a standstill between two swings is not
        // a turn. The first movement only sets lastDirection: rotations 0, 1, 2, 1 give one turn.
        const int direction = now > previous ? 1 : now < previous ? -1 : 0;
        if (direction != 0) {
            if (lastDirection != 0 && direction != lastDirection) ++turns;
            lastDirection = direction;
        }
        previous = now;
    }
    EXPECT_EQ(b.Camera.GetCameraMode(), "false");
    EXPECT_EQ(turns, 4);
}

TEST_F(CameraTest, AShakeAtALaterStopTurnsAboutTheCentreOfTheView) {
    BattleState& b = Idle();
    // Puts the view at a later stop by hand. With the world at -800, the middle of the view lies
    // at 240 + 800 = 1040 in the world's own coordinates.
    b.Camera.SetCameraOffset(-800);
    b.Layers.GetWorldGroup()->x = -800;
    ShakeCamera(b, 10, 10, 2);
    EXPECT_EQ(b.Layers.GetWorldGroup()->pivotX, 240 + 800);
    EXPECT_EQ(b.Layers.GetWorldGroup()->pivotY, 160);
    for (int frames = 0; b.Camera.GetCameraMode() != "false" && frames < 300; ++frames) rt().Tick();
    EXPECT_EQ(b.Layers.GetWorldGroup()->pivotX, 0);
    EXPECT_EQ(b.Layers.GetWorldGroup()->pivotY, 0);
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, -800);
}

TEST_F(CameraTest, AJoltFromTheLeftKnocksRightAndUpThenComesBack) {
    BattleState& b = Idle();
    HitCamera(b, 35);
    // A jolt shares the mode of a shake, so the mode alone does not tell them apart.
    EXPECT_EQ(b.Camera.GetCameraMode(), "Shake");
    rt().Tick();
    rt().Tick();
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, 35);
    EXPECT_EQ(b.Layers.GetWorldGroup()->y, -108);
    rt().Tick();
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, 44);
    rt().Tick();
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, 45);
    const auto xs = XsUntilIdle(b);
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, 0);
    EXPECT_LT(b.Layers.GetWorldGroup()->y, 0);  // a little of the lift remains
    EXPECT_GT(b.Layers.GetWorldGroup()->y, -20);
}

TEST_F(CameraTest, AJoltFromTheRightKnocksLeft) {
    BattleState& b = Idle();
    HitCamera(b, -35);
    rt().Tick();
    rt().Tick();
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, -35);
}

// The same effect with and without a pause in the middle ends the same way, frame for frame.
TEST_F(CameraTest, PausedEffectsResumeWhereTheyStopped) {
    struct Case {
        const char* name;
        std::function<void(BattleState&)> start;
    };
    const Case cases[] = {
        {"pan", [](BattleState& b) { PanCamera(b, -800); }},
        {"shake", [](BattleState& b) { ShakeCamera(b, 10, 10, 2); }},
        {"jolt", [](BattleState& b) { HitCamera(b, -40); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = [&](bool pause) {
            BattleState& b = Idle();
            // Seeded after Idle, so random numbers drawn during the intro cannot make the two runs
            // differ.
            rt().Rng().Seed(99);
            c.start(b);
            std::vector<float> trace;
            for (int i = 0; i < 120; ++i) {
                // Four frames have run by now, which leaves each effect in mid-course. The 15
                // paused frames are not traced, so both traces hold 120 * 3 values.
                if (pause && i == 4) {
                    StopGame(b);
                    const float x = b.Layers.GetWorldGroup()->x, r = b.Layers.GetWorldGroup()->rotation;
                    Frames(15);
                    EXPECT_EQ(b.Layers.GetWorldGroup()->x, x);
                    EXPECT_EQ(b.Layers.GetWorldGroup()->rotation, r);
                    ResumePlay(b);
                    rt().RemoveFrameHandler(kGameAnimation);  // only the effect runs here
                }
                rt().Tick();
                trace.push_back(b.Layers.GetWorldGroup()->x);
                trace.push_back(b.Layers.GetWorldGroup()->y);
                trace.push_back(b.Layers.GetWorldGroup()->rotation);
            }
            // Rebuilds the whole world so that the next run starts fresh. The battle reference is
            // dead from here on, and the trace holds plain copies.
            TearDown();
            SetUp();
            return trace;
        };
        EXPECT_EQ(run(false), run(true));
    }
}

}  // namespace
}  // namespace bm::battletest
