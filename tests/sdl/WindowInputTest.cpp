// The mouse and touches in the window reach the game as a phone's screen delivers them: however
// many motion events SDL reports, at most one moved event per finger a tick, at the latest point.

#include <gtest/gtest.h>

#include <map>

#include "SdlTestUtil.h"
#include "audio/AudioSystem.h"
#include "battle/BattleState.h"
#include "platform/sdl/Window.h"
#include "support/WindowGame.h"

namespace bm {
namespace {

class WindowInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    WindowOptions Options(const std::string& assets) const {
        WindowOptions options;
        options.docs = dir_.File("docs");
        options.assets = assets;
        return options;
    }
    static void DropStartEvents() {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    test::ScratchDir dir_;
};

// A mouse reports a motion event every few points, several a tick. Window points are twice the
// logical ones at 960 x 640.
TEST_F(WindowInputTest, ManyMotionEventsInATickArriveAsOneMovedAtTheLastPoint) {
    GameWindow window(Options(dir_.File("assets")));
    ASSERT_TRUE(window.Ok());
    Runtime rt(window.GetBackend());
    std::map<uint64_t, std::vector<std::pair<int, int>>> movedByTick;
    std::vector<std::string> phases;
    bool batchWaiting = false;
    rt.AddTouchListener("record", [&](const TouchEvent& e) {
        phases.push_back(PhaseName(e.phase));
        if (e.phase == TouchPhase::Moved) {
            movedByTick[rt.Frame()].emplace_back(static_cast<int>(e.x), static_cast<int>(e.y));
            batchWaiting = false;
        }
        return true;
    });
    // Batch n (from 1) is five motions 8 window points apart, ending at x = 100 + 20 n logical. A
    // batch goes once the last one has arrived: a busy machine may run two ticks before the window
    // reads its events again.
    int x = 200, batches = 0;
    const int swipeBatches = 8;
    rt.AddFrameHandler("mouse", [&] {
        if (batchWaiting) return;
        if (batches == 0) test::PushMouse(SDL_MOUSEBUTTONDOWN, x, 400);
        if (batches < swipeBatches) {
            for (int i = 0; i < 5; ++i) test::PushMouse(SDL_MOUSEMOTION, x += 8, 400);
            batchWaiting = true;
        }
        if (batches == swipeBatches) test::PushMouse(SDL_MOUSEBUTTONUP, x, 400);
        if (batches == swipeBatches + 2) test::PushType(SDL_QUIT);
        ++batches;
    });
    DropStartEvents();
    EXPECT_EQ(window.Run(rt), 0);

    ASSERT_EQ(movedByTick.size(), static_cast<size_t>(swipeBatches));
    int expectedX = 100;
    for (const auto& [tick, moves] : movedByTick) {
        SCOPED_TRACE(tick);
        expectedX += 20;
        ASSERT_EQ(moves.size(), 1u) << "one moved event a tick";
        EXPECT_EQ(moves[0], std::make_pair(expectedX, 200));
    }
    ASSERT_GE(phases.size(), 2u);
    EXPECT_EQ(phases.front(), "began");
    EXPECT_EQ(phases.back(), "ended");
}

// The slash sound needs more than 20 points between two moved events. An ordinary mouse swipe,
// 24 points a tick in motion events 6 points apart, must sound like a finger's.
TEST_F(WindowInputTest, AMouseSwipeInBattleSoundsItsSlashes) {
    GameWindow window(Options(BM_ASSETS_DIR));
    ASSERT_TRUE(window.Ok());
    test::RecordingAudio audio(*window.GetBackend().audio);
    Backend backend = window.GetBackend();
    backend.audio = &audio;
    test::WindowGame app(backend);
    app.profile.SetSoundOn(true);
    app.profile.SetSelectedWeapon(1);
    Runtime& rt = app.rt;
    rt.GotoScene("gameplay", Transition::None);

    const int swipes = 3, swipeTicks = 10, restTicks = 12;
    int swipesDone = 0, tickInSwipe = -1, waited = 0;
    int x = 0;
    rt.AddPersistentFrameHandler("mouse", [&] {
        BattleState* b = BattleOf(rt.CurrentScene());
        if (++waited > 30 * 20 || swipesDone == swipes) {
            test::PushType(SDL_QUIT);
            return;
        }
        if (tickInSwipe < 0) {
            if (b == nullptr || b->Stage.GameState != "Gameplay") return;
            tickInSwipe = 0;
        }
        // Low on the street, well below the HUD, from left to right.
        const int y = 440;
        if (tickInSwipe == 0) test::PushMouse(SDL_MOUSEBUTTONDOWN, x = 160, y);
        if (tickInSwipe < swipeTicks) {
            for (int i = 0; i < 4; ++i) test::PushMouse(SDL_MOUSEMOTION, x += 12, y);
        }
        if (tickInSwipe == swipeTicks) test::PushMouse(SDL_MOUSEBUTTONUP, x, y);
        if (++tickInSwipe == swipeTicks + restTicks) {
            tickInSwipe = 0;
            ++swipesDone;
        }
    });
    DropStartEvents();
    EXPECT_EQ(window.Run(rt), 0);
    ASSERT_EQ(swipesDone, swipes) << "the battle never started play";
    EXPECT_GE(audio.CountPlayed("Sound/slash"), swipes) << "at least one slash sound a swipe";
}

// The chainsaw held down in a window: the mixer's own motor channel loops the motor's file from the
// press to the release, however many strokes there are between.
TEST_F(WindowInputTest, AHeldChainsawRunsItsMotorLoopOnTheMixerUntilReleased) {
    GameWindow window(Options(BM_ASSETS_DIR));
    ASSERT_TRUE(window.Ok());
    Audio& mixer = *window.GetBackend().audio;
    test::WindowGame app(window.GetBackend());
    app.profile.SetSoundOn(true);
    app.profile.SetWeaponsLevelArray(5, 1);
    app.profile.SetSelectedWeapon(5);
    app.profile.SetRemainingPlayerFuel(100);
    Runtime& rt = app.rt;
    rt.GotoScene("gameplay", Transition::None);

    constexpr int kMotor = AudioSystem::kMotorChannel;
    int tick = -1, waited = 0, heldTicks = 0, loopedTicks = 0;
    bool releasedSilent = false;
    int x = 200;
    rt.AddPersistentFrameHandler("mouse", [&] {
        BattleState* b = BattleOf(rt.CurrentScene());
        if (++waited > 30 * 20 || releasedSilent) {
            test::PushType(SDL_QUIT);
            return;
        }
        if (tick < 0) {
            if (b == nullptr || b->Stage.GameState != "Gameplay") return;
            tick = 0;
        }
        // A busy machine runs several ticks between two reads of the window's events: the mouse
        // moves on only once the window has read what was pushed before.
        if (test::MouseEventsUnread()) return;
        if (tick == 0) test::PushMouse(SDL_MOUSEBUTTONDOWN, x, 440);
        if (tick > 0 && tick < 40) {
            // Back and forth along the street, the button held.
            test::PushMouse(SDL_MOUSEMOTION, x += (tick / 5) % 2 ? -40 : 40, 440);
            ++heldTicks;
            if (mixer.IsActive(kMotor) && mixer.FileOn(kMotor) == "Sound/Chainsaw.mp3") ++loopedTicks;
        }
        if (tick == 40) test::PushMouse(SDL_MOUSEBUTTONUP, x, 440);
        if (tick == 42) releasedSilent = !mixer.IsActive(kMotor);
        ++tick;
    });
    DropStartEvents();
    EXPECT_EQ(window.Run(rt), 0);
    ASSERT_GT(heldTicks, 0) << "the battle never started play";
    // From the tick after the press on, every held tick hears the loop.
    EXPECT_GE(loopedTicks, heldTicks - 1);
    EXPECT_TRUE(releasedSilent) << "the motor loop played on after the release";
}

}  // namespace
}  // namespace bm
