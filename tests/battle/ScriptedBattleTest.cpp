// Whole battles played by a scripted player: they end in victory, and the same date, seed and
// script give the same battle, tick for tick.

#include <cstdio>

#include "BattleFixture.h"
#include "ScriptedPlayer.h"

namespace bm::battletest {
namespace {

BattleSetup StrongPlayer() {
    BattleSetup s;
    s.weapon = 4;  // the axe at level 10: 250 a blow
    s.weaponLevels = {1, 0, 0, 10, 0, 0, 0};
    s.armor = 1000;
    s.date = {2026, 12, 23};
    return s;
}

TEST_F(BattleTest, AScriptedPlayerClearsEveryWaveOfLevelOne) {
    BattleState& b = StartPlay(StrongPlayer());
    const BattleRun run = PlayBattle(rt(), b, 30 * 60 * 20, false);
    std::printf("scripted battle: %d frames, %d kills\n", run.frames, b.Stage.EnemiesKilled);
    EXPECT_TRUE(run.won) << "frames " << run.frames << " life " << b.Vitals.GetPlayerLife() << " phase "
                         << b.Stage.WavePhase << " presets left " << b.Stage.CameraPresets.size();
    EXPECT_EQ(b.Stage.EnemiesSpawned, b.Stage.EnemiesKilled);
    EXPECT_GE(b.Stage.EnemiesKilled, 6 + 6 * 5);
    EXPECT_GT(b.End.GetBattleScore(), 0);
    EXPECT_EQ(b.Camera.GetCameraOffset(), -600);
}

TEST_F(BattleTest, EveryAreaAtEveryDifficultyCanBeWon) {
    for (int level : {1, 2, 3, 4, 5, 6}) {
        for (int difficulty : {1, 100}) {
            SCOPED_TRACE(::testing::Message() << "level " << level << " difficulty " << difficulty);
            BattleSetup s = StrongPlayer();
            s.level = level;
            s.difficulty = difficulty;
            BattleState& b = StartPlay(s);
            const BattleRun run = PlayBattle(rt(), b, 30 * 60 * 20, false);
            EXPECT_TRUE(run.won) << "frames " << run.frames << " life " << b.Vitals.GetPlayerLife()
                                 << " presets left " << b.Stage.CameraPresets.size();
            EXPECT_EQ(b.Stage.EnemiesSpawned, b.Stage.EnemiesKilled);
            TearDown();
            SetUp();
        }
    }
}

TEST_F(BattleTest, TheSameDateAndScriptGiveTheSameBattle) {
    const BattleRun first = PlayBattle(rt(), StartPlay(StrongPlayer()), 3000);
    TearDown();
    SetUp();
    const BattleRun second = PlayBattle(rt(), StartPlay(StrongPlayer()), 3000);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.hash, second.hash);
    TearDown();
    SetUp();
    BattleSetup otherDay = StrongPlayer();
    otherDay.date = {2026, 12, 24};
    EXPECT_NE(PlayBattle(rt(), StartPlay(otherDay), 3000).hash, first.hash);
    // The hash holds the order of every random draw and rule of a battle: a change to them shows
    // here. Update it only for a change that is meant.
    EXPECT_EQ(first.hash, 13510796729068085995ull) << "new hash: " << first.hash << "ull";
}

}  // namespace
}  // namespace bm::battletest
