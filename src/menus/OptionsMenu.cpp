#include "app/Scenes.h"
#include "platform/Runtime.h"

// Stand-in until the real screen lands.
namespace bm {
namespace {
class OptionsMenu : public Scene {
public:
    explicit OptionsMenu(Game& game) : game_(game) {}
    GroupRef New() override {
        auto root = game_.rt.NewGroup(nullptr);
        auto label = game_.rt.NewText(root.get(), "OptionsMenu", "Helvetica-BoldOblique", 24);
        label->SetPosition(240, 160);
        return root;
    }

private:
    Game& game_;
};
}  // namespace

std::unique_ptr<Scene> MakeOptionsMenu(Game& game) { return std::make_unique<OptionsMenu>(game); }
}  // namespace bm
