/*
 * Checks the level selection screen from its padding and unlock rules up to taps on a running
 * headless game. Tests seed the profile before entering, since the screen takes its area,
 * difficulty, scores and merits from there. Choices made by tapping stay with the screen and reach
 * the profile and the save file when Back or Play is tapped. The tests therefore check the profile
 * on both sides of that tap. Sounds serve as evidence that a touch was taken or ignored, and
 * reading them empties the list.
 */
#include <string>
#include <vector>

#include "menus/LevelSelection.h"
#include "menus/LevelSelectionFixture.h"
#include "widgets/movieclip.h"

namespace bm::testing {
namespace {

// Finds the tiles, difficulty buttons and markers by name in the current scene, so a lookup made
// after entering again gives the new scene's objects.
class LevelSelectionTest : public CampaignTest {
  protected:
    // The cast confirms that the tile is a movie clip, whose frame shows its state: 2 for selected
    // or held, 1 otherwise.
    movieclip::Anim& Tile(int level) {
        auto* tile = dynamic_cast<movieclip::Anim*>(Named("Tile" + std::to_string(level)));
        EXPECT_NE(tile, nullptr) << level;
        return *tile;
    }
    void TileCentre(int level, float& x, float& y) { CentreOf(Tile(level), x, y); }

    float MarkerX() {
        DisplayObject* marker = Named("DifficultyMarker");
        EXPECT_NE(marker, nullptr);
        float x = 0, y = 0;
        CentreOf(*marker, x, y);
        return x;
    }
    // Gives the place on screen, while MarkerXs reads the markers' own x. The two can be compared
    // as long as the markers' parents add no sideways shift or scale.
    float ButtonX(int n) {
        DisplayObject* button = Named("DifficultyButton" + std::to_string(n));
        EXPECT_NE(button, nullptr);
        float x = 0, y = 0;
        CentreOf(*button, x, y);
        return x;
    }
    /// Every marker stands over the same button. Both are expected, so a check over their
    /// places cannot pass on a screen that lost them.
    std::vector<float> MarkerXs() {
        std::vector<float> xs;
        // Walk skips invisible objects but does not look at alpha, so a marker that has faded out
        // in its pulse is still counted.
        Walk(rt().SceneView(), [&](const DisplayObject& object) {
            if (object.name == "DifficultyMarker") xs.push_back(object.x);
        });
        EXPECT_EQ(xs.size(), 2u) << "difficulty markers";
        return xs;
    }
};

TEST(LevelSelectionRules, DailyScoreIsPaddedToSixDigits) {
    const std::vector<std::pair<long long, std::string>> cases = {
        {0, "000000"},     {9, "000009"},     {42, "000042"},     {999, "000999"},
        {10000, "010000"}, {99999, "099999"}, {123456, "123456"}, {1234567, "1234567"},
    };
    // Six digits is a minimum width: 42 gains four zeros, while 1234567 keeps its seven digits
    // uncut.
    for (const auto& [score, text] : cases) EXPECT_EQ(levelselect::PadDailyScore(score), text) << score;
}

// The values climb in steps of 33 from 1. Button n is open once the completion count reaches n -
// 1, so a count of 1 opens buttons 1 and 2, and a count of 4 opens no more than 3 does.
TEST(LevelSelectionRules, DifficultyButtonsSetTheirValuesAndUnlockByFirstCompletion) {
    EXPECT_EQ(levelselect::DifficultyOfButton(1), 1);
    EXPECT_EQ(levelselect::DifficultyOfButton(2), 34);
    EXPECT_EQ(levelselect::DifficultyOfButton(3), 67);
    EXPECT_EQ(levelselect::DifficultyOfButton(4), 100);
    // unlocked[firstCompletion][button]
    const bool unlocked[5][4] = {{true, false, false, false},
                                 {true, true, false, false},
                                 {true, true, true, false},
                                 {true, true, true, true},
                                 {true, true, true, true}};
    for (int completion = 0; completion <= 4; ++completion)
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(levelselect::DifficultyUnlocked(n, completion), unlocked[completion][n - 1])
                << "completion " << completion << " button " << n;
}

TEST_F(LevelSelectionTest, FreshProfileShowsAreaOneAloneAndTheFirstDifficulty) {
    Enter("LevelSelection");
    EXPECT_TRUE(ShowsText("DOWNTOWN")) << TextsJoined();
    EXPECT_TRUE(ShowsText("000000")) << TextsJoined();
    EXPECT_TRUE(Shows("LevelSelectGraphics/Level1Preview.png"));
    EXPECT_FALSE(Shows("LevelSelectGraphics/Level2Preview.png"));
    // The letter in a tile's file name gives its state: b for the selected area, a for an unlocked
    // one, c for a locked one.
    EXPECT_TRUE(Shows("LevelSelectGraphics/Preview1b.png"));
    for (int level = 2; level <= 5; ++level)
        EXPECT_TRUE(Shows("LevelSelectGraphics/Preview" + std::to_string(level) + "c.png")) << level;
    EXPECT_TRUE(Shows("LevelSelectGraphics/DifficultyButton1.png"));
    for (int n = 2; n <= 4; ++n)
        EXPECT_TRUE(Shows("LevelSelectGraphics/DisabledDifficultyButton" + std::to_string(n) + ".png")) << n;
    for (float x : MarkerXs()) EXPECT_FLOAT_EQ(x, ButtonX(1));
    for (int merit = 1; merit <= 3; ++merit)
        EXPECT_TRUE(Shows("LevelSelectGraphics/Merit" + std::to_string(merit) + "Box.png")) << merit;

    // No tile press changes anything: the locked tiles and the selected one ignore touches.
    for (int level = 1; level <= 5; ++level) {
        float x = 0, y = 0;
        TileCentre(level, x, y);
        TapAt(x, y);
    }
    // A tile that takes a press plays a sound, so silence after five taps shows that none of them
    // was taken.
    EXPECT_TRUE(TakePlayed().empty());
    EXPECT_TRUE(ShowsText("DOWNTOWN"));
    EXPECT_TRUE(Shows("LevelSelectGraphics/Preview1b.png"));
}

TEST_F(LevelSelectionTest, DifficultyButtonsReactOnlyWhenUnlocked) {
    for (int completion = 0; completion <= 4; ++completion) {
        SCOPED_TRACE("FirstCompletion " + std::to_string(completion));
        profile().SetFirstCompletion(completion);
        // Set back on each pass, because leaving the screen at the end of the previous pass stored
        // another difficulty.
        profile().SetDifficulty(1);
        Enter("LevelSelection");
        // Follows the button the markers should stand over. A tap on a locked button leaves it
        // alone: with completion 1, taps on buttons 3 and 4 keep the markers over button 2.
        int lastUnlocked = 1;
        for (int n = 1; n <= 4; ++n) {
            const bool unlocked = levelselect::DifficultyUnlocked(n, completion);
            const std::string number = std::to_string(n);
            EXPECT_EQ(Shows("LevelSelectGraphics/DifficultyButton" + number + ".png"), unlocked) << n;
            EXPECT_EQ(Shows("LevelSelectGraphics/DisabledDifficultyButton" + number + ".png"), !unlocked)
                << n;
            TapNamed("DifficultyButton" + number);
            // Taken once into a variable, since a second call would find the list empty and the
            // second count would fail.
            const auto played = TakePlayed();
            if (unlocked) {
                lastUnlocked = n;
                EXPECT_EQ(Count(played, kPressed), 1) << n;
                EXPECT_EQ(Count(played, kClick), 1) << n;
            } else {
                EXPECT_TRUE(played.empty()) << n;
            }
            for (float x : MarkerXs()) EXPECT_FLOAT_EQ(x, ButtonX(lastUnlocked)) << n;
        }
        // Nothing is written until the screen is left.
        EXPECT_EQ(profile().GetDifficulty(), 1);
        TapNamed("BackButton");
        // Read before the transition ends, so the choice must be stored by the tap itself. With
        // completion 2 the last open button is 3, which stores 67.
        EXPECT_EQ(profile().GetDifficulty(), levelselect::DifficultyOfButton(lastUnlocked));
        EXPECT_EQ(SavedAt(3), levelselect::DifficultyOfButton(lastUnlocked));
        Settle();
    }
}

TEST_F(LevelSelectionTest, MarkersStartOverTheStoredDifficulty) {
    // Opens the four buttons, so each stored difficulty belongs to a button that can be chosen.
    profile().SetFirstCompletion(4);
    for (int n = 1; n <= 4; ++n) {
        profile().SetDifficulty(levelselect::DifficultyOfButton(n));
        Enter("LevelSelection");
        const auto xs = MarkerXs();
        ASSERT_EQ(xs.size(), 2u);
        for (float x : xs) EXPECT_FLOAT_EQ(x, ButtonX(n)) << n;
    }
}

TEST_F(LevelSelectionTest, ShowsTheSelectedAreasBestAndMerits) {
    profile().SetHighestLevelUnlocked(5);
    profile().SetSelectedLevel(4);
    profile().SetDailyScoreArray(4, 42);
    profile().SetDailySniperAwardArray(4, 1);
    profile().SetDailyTimeAwardArray(4, 0);
    profile().SetDailyInvincibleAwardArray(4, 1);
    // Area 2 gets a different score and the opposite merits from area 4. Choosing it must then
    // change the score text and the three boxes, and a leftover from area 4 would show.
    profile().SetDailyScoreArray(2, 1234567);
    profile().SetDailyTimeAwardArray(2, 1);
    Enter("LevelSelection");
    EXPECT_TRUE(ShowsText("JUNKYARD")) << TextsJoined();
    EXPECT_TRUE(ShowsText("000042")) << TextsJoined();
    EXPECT_TRUE(Shows("LevelSelectGraphics/Level4Preview.png"));
    EXPECT_TRUE(Shows("LevelSelectGraphics/Merit1BoxEarned.png"));
    EXPECT_TRUE(Shows("LevelSelectGraphics/Merit2Box.png"));
    EXPECT_TRUE(Shows("LevelSelectGraphics/Merit3BoxEarned.png"));
    for (int level = 1; level <= 5; ++level)
        EXPECT_TRUE(
            Shows("LevelSelectGraphics/Preview" + std::to_string(level) + (level == 4 ? "b" : "a") + ".png"));

    // Choosing area 2 refreshes everything for it.
    float x = 0, y = 0;
    TileCentre(2, x, y);
    TapAt(x, y);
    EXPECT_TRUE(ShowsText("SEWER")) << TextsJoined();
    EXPECT_TRUE(ShowsText("1234567")) << TextsJoined();
    EXPECT_FALSE(ShowsText("JUNKYARD"));
    EXPECT_TRUE(Shows("LevelSelectGraphics/Level2Preview.png"));
    EXPECT_FALSE(Shows("LevelSelectGraphics/Level4Preview.png"));
    EXPECT_TRUE(Shows("LevelSelectGraphics/Merit1Box.png"));
    EXPECT_TRUE(Shows("LevelSelectGraphics/Merit2BoxEarned.png"));
    EXPECT_TRUE(Shows("LevelSelectGraphics/Merit3Box.png"));
}

TEST_F(LevelSelectionTest, EachMeritBoxFollowsItsOwnDailyMerit) {
    // Box 1 is the sniper merit, box 2 the time merit, box 3 the invincible merit; one at a time.
    for (int earned = 1; earned <= 3; ++earned) {
        SCOPED_TRACE(earned);
        profile().SetSelectedLevel(1);
        profile().SetDailySniperAwardArray(1, earned == 1);
        profile().SetDailyTimeAwardArray(1, earned == 2);
        profile().SetDailyInvincibleAwardArray(1, earned == 3);
        Enter("LevelSelection");
        for (int box = 1; box <= 3; ++box) {
            const std::string name = "LevelSelectGraphics/Merit" + std::to_string(box) + "Box";
            // The earned and the plain picture are both checked, so a box that shows the two at
            // once fails.
            EXPECT_EQ(Shows(name + "Earned.png"), box == earned) << box;
            EXPECT_EQ(Shows(name + ".png"), box != earned) << box;
        }
    }
}

TEST_F(LevelSelectionTest, TilesAreRaisedWhilePressedAndSelectOnReleaseNearby) {
    profile().SetHighestLevelUnlocked(3);
    Enter("LevelSelection");
    float x = 0, y = 0;
    TileCentre(2, x, y);

    Touch(TouchPhase::Began, x, y);
    Tick();
    // Pressing tile 2 raises it and lowers tile 1, although area 1 is still the selected one until
    // the release.
    EXPECT_EQ(Tile(2).CurrentFrame(), 2);
    EXPECT_EQ(Tile(1).CurrentFrame(), 1);
    EXPECT_FLOAT_EQ(Tile(2).rotation, 0);
    EXPECT_FLOAT_EQ(Tile(2).xScale, 1);
    Group* row = Tile(2).Parent();
    // The last child is drawn on top, so the held tile, straightened and at full size, is not
    // covered by its neighbours.
    EXPECT_EQ(row->IndexOf(&Tile(2)), static_cast<int>(row->NumChildren()) - 1);
    EXPECT_EQ(Count(TakePlayed(), kPressed), 1);

    // The tile follows the finger's distance from its centre: under about 31.6 points it holds.
    const std::vector<std::pair<float, int>> moves = {{30, 2}, {32, 1}, {10, 2}, {40, 1}, {0, 2}};
    for (const auto& [dx, frame] : moves) {
        Touch(TouchPhase::Moved, x + dx, y);
        Tick();
        EXPECT_EQ(Tile(2).CurrentFrame(), frame) << dx;
    }

    Touch(TouchPhase::Ended, x + 20, y + 20);  // 800 squared points: still held
    Tick();
    EXPECT_EQ(Tile(2).CurrentFrame(), 2);
    EXPECT_EQ(Tile(1).CurrentFrame(), 1);
    EXPECT_EQ(Tile(3).CurrentFrame(), 1);
    // On release the tile returns to its resting tilt and size even though it is now selected; the
    // frame alone marks the selection.
    EXPECT_FLOAT_EQ(Tile(2).rotation, -10);
    EXPECT_FLOAT_EQ(Tile(2).xScale, 0.8f);
    // Back in its own slot, level - 1, so the drawing order of the row is as it was before the
    // press.
    EXPECT_EQ(row->IndexOf(&Tile(2)), 1);
    EXPECT_EQ(Count(TakePlayed(), kClick), 1);
    EXPECT_TRUE(ShowsText("SEWER"));
    // Held by the screen only: nothing reaches the profile until it is left.
    EXPECT_EQ(profile().GetSelectedLevel(), 1);
}

TEST_F(LevelSelectionTest, TileReleasedFarAwayLeavesTheSelection) {
    profile().SetHighestLevelUnlocked(3);
    Enter("LevelSelection");
    float x = 0, y = 0;
    TileCentre(3, x, y);
    Touch(TouchPhase::Began, x, y);
    Tick();
    EXPECT_EQ(Tile(1).CurrentFrame(), 1);
    Touch(TouchPhase::Moved, x + 40, y);
    Tick();
    // 40 points squared is 1600, beyond the limit, so the release drops the tile without selecting
    // it.
    Touch(TouchPhase::Ended, x + 40, y);
    Tick();
    // The press had lowered the selected tile, so giving up the choice must raise it again.
    EXPECT_EQ(Tile(1).CurrentFrame(), 2);
    EXPECT_EQ(Tile(3).CurrentFrame(), 1);
    EXPECT_FLOAT_EQ(Tile(3).rotation, -10);
    EXPECT_FLOAT_EQ(Tile(3).xScale, 0.8f);
    Group* row = Tile(3).Parent();
    EXPECT_EQ(row->IndexOf(&Tile(3)), 2);
    EXPECT_TRUE(ShowsText("DOWNTOWN"));
    const auto played = TakePlayed();
    EXPECT_EQ(Count(played, kPressed), 1);
    // The press sound comes with the touch and the click with a selection, so an abandoned press
    // has the first without the second.
    EXPECT_EQ(Count(played, kClick), 0);

    // A cancelled touch near the centre selects like a release.
    Touch(TouchPhase::Began, x, y);
    Tick();
    Touch(TouchPhase::Cancelled, x + 5, y);
    Tick();
    EXPECT_TRUE(ShowsText("ROOFTOP"));
}

TEST_F(LevelSelectionTest, OneTilePressAtATime) {
    profile().SetHighestLevelUnlocked(5);
    Enter("LevelSelection");
    float x2 = 0, y2 = 0, x4 = 0, y4 = 0;
    TileCentre(2, x2, y2);
    TileCentre(4, x4, y4);
    Touch(TouchPhase::Began, x2, y2, 0);
    Tick();
    // A second finger on another tile.
    Touch(TouchPhase::Began, x4, y4, 1);
    Tick();
    Touch(TouchPhase::Ended, x4, y4, 1);
    Tick();
    EXPECT_EQ(Tile(4).CurrentFrame(), 1);
    // Still at its resting tilt, so tile 4 did not react to the second finger.
    EXPECT_FLOAT_EQ(Tile(4).rotation, -10);
    // The second finger's release must not have ended the first one's press: tile 2 can still be
    // selected by its own finger.
    Touch(TouchPhase::Ended, x2, y2, 0);
    Tick();
    EXPECT_TRUE(ShowsText("SEWER"));
    EXPECT_EQ(Tile(4).CurrentFrame(), 1);
}

TEST_F(LevelSelectionTest, BackStoresTheChoiceAndReturnsToTheMainMenu) {
    profile().SetHighestLevelUnlocked(3);
    profile().SetFirstCompletion(1);
    Enter("LevelSelection");
    float x = 0, y = 0;
    TileCentre(3, x, y);
    TapAt(x, y);
    TapNamed("DifficultyButton2");
    // Drops the sounds of choosing, so the counts below belong to the Back button.
    TakePlayed();

    TapNamed("BackButton");
    EXPECT_EQ(profile().GetSelectedLevel(), 3);
    EXPECT_EQ(profile().GetDifficulty(), 34);
    // The first number of the save file is the selected area and the third is the difficulty.
    EXPECT_EQ(SavedAt(1), 3);
    EXPECT_EQ(SavedAt(3), 34);
    EXPECT_EQ(profile().GetComicFrame(), "");  // only entering an area names a comic
    const auto played = TakePlayed();
    EXPECT_EQ(Count(played, kPressed), 1);
    EXPECT_EQ(Count(played, kFade), 1);
    // The kind of transition can be read while it runs, so this comes before Settle.
    EXPECT_EQ(RunningTransition(), "CrossFade");
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "mainmenu");

