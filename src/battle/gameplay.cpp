#include "battle/gameplay.h"

#include "app/Scenes.h"
#include "platform/Runtime.h"

namespace bm {

gameplay::gameplay(Game& game) : game_(game), state_(std::make_shared<BattleState>(game, *this)) {}

gameplay::~gameplay() { Clean(); }

GroupRef gameplay::New() {
    BattleState& b = *state_;
    Runtime& rt = game_.rt;
    b.BattleGroup = rt.NewGroup(nullptr);
    b.PreloadLayer = rt.NewGroup(b.BattleGroup.get());
    b.BackdropLayer = rt.NewGroup(b.BattleGroup.get());
    b.WorldGroup = rt.NewGroup(b.BattleGroup.get());
    b.StageLayer = rt.NewGroup(b.WorldGroup.get());
    b.EnemyLayer = rt.NewGroup(b.WorldGroup.get());
    b.DecalLayer = rt.NewGroup(b.WorldGroup.get());
    b.OverlayLayer = rt.NewGroup(b.BattleGroup.get());
    b.HudLayer = rt.NewGroup(b.BattleGroup.get());
    b.ResultLayer = rt.NewGroup(b.BattleGroup.get());
    b.PreloadLayer->visible = false;
    return b.BattleGroup;
}

void gameplay::Clean() {}

BattleState* BattleOf(Scene* scene) {
    auto* battle = dynamic_cast<gameplay*>(scene);
    return battle ? &battle->State() : nullptr;
}

std::unique_ptr<Scene> MakeGameplay(Game& game) { return std::make_unique<gameplay>(game); }

}  // namespace bm
