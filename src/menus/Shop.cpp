#include "app/Scenes.h"
#include "platform/Runtime.h"

// Stand-in until the real screen lands.
namespace bm {
namespace {
class Shop : public Scene {
public:
    explicit Shop(Game& game) : game_(game) {}
    GroupRef New() override {
        auto root = game_.rt.NewGroup(nullptr);
        auto label = game_.rt.NewText(root.get(), "Shop", "Helvetica-BoldOblique", 24);
        label->SetPosition(240, 160);
        return root;
    }

private:
    Game& game_;
};
}  // namespace

std::unique_ptr<Scene> MakeShop(Game& game) { return std::make_unique<Shop>(game); }
}  // namespace bm
