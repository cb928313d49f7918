// Building the battle: seed and cycles, first values, layers, the intro pan and the switch to play,
// the stop routine and the clean-ups.

#include <algorithm>

#include "BattleFixture.h"
#include "battle/Camera.h"
#include "battle/Stage.h"
#include "sim/BattleDump.h"

namespace bm::battletest {
namespace {

// Each setup value differs from what a fresh battle would show by chance, so a field filled from
// the wrong source stands out. Start stops in the intro, before play can change life, stamina,
// ammo or fuel.
TEST_F(BattleTest, FirstValuesComeFromTheProfile) {
    BattleSetup s;
    s.weapon = 2;
    // Entry 0 belongs to weapon 1, so the second entry is the level of weapon 2, the hatchet
    // chosen above.
    s.weaponLevels = {1, 1, 0, 0, 0, 0, 0};
    s.difficulty = 34;
    s.armor = 7;
    s.ammo = 12;
    s.fuel = 55;
    s.scoreMod = 15;
    BattleState& b = Start(s);
    EXPECT_EQ(b.Weapon.GetStartingWeapon(), 2);
    // The score modifier is set in tenths: 15 gives a multiplier of 1.5.
    EXPECT_DOUBLE_EQ(b.End.GetScoreMultiplier(), 1.5);
    EXPECT_EQ(b.Stage.Difficulty, 34);
    EXPECT_EQ(b.Vitals.GetArmor(), 7);
    EXPECT_EQ(b.Vitals.GetAmmo(), 12);
    EXPECT_EQ(b.Vitals.GetFuel(), 55);
    EXPECT_EQ(b.Weapon.GetEquippedWeapon(), "Hatchet");
    EXPECT_EQ(b.Vitals.GetPlayerLife(), 100);
    EXPECT_EQ(b.Vitals.GetStamina(), 100);
    EXPECT_EQ(b.Stage.GameState, "Intro");
    // The quota is drawn at random from the seed, so only its range, 6 to 10, can be checked here.
    EXPECT_GE(b.Stage.SpawnQuota, 6);
    EXPECT_LE(b.Stage.SpawnQuota, 10);
    EXPECT_EQ(b.Hud.GetArmorText()->GetText(), "7");
    EXPECT_EQ(b.Hud.GetScoreText()->GetText(), "000000 pts");
    // With the idle timer off, the device does not dim or lock its screen during a battle.
    EXPECT_FALSE(backend().device.IdleTimerEnabled());
}

// Child order is drawing order, with later children on top, so a swapped pair would put the HUD
// under the world or a result screen under the HUD. Stage, enemies and decals share the world
// group and therefore move together under the camera, while the HUD, outside it, stays in place.
TEST_F(BattleTest, LayersAreStackedInTheirOrder) {
    BattleState& b = Start();
    ASSERT_EQ(b.Layers.GetBattleGroup()->NumChildren(), 6u);
    const Group* expected[] = {b.Layers.GetPreloadLayer().get(), b.Layers.GetBackdropLayer().get(),
                               b.Layers.GetWorldGroup().get(),   b.Layers.GetOverlayLayer().get(),
                               b.Layers.GetHudLayer().get(),     b.Layers.GetResultLayer().get()};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(b.Layers.GetBattleGroup()->ChildAt(i), expected[i]) << i;
    ASSERT_EQ(b.Layers.GetWorldGroup()->NumChildren(), 3u);
    EXPECT_EQ(b.Layers.GetWorldGroup()->ChildAt(0), b.Layers.GetStageLayer().get());
    EXPECT_EQ(b.Layers.GetWorldGroup()->ChildAt(1), b.Layers.GetEnemyLayer().get());
    EXPECT_EQ(b.Layers.GetWorldGroup()->ChildAt(2), b.Layers.GetDecalLayer().get());
    // The preload layer is filled but hidden: its children exist from the start without being
    // seen.
    EXPECT_FALSE(b.Layers.GetPreloadLayer()->visible);
    EXPECT_GT(b.Layers.GetPreloadLayer()->NumChildren(), 0u);
    EXPECT_EQ(b.Layers.GetGoreOverlay()->Parent(), b.Layers.GetOverlayLayer().get());
    // The gore overlay is in place from the build on, fully transparent until something raises its
    // alpha.
    EXPECT_EQ(b.Layers.GetGoreOverlay()->alpha, 0);
}

// Plays the state a battle draws at build into comparable values.
std::vector<int> Drawn(const BattleState& b) {
    // The quota goes first, then the three cycles in a fixed order. The seed test below checks
    // ranges by index, so changing this order means changing the indexes there.
    std::vector<int> out{b.Stage.SpawnQuota};
    for (const auto* c : {&b.Stage.SpawnPatternCycle, &b.Stage.SideCycle, &b.Stage.CamPopsCycle}) {
        out.insert(out.end(), c->values.begin(), c->values.end());
    }
    return out;
}

// Builds whole battles outside the fixture, because each one needs its own date, level and empty
// profile. The same level and day must repeat every draw, and changing either one alone must
// change the result.
TEST(BattleSeed, SameLevelSameDayDrawsTheSameQuotaAndCycles) {
    auto build = [](int level, LocalDate date) {
        // The process id keeps test processes running at the same time out of each other's
        // directory. All builds in this process share the name, so the removal at the end is what
        // gives the next build an empty profile.
        const auto docs = std::filesystem::temp_directory_path() / ("bm-seed-" + std::to_string(::getpid()));
        std::filesystem::create_directories(docs);
        Services s(docs.string());
        s.profile.SetSelectedLevel(level);
        s.profile.SetSelectedWeapon(1);
        s.profile.SetWeaponsLevelArray(1, 1);
        s.backend.device.SetToday(date);
        auto scene = MakeGameplay(s.game);
        scene->New();
        // The values are copied out before Clean, because the battle state belongs to the scene.
        const auto drawn = Drawn(*BattleOf(scene.get()));
        scene->Clean();
        std::filesystem::remove_all(docs);
        return drawn;
    };
    const auto a = build(1, {2026, 12, 23});
    EXPECT_EQ(a, build(1, {2026, 12, 23}));
    EXPECT_NE(a, build(2, {2026, 12, 23}));
    EXPECT_NE(a, build(1, {2026, 12, 24}));
    // One quota, 15 spawn patterns, 15 sides and 10 camera pops make 41 values. They lie at index
    // 0, 1 to 15, 16 to 30 and 31 to 40, which the loops below rely on.
    ASSERT_EQ(a.size(), 1u + 15 + 15 + 10);
    for (size_t i = 1; i <= 15; ++i) EXPECT_TRUE(a[i] >= 1 && a[i] <= 10);
    for (size_t i = 16; i <= 30; ++i) EXPECT_TRUE(a[i] >= 1 && a[i] <= 2);
    for (size_t i = 31; i <= 40; ++i) EXPECT_TRUE(a[i] >= 3 && a[i] <= 5);
}

// Next behaves as if it steps forward before it reads: from the first element it moves to 8, then
// 9, then wraps round to 7. Reading before stepping would give 7 first and shift every battle's
// spawn order by one.
TEST(RandomCycles, FirstReadGivesTheSecondElementAndTheFirstComesAfterAFullTurn) {
    RandomCycle c;
    c.values = {7, 8, 9};
    EXPECT_EQ(c.Next(), 8);
    EXPECT_EQ(c.Next(), 9);
    EXPECT_EQ(c.Next(), 7);
    EXPECT_EQ(c.Next(), 8);
}

TEST_F(BattleTest, IntroPansFromFarRightThenPlayBegins) {
    BattleState& b = Start();
    // The first tick already ran one frame of 60 points (1536 away).
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, -1536 + 60);
    EXPECT_EQ(b.Stage.EnemiesSpawned, 0);
    EXPECT_FALSE(rt().HasFrameHandler(kGameAnimation));
    // Counting starts at 1 because Start has already run the first frame of the pan.
    int frames = 1;
    // The limit of 200 keeps a pan that never finishes from hanging the test; the state check
    // after the loop then fails.
    while (b.Stage.GameState == "Intro" && frames < 200) {
        rt().Tick();
        ++frames;
    }
    EXPECT_EQ(b.Stage.GameState, "Gameplay");
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, 0);
    EXPECT_EQ(b.Camera.GetCameraMode(), "false");
    EXPECT_EQ(b.Camera.GetCameraOffset(), 0);
    // The first enemy arrives in the same frame that play begins, not after a spawn delay.
    EXPECT_EQ(b.Stage.EnemiesSpawned, 1);
    EXPECT_TRUE(rt().HasFrameHandler(kGameAnimation));
    EXPECT_FALSE(rt().HasFrameHandler(kIntroAnimation));
    EXPECT_TRUE(particles().Running());
    // The loop ends on the very tick that switches to play, so the clock still shows the moment
    // the start time was taken.
    EXPECT_EQ(b.End.GetBattleStartTime(), rt().NowMs());
    EXPECT_EQ(backend().audio.FileOn(2), "Sound/Level1.mp3");
    // 26 frames of travel, 4 of overshoot, the return, and the end frame.
    EXPECT_GT(frames, 30);
    EXPECT_LT(frames, 50);
}

