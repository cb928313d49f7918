#pragma once
// The game's world without start-up on the headless backend: no folder lock, no save file read, no
// scene registered; a test registers the scenes it plays. `adapt` may swap services of the backend
// before the runtime is made (the SDL image store, to draw; a counting one, to measure).

#include <functional>
#include <string>

#include "platform/Runtime.h"
#include "platform/headless/Headless.h"
#include "world/World.h"

namespace bm::test {

struct HeadlessWorld {
    using Adapt = std::function<void(HeadlessBackend&, Backend&)>;

    explicit HeadlessWorld(const std::string& docs, const Adapt& adapt = nullptr)
        : backend(docs, BM_ASSETS_DIR), rt(Adapted(adapt)), world(rt) {}

    HeadlessBackend backend;
    Runtime rt;
    World world;
    // The world's services under their own names.
    GameService& service = world.service;
    varibles& profile = world.profile;
    AudioSystem& audio = world.audio;
    Partical& particles = world.particles;
    preloader& loader = world.loader;
    Game& game = world.game;

  private:
    Backend Adapted(const Adapt& adapt) {
        Backend b = backend.Get();
        if (adapt) adapt(backend, b);
        return b;
    }
};

}  // namespace bm::test
