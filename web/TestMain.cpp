// The browser game of the test build: the same start as the game's own main, plus a hook through
// which the browser test reads the harness's dump of the running game. Never part of the page that
// players get.

#include <emscripten.h>

#include <memory>
#include <string>

#include "Dump.h"
#include "app/Startup.h"
#include "platform/sdl/Window.h"

namespace {

bm::GameApp* theApp = nullptr;
const bm::Backend* theBackend = nullptr;

}  // namespace

// One line of JSON: the harness's dump, with the music channels as the SDL backend sees them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bm_test_dump() {
    static std::string text;
    if (!theApp || !theApp->Started()) return "null";
    nlohmann::json out = bm::sim::DumpGame(*theApp);
    nlohmann::json channels = nlohmann::json::object();
    for (int channel : {1, 2}) {
        const bm::Audio& audio = *theBackend->audio;
        const char* state = !audio.IsActive(channel)  ? "stopped"
                            : audio.IsPaused(channel) ? "paused"
                                                      : "playing";
        channels[std::to_string(channel)] = {{"file", audio.FileOn(channel)}, {"state", state}};
    }
    out["audio"] = {{"channels", channels}};
    text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

int main(int argc, char** argv) {
    bm::GameWindow window(argc, argv);
    if (!window.Ok()) return window.ExitCode();
    auto app = std::make_unique<bm::GameApp>(window.GetBackend());
    app->Start();
    theApp = app.get();
    theBackend = &window.GetBackend();
    return window.Run(app->rt());
}
