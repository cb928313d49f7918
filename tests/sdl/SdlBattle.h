#pragma once
// A battle on a chosen image store (the SDL one, for drawing it): the world without start-up on the
// headless backend otherwise (support/HeadlessWorld.h), the battle and the menus registered, play
// started on level 1.

#include <string>

#include "app/SceneRegistry.h"
#include "battle/Scenes.h"
#include "battle/gameplay.h"
#include "menus/Scenes.h"
#include "support/HeadlessWorld.h"
#include "world/SceneNames.h"

namespace bm::test {

struct SdlBattle : HeadlessWorld {
    /// With an audio, sound goes through it (the SDL mixer, to hear the real path) instead of the
    /// headless recorder; with a console, the game logs to it instead of the harness's.
    SdlBattle(const std::string& docs, ImageStore& images, TextMetrics* text = nullptr,
              Audio* audio = nullptr, Console* console = nullptr)
        : HeadlessWorld(docs, [&images, text, audio, console](HeadlessBackend&, Backend& b) {
              b.images = &images;
              if (text) b.text = text;
              if (audio) b.audio = audio;
              if (console) b.console = console;
          }) {
        rt.RegisterScene(scene::Gameplay, [this] { return MakeGameplay(game); });
        rt.RegisterScene(scene::MainMenu, [this] { return MakeMainMenu(game); });
        rt.RegisterScene(scene::LevelSelection, [this] { return MakeLevelSelection(game); });
        rt.RegisterScene(scene::BattleSetup, [this] { return MakeBattleSetup(game); });
        rt.RegisterScene(scene::Shop, [this] { return MakeShop(game); });
        rt.RegisterScene(scene::OptionsMenu, [this] { return MakeOptionsMenu(game); });
        rt.RegisterScene(scene::CreditsMenu, [this] { return MakeCreditsMenu(game); });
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
};

}  // namespace bm::test
