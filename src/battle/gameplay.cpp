#include "app/Scenes.h"
#include "platform/Runtime.h"

// Stand-in until the real screen lands.
namespace bm {
namespace {
class gameplay : public Scene {
public:
    explicit gameplay(Game& game) : game_(game) {}
    GroupRef New() override {
        auto root = game_.rt.NewGroup(nullptr);
        auto label = game_.rt.NewText(root.get(), "gameplay", "Helvetica-BoldOblique", 24);
        label->SetPosition(240, 160);
        return root;
    }

private:
    Game& game_;
};
}  // namespace

std::unique_ptr<Scene> MakeGameplay(Game& game) { return std::make_unique<gameplay>(game); }
}  // namespace bm