TEST_F(BattleTest, MusicOffStartsNoLevelMusic) {
    BattleSetup s;
    s.music = false;
    StartPlay(s);
    EXPECT_FALSE(backend().audio.IsActive(2));
}

// Stops the battle through StopGame, without the pause screen. The position is compared exactly,
// since nothing may move the world while stopped. Resuming takes two calls, play first and then
// input.
TEST_F(BattleTest, PausingTheIntroStopsThePanWhereItIsAndResumingContinuesIt) {
    BattleState& b = Start();
    Frames(5);
    StopGame(b);
    const float x = b.Layers.GetWorldGroup()->x;
    Frames(30);
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, x);
    EXPECT_EQ(b.Stage.GameState, "Intro");
    EXPECT_EQ(b.Stage.EnemiesSpawned, 0);
    EXPECT_FALSE(b.Weapon.GetAttackInputLive());
    ResumePlay(b);
    ResumeInput(b);
    // An unbroken pan takes fewer than 50 frames, so 200 leaves ample room for the rest of it.
    Frames(200);
    EXPECT_EQ(b.Stage.GameState, "Gameplay");
    EXPECT_EQ(b.Layers.GetWorldGroup()->x, 0);
}

// A stopped shake counts as unfinished: its frame handler is gone but the camera mode stays
// "Shake", and the handler returns with play. SpawnTimer shows whether the game loop runs, holding
// still over 20 stopped frames and moving again within one frame of the resume.
TEST_F(BattleTest, StopGameFreezesPlayAndKeepsTheCameraMode) {
    BattleState& b = StartPlay();
    ShakeCamera(b, 10, 10, 2);
    StopGame(b);
    EXPECT_FALSE(rt().HasFrameHandler(kGameAnimation));
    EXPECT_FALSE(rt().HasFrameHandler(kShakeCameraAnimation));
    EXPECT_FALSE(particles().Running());
    EXPECT_FALSE(b.Weapon.GetAttackInputLive());
    EXPECT_FALSE(b.Hud.GetPauseButton()->Enabled());
    EXPECT_EQ(b.Camera.GetCameraMode(), "Shake");
    const int timer = b.Stage.SpawnTimer;
    Frames(20);
    EXPECT_EQ(b.Stage.SpawnTimer, timer);
    ResumePlay(b);
    ResumeInput(b);
    EXPECT_TRUE(rt().HasFrameHandler(kShakeCameraAnimation));
    // No tick is needed here: ResumeInput enables the button at once, unlike ResumeGame, which
    // leaves it disabled for a short while.
    EXPECT_TRUE(b.Hud.GetPauseButton()->Enabled());
    Frames(1);
    EXPECT_NE(b.Stage.SpawnTimer, timer);
}

