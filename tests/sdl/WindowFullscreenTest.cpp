// The game draws to the size the renderer has now, whether or not a size event told it; and F11
// gives a full screen even where no window manager grants one.

#include <gtest/gtest.h>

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

// Runs on an X server without a window manager, whose screen size BM_BARE_X_SCREEN gives (the e2e
// script fullscreen_x11.sh starts one under Xvfb); elsewhere there is no such desktop to try it on.
TEST_F(WindowSizeTest, F11FillsAScreenWithNoWindowManagerAndComesBack) {
    const char* screen = SDL_getenv("BM_BARE_X_SCREEN");
    int screenW = 0, screenH = 0;
    if (!screen || std::sscanf(screen, "%dx%d", &screenW, &screenH) != 2 || !SDL_getenv("DISPLAY")) {
        GTEST_SKIP() << "needs a bare X display (run tests/e2e/fullscreen_x11.sh)";
    }
    SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
    for (const bool comeBack : {false, true}) {
        SCOPED_TRACE(comeBack ? "F11 twice" : "F11 once");
        GameWindow window(Options());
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
        ExpectFilled(shot);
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
