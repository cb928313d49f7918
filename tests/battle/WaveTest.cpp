// The wave scheduler's three phases, driven step by step on a stopped battle.

#include "BattleFixture.h"
#include "battle/Camera.h"
#include "battle/Stage.h"

namespace bm::battletest {
namespace {

class WaveTest : public BattleTest {
  protected:
    // A battle in play with the frame loop stopped, an empty field and a known pattern cycle.
    BattleState& Ready(int level = 1) {
        BattleSetup s;
        s.level = level;
        BattleState& b = StartPlay(s);
        // With the loop stopped, the scheduler runs only when a test calls it, so calls can be
        // counted exactly. The field is cleared and the counters reset afterwards, since the start
        // of play may already have spawned zombies.
        StopGame(b);
        b.Layers.GetEnemyLayer()->Clear();
        b.Stage.EnemiesSpawned = 0;
        b.Stage.EnemiesKilled = 0;
        b.Stage.SpawnTimer = 0;
        b.Stage.SpawnQuota = 10;
        b.Stage.WavePhase = 1;
        return b;
    }
    // Both entries hold the same pattern, so the next draw yields p whichever entry the cycle
    // steps to.
    void Pattern(BattleState& b, int p) {
        b.Stage.SpawnPatternCycle.values = {p, p};
        b.Stage.SpawnPatternCycle.position = 0;
    }
    // Runs one spawn step now and returns the placement actions it created.
    std::vector<std::string> SpawnStepActions(BattleState& b) {
        // One past the interval makes the spawn fall due in this very call. New zombies are put in
        // at the back of the layer, so reading as many children from index 0 as were added finds
        // just the new ones.
        b.Stage.SpawnTimer = b.Stage.SpawnInterval + 1;
        const size_t before = b.Layers.GetEnemyLayer()->NumChildren();
        WaveScheduler(b);
        std::vector<std::string> actions;
        for (size_t i = 0; i < b.Layers.GetEnemyLayer()->NumChildren() - before; ++i) {
            if (auto* e = dynamic_cast<Enemy*>(b.Layers.GetEnemyLayer()->ChildAt(i)))
                actions.push_back(e->Action);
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
        b.Stage.FreeLanes = c.freeLanes;
        const auto actions = SpawnStepActions(b);
        EXPECT_EQ(actions.size(), c.created);
        EXPECT_EQ(b.Stage.EnemiesSpawned, static_cast<int>(c.created));
        for (const auto& a : actions) EXPECT_EQ(a, c.action);
        EXPECT_EQ(b.Stage.SpawnTimer, 0);
        // Each row gets a battle of its own, so b is not used past this point. SetUp comes last so
        // that the framework's own TearDown after the test finds a fixture to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(WaveTest, AClearFieldRunsTheSpawnTimerTwiceAsFast) {
    BattleState& b = Ready();
    Pattern(b, 6);
    int calls = 0;
    while (b.Stage.EnemiesSpawned == 0 && calls < 200) {
        WaveScheduler(b);
        ++calls;
    }
    // Counting by two, the timer reads 102 after 51 calls, and the 52nd call finds it past the
    // interval of 100. Counting by one, it reads 101 after 101 calls, hence the 102 below.
    EXPECT_EQ(calls, 52);
    // With a zombie alive it counts one a frame: the next step comes in the 102nd frame.
    calls = 0;
    while (b.Stage.EnemiesSpawned == 1 && calls < 300) {
        WaveScheduler(b);
        ++calls;
    }
    EXPECT_EQ(calls, 102);
}

TEST_F(WaveTest, AClearedWaveMovesTheCameraWithCameraPopsAndSettles) {
    BattleState& b = Ready();
    b.Stage.SpawnQuota = 3;
    b.Stage.EnemiesSpawned = 3;
    b.Stage.EnemiesKilled = 2;
    WaveScheduler(b);
    EXPECT_EQ(b.Stage.WavePhase, 1);  // one still alive
    b.Stage.EnemiesKilled = 3;
    WaveScheduler(b);
    EXPECT_EQ(b.Stage.WavePhase, 2);
    EXPECT_EQ(b.Stage.SpawnTimer, 0);

    // The cycle steps before it reads, so this draw gives 5, not 3: five pops are spawned and five
    // of the eight camera spawn points are used up.
    b.Stage.CamPopsCycle.values = {3, 5};
    b.Stage.CamPopsCycle.position = 0;
    WaveScheduler(b);
    EXPECT_EQ(b.Stage.WavePhase, 3);
    EXPECT_EQ(b.Camera.GetCameraOffset(), -1400);
    EXPECT_EQ(b.Stage.CameraPresets.size(), 5u);
    EXPECT_EQ(b.Stage.EnemiesSpawned, 3 + 5);
    EXPECT_EQ(b.Stage.CamSpawnPoints.size(), 8u - 5u);
    EXPECT_EQ(b.Camera.GetCameraMode(), "Pan");
    EXPECT_EQ(b.Camera.GetCameraPan().target, -1400);
    EXPECT_EQ(b.Stage.SpawnTimer, 1);

    int frames = 0;
    while (b.Stage.WavePhase == 3 && frames < 100) {
        WaveScheduler(b);
        ++frames;
    }
    // The timer starts at 1 and reads 21 after 20 calls; the 21st call sees that and settles the
    // wave.
    EXPECT_EQ(frames, 21);
    EXPECT_EQ(b.Stage.WavePhase, 1);
    EXPECT_TRUE(b.Stage.SpawnQuota == 3 + 5 || b.Stage.SpawnQuota == 3 + 6) << b.Stage.SpawnQuota;
}

TEST_F(WaveTest, TheQuotaAfterTheLastStopGrowsInstead) {
    BattleState& b = Ready();
    b.Stage.CameraPresets.clear();
    b.Stage.WavePhase = 3;
    b.Stage.SpawnTimer = 21;
    b.Stage.SpawnQuota = 30;
    // The kills are kept far from the quota to tell the two sums apart: 36 to 39 is the old quota
    // of 30 plus 6 to 9, whereas adding to the 12 kills would give about 20.
    b.Stage.EnemiesKilled = 12;
    WaveScheduler(b);
    EXPECT_GE(b.Stage.SpawnQuota, 36);
    EXPECT_LE(b.Stage.SpawnQuota, 39);
}

TEST_F(WaveTest, AShakeDelaysTheCameraMoveAndAPanDoesNot) {
    BattleState& b = Ready();
    b.Stage.WavePhase = 2;
    b.Camera.SetCameraMode("Shake");
    WaveScheduler(b);
    EXPECT_EQ(b.Stage.WavePhase, 2);
    EXPECT_EQ(b.Camera.GetCameraOffset(), 0);
    b.Camera.SetCameraMode("Pan");
    WaveScheduler(b);
    EXPECT_EQ(b.Stage.WavePhase, 3);
}

TEST_F(WaveTest, TheLastClearedWaveIsAVictoryThatStopsPlay) {
    BattleState& b = Ready();
    // Ready left the battle stopped. Play has to run again first, or the missing frame handler and
    // the dead attack input below would prove nothing about the victory.
    ResumePlay(b);
    b.Stage.CameraPresets.clear();
    b.Stage.WavePhase = 2;
    b.Stage.SpawnQuota = 0;
    WaveScheduler(b);
    EXPECT_FALSE(rt().HasFrameHandler(kGameAnimation));
    EXPECT_FALSE(b.Weapon.GetAttackInputLive());
    // The phase must stay at 2: PlayBattle recognises a win by phase 2 with no camera presets left
    // and a living player.
    EXPECT_EQ(b.Stage.WavePhase, 2);
}

TEST_F(WaveTest, NothingHappensOnceThePlayerIsDead) {
    BattleState& b = Ready();
    b.Vitals.SetPlayerLife(0);
    // 500 is far past the interval, so a living player would get a spawn at once. That it stays
    // 500 shows the timer is not even counted.
    b.Stage.SpawnTimer = 500;
    WaveScheduler(b);
    EXPECT_EQ(b.Stage.EnemiesSpawned, 0);
    EXPECT_EQ(b.Stage.SpawnTimer, 500);
    b.Stage.WavePhase = 2;
    b.Stage.CameraPresets.clear();
    WaveScheduler(b);
    EXPECT_EQ(b.Stage.WavePhase, 2);
}

TEST_F(WaveTest, TheFirstSpawnPatternIsTheCyclesSecondElement) {
    BattleState& b = Ready();
    // Only index 1 holds the side pattern 6, so a MoveFromSide zombie can come from no other
    // entry.
    b.Stage.SpawnPatternCycle.values = {8, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
    b.Stage.SpawnPatternCycle.position = 0;
    const auto actions = SpawnStepActions(b);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], "MoveFromSide");
}

}  // namespace
}  // namespace bm::battletest
