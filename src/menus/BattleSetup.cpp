#include "app/Scenes.h"
#include "platform/Runtime.h"

// Stand-in until the real screen lands.
namespace bm {
namespace {
class BattleSetup : public Scene {
public:
    explicit BattleSetup(Game& game) : game_(game) {}
    GroupRef New() override {
        auto root = game_.rt.NewGroup(nullptr);
        auto label = game_.rt.NewText(root.get(), "BattleSetup", "Helvetica-BoldOblique", 24);
        label->SetPosition(240, 160);
        return root;
    }

private:
    Game& game_;
};
}  // namespace

std::unique_ptr<Scene> MakeBattleSetup(Game& game) { return std::make_unique<BattleSetup>(game); }
}  // namespace bm
