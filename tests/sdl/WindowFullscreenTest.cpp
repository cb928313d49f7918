// The game draws to the size the renderer has now, whether or not a size event told it; and F11
// gives a full screen even where no window manager grants one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "SdlTestUtil.h"
#include "platform/Runtime.h"
#include "platform/sdl/Window.h"

namespace bm {
namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> rgba;  // 0xRRGGBBAA
    uint32_t At(int x, int y) const { return rgba[static_cast<size_t>(y) * static_cast<size_t>(w) + x]; }
};

Shot Load(const std::string& path) {
    Shot shot;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return shot;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    shot.w = s->w;
    shot.h = s->h;
    shot.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(&shot.rgba[static_cast<size_t>(y) * static_cast<size_t>(s->w)],
                    static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    }
    SDL_FreeSurface(s);
    return shot;
}

bool IsRed(uint32_t c) { return test::Red(c) > 200 && test::Green(c) < 40 && test::Blue(c) < 40; }

/// Red corners: a full-screen red image reaches every edge of the frame.
void ExpectFilled(const Shot& shot) {
    ASSERT_GT(shot.w, 2);
    for (const auto& [x, y] : {std::pair{1, 1}, {shot.w - 2, 1}, {1, shot.h - 2}, {shot.w - 2, shot.h - 2}}) {
        EXPECT_TRUE(IsRed(shot.At(x, y))) << "pixel " << x << "," << y << " of " << shot.w << "x" << shot.h;
    }
}

/// With --keep-aspect: the red screen at 3:2, as large as fits and centred, the rest dark.
void ExpectKeptInShape(const Shot& shot) {
    ASSERT_GT(shot.w, 2);
    const double scale = std::min(shot.w / 480.0, shot.h / 320.0);
    const int vw = static_cast<int>(std::lround(480 * scale)),
              vh = static_cast<int>(std::lround(320 * scale));
    const int x0 = (shot.w - vw) / 2, y0 = (shot.h - vh) / 2;
    for (const auto& [x, y] : {std::pair{x0 + 1, y0 + 1},
                               {x0 + vw - 2, y0 + 1},
                               {x0 + 1, y0 + vh - 2},
                               {x0 + vw - 2, y0 + vh - 2}}) {
        EXPECT_TRUE(IsRed(shot.At(x, y))) << "inside the view: pixel " << x << "," << y;
    }
    std::vector<std::pair<int, int>> outside;
    if (x0 >= 2) outside.insert(outside.end(), {{x0 - 2, shot.h / 2}, {shot.w - x0 + 1, shot.h / 2}});
    if (y0 >= 2) outside.insert(outside.end(), {{shot.w / 2, y0 - 2}, {shot.w / 2, shot.h - y0 + 1}});
    EXPECT_FALSE(outside.empty()) << "a screen of another shape than 3:2 is needed";
    for (const auto& [x, y] : outside) {
        const uint32_t c = shot.At(x, y);
        EXPECT_LT(std::max({test::Red(c), test::Green(c), test::Blue(c)}), 40)
            << "border pixel " << x << "," << y;
    }
}

class WindowSizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(test::WriteSolid(dir_.File("assets/Red.png"), 48, 32, 0xff0000ff));
    }
    WindowOptions Options() const {
        WindowOptions options;
        options.docs = dir_.File("docs");
        options.assets = dir_.File("assets");
        options.screenshot = dir_.File("shot.png");
        return options;
    }
    test::ScratchDir dir_;
};

TEST_F(WindowSizeTest, AResizeThatSendsNoEventStillGetsTheWholeFrame) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    GameWindow window(Options());
    ASSERT_TRUE(window.Ok());
    Runtime rt(window.GetBackend());
    auto image = rt.NewImage(&rt.Stage(), "Red.png", 480, 320);
    image->SetPosition(240, 160);
    rt.AddFrameHandler("resize", [&] {
        if (rt.Frame() == 2) {
            SDL_SetWindowSize(window.SdlWindow(), 1200, 900);
            // The window never hears of it.
            SDL_FlushEvent(SDL_WINDOWEVENT);
        }
        if (rt.Frame() == 5) test::PushType(SDL_QUIT);
    });
    EXPECT_EQ(window.Run(rt), 0);
    const Shot shot = Load(dir_.File("shot.png"));
    EXPECT_EQ(shot.w, 1200);
    EXPECT_EQ(shot.h, 900);
    ExpectFilled(shot);
    EXPECT_DOUBLE_EQ(rt.PixelsPerPoint(), 2.8125);  // the larger of 1200 / 480 and 900 / 320
}