// Image releases are counted from a starting value, so those made while building don't matter. A
// warning in the intro releases nothing, one during play releases once and leaves the battle
// running, and one after the clean-up again releases nothing.
TEST_F(BattleTest, LowMemoryHandlingBeginsWithPlayAndEndsWithCleanUp) {
    BattleState& b = Start();
    const int before = backend().images.ReleaseCount();
    rt().HandleLowMemory();
    EXPECT_EQ(backend().images.ReleaseCount(), before);
    Frames(200);
    ASSERT_EQ(b.Stage.GameState, "Gameplay");
    rt().HandleLowMemory();
    EXPECT_EQ(backend().images.ReleaseCount(), before + 1);
    EXPECT_EQ(b.Stage.GameState, "Gameplay");
    CleanGameplayKeepSound(b);
    EXPECT_TRUE(backend().audio.IsActive(2));
    rt().HandleLowMemory();
    EXPECT_EQ(backend().images.ReleaseCount(), before + 1);
    // CleanGameplay runs here on a battle already cleaned with its sound kept, so it must cope
    // with that and still stop the music.
    CleanGameplay(b);
    EXPECT_FALSE(backend().audio.IsActive(2));
}

TEST_F(BattleTest, DumpNamesEveryFieldAndTheWorldTransform) {
    BattleState& b = StartPlay();
    // The dump is const, and operator[] on a const json object requires the key to exist, so the
    // entries read by name further down must be present.
    const nlohmann::json j = DumpBattle(rt().CurrentScene());
    for (const char* key : {"StartingWeapon",
                            "BattleScore",
                            "CameraMode",
                            "WavePhase",
                            "SpawnQuota",
                            "LaneX",
                            "FreeLanes",
                            "KindPool",
                            "PlayerLife",
                            "Stamina",
                            "Fuel",
                            "Ammo",
                            "EquippedWeapon",
                            "WeaponUsageType",
                            "SwipeTrail",
                            "CamSpawnPoints",
                            "CameraPresets",
                            "SpawnXpoint",
                            "BattleStartTime",
                            "Winded",
                            "SlashSoundReady",
                            "GameState"}) {
        // EXPECT rather than ASSERT lets one run report every missing key by name.
        EXPECT_TRUE(j.contains(key)) << key;
    }
    EXPECT_EQ(j["GameState"], "Gameplay");
    EXPECT_EQ(j["LaneX"][5], 240);
    EXPECT_EQ(j["WorldGroup"]["x"], b.Layers.GetWorldGroup()->x);
    EXPECT_TRUE(j["WorldGroup"].contains("yScale"));
    // Without a scene the dump is a JSON null, not an empty object.
    EXPECT_TRUE(DumpBattle(nullptr).is_null());
}

