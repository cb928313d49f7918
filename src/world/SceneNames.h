#pragma once
// Every scene of the game by its scene name, as Words: the game changes scene through the named
// constants below, so a misspelt scene does not compile. The harness and the tests still name
// scenes by their text (SceneName::Named), and start-up registers a factory for every one.

#include <array>
#include <string_view>

#include "platform/Word.h"

namespace bm {

inline constexpr std::array<std::string_view, 10> kSceneNames{
    "openingScreen", "sceneLoad",   "mainmenu",    "LevelSelection", "BattleSetup",
    "Shop",          "OptionsMenu", "CreditsMenu", "ComicPanel",     "gameplay"};
using SceneName = Word<kSceneNames>;

namespace scene {
inline constexpr SceneName OpeningScreen{"openingScreen"}, SceneLoad{"sceneLoad"}, MainMenu{"mainmenu"},
    LevelSelection{"LevelSelection"}, BattleSetup{"BattleSetup"}, Shop{"Shop"}, OptionsMenu{"OptionsMenu"},
    CreditsMenu{"CreditsMenu"}, ComicPanel{"ComicPanel"}, Gameplay{"gameplay"};
}

}  // namespace bm
