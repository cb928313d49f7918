// The game in a desktop window: the SDL backend's loop drives the game built by the start-up.

#include <memory>

#include "app/Startup.h"
#include "platform/sdl/Window.h"

int main(int argc, char** argv) {
    bm::GameWindow window(argc, argv);
    if (!window.Ok()) return window.ExitCode();
    // The game goes before the window whose services it uses.
    auto app = std::make_unique<bm::GameApp>(window.GetBackend());
    app->Start();
    const int status = window.Run(app->rt());
    app.reset();
    return status;
}
