// Stage data, stage images, the long-range spawn-point pickers.

#include <algorithm>
#include <set>

#include "BattleFixture.h"
#include "battle/Stage.h"

namespace bm::battletest {
namespace {

// The figures expected for one level. In the table below the five weights add up to 10 for each
// level. A weight is how often its kind is repeated in the kind pool: level 1's 6, 3 and 1 become
// six Basic, three Stalker and one Tank entries.
struct StageCase {
    int level;
    std::array<int, 5> weights;
    int horizon;
    size_t presets;
    int lastPreset;
    size_t spawnPoints;
};

TEST(StageData, EveryLevelHasItsWeightsHorizonPresetsAndSpawnPoints) {
    const StageCase cases[] = {
        {1, {6, 3, 1, 0, 0}, 178, 6, 600, 16}, {2, {5, 3, 2, 0, 0}, 30, 5, 1980, 5},
        {3, {3, 2, 3, 2, 0}, 90, 5, 1920, 1},  {4, {1, 0, 4, 2, 3}, 120, 5, 1920, 1},
        {5, {0, 0, 3, 4, 3}, 120, 5, 1920, 6}, {6, {0, 0, 3, 4, 3}, 75, 5, 1920, 15},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.level);
        const StageData& s = StageFor(c.level);
        EXPECT_EQ(s.KindWeights(), c.weights);
        EXPECT_EQ(s.HorizonY, c.horizon);
        // front and back are undefined on an empty list, so a wrong size ends the test here. The
        // size checks on the spawn points likewise guard the direct indexing for level 6 further
        // down.
        ASSERT_EQ(s.CameraPresets.size(), c.presets);
        EXPECT_EQ(s.CameraPresets.front(), 1400);
        EXPECT_EQ(s.CameraPresets.back(), c.lastPreset);
        ASSERT_EQ(s.SpawnXpoint.size(), c.spawnPoints);
        ASSERT_EQ(s.SpawnYpoint.size(), c.spawnPoints);
        // With x in ascending order, the points inside a band of the street form one unbroken run
        // of indexes, which is what the picker test below counts on with 2..4.
        EXPECT_TRUE(std::is_sorted(s.SpawnXpoint.begin(), s.SpawnXpoint.end()));
    }
    // Level 6: the first eight points at y 190, the last seven at 150.
    const StageData& six = StageFor(6);
    EXPECT_EQ(six.SpawnYpoint[7], 190);
    EXPECT_EQ(six.SpawnYpoint[8], 150);
    EXPECT_EQ(six.SpawnXpoint[8], 1030);
}

// In these samples every 33 points of difficulty take 10 off the interval, from 100 at difficulty
// 1 to 70 at 100.
TEST(StageData, SpawnIntervalFollowsDifficulty) {
    EXPECT_EQ(SpawnIntervalFor(1), 100);
    EXPECT_EQ(SpawnIntervalFor(34), 90);
    EXPECT_EQ(SpawnIntervalFor(67), 80);
    EXPECT_EQ(SpawnIntervalFor(100), 70);
}

TEST_F(BattleTest, LevelOneKindPoolRepeatsKindsByWeight) {
    BattleState& b = Start();
    ASSERT_EQ(b.Stage.KindPool.size(), 10u);
    EXPECT_EQ(std::count(b.Stage.KindPool.begin(), b.Stage.KindPool.end(), KindId::Basic), 6);
    EXPECT_EQ(std::count(b.Stage.KindPool.begin(), b.Stage.KindPool.end(), KindId::Stalker), 3);
    EXPECT_EQ(std::count(b.Stage.KindPool.begin(), b.Stage.KindPool.end(), KindId::Tank), 1);
    EXPECT_EQ(b.Stage.HorizonY, 178);
    EXPECT_EQ(b.Stage.SpawnInterval, 100);
    EXPECT_EQ(b.Stage.CameraPresets.size(), 6u);
}

TEST_F(BattleTest, StagePanelsCoverTheWholeStreetWithoutGaps) {
    BattleSetup setup;
    setup.level = 3;
    BattleState& b = Start(setup);
    ASSERT_EQ(b.Layers.GetBackdropLayer()->NumChildren(), 1u);
    const auto* backdrop = dynamic_cast<const Image*>(b.Layers.GetBackdropLayer()->ChildAt(0));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->file, "BGGraphics/Stage3BG0.jpg");
    EXPECT_EQ(backdrop->x, 240);
    ASSERT_EQ(b.Layers.GetStageLayer()->NumChildren(), 6u);
    // Each span takes the panel's x as its centre, so a 512-wide panel covers x - 256 to x + 256.
    // Six panels side by side cover 3072 points, which is the distance from -528 to 2544.
    std::vector<std::pair<float, float>> spans;
    for (size_t i = 0; i < 6; ++i) {
        const auto* panel = dynamic_cast<const Image*>(b.Layers.GetStageLayer()->ChildAt(i));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->file.rfind("BGGraphics/Stage3BG", 0), 0u);
        EXPECT_EQ(panel->width, 512);
        EXPECT_EQ(panel->y, 216);
        spans.push_back({panel->x - 256, panel->x + 256});
    }
    // The layer's child order need not run from left to right, so the spans are sorted before
    // neighbours are compared. The exact match of edges then rules out overlaps as well as gaps.
    std::sort(spans.begin(), spans.end());
    EXPECT_EQ(spans.front().first, -528);
    EXPECT_EQ(spans.back().second, 2544);
    for (size_t i = 1; i < spans.size(); ++i) EXPECT_EQ(spans[i].first, spans[i - 1].second);
}