    // Coming back shows the same choice.
    Enter("LevelSelection");
    EXPECT_TRUE(ShowsText("ROOFTOP"));
    EXPECT_EQ(Tile(3).CurrentFrame(), 2);
    for (float mx : MarkerXs()) EXPECT_FLOAT_EQ(mx, ButtonX(2));
}

TEST_F(LevelSelectionTest, EnterAreaStoresTheChoiceNamesTheOpeningComicAndGoesToSetup) {
    profile().SetHighestLevelUnlocked(2);
    // Three completions open the fourth button, which is needed for the difficulty of 100 below.
    profile().SetFirstCompletion(3);
    Enter("LevelSelection");
    float x = 0, y = 0;
    TileCentre(2, x, y);
    TapAt(x, y);
    TapNamed("DifficultyButton4");
    TakePlayed();

    TapNamed("PlayButton");
    EXPECT_EQ(profile().GetSelectedLevel(), 2);
    EXPECT_EQ(profile().GetDifficulty(), 100);
    EXPECT_EQ(profile().GetComicLevel(), 2);
    // The comic scene reads this frame name and the area: "begin" picks the start picture of area
    // 2.
    EXPECT_EQ(profile().GetComicFrame(), "begin");
    EXPECT_EQ(SavedAt(1), 2);
    EXPECT_EQ(SavedAt(3), 100);
    const auto played = TakePlayed();
    EXPECT_EQ(Count(played, kPressed), 1);
    EXPECT_EQ(Count(played, kSlide), 1);
    EXPECT_EQ(RunningTransition(), "OverFromRight");
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "BattleSetup");
}

