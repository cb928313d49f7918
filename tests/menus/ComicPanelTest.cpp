/*
 * Drives the comic scene through a headless game and checks its picture, its zoom and the two ways
 * out of it: a ten-second timer and a touch. A test puts an area and a frame into the profile,
 * enters the scene and keeps the clock time at which it was built. Later steps are timed from that
 * moment, so ticks spent on touches do not shift the deadlines. Sounds are drained on entry, which
 * lets a later count of the fade sound tell how often the comic was left.
 */
#include <string>

#include "audio/AudioSystem.h"
#include "menus/ComicPanel.h"
#include "menus/LevelSelectionFixture.h"

namespace bm::testing {
namespace {

class ComicPanelTest : public CampaignTest {
  protected:
    /// Enters the comic of an area and returns the clock time it was built at.
    int64_t EnterComic(int level, const std::string& frame) {
        profile().SetComicLevel(level);
        profile().SetComicFrame(frame);
        rt().GotoScene("ComicPanel", Transition::None);
        const int64_t built = rt().NowMs();
        Tick();
        EXPECT_EQ(rt().CurrentSceneName(), "ComicPanel");
        TakePlayed();
        return built;
    }
    // Counts from the build time, not from now as RunMs does, and returns at once if that moment
    // has passed.
    void RunUntil(int64_t built, int64_t ms) {
        while (rt().NowMs() < built + ms) Tick();
    }
    // A tick follows each phase, so the press is handled before the release arrives.
    void TouchAndRelease() {
        Touch(TouchPhase::Began, 240, 160);
        Tick();
        Touch(TouchPhase::Ended, 240, 160);
        Tick();
    }
    // Gives null, with a recorded failure, when the object is missing or is not an Image; callers
    // assert before using it.
    const Image* Picture() {
        auto* picture = dynamic_cast<const Image*>(Named("Comic"));
        EXPECT_NE(picture, nullptr);
        return picture;
    }
};

TEST(ComicPanelRules, PictureFollowsAreaAndFrame) {
    EXPECT_EQ(comic::PictureFile(3, "begin"), "CutScenes/cutScene3start.png");
    EXPECT_EQ(comic::PictureFile(3, "ended"), "CutScenes/cutScene3end.png");
    EXPECT_EQ(comic::PictureFile(5, "ended"), "CutScenes/cutScene5end.png");
    EXPECT_EQ(comic::PictureFile(1, ""), "CutScenes/cutScene1end.png");
}

TEST_F(ComicPanelTest, PictureZoomsOutFromHalfASecondToSixAndAHalf) {
    const int64_t built = EnterComic(3, "begin");
    EXPECT_TRUE(Shows("CutScenes/cutScene3start.png"));
    const Image* picture = Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->width, 480);
    EXPECT_FLOAT_EQ(picture->height, 320);
    EXPECT_FLOAT_EQ(picture->x, 240);
    EXPECT_FLOAT_EQ(picture->y, 160);
    EXPECT_FLOAT_EQ(picture->xScale, 1.3f);
    RunUntil(built, 480);
    EXPECT_FLOAT_EQ(picture->xScale, 1.3f);
    // Halfway through the zoom: 500 + 3000 = 3500 ms, where half of the 0.3 is gone, 1.3 - 0.15 =
    // 1.15.
    RunUntil(built, 3500);
    EXPECT_NEAR(picture->xScale, 1.15f, 0.02f);
    EXPECT_FLOAT_EQ(picture->xScale, picture->yScale);
    RunUntil(built, 6600);
    EXPECT_FLOAT_EQ(picture->xScale, 1);
    EXPECT_FLOAT_EQ(picture->yScale, 1);
}

TEST_F(ComicPanelTest, OpeningComicStaysTenSecondsThenLoadsTheBattle) {
    const int64_t built = EnterComic(2, "begin");
    EXPECT_TRUE(Shows("CutScenes/cutScene2start.png"));
    Audio& audio = rt().GetAudio();
    ASSERT_TRUE(audio.IsActive(AudioSystem::kMenuChannel));  // playing since the main menu
    RunUntil(built, 9950);
    EXPECT_EQ(rt().CurrentSceneName(), "ComicPanel");
    EXPECT_TRUE(audio.IsActive(AudioSystem::kMenuChannel));
    EXPECT_TRUE(TakePlayed().empty());
    // The silent check just above drained the sounds, so the single fade counted below belongs to
    // this exit.
    RunUntil(built, 10000);
    Tick();
    EXPECT_EQ(rt().CurrentSceneName(), "sceneLoad");
    EXPECT_EQ(RunningTransition(), "Fade");
    EXPECT_EQ(Count(TakePlayed(), kFade), 1);
    EXPECT_FALSE(audio.IsActive(AudioSystem::kMenuChannel));
    // The loading scene moves on by itself within this time; Settle then finishes the change to
    // the battle.
    RunMs(4100);
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "gameplay");
}

