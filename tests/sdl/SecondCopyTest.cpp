// A second copy of the game in a real window, on a documents folder another copy holds: the alert
// is up, and its Quit button ends the window's loop as closing the window does.

#include <gtest/gtest.h>

#include "SdlTestUtil.h"
#include "app/Startup.h"
#include "platform/FolderFiles.h"
#include "platform/Runtime.h"
#include "platform/sdl/Window.h"

namespace bm {
namespace {

TEST(SecondCopyTest, QuitOnTheAlertClosesTheWindow) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::ScratchDir dir;
    std::filesystem::create_directories(dir.File("docs"));
    FolderLock running(dir.File("docs"));
    ASSERT_EQ(running.GetState(), FolderLock::State::Held);

    WindowOptions options;
    options.frames = -1;
    options.docs = dir.File("docs");
    options.assets = dir.File("assets");
    GameWindow window(options);
    ASSERT_TRUE(window.Ok());
    GameApp app(window.GetBackend());
    app.Start();
    ASSERT_TRUE(app.Blocked());
    ASSERT_NE(app.rt().CurrentAlert(), nullptr);
    uint64_t ticks = 0;
    app.rt().AddPersistentFrameHandler("press Quit", [&] {
        if (++ticks == 10) app.rt().AnswerAlert(1);
        // A cap, so a broken quit fails instead of hanging.
        if (ticks == 300) test::PushType(SDL_QUIT);
    });
    EXPECT_EQ(window.Run(app.rt()), 0);
    EXPECT_LT(window.TicksRun(), 100u) << "the loop ended soon after Quit";
    EXPECT_FALSE(std::filesystem::exists(dir.File("docs/ZombieGameData.txt")));
}

}  // namespace
}  // namespace bm