// --keep-aspect in a window wider than 3:2: dark sides, the mouse and fingers through the same view.
TEST_F(WindowSizeTest, KeepAspectCentresTheScreenAndMapsInputThroughIt) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "--keep-aspect" : "stretched");
        WindowOptions options = Options();
        options.width = 1200;
        options.height = 640;
        options.keepAspect = keep;
        GameWindow window(options);
        ASSERT_TRUE(window.Ok());
        Runtime rt(window.GetBackend());
        auto image = rt.NewImage(&rt.Stage(), "Red.png", 480, 320);
        image->SetPosition(240, 160);
        std::vector<std::pair<int, int>> began;
        rt.AddTouchListener("record", [&](const TouchEvent& e) {
            if (e.phase == TouchPhase::Began) began.emplace_back(std::lround(e.x), std::lround(e.y));
            return true;
        });
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Each step once the last one has arrived: a busy machine may run several ticks before the
        // window reads its events again.
        int step = 0;
        rt.AddFrameHandler("input", [&] {
            if (step == 0) {
                test::PushMouse(SDL_MOUSEBUTTONDOWN, 420, 160);
                test::PushMouse(SDL_MOUSEBUTTONUP, 420, 160);
                ++step;
            } else if (step == 1 && began.size() == 1) {
                SDL_Event finger{};
                finger.type = SDL_FINGERDOWN;
                finger.tfinger.fingerId = 7;
                finger.tfinger.x = 1080.0f / 1200;
                finger.tfinger.y = 0.5f;
                SDL_PushEvent(&finger);
                ++step;
            } else if ((step == 2 && began.size() == 2) || rt.Frame() > 30 * 20) {
                test::PushType(SDL_QUIT);
                step = 3;
            }
        });
        EXPECT_EQ(window.Run(rt), 0);
        const Shot shot = Load(dir_.File("shot.png"));
        ASSERT_EQ(shot.w, 1200);
        ASSERT_EQ(shot.h, 640);
        EXPECT_DOUBLE_EQ(rt.PixelsPerPoint(), keep ? 2.0 : 2.5);
        ASSERT_EQ(began.size(), 2u);
        if (keep) {
            // The view is 960 x 640 from x 120: window x 420 is logical 150, x 1080 logical 480.
            ExpectKeptInShape(shot);
            EXPECT_EQ(began[0], std::make_pair(150, 80));
            EXPECT_EQ(began[1], std::make_pair(480, 160));
        } else {
            ExpectFilled(shot);
            EXPECT_EQ(began[0], std::make_pair(168, 80));
            EXPECT_EQ(began[1], std::make_pair(432, 160));
        }
    }
}

// Runs on an X server without a window manager, whose screen size BM_BARE_X_SCREEN gives (the e2e
// script fullscreen_x11.sh starts one under Xvfb); elsewhere there is no such desktop to try it on.
TEST_F(WindowSizeTest, F11FillsAScreenWithNoWindowManagerAndComesBack) {
    const char* screen = SDL_getenv("BM_BARE_X_SCREEN");
    int screenW = 0, screenH = 0;
    if (!screen || std::sscanf(screen, "%dx%d", &screenW, &screenH) != 2 || !SDL_getenv("DISPLAY")) {
        GTEST_SKIP() << "needs a bare X display (run tests/e2e/fullscreen_x11.sh)";
    }
    SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
    struct Case {
        bool comeBack, keepAspect;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        const bool comeBack = c.comeBack;
        SCOPED_TRACE(comeBack ? "F11 twice" : "F11 once");
        SCOPED_TRACE(c.keepAspect ? "--keep-aspect" : "stretched");
        WindowOptions options = Options();
        options.keepAspect = c.keepAspect;
        GameWindow window(options);
        ASSERT_TRUE(window.Ok());
        Runtime rt(window.GetBackend());
        auto image = rt.NewImage(&rt.Stage(), "Red.png", 480, 320);
        image->SetPosition(240, 160);
        // Each key once the last one has been read and the X server has had half a second to act on
        // it: a busy machine may run several ticks before the window reads its events.
        const int keys = comeBack ? 2 : 1;
        int pressed = 0;
        uint64_t settledFrom = 0;
        bool full = false;
        rt.AddFrameHandler("keys", [&] {
            const bool nowFull =
                (SDL_GetWindowFlags(window.SdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            if (pressed > 0 && nowFull != full) {
                full = nowFull;
                settledFrom = rt.Frame();
            }
            const bool keyRead =
                pressed == 0 || (full == (pressed % 2 == 1) && rt.Frame() >= settledFrom + 15);
            if (rt.Frame() > 30 * 20 || (keyRead && pressed == keys)) {
                test::PushType(SDL_QUIT);
            } else if (keyRead && rt.Frame() >= 3) {
                test::PushKey(SDLK_F11);
                ++pressed;
            }
        });
        EXPECT_EQ(window.Run(rt), 0);
        const Shot shot = Load(dir_.File("shot.png"));
        EXPECT_EQ(shot.w, comeBack ? 960 : screenW);
        EXPECT_EQ(shot.h, comeBack ? 640 : screenH);
        if (c.keepAspect) {
            ExpectKeptInShape(shot);
        } else {
            ExpectFilled(shot);
        }
        int x = -1, y = -1, w = 0, h = 0;
        SDL_GetWindowPosition(window.SdlWindow(), &x, &y);
        SDL_GetWindowSize(window.SdlWindow(), &w, &h);
        if (comeBack) {
            EXPECT_EQ(w, 960);
            EXPECT_EQ(h, 640);
            EXPECT_NE(x, 0) << "back where it was, centred";
        } else {
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(screenW, screenH));
        }
    }
}

}  // namespace
}  // namespace bm