TEST_F(ComicPanelTest, TouchesCountOnlyAfterTwoSeconds) {
    const int64_t built = EnterComic(1, "begin");
    RunUntil(built, 1400);
    TouchAndRelease();  // ends at about 1500 ms
    EXPECT_EQ(rt().CurrentSceneName(), "ComicPanel");
    EXPECT_TRUE(TakePlayed().empty());

    RunUntil(built, 2400);
    TouchAndRelease();  // ends at about 2500 ms: moves on at once
    EXPECT_EQ(rt().CurrentSceneName(), "sceneLoad");
    EXPECT_EQ(Count(TakePlayed(), kFade), 1);

    // The ten-second timer is gone with the touch: the battle comes once, and stays.
    RunUntil(built, 14000);
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "gameplay");
    // The fade of the touch was already taken, so another one here would mean a second exit.
    EXPECT_EQ(Count(TakePlayed(), kFade), 0);
}

// The two-second rule looks at the release: a press at 1800 ms is still good when it ends at 2200
// ms.
TEST_F(ComicPanelTest, ATouchBegunEarlyAndEndedLateMovesOn) {
    const int64_t built = EnterComic(1, "begin");
    RunUntil(built, 1800);
    Touch(TouchPhase::Began, 100, 100);
    RunUntil(built, 2200);
    Touch(TouchPhase::Ended, 100, 100);
    Tick();
    EXPECT_EQ(rt().CurrentSceneName(), "sceneLoad");
}

TEST_F(ComicPanelTest, ClosingComicLeadsBackToLevelSelectionAndStopsTheLevelMusic) {
    // Swaps the menu music for the level music, the state in which a closing comic follows a
    // battle.
    game().audio.StopMenuMusic();
    game().audio.StartLevelMusic(4);
    Audio& audio = rt().GetAudio();
    ASSERT_TRUE(audio.IsActive(AudioSystem::kLevelChannel));
    const int64_t built = EnterComic(4, "ended");
    EXPECT_TRUE(Shows("CutScenes/cutScene4end.png"));
    EXPECT_FALSE(Shows("CutScenes/cutScene4start.png"));
    RunUntil(built, 5000);
    EXPECT_TRUE(audio.IsActive(AudioSystem::kLevelChannel));  // plays through the comic
    TouchAndRelease();
    EXPECT_EQ(Count(TakePlayed(), kFade), 1);
    EXPECT_EQ(RunningTransition(), "Fade");
    EXPECT_FALSE(audio.IsActive(AudioSystem::kLevelChannel));
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "LevelSelection");
}

TEST_F(ComicPanelTest, ClosingComicMovesOnByItself) {
    const int64_t built = EnterComic(1, "ended");
    RunUntil(built, 10000);
    Tick();
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "LevelSelection");
    // And nothing of the comic follows into the next screen.
    RunMs(12000);
    EXPECT_EQ(rt().CurrentSceneName(), "LevelSelection");
}

TEST_F(ComicPanelTest, AComicLeftFromOutsideLeavesNoTimerBehind) {
    const int64_t built = EnterComic(1, "begin");
    RunUntil(built, 1000);
    rt().GotoScene("LevelSelection", Transition::None);
    Tick();
    // Well past ten seconds from the build, when a surviving timer would have fired. The touch
    // below does the same for a surviving touch listener, as the two-second wait is over too.
    RunUntil(built, 12000);
    EXPECT_EQ(rt().CurrentSceneName(), "LevelSelection");
    EXPECT_EQ(Count(TakePlayed(), kFade), 0);
    TouchAndRelease();
    EXPECT_EQ(rt().CurrentSceneName(), "LevelSelection");
}

}  // namespace
}  // namespace bm::testing
