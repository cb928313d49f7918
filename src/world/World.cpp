#include "world/World.h"

namespace bm {

// The loader and the profile keep references to the runtime and the service, so those come first.
// None of them does anything observable when made: the service starts working when initialised.
World::World(Runtime& runtime)
    : rt(runtime),
      loader(runtime),
      service(runtime),
      profile(runtime, service),
      audio(runtime, profile),
      particles(runtime),
      game{runtime, profile, audio, particles, service, loader} {}

void World::LoadProfile() {
    profile.LoadSavedSettings();
    profile.LoadGameData();
}

}  // namespace bm
