#pragma once
// The scene registry: the app's own scenes, and the one table that names a factory for every scene
// of the game (the menus' and the battle's declared on their own floors). Scenes change scene by
// name through the runtime and include nothing of app/.

#include <memory>

#include "platform/Scene.h"
#include "world/Game.h"

namespace bm {

class Runtime;

std::unique_ptr<Scene> MakeOpeningScreen(Game& game);  // scene::OpeningScreen
std::unique_ptr<Scene> MakeSceneLoad(Game& game);      // scene::SceneLoad
std::unique_ptr<Scene> MakeMainMenu(Game& game);       // scene::MainMenu

/// Registers every scene of the game with the runtime, each built on game when entered.
void RegisterScenes(Runtime& rt, Game& game);

}  // namespace bm
