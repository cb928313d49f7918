#pragma once
// A battle on a chosen image store (the SDL one, for drawing it): the game's shared services on
// the headless backend otherwise, the gameplay scene registered, play started on level 1.

#include <string>

#include "app/Scenes.h"
#include "audio/AudioSystem.h"
#include "battle/Scenes.h"
#include "battle/gameplay.h"
#include "effects/Partical.h"
#include "menus/Scenes.h"
#include "platform/Runtime.h"
#include "platform/headless/Headless.h"
#include "profile/varibles.h"
#include "services/GameService.h"
#include "world/Game.h"
#include "world/preloader.h"

namespace bm::test {

struct SdlBattle {
    SdlBattle(const std::string& docs, ImageStore& images, TextMetrics* text = nullptr)
        : backend(docs, BM_ASSETS_DIR),
          rt(Wrapped(images, text)),
          service(rt),
          profile(rt, service),
          audio(rt, profile),
          particles(rt),
          loader(rt),
          game{rt, profile, audio, particles, service, loader} {
        rt.RegisterScene("gameplay", [this] { return MakeGameplay(game); });
        rt.RegisterScene("mainmenu", [this] { return MakeMainMenu(game); });
        rt.RegisterScene("LevelSelection", [this] { return MakeLevelSelection(game); });
        rt.RegisterScene("BattleSetup", [this] { return MakeBattleSetup(game); });
        rt.RegisterScene("Shop", [this] { return MakeShop(game); });
        rt.RegisterScene("OptionsMenu", [this] { return MakeOptionsMenu(game); });
        rt.RegisterScene("CreditsMenu", [this] { return MakeCreditsMenu(game); });
    }
    Backend Wrapped(ImageStore& images, TextMetrics* text) {
        Backend b = backend.Get();
        b.images = &images;
        if (text) b.text = text;
        return b;
    }
    /// A level (1 by default) with a strong player; returns the battle once play has begun.
    BattleState& StartPlay(int weapon = 4, int weaponLevel = 10, int area = 1) {
        BattleState& b = Build(weapon, weaponLevel, area);
        while (b.Stage.GameState == "Intro") rt.Tick();
        return b;
    }
    /// The same battle just built, before its intro's first frame.
    BattleState& Build(int weapon = 4, int weaponLevel = 10, int area = 1) {
        profile.SetSelectedLevel(area);
        profile.SetDifficulty(1);
        profile.SetSelectedWeapon(weapon);
        profile.SetWeaponsLevelArray(weapon, weaponLevel);
        profile.SetPlayerArmor(1000);
        profile.SetRemainingPlayerAmmo(20);
        profile.SetRemainingPlayerFuel(100);
        backend.device.SetToday({2026, 12, 23});
        rt.GotoScene("gameplay", Transition::None);
        return *BattleOf(rt.CurrentScene());
    }

    HeadlessBackend backend;
    Runtime rt;
    GameService service;
    varibles profile;
    AudioSystem audio;
    Partical particles;
    preloader loader;
    Game game;
};

}  // namespace bm::test
