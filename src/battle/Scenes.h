#pragma once
// The battle's scene, for the app's scene registry (and the tests, which build a battle alone).

#include <memory>

#include "platform/Scene.h"
#include "world/Game.h"

namespace bm {

std::unique_ptr<Scene> MakeGameplay(Game& game);  // scene::Gameplay

}  // namespace bm
