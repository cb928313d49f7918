#include <string>

#include "app/SceneRegistry.h"
#include "platform/Runtime.h"
#include "widgets/ui.h"
#include "world/Game.h"
#include "world/preloader.h"

namespace bm {
namespace {

constexpr int kTipCount = 8;
constexpr int kCueDots = 3;
constexpr int64_t kCueStepMs = 250;  // one dot lights after another, then the row starts again

// The loading screen: the menu backdrop, a random tip and a "LOADING" cue whose dots light in turn,
// so the wait reads as work. It has no input; entered through the loading route, it changes to the
// route's target after a fixed time.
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
        if (const auto target = game_.loader.TakeTarget())
            rt.After(preloader::kLoadingMs, [&rt, to = *target] { rt.GotoScene(to, Transition::None); });

        BuildCue(rt, root.get());
        return root;
    }

  private:
    // A dark pill over the tip panel's right end. The dots follow the clock, not the tick count,
    // and use no random numbers.
    void BuildCue(Runtime& rt, Group* root) {
        auto cue = rt.NewGroup(root);
        cue->name = "LoadingCue";
        cue->SetPosition(404, 190);
        rt.NewLine(cue.get(), -50, 0, 50, 0, 22)->color = {0.66f, 0.31f, 0.12f};
        rt.NewLine(cue.get(), -49, 0, 49, 0, 19)->color = {0.06f, 0.07f, 0.09f};
        TextRef label = ui::NewLabel(rt, cue.get(), "LOADING", "Helvetica-BoldOblique", 11);
        label->anchorX = 0;
        label->SetPosition(-40, 0);
        label->color = {0.91f, 0.89f, 0.81f};
        for (int i = 0; i < kCueDots; ++i) {
            const float x = 22 + 9 * static_cast<float>(i);
            LineRef dot = rt.NewLine(cue.get(), x - 2.5f, 1, x + 2.5f, 1, 5);
            dot->color = {0.79f, 0.6f, 0.31f};
            dot->name = "LoadingDot" + std::to_string(i + 1);
            dots_[i] = dot;
        }
        const int64_t start = rt.NowMs();
        auto step = [this, &rt, start] {
            const int64_t lit = (rt.NowMs() - start) / kCueStepMs % (kCueDots + 1);
            for (int i = 0; i < kCueDots; ++i) dots_[i]->alpha = i < lit ? 1.0f : 0.2f;
        };
        step();
        rt.AddFrameHandler("LoadingCue", step);
    }

    Game& game_;
    LineRef dots_[kCueDots];
};

}  // namespace

std::unique_ptr<Scene> MakeSceneLoad(Game& game) { return std::make_unique<sceneLoad>(game); }

}  // namespace bm