TEST_F(BattleTest, LongRangeSpawnsNeedTwoPointsInsideTheInnerBand) {
    BattleState& b = Start();
    struct Case {
        int offset;
        bool possible;
    };
    // Level 1 at view 0: 147 and 360 lie within 60..420. At view 1400: 1485..1730 lie in 1460..1820.
    // Level 1 at view 200: band 260..620 holds 360, 490, 525.
    for (const Case& c : {Case{0, true}, Case{-1400, true}, Case{-200, true}, Case{-2400, false}}) {
        b.Camera.SetCameraOffset(c.offset);
        EXPECT_EQ(LongsSpawnPossible(b), c.possible) << c.offset;
    }
    b.Stage.SpawnXpoint = {20000};
    b.Stage.SpawnYpoint = {100};
    b.Camera.SetCameraOffset(0);
    EXPECT_FALSE(LongsSpawnPossible(b));
    // One point inside the band is not enough; a second one makes it possible.
    b.Stage.SpawnXpoint = {30, 200, 500};
    b.Stage.SpawnYpoint = {100, 100, 100};
    EXPECT_FALSE(LongsSpawnPossible(b));
    // At view 0 the band is 60..420, so 30 and 500 fall outside it and 200 stood alone; 300 gives
    // it a partner.
    b.Stage.SpawnXpoint = {30, 200, 300, 500};
    b.Stage.SpawnYpoint = {100, 100, 100, 100};
    EXPECT_TRUE(LongsSpawnPossible(b));
}

TEST_F(BattleTest, PickedSpawnPointsStayInTheBandAndNeverRepeat) {
    BattleState& b = Start();
    b.Camera.SetCameraOffset(-200);  // indexes 2..4 (360, 490, 525)
    std::set<int> seen;
    int previous = b.Stage.SpawnPointIndex;
    for (int i = 0; i < 60; ++i) {
        PickLongsSpawnPoint(b);
        EXPECT_NE(b.Stage.SpawnPointIndex, previous);
        EXPECT_GE(b.Stage.SpawnPointIndex, 2);
        EXPECT_LE(b.Stage.SpawnPointIndex, 4);
        seen.insert(b.Stage.SpawnPointIndex);
        previous = b.Stage.SpawnPointIndex;
    }
    EXPECT_EQ(seen.size(), 3u);
    // Exactly two points in the band (view 0: 147 and 360) alternate.
    b.Camera.SetCameraOffset(0);
    // With two candidates and no repeats the picks have to alternate. Either order is right,
    // because index 2 also lies in the earlier band: if the last pick there was 2, the first one
    // here must be 1.
    std::vector<int> picks;
    for (int i = 0; i < 4; ++i) {
        PickLongsSpawnPoint(b);
        picks.push_back(b.Stage.SpawnPointIndex);
    }
    EXPECT_TRUE(picks == std::vector<int>({1, 2, 1, 2}) || picks == std::vector<int>({2, 1, 2, 1}));
}

}  // namespace
}  // namespace bm::battletest
