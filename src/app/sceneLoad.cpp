#include <string>

#include "app/Game.h"
#include "app/Scenes.h"
#include "app/preloader.h"
#include "platform/Runtime.h"

namespace bm {
namespace {

constexpr int kTipCount = 8;

// The loading screen: the menu backdrop and a random tip. It has no input; entered through the
// loading route, it changes to the route's target after a fixed time.
class sceneLoad : public Scene {
  public:
    explicit sceneLoad(Game& game) : game_(game) {}

    GroupRef New() override {
        Runtime& rt = game_.rt;
        auto root = rt.NewGroup(nullptr);
        auto background = rt.NewImage(root.get(), "Interface/MainMenuBG.png", 480, 360);
        background->SetPosition(240, 160);

        // Whole seconds: two loading screens within one clock second show the same tip.
        rt.Rng().Seed(static_cast<uint32_t>(rt.GetDevice().WallSeconds()));
        const int tip = rt.Rng().Int(1, kTipCount);
        auto tipImage = rt.NewImage(root.get(), "Interface/Tip" + std::to_string(tip) + ".png", 960, 252);
        tipImage->SetScale(0.5f);
        tipImage->SetPosition(240, 320.0f / 1.2f);
        tipImage->name = "Tip";

        // Not cut short, but it goes with the screen: left early, the target is never built.
        const std::string target = game_.loader.TakeTarget();
        if (!target.empty())
            rt.After(preloader::kLoadingMs, [&rt, target] { rt.GotoScene(target, Transition::None); });
        return root;
    }

  private:
    Game& game_;
};

}  // namespace

std::unique_ptr<Scene> MakeSceneLoad(Game& game) { return std::make_unique<sceneLoad>(game); }

}  // namespace bm
