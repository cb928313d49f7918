#pragma once
// The whole game on a window's services, built by hand so a test can enter any scene at once, with
// an audio layer that records what it is asked to play.

#include <map>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "audio/AudioSystem.h"
#include "battle/Scenes.h"
#include "effects/Partical.h"
#include "menus/Scenes.h"
#include "platform/AudioRelay.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "services/GameService.h"
#include "world/Game.h"
#include "world/preloader.h"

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

/// The game's shared services in start-up order, the profile loaded, every scene registered.
struct WindowGame {
    explicit WindowGame(const Backend& backend)
        : rt(backend),
          loader(rt),
          service(rt),
          profile(rt, service),
          audio(rt, profile),
          particles(rt),
          game{rt, profile, audio, particles, service, loader} {
        profile.LoadSavedSettings();
        profile.LoadGameData();
        using Factory = std::unique_ptr<Scene> (*)(Game&);
        const std::pair<const char*, Factory> scenes[] = {
            {"openingScreen", MakeOpeningScreen}, {"sceneLoad", MakeSceneLoad},
            {"mainmenu", MakeMainMenu},           {"LevelSelection", MakeLevelSelection},
            {"BattleSetup", MakeBattleSetup},     {"Shop", MakeShop},
            {"OptionsMenu", MakeOptionsMenu},     {"CreditsMenu", MakeCreditsMenu},
            {"ComicPanel", MakeComicPanel},       {"gameplay", MakeGameplay},
        };
        for (const auto& [name, make] : scenes) {
            Factory factory = make;
            rt.RegisterScene(name, [this, factory] { return factory(game); });
        }
    }
    Runtime rt;
    preloader loader;
    GameService service;
    varibles profile;
    AudioSystem audio;
    Partical particles;
    Game game;
};

}  // namespace bm::test