TEST_F(BattleTest, DepthOrderingBringsNearerObjectsToTheFrontOverFrames) {
    BattleState& b = StartPlay();
    // With play stopped, no enemy moves or spawns, and the ordering runs only when the test calls
    // it. Clearing the layer then removes the enemy that came with the start of play.
    StopGame(b);
    b.Layers.GetEnemyLayer()->Clear();
    // Back to front: nearest first, farthest last; the ordering must reverse them.
    std::vector<std::shared_ptr<Enemy>> zombies;
    // Depth runs from 285 for the first zombie down to 215 for the eighth. A larger y is nearer to
    // the player and belongs later in the layer, so this is exactly the wrong order.
    for (int i = 0; i < 8; ++i) zombies.push_back(PlaceZombie(b, "Basic", 100.0f + 30 * i, 285.0f - 10 * i));
    // The ordering may need several frames to settle, so it gets 20 calls before the result is
    // checked.
    for (int frame = 0; frame < 20; ++frame) LayerManager(b);
    for (size_t i = 1; i < b.Layers.GetEnemyLayer()->NumChildren(); ++i) {
        EXPECT_LE(b.Layers.GetEnemyLayer()->ChildAt(i - 1)->y, b.Layers.GetEnemyLayer()->ChildAt(i)->y);
    }
}

// The crowbar is created at y 200, behind the zombie at 280. Compared by depth it would move to
// index 0; left out of the comparison, it stays on top of the zombie where it was added.
TEST_F(BattleTest, DepthOrderingLeavesThrownObjectsOutOfItsComparisons) {
    BattleState& b = StartPlay();
    StopGame(b);
    b.Layers.GetEnemyLayer()->Clear();
    auto front = PlaceZombie(b, "Basic", 200, 280);
    CreateProjectile(b, "Crowbar", 240, 200);
    // Confirms that the thrown object really shares the enemies' layer; otherwise the order check
    // below would prove nothing.
    ASSERT_EQ(b.Layers.GetEnemyLayer()->NumChildren(), 2u);
    LayerManager(b);
    EXPECT_EQ(b.Layers.GetEnemyLayer()->ChildAt(0), front.get());
}

}  // namespace
}  // namespace bm::battletest
