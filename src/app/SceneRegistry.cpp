/*
 * Ties every scene name to the function that builds it and hands the pairs to the runtime, so
 * other code can change scene by name alone. A compile-time check keeps the table in step with
 * kSceneNames.
 */
#include "app/SceneRegistry.h"

#include <iterator>
#include <string_view>
#include <utility>

#include "battle/Scenes.h"
#include "menus/Scenes.h"
#include "platform/Runtime.h"
#include "world/SceneNames.h"

namespace bm {

namespace {

using Factory = std::unique_ptr<Scene> (*)(Game&);

// Every scene of the game by its scene name, one factory for each name.
constexpr std::pair<SceneName, Factory> kScenes[] = {
    {scene::OpeningScreen, MakeOpeningScreen}, {scene::SceneLoad, MakeSceneLoad},
    {scene::MainMenu, MakeMainMenu},           {scene::LevelSelection, MakeLevelSelection},
    {scene::BattleSetup, MakeBattleSetup},     {scene::Shop, MakeShop},
    {scene::OptionsMenu, MakeOptionsMenu},     {scene::CreditsMenu, MakeCreditsMenu},
    {scene::ComicPanel, MakeComicPanel},       {scene::Gameplay, MakeGameplay},
};

constexpr bool EachNameOnce() {
    for (std::string_view name : kSceneNames) {
        int found = 0;
        for (const auto& entry : kScenes) found += entry.first.Name() == name ? 1 : 0;
        if (found != 1) return false;
    }
    // An entry under a name outside kSceneNames would pass the loop, so the sizes are compared as
    // well.
    return std::size(kScenes) == kSceneNames.size();
}
static_assert(EachNameOnce(), "one factory for every scene name");

}  // namespace

void RegisterScenes(Runtime& rt, Game& game) {
    for (const auto& [name, make] : kScenes) {
        // C++17 lambdas cannot capture a structured binding, hence the local copy. The game is
        // captured by reference and must outlive the registered factories.
        Factory factory = make;
        rt.RegisterScene(name, [&game, factory] { return factory(game); });
    }
}

}  // namespace bm
