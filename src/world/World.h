#pragma once
// The game world: every service the scenes share, built on one runtime in the game's start-up order
// (the loading route, the game service, the profile, the audio, the hit marks) and gone in the
// reverse. Start-up builds it, and so do the tests and the benchmark that play without start-up,
// so the world is wired here alone. Building it reads no save file and registers no scene.

#include "audio/AudioSystem.h"
#include "effects/Partical.h"
#include "profile/varibles.h"
#include "services/GameService.h"
#include "world/Game.h"
#include "world/preloader.h"

namespace bm {

class Runtime;

class World {
  public:
    /// The runtime must outlive the world.
    explicit World(Runtime& runtime);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Reads both save files, each writing its first-run file when there is none.
    void LoadProfile();

    Runtime& rt;
    preloader loader;
    GameService service;
    varibles profile;
    // Reserves the music channels and loads every effect.
    AudioSystem audio;
    Partical particles;
    Game game;
};

}  // namespace bm
