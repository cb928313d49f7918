#pragma once
// What the harness's dump shows of a running battle.

#include <nlohmann/json.hpp>

namespace bm {

class Scene;

/// Every shared battle field by name plus WorldGroup's transform; null unless scene is the battle.
nlohmann::json DumpBattle(const Scene* scene);
/// The children of EnemyLayer, back to front; an empty array unless scene is the battle.
nlohmann::json DumpEnemies(const Scene* scene);

}  // namespace bm
