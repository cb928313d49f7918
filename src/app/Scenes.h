#pragma once
// Every scene of the game, by its scene name. Start-up registers them all with the runtime.

#include <memory>

#include "app/Game.h"
#include "platform/Scene.h"

namespace bm {

std::unique_ptr<Scene> MakeOpeningScreen(Game& game);   // "openingScreen"
std::unique_ptr<Scene> MakeSceneLoad(Game& game);       // "sceneLoad"
std::unique_ptr<Scene> MakeMainMenu(Game& game);        // "mainmenu"
std::unique_ptr<Scene> MakeLevelSelection(Game& game);  // "LevelSelection"
std::unique_ptr<Scene> MakeBattleSetup(Game& game);     // "BattleSetup"
std::unique_ptr<Scene> MakeShop(Game& game);            // "Shop"
std::unique_ptr<Scene> MakeOptionsMenu(Game& game);     // "OptionsMenu"
std::unique_ptr<Scene> MakeCreditsMenu(Game& game);     // "CreditsMenu"
std::unique_ptr<Scene> MakeComicPanel(Game& game);      // "ComicPanel"
std::unique_ptr<Scene> MakeGameplay(Game& game);        // "gameplay"

}  // namespace bm
