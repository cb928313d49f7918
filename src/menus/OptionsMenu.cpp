/*
 * Builds the settings screen in a single call of New: the background, then the back button, then
 * the toggles, all under one root group that is returned to the caller. A release of the back
 * button fades to the main menu, while the toggles are set up by a helper object that the scene
 * owns.
 */
#include <memory>

#include "audio/AudioSystem.h"
#include "menus/MenuCommon.h"
#include "menus/Scenes.h"
#include "platform/Runtime.h"
#include "world/SceneNames.h"
#include "world/SettingsToggles.h"

namespace bm {
namespace {

// The menus' settings screen: four toggles over a background that names them.
class OptionsMenu : public Scene {
  public:
    explicit OptionsMenu(Game& game) : game_(game) {}

    GroupRef New() override {
        Runtime& rt = game_.rt;
        auto root = rt.NewGroup(nullptr);
        rt.NewImage(root.get(), "Options/OptionsMenuBG.png", 480, 360)->SetPosition(240, 160);

        menus::NewMenuButton(game_, root.get(), "Interface/BackButtonLarge2.png",
                             "Interface/BackButtonLarge2Pressed.png", kBackX, kBackY,
                             [this] {
                                 game_.rt.GotoScene(scene::MainMenu, Transition::CrossFade);
                                 game_.audio.PlayFadeSFX();
                             })
            ->name = "BackButton";

        using menus::SettingsToggles;
        toggles_ = std::make_unique<SettingsToggles>(game_, root.get(), SettingsToggles::kColumnX,
                                                     SettingsToggles::kFirstY, SettingsToggles::kSpacing,
                                                     /*menuMusicFollows=*/true);
        return root;
    }

    static constexpr float kBackX = 60, kBackY = 28;

  private:
    // Held by reference and used again when the back button is released, so the game must outlive
    // the scene.
    Game& game_;
    // Created in New but kept here, so the object lives on after New returns.
    std::unique_ptr<menus::SettingsToggles> toggles_;
};

}  // namespace

std::unique_ptr<Scene> MakeOptionsMenu(Game& game) { return std::make_unique<OptionsMenu>(game); }

}  // namespace bm
