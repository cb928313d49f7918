// The harness's view of EnemyLayer.

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/enemies/Enemy.h"
#include "battle/enemies/RigData.h"
#include "sim/BattleDump.h"
#include "widgets/movieclip.h"

namespace bm {

namespace {

// Builds the parts list from the enemy's children first, then puts it beside the enemy's own
// fields. Every part found must have a sprite, as its visibility is read without a test.
nlohmann::json DumpEnemy(Enemy& e) {
    nlohmann::json parts = nlohmann::json::array();
    for (size_t i = 0; i < e.NumChildren(); ++i) {
        // Children that are not parts are skipped, so a place in the list need not equal the
        // child's index.
        if (EnemyPart* p = e.PartAtChild(i)) {
            parts.push_back({{"Name", p->Name}, {"Life", p->Life}, {"visible", p->sprite->visible}});
        }
    }
    return {
        {"Type", e.Type.Text()},
        {"Name", e.Name},
        {"Action", e.Action.Text()},
        {"x", e.x},
        {"y", e.y},
        {"StunCounter", e.StunCounter},
        {"StunSlash", e.StunSlash},
        {"SetScale", e.SetScale},
        {"SizeModifier", e.SizeModifier},
        {"IntroSlidePoint", e.IntroSlidePoint},
        {"HeadAttached", e.HeadAttached},
        {"LeftUpperArmAttached", e.LeftUpperArmAttached},
        {"RightUpperArmAttached", e.RightUpperArmAttached},
        {"LeftLowerArmAttached", e.LeftLowerArmAttached},
        {"RightLowerArmAttached", e.RightLowerArmAttached},
        {"AttackPower", e.AttackPower},
        {"Life", e.Life},
        {"Score", e.Score},
        {"Position", e.Position},
        {"NextPosition", e.NextPosition},
        {"MoveRate", e.MoveRate},
        {"PosTimer", e.PosTimer},
        {"AttackTimer", e.AttackTimer},
        {"AttackSpeed", e.AttackSpeed},
        {"Speed", e.Speed},
        {"ProxyWidth", e.ProxyWidth},
        {"pose", rig::PoseLabelName(e.CurrentPose())},
        {"parts", parts},
    };
}

}  // namespace

nlohmann::json DumpEnemies(const Scene* scene) {
    nlohmann::json list = nlohmann::json::array();
    // BattleOf is handed a non-const scene, hence the cast; this function only reads through the
    // result.
    BattleState* b = BattleOf(const_cast<Scene*>(scene));
    // No battle and no enemy layer both give the empty array, so callers can loop over the result
    // without a null test.
    if (!b || !b->Layers.GetEnemyLayer()) return list;
    for (const ObjectRef& child : b->Layers.GetEnemyLayer()->Children()) {
        // The tests run in order and the first match decides which fields are written.
        if (Enemy* e = AsEnemy(child.get())) {
            list.push_back(DumpEnemy(*e));
        } else if (ThrownObject* t = AsThrown(child.get())) {
            list.push_back({{"Type", t->Type.Text()},
                            {"x", t->x},
                            {"y", t->y},
                            {"SetScale", t->SetScale},
                            {"Life", t->Life},
                            {"Destructable", t->Destructable},
                            {"rotation", t->rotation}});
        } else if (LayerObject* o = AsLayerObject(child.get())) {
            // One number stands for the size here: the horizontal scale.
            list.push_back({{"Type", o->Type.Text()}, {"x", o->x}, {"y", o->y}, {"scale", o->xScale}});
        } else {
            // An unrecognised child still gets an entry, so the list keeps the layer's count and
            // order.
            list.push_back({{"Type", nullptr}, {"x", child->x}, {"y", child->y}});
        }
    }
    return list;
}

}  // namespace bm
