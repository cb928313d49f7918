#include "app/Scenes.h"
#include "platform/Runtime.h"

// Stand-in until the real screen lands.
namespace bm {
namespace {
class sceneLoad : public Scene {
public:
    explicit sceneLoad(Game& game) : game_(game) {}
    GroupRef New() override {
        auto root = game_.rt.NewGroup(nullptr);
        auto label = game_.rt.NewText(root.get(), "sceneLoad", "Helvetica-BoldOblique", 24);
        label->SetPosition(240, 160);
        return root;
    }

private:
    Game& game_;
};
}  // namespace

std::unique_ptr<Scene> MakeSceneLoad(Game& game) { return std::make_unique<sceneLoad>(game); }
}  // namespace bm