TEST_F(LevelSelectionTest, AreaSixFromASaveShowsItsPreviewButNoTile) {
    profile().SetHighestLevelUnlocked(5);
    profile().SetSelectedLevel(6);
    Enter("LevelSelection");
    EXPECT_TRUE(ShowsText("FOREST")) << TextsJoined();
    EXPECT_TRUE(Shows("Interface/Level6Preview.png"));
    // Area 6 is selected but has no tile, so none of the five is raised.
    for (int level = 1; level <= 5; ++level) EXPECT_EQ(Tile(level).CurrentFrame(), 1) << level;
    float x = 0, y = 0;
    TileCentre(1, x, y);
    // Tile 1 takes this tap because area 1 is not the selected one here; a tap on the selected
    // tile would be ignored.
    TapAt(x, y);
    EXPECT_TRUE(ShowsText("DOWNTOWN"));

    // A level no area has (a damaged save) reads as the first area.
    profile().SetSelectedLevel(9);
    Enter("LevelSelection");
    EXPECT_TRUE(ShowsText("DOWNTOWN")) << TextsJoined();
    EXPECT_EQ(Tile(1).CurrentFrame(), 2);
}

TEST_F(LevelSelectionTest, PreviewPansOutAndBackEveryEightSeconds) {
    // Entered without the usual ticks, so the resting place is read before the pan has begun and
    // the times below count from the start.
    rt().GotoScene("LevelSelection", Transition::None);
    DisplayObject* preview = Named("Preview");
    ASSERT_NE(preview, nullptr);
    const float rest = preview->x;
    RunMs(4000);
    // Quadratic ease-out is three quarters of the way at half time.
    EXPECT_NEAR(preview->x, rest - 192, 2);
    RunMs(4000);
    EXPECT_NEAR(preview->x, rest - 256, 0.5);
    // 16 seconds in, the preview is back at rest; the eight seconds after that repeat the way out,
    // so the pan loops.
    RunMs(8000);
    EXPECT_NEAR(preview->x, rest, 0.5);
    RunMs(8000);
    EXPECT_NEAR(preview->x, rest - 256, 0.5);
}

