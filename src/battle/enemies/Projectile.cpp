// Thrown crowbars: made where the thrower stands, they grow and turn toward the camera. Each comes
// from the battle's pool (EnemyHost::Pools) and goes back to it when it leaves the layer.

#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/Enemy.h"
#include "battle/enemies/RigData.h"
#include "widgets/movieclip.h"

namespace bm {

std::shared_ptr<ThrownObject> NewCrowbar(EnemyHost& b) {
    static const std::vector<std::string> frames{std::string(rig::kCrowbar.file)};
    static const std::vector<float> widths{static_cast<float>(rig::kCrowbar.width)};
    static const std::vector<float> heights{static_cast<float>(rig::kCrowbar.height)};
    auto t = std::make_shared<ThrownObject>(b);
    t->sprite = movieclip::newAnim(b.rt, t.get(), frames, 1, &widths, &heights);
    return t;
}

void CreateProjectile(EnemyHost& b, AttackTypeWord kind, float x, float y, KindId thrower) {
    (void)kind;
    if (!b.Layers.GetEnemyLayer()) return;
    std::shared_ptr<ThrownObject> t = TakeFree(b.Pools.crowbars);
    if (!t) {
        b.Pools.grown += 1;
        b.Pools.crowbars.push_back(NewCrowbar(b));
        t = b.Pools.crowbars.back();
    }
    b.Layers.GetEnemyLayer()->Add(t);
    t->rotation = 0;
    t->alpha = 1;
    t->visible = true;
    t->sprite->x = rig::kCrowbarOffset.x;
    t->sprite->y = rig::kCrowbarOffset.y;
    t->x = x;
    t->y = y;
    t->SetScale =
        (static_cast<double>(y) - b.Stage.HorizonY) / static_cast<double>(b.Stage.GroundY - b.Stage.HorizonY);
    t->xScale = static_cast<float>(t->SetScale);
    t->yScale = static_cast<float>(t->SetScale);
    t->Life = 5;
    t->Destructable = true;
    t->Thrower = thrower;
    t->y = y + 20;
}

}  // namespace bm
