#pragma once
// The whole game through its start-up on the headless backend, as the harness plays it: the folder
// locked, the profile loaded, every scene registered, the splash on screen. PastSplash lets the
// splash hand over to the main menu, so its timer cannot change scene in the middle of a test.

#include <memory>
#include <string>

#include "app/Startup.h"
#include "platform/Runtime.h"
#include "platform/headless/Headless.h"
#include "world/SceneNames.h"

namespace bm::test {

struct StartedGame {
    explicit StartedGame(const std::string& docs) : backend(docs, BM_ASSETS_DIR) {}

    /// Runs the start-up on the backend (the splash is then on screen).
    void Start() {
        app = std::make_unique<GameApp>(backend.Get());
        app->Start();
    }
    /// Ticks until the main menu stands with no transition, at most maxTicks; true when it does.
    bool PastSplash(int maxTicks = 1000) {
        auto there = [this] { return rt().CurrentSceneName() == scene::MainMenu && !rt().IsTransitioning(); };
        for (int i = 0; i < maxTicks && !there(); ++i) rt().Tick();
        return there();
    }

    Runtime& rt() { return app->rt(); }
    Game& game() { return app->game(); }

    HeadlessBackend backend;
    std::unique_ptr<GameApp> app;
};

}  // namespace bm::test
