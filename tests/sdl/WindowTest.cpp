// The window's options and a short run of the loop on SDL's dummy video driver.

#include <gtest/gtest.h>

#include "SdlTestUtil.h"
#include "platform/Runtime.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/Window.h"

namespace bm {
namespace {

// Checks how command-line options are parsed, then runs the real window on SDL's dummy drivers,
// which need no display or sound device. The window tests skip the parser: they fill WindowOptions
// by hand, build a GameWindow, hand its backend to a Runtime and let Run drive the ticks. Input
// goes through SDL's one process-wide event queue, so events left over from start-up are flushed
// before a test pushes its own, and both happen before Run. Results are read from listeners, from
// the window's counters and from the screenshot on disk.
bool Parse(std::vector<std::string> args, WindowOptions& out, std::string& error) {
    args.insert(args.begin(), "brackenmaw");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which is a copy owned by this call, so they stay
    // valid until ParseWindowOptions returns.
    for (std::string& a : args) argv.push_back(a.data());
    return ParseWindowOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

TEST(WindowOptionsTest, ReadsEveryOption) {
    WindowOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--frames", "90", "--screenshot", "a.png", "--docs", "/tmp/d", "--assets", "/tmp/a",
                       "--keep-aspect"},
                      o, error));
    EXPECT_TRUE(o.keepAspect);
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.docs, "/tmp/d");
    EXPECT_EQ(o.assets, "/tmp/a");
    // An empty command line is valid and leaves the defaults, where -1 frames means run until the
    // window is closed.
    WindowOptions none;
    ASSERT_TRUE(Parse({}, none, error));
    EXPECT_EQ(none.frames, -1);
    EXPECT_FALSE(none.keepAspect) << "stretched unless asked";
    EXPECT_FALSE(none.help);
    EXPECT_FALSE(none.version);
    WindowOptions asked;
    // Asking for the version or for help still parses as success; the flags only record the wish,
    // and both may be set at once.
    ASSERT_TRUE(Parse({"--version", "-h"}, asked, error));
    EXPECT_TRUE(asked.version);
    EXPECT_TRUE(asked.help);
}

TEST(WindowOptionsTest, RefusesBadInput) {
    // Covers a missing value, a number that is not one, a negative count, trailing characters
    // ("5x"), unknown options, a stray word, and a value given to a plain switch. "--docs --frames
    // 5" fails however it is read: either --docs has no value, or it takes "--frames" and leaves
    // "5" as a stray word.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},        {"--frames", "ten"}, {"--frames", "-3"}, {"--frames", "5x"},
        {"--docs"},          {"--fullscreen"},    {"play"},           {"--docs", "--frames", "5"},
        {"--keep-aspect=1"},
    };
    for (const auto& args : bad) {
        WindowOptions o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(GameWindowTest, RunsTheFrameCountDrawsAndWritesTheScreenshot) {
    // The drivers must be chosen before the GameWindow exists, since SDL reads these variables
    // when it starts its subsystems. The final 1 overwrites a value already in the environment.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::ScratchDir dir;
    // The colour reads as opaque red from either end of the number, so byte order cannot spoil the
    // test.
    ASSERT_TRUE(test::WriteSolid(dir.File("assets/Red.png"), 48, 32, 0xff0000ff));
    WindowOptions options;
    options.frames = 6;
    options.screenshot = dir.File("window.png");
    options.docs = dir.File("docs");
    options.assets = dir.File("assets");
    GameWindow window(options);
    ASSERT_TRUE(window.Ok());
    EXPECT_DOUBLE_EQ(window.PixelsPerPoint(), 2.0);
    int ticks = 0;
    {
        Runtime rt(window.GetBackend());
        // 480 by 320 points centred on (240, 160) covers the whole screen, so the small picture is
        // stretched tenfold and the middle pixel must be red.
        auto image = rt.NewImage(&rt.Stage(), "Red.png", 480, 320);
        image->SetPosition(240, 160);
        rt.AddFrameHandler("count", [&ticks] { ++ticks; });
        EXPECT_EQ(window.Run(rt), 0);
    }
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(window.TicksRun(), 6u);
    // Ticks and drawn frames are counted apart: six ticks are exact, while the number of draws is
    // only held to a lower bound.
    EXPECT_GE(window.FramesDrawn(), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("docs")));
    SDL_Surface* shot = IMG_Load(options.screenshot.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 960);
    EXPECT_EQ(shot->h, 640);
    // The loaded PNG may have another pixel layout; after conversion the bytes are red, green,
    // blue, alpha on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    // The middle of the 960 by 640 picture: 320 rows down, then 480 pixels of 4 bytes. Rows are
    // stepped by pitch, as SDL may pad them.
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + 320 * rgba->pitch + 480 * 4;
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[1], 40);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// Positions are pushed in window pixels and arrive halved, at two pixels per point: 480,320
// becomes 240,160 and 620,330 becomes 310,165. The right button, motion before the press and
// motion marked as coming from a touch must leave no trace in the list.
TEST(GameWindowTest, TheMouseIsOneFingerInLogicalPointsAndSShakes) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::ScratchDir dir;
    WindowOptions options;
    options.frames = 3;
    options.docs = dir.File("docs");
    options.assets = dir.File("assets");
    GameWindow window(options);
    ASSERT_TRUE(window.Ok());
    Runtime rt(window.GetBackend());
    std::vector<std::string> touches;
    int shakes = 0;
    rt.AddTouchListener("record", [&](const TouchEvent& e) {
        touches.push_back(std::string(PhaseName(e.phase)) + " " + std::to_string(static_cast<int>(e.x)) +
                          "," + std::to_string(static_cast<int>(e.y)));
        return true;
    });
    rt.AddShakeListener("count", [&](const ShakeEvent& e) { shakes += e.isShake ? 1 : 0; });

    SDL_PumpEvents();
    // Flushing must come before the pushes below, or it would throw them away too.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    test::PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);  // not the finger
    test::PushMouse(SDL_MOUSEMOTION, 10, 10);                          // no button down yet
    test::PushMouse(SDL_MOUSEBUTTONDOWN, 480, 320);
    test::PushMouse(SDL_MOUSEMOTION, 600, 320);
    test::PushMouse(SDL_MOUSEMOTION, 700, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a touch's echo
    test::PushMouse(SDL_MOUSEBUTTONUP, 620, 330);
    test::PushKey(SDLK_s);
    test::PushKey(SDLK_ESCAPE);  // harmless
    EXPECT_EQ(window.Run(rt), 0);

    const std::vector<std::string> expected = {"began 240,160", "moved 300,160", "ended 310,165"};
    EXPECT_EQ(touches, expected);
    EXPECT_EQ(shakes, 1);
    // All three ticks ran, so Escape did not end the run early.
    EXPECT_EQ(window.TicksRun(), 3u);
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

class WindowLifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(test::WriteSolid(dir_.File("assets/Red.png"), 48, 32, 0xff0000ff));
    }
    // Callers pass -1 for a run without end, 0 for no ticks, or an exact tick count.
    WindowOptions Options(int64_t frames) const {
        WindowOptions options;
        options.frames = frames;
        options.docs = dir_.File("docs");
        options.assets = dir_.File("assets");
        return options;
    }
    static void DropStartEvents() {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    test::ScratchDir dir_;
};

