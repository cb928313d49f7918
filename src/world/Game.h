#pragma once
// The services every scene of the game shares, passed to each scene when it is built. Owned by the
// start-up code (app/Startup); nothing here is a global.

namespace bm {

class Runtime;
class varibles;
class AudioSystem;
class Partical;
class GameService;
class preloader;

struct Game {
    Runtime& rt;
    varibles& profile;
    AudioSystem& audio;
    Partical& particles;
    GameService& service;
    preloader& loader;
};

}  // namespace bm
