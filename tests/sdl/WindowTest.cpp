// The window's options and a short run of the loop on SDL's dummy video driver.

#include <gtest/gtest.h>

#include "SdlTestUtil.h"
#include "platform/Runtime.h"
#include "platform/sdl/Window.h"

namespace bm {
namespace {

bool Parse(std::vector<std::string> args, WindowOptions& out, std::string& error) {
    args.insert(args.begin(), "brackenmaw");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseWindowOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

TEST(WindowOptionsTest, ReadsEveryOption) {
    WindowOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--frames", "90", "--screenshot", "a.png", "--docs", "/tmp/d", "--assets", "/tmp/a"}, o, error));
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.docs, "/tmp/d");
    EXPECT_EQ(o.assets, "/tmp/a");
    WindowOptions none;
    ASSERT_TRUE(Parse({}, none, error));
    EXPECT_EQ(none.frames, -1);
}

TEST(WindowOptionsTest, RefusesBadInput) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--frames", "5x"}, {"--docs"}, {"--fullscreen"}, {"play"},
    };
    for (const auto& args : bad) {
        WindowOptions o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(GameWindowTest, RunsTheFrameCountDrawsAndWritesTheScreenshot) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::ScratchDir dir;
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
        auto image = rt.NewImage(&rt.Stage(), "Red.png", 480, 320);
        image->SetPosition(240, 160);
        rt.AddFrameHandler("count", [&ticks] { ++ticks; });
        EXPECT_EQ(window.Run(rt), 0);
    }
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(window.TicksRun(), 6u);
    EXPECT_GE(window.FramesDrawn(), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("docs")));
    SDL_Surface* shot = IMG_Load(options.screenshot.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 960);
    EXPECT_EQ(shot->h, 640);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + 320 * rgba->pitch + 480 * 4;
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[1], 40);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace bm
