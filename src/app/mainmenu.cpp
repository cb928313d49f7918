#include <string>

#include "app/SceneRegistry.h"
#include "audio/AudioSystem.h"
#include "menus/MenuCommon.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "services/GameService.h"
#include "world/SceneNames.h"

namespace bm {
namespace {

// Centres of the four scene buttons, left to right across the lower part of the screen.
constexpr float kRowY = 236;
constexpr float kRowX[] = {66, 182, 298, 414};
// The service button sits in the bottom right corner, below the row.
constexpr float kServiceX = 452, kServiceY = 292;

// The hub: leads to the campaign, the Shop, the options and the credits, and opens the service's
// dashboard. Every entry rebuilds it, so the date check and the save run on every return.
class mainmenu : public Scene {
  public:
    explicit mainmenu(Game& game) : game_(game) {}

    GroupRef New() override {
        Runtime& rt = game_.rt;
        varibles& profile = game_.profile;
        AudioSystem& audio = game_.audio;

        profile.SetCurrentScreen("Main");
        // A new calendar day clears the daily records; they are saved at once.
        profile.SetTodaysDate();
        profile.SaveGameData();
        // Music already running (coming back from another menu) is left alone.
        if (profile.GetMusicOn() && !rt.GetAudio().IsActive(1)) audio.PlayMenuMusic();

        auto root = rt.NewGroup(nullptr);
        auto background = rt.NewImage(root.get(), "Interface/MainMenuBG.png", 480, 360);
        background->SetPosition(240, 160);

        auto label = rt.NewImage(root.get(), "Interface/TotalHighScoreLable.png", 118, 11);
        label->SetPosition(8 + 118 / 2.0f, 284);
        auto score = menus::NewMenuLabel(game_, root.get(), std::to_string(profile.GetPlayerHighScore()),
                                         menus::kBoldFace, 12, 8, 300, 0);
        score->name = "PlayerHighScore";

        AddSceneButton(root.get(), "PlayGameButton", "Interface/CampaignButton.png",
                       "Interface/CampaignButtonPressed.png", kRowX[0], scene::LevelSelection);
        AddSceneButton(root.get(), "InventoryButton", "Interface/ShopButton.png",
                       "Interface/ShopButtonPressed.png", kRowX[1], scene::Shop);
        AddSceneButton(root.get(), "OptionsButton", "Interface/OptionsButton.png",
                       "Interface/OptionsButtonPressed.png", kRowX[2], scene::OptionsMenu);
        AddSceneButton(root.get(), "CreditsButton", "Interface/CreditsButton.png",
                       "Interface/CreditsButtonPressed.png", kRowX[3], scene::CreditsMenu);

        GameService& gameService = game_.service;
        menus::NewMenuButton(game_, root.get(), "Interface/GameServiceLogo.png", "", kServiceX, kServiceY,
                             [&audio, &gameService] {
                                 // The dashboard draws over the menu; the menu stays as it is.
                                 gameService.ShowDashboard("achievements");
                                 audio.PlayFadeSFX();
                             })
            ->name = "GameServiceButton";
        return root;
    }

  private:
    void AddSceneButton(Group* root, const char* name, const char* image, const char* pressed, float x,
                        SceneName target) {
        Runtime& rt = game_.rt;
        AudioSystem& audio = game_.audio;
        menus::NewMenuButton(game_, root, image, pressed, x, kRowY, [&rt, &audio, target] {
            rt.GotoScene(target, Transition::OverFromRight);
            audio.PlaySlideSFX();
        })->name = name;
    }

    Game& game_;
};

}  // namespace

std::unique_ptr<Scene> MakeMainMenu(Game& game) { return std::make_unique<mainmenu>(game); }

}  // namespace bm