TEST_F(LevelSelectionTest, MarkersPulseAQuarterSecondApart) {
    Enter("LevelSelection");
    std::vector<DisplayObject*> markers;
    Walk(rt().SceneView(), [&](const DisplayObject& object) {
        if (object.name == "DifficultyMarker") markers.push_back(const_cast<DisplayObject*>(&object));
    });
    ASSERT_EQ(markers.size(), 2u);
    const int64_t start = rt().NowMs();
    // Times count from `start` and not from the previous call, so the calls must be made in rising
    // order.
    auto at = [&](int64_t ms) {
        while (rt().NowMs() - start < ms) Tick();
    };
    at(500);
    // Risen into place and fully shown; the second one still on its way in.
    EXPECT_NEAR(markers[0]->alpha, 1, 0.05);
    // Taken while the first marker is in place; later heights of both markers are measured against
    // it.
    const float restY = markers[0]->y;
    EXPECT_LT(markers[1]->alpha, 0.5);
    // A larger y is lower on the screen, so the second marker is still below its place.
    EXPECT_GT(markers[1]->y, restY + 1);
    // The second marker runs 250 ms behind, so at 800 it is where the first one was at 550: in
    // place and shown.
    at(800);
    EXPECT_NEAR(markers[1]->alpha, 1, 0.15);
    EXPECT_NEAR(markers[1]->y, restY, 0.5);
    at(1040);
    // Faded out, starting again from 10 points below.
    EXPECT_NEAR(markers[0]->alpha, 0, 0.05);
    EXPECT_NEAR(markers[0]->y, restY + 10, 1);
    // About one cycle after the check at 500, so the first marker should look the same again,
    // which shows that the pulse repeats.
    at(1540);
    EXPECT_NEAR(markers[0]->alpha, 1, 0.15);
    EXPECT_NEAR(markers[0]->y, restY, 0.5);
}

}  // namespace
}  // namespace bm::testing
