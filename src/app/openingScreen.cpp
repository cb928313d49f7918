#include "app/SceneRegistry.h"
#include "platform/Runtime.h"
#include "world/SceneNames.h"

namespace bm {
namespace {

constexpr double kSplashMs = 5000;

// The splash: one picture, then the main menu. It takes no input, so nothing cuts it short.
class openingScreen : public Scene {
  public:
    explicit openingScreen(Game& game) : game_(game) {}

    GroupRef New() override {
        Runtime& rt = game_.rt;
        auto root = rt.NewGroup(nullptr);
        // 480 x 360 overhangs the 320-point screen by 20 at the top and at the bottom.
        auto splash = rt.NewImage(root.get(), "Splash.png", 480, 360);
        splash->SetPosition(240, 160);
        // Nothing cuts it short; left some other way, the timer goes with the screen.
        rt.After(kSplashMs, [&rt] { rt.GotoScene(scene::MainMenu, Transition::Fade); });
        return root;
    }

  private:
    Game& game_;
};

}  // namespace

std::unique_ptr<Scene> MakeOpeningScreen(Game& game) { return std::make_unique<openingScreen>(game); }

}  // namespace bm
