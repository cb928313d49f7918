#pragma once
// The whole game on a window's services, without start-up so a test can enter any scene at once,
// with an audio layer that records what it is asked to play.

#include <map>
#include <string>
#include <vector>

#include "app/SceneRegistry.h"
#include "platform/AudioRelay.h"
#include "platform/Runtime.h"
#include "world/World.h"

namespace bm::test {

/// Passes everything on to the window's audio and keeps the file of every effect played.
class RecordingAudio : public AudioRelay {
  public:
    explicit RecordingAudio(Audio& inner) : AudioRelay(inner) {}
    Handle LoadSound(const std::string& file) override { return Named(inner_.LoadSound(file), file); }
    Handle LoadStream(const std::string& file) override { return Named(inner_.LoadStream(file), file); }
    int Play(Handle handle, int channel, int loops) override {
        const int used = inner_.Play(handle, channel, loops);
        if (used != 0 && channel == 0) played.push_back(files_[handle]);
        return used;
    }

    int CountPlayed(const std::string& prefix) const {
        int n = 0;
        for (const std::string& f : played) n += f.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> played;

  private:
    Handle Named(Handle handle, const std::string& file) {
        if (handle >= 0) files_[handle] = file;
        return handle;
    }
    std::map<Handle, std::string> files_;
};

/// The world on a window's services without start-up (no folder lock), the profile loaded and every
/// scene registered as start-up does, so a test can enter any scene at once.
struct WindowGame {
    explicit WindowGame(const Backend& backend) : rt(backend), world(rt) {
        world.LoadProfile();
        RegisterScenes(rt, world.game);
    }
    Runtime rt;
    World world;
    // The world's services under their own names.
    varibles& profile = world.profile;
    AudioSystem& audio = world.audio;
    Game& game = world.game;
};

}  // namespace bm::test
