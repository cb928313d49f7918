#pragma once
// The menus' scenes, for the app's scene registry.

#include <memory>

#include "platform/Scene.h"
#include "world/Game.h"

namespace bm {

std::unique_ptr<Scene> MakeLevelSelection(Game& game);  // scene::LevelSelection
std::unique_ptr<Scene> MakeBattleSetup(Game& game);     // scene::BattleSetup
std::unique_ptr<Scene> MakeShop(Game& game);            // scene::Shop
std::unique_ptr<Scene> MakeOptionsMenu(Game& game);     // scene::OptionsMenu
std::unique_ptr<Scene> MakeCreditsMenu(Game& game);     // scene::CreditsMenu
std::unique_ptr<Scene> MakeComicPanel(Game& game);      // scene::ComicPanel

}  // namespace bm