// An endless run ends when the window is closed. The cap only keeps a broken build from hanging.
TEST_F(WindowLifecycleTest, ClosingTheWindowEndsAnEndlessRun) {
    WindowOptions options = Options(-1);
    GameWindow window(options);
    ASSERT_TRUE(window.Ok());
    Runtime rt(window.GetBackend());
    uint64_t ticks = 0;
    // If the first close were ignored, this second one would end the run at tick 60 or later, and
    // the check for fewer than 60 ticks would fail instead of the test hanging.
    rt.AddFrameHandler("cap", [&] {
        if (++ticks == 60) test::PushType(SDL_QUIT);  // closed late: the first close was ignored
    });
    DropStartEvents();
    test::PushType(SDL_QUIT);
    EXPECT_EQ(window.Run(rt), 0);
    EXPECT_LT(window.TicksRun(), 60u);
}

TEST_F(WindowLifecycleTest, TheLowMemoryWarningReachesTheGame) {
    GameWindow window(Options(3));
    ASSERT_TRUE(window.Ok());
    Runtime rt(window.GetBackend());
    int warnings = 0;
    rt.AddLowMemoryListener("count", [&] { ++warnings; });
    DropStartEvents();
    test::PushType(SDL_APP_LOWMEMORY);
    EXPECT_EQ(window.Run(rt), 0);
    EXPECT_EQ(warnings, 1);
}

// The screenshot is of the run's last frame however the run ends: closed, or no ticks at all.
TEST_F(WindowLifecycleTest, TheScreenshotIsWrittenWhenTheWindowIsClosedOrNoTickRuns) {
    for (const int64_t frames : {int64_t{-1}, int64_t{0}}) {
        SCOPED_TRACE(frames);
        WindowOptions options = Options(frames);
        options.screenshot = dir_.File("shot" + std::to_string(frames) + ".png");
        GameWindow window(options);
        ASSERT_TRUE(window.Ok());
        {
            Runtime rt(window.GetBackend());
            auto image = rt.NewImage(&rt.Stage(), "Red.png", 480, 320);
            image->SetPosition(240, 160);
            DropStartEvents();
            // The run of zero ticks ends by itself; the endless one needs the close event to
            // return.
            if (frames < 0) test::PushType(SDL_QUIT);
            EXPECT_EQ(window.Run(rt), 0);
        }
        SDL_Surface* shot = IMG_Load(options.screenshot.c_str());
        ASSERT_NE(shot, nullptr) << "no screenshot";
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + 320 * rgba->pitch + 480 * 4;
        EXPECT_GT(p[0], 200);
        EXPECT_LT(p[1], 40);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
    }
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// In the window the game's idle-timer switch is the desktop's screen saver; the status-bar wish
// is kept for a build with one.
TEST_F(WindowLifecycleTest, TheIdleTimerSwitchesTheScreenSaverAndTheStatusBarWishIsKept) {
    GameWindow window(Options(0));
    ASSERT_TRUE(window.Ok());
    Device& device = *window.GetBackend().device;
    // Starting from enabled and going off and on again shows the switch works both ways, whatever
    // state SDL began in.
    device.SetIdleTimerEnabled(true);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    device.SetIdleTimerEnabled(false);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    device.SetIdleTimerEnabled(true);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    device.SetStatusBarHidden(true);
    EXPECT_TRUE(static_cast<SdlDevice&>(device).StatusBarHidden());
}

}  // namespace
}  // namespace bm
