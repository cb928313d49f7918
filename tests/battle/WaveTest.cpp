// The wave scheduler's three phases, driven step by step on a stopped battle.

#include "BattleFixture.h"
#include "battle/Camera.h"
#include "battle/Stage.h"

namespace bm::battletest {
namespace {

// Steps WaveScheduler by hand on a battle whose frame loop is stopped, so one call stands for one
// frame of wave logic. Ready builds that battle in phase 1 with no enemies and zeroed counters;
// each test then sets the phase, timer, quota or counters it needs and reads the result from the
// same BattleState. Phase 1 spawns until the quota has been spawned and killed, phase 2 moves the
// camera or ends in victory, and phase 3 waits for the move to settle, sets a new quota and
// returns to phase 1.
class WaveTest : public BattleTest {
  protected:
    // A battle in play with the frame loop stopped, an empty field and a known pattern cycle.
    BattleState& Ready(int level = 1) {
        BattleSetup s;
        s.level = level;
        BattleState& b = StartPlay(s);
        StopGame(b);
        b.EnemyLayer->Clear();
        b.EnemiesSpawned = 0;
        b.EnemiesKilled = 0;
        b.SpawnTimer = 0;
        b.SpawnQuota = 10;
        b.WavePhase = 1;
        return b;
    }
    void Pattern(BattleState& b, int p) {
        // Both entries are equal because the first draw yields the second element, so one pattern
        // comes out whichever entry is read.
        b.SpawnPatternCycle.values = {p, p};
        b.SpawnPatternCycle.position = 0;
    }
    // Runs one spawn step now and returns the placement actions it created.
    std::vector<std::string> SpawnStepActions(BattleState& b) {
        // One past the interval makes the step due on this very call instead of after a full wait.
        b.SpawnTimer = b.SpawnInterval + 1;
        const size_t before = b.EnemyLayer->NumChildren();
        WaveScheduler(b);
        std::vector<std::string> actions;
        for (size_t i = 0; i < b.EnemyLayer->NumChildren() - before; ++i) {
            if (auto* e = dynamic_cast<Enemy*>(b.EnemyLayer->ChildAt(i))) actions.push_back(e->Action);
        }
        return actions;
    }
};

TEST_F(WaveTest, SpawnPatternsCreateTheirBatches) {
    struct Case {
        int level;
        int pattern;
        std::vector<int> freeLanes;
        size_t created;
        std::string action;
    };
    const Case cases[] = {
        {1, 1, {}, 2, "Walking"},  // two long-range zombies at view 0
        {1, 3, {}, 3, "Walking"},
        {1, 5, {}, 4, "Walking"},
        {1, 6, {}, 1, "MoveFromSide"},
        {1, 7, {}, 2, "MoveFromSide"},
        {3, 1, {}, 1, "MoveFromSide"},  // no spawn point ever in view on level 3
        {4, 4, {}, 1, "MoveFromSide"},
        {1, 8, {60, 300}, 1, "MoveFromBottom"},
        {1, 9, {60, 300}, 2, "MoveFromBottom"},
        {1, 10, {60}, 1, "MoveFromBottom"},  // the first takes the only lane
        {1, 8, {}, 0, ""},
        {1, 10, {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " pattern " << c.pattern);
        BattleState& b = Ready(c.level);
        Pattern(b, c.pattern);
        b.FreeLanes = c.freeLanes;
        const auto actions = SpawnStepActions(b);
        EXPECT_EQ(actions.size(), c.created);
        EXPECT_EQ(b.EnemiesSpawned, static_cast<int>(c.created));
        for (const auto& a : actions) EXPECT_EQ(a, c.action);
        EXPECT_EQ(b.SpawnTimer, 0);
        // The fixture is fresh only per test, so each row rebuilds it by hand; the reference b
        // must not be used after this.
        TearDown();
        SetUp();
    }
}

TEST_F(WaveTest, AClearFieldRunsTheSpawnTimerTwiceAsFast) {
    BattleState& b = Ready();
    Pattern(b, 6);
    int calls = 0;
    while (b.EnemiesSpawned == 0 && calls < 200) {
        WaveScheduler(b);
        ++calls;
    }
    // Both counts fit an interval of 100 that must be exceeded before the timer is raised. Two a
    // call gives 102 after 51 calls, so the 52nd spawns; one a call gives 101 after 101 calls, so
    // the 102nd does.
    EXPECT_EQ(calls, 52);
    // With a zombie alive it counts one a frame: the next step comes in the 102nd frame.
    calls = 0;
    while (b.EnemiesSpawned == 1 && calls < 300) {
        WaveScheduler(b);
        ++calls;
    }
    EXPECT_EQ(calls, 102);
}

TEST_F(WaveTest, AClearedWaveMovesTheCameraWithCameraPopsAndSettles) {
    BattleState& b = Ready();
    b.SpawnQuota = 3;
    b.EnemiesSpawned = 3;
    b.EnemiesKilled = 2;
    WaveScheduler(b);
    EXPECT_EQ(b.WavePhase, 1);  // one still alive
    b.EnemiesKilled = 3;
    WaveScheduler(b);
    EXPECT_EQ(b.WavePhase, 2);
    EXPECT_EQ(b.SpawnTimer, 0);

    // The second element is drawn first, so five zombies come with the camera: 3 + 5 spawned in
    // all, and five of the eight spawn points used up.
    b.CamPopsCycle.values = {3, 5};
    b.CamPopsCycle.position = 0;
    WaveScheduler(b);
    EXPECT_EQ(b.WavePhase, 3);
    EXPECT_EQ(b.CameraOffset, -1400);
    EXPECT_EQ(b.CameraPresets.size(), 5u);
    EXPECT_EQ(b.EnemiesSpawned, 3 + 5);
    EXPECT_EQ(b.CamSpawnPoints.size(), 8u - 5u);
    EXPECT_EQ(b.CameraMode, "Pan");
    EXPECT_EQ(b.CameraPan.target, -1400);
    EXPECT_EQ(b.SpawnTimer, 1);

    int frames = 0;
    while (b.WavePhase == 3 && frames < 100) {
        WaveScheduler(b);
        ++frames;
    }
    // The move left the timer at 1; twenty calls raise it to 21 and the next one settles the wave.
    EXPECT_EQ(frames, 21);
    EXPECT_EQ(b.WavePhase, 1);
    EXPECT_TRUE(b.SpawnQuota == 3 + 5 || b.SpawnQuota == 3 + 6) << b.SpawnQuota;
}

TEST_F(WaveTest, TheQuotaAfterTheLastStopGrowsInstead) {
    BattleState& b = Ready();
    b.CameraPresets.clear();
    b.WavePhase = 3;
    // At 21 the settling falls due on this call, and with no camera stops left the quota of 30
    // grows by 6 to 9.
    b.SpawnTimer = 21;
    b.SpawnQuota = 30;
    b.EnemiesKilled = 12;
    WaveScheduler(b);
    EXPECT_GE(b.SpawnQuota, 36);
    EXPECT_LE(b.SpawnQuota, 39);
}

TEST_F(WaveTest, AShakeDelaysTheCameraMoveAndAPanDoesNot) {
    BattleState& b = Ready();
    b.WavePhase = 2;
    b.CameraMode = "Shake";
    WaveScheduler(b);
    EXPECT_EQ(b.WavePhase, 2);
    EXPECT_EQ(b.CameraOffset, 0);
    b.CameraMode = "Pan";
    WaveScheduler(b);
    EXPECT_EQ(b.WavePhase, 3);
}

TEST_F(WaveTest, TheLastClearedWaveIsAVictoryThatStopsPlay) {
    BattleState& b = Ready();
    // Ready stopped play, so it is resumed first; otherwise the checks for a stopped loop and dead
    // input could pass without any victory.
    ResumePlay(b);
    b.CameraPresets.clear();
    b.WavePhase = 2;
    b.SpawnQuota = 0;
    WaveScheduler(b);
    EXPECT_FALSE(rt().HasFrameHandler(kGameAnimation));
    EXPECT_FALSE(b.AttackInputLive);
    EXPECT_EQ(b.WavePhase, 2);
}

TEST_F(WaveTest, NothingHappensOnceThePlayerIsDead) {
    BattleState& b = Ready();
    b.PlayerLife = 0;
    b.SpawnTimer = 500;
    WaveScheduler(b);
    EXPECT_EQ(b.EnemiesSpawned, 0);
    EXPECT_EQ(b.SpawnTimer, 500);
    b.WavePhase = 2;
    b.CameraPresets.clear();
    WaveScheduler(b);
    EXPECT_EQ(b.WavePhase, 2);
}

TEST_F(WaveTest, TheFirstSpawnPatternIsTheCyclesSecondElement) {
    BattleState& b = Ready();
    // Only index 1 holds 6. Pattern 8 gives MoveFromBottom or nothing, so MoveFromSide can only
    // come from the second element.
    b.SpawnPatternCycle.values = {8, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
    b.SpawnPatternCycle.position = 0;
    const auto actions = SpawnStepActions(b);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], "MoveFromSide");
}

}  // namespace
}  // namespace bm::battletest
