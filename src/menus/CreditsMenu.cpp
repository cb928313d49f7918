/*
 * Scrolls the credits in a loop, pays cash for each shake and answers certain shakes with an
 * alert. Shakes are not heard while an alert is open: Open stops the listener and records a stage,
 * and OnAlertClosed uses that stage to decide what happens next, in most cases listening again.
 * Leave is the common way out, for the buttons as well as for Clean, and its left_ flag silences
 * alerts and timers that finish late.
 */
#include <memory>
#include <string>

#include "audio/AudioSystem.h"
#include "menus/MenuCommon.h"
#include "menus/Scenes.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "world/SceneNames.h"

namespace bm {
namespace {

// Endless credits; shaking the phone pays a little and a run of joke alerts answers the shakes.
class CreditsMenu : public Scene {
  public:
    // The position is the image's centre, so this is 300 plus half of the 1927 high text, 300 +
    // 963.5.
    static constexpr float kTextStartY = 1263.5f;  // top edge at y 300
    static constexpr float kTextWrapY = -800;
    static constexpr float kScrollStep = 2;
    static constexpr int64_t kShakePay = 10;
    static constexpr int64_t kBonus = 10000;
    static constexpr double kBlankMs = 4000;

    explicit CreditsMenu(Game& game) : game_(game) {}

    GroupRef New() override {
        Runtime& rt = game_.rt;
        root_ = rt.NewGroup(nullptr);
        rt.NewImage(root_.get(), "Interface/CreditsBG.png", 480, 360)->SetPosition(240, 160);
        text_ = rt.NewImage(root_.get(), "Interface/CreditsText.png", 480, 1927);
        text_->name = "CreditsText";
        text_->SetPosition(240, kTextStartY);
        // Added after the text so that it covers the top 132 points, and the credits slide away
        // beneath it.
        rt.NewImage(root_.get(), "Interface/CreditsOverlay.png", 480, 132)->SetPosition(240, 66);

        menus::NewMenuButton(game_, root_.get(), "Interface/BackButtonLarge2.png",
                             "Interface/BackButtonLarge2Pressed.png", 60, 28,
                             [this] {
                                 Leave();
                                 game_.rt.GotoScene(scene::MainMenu, Transition::CrossFade);
                                 game_.audio.PlayFadeSFX();
                             })
            ->name = "BackButton";

        StartShakes();
        StartScrolling();
        return root_;
    }

    void Clean() override { Leave(); }

  private:
    enum Stage { kNone = 0, kBonusStage = 1, kResumeStage = 2, kHintStage = 3, kShutdownStage = 4 };

    void StartScrolling() {
        game_.rt.AddFrameHandler("CreditsScroll", [this] {
            // The test comes before the step: from 1263.5 the text reaches -800.5 after 1032
            // frames, and the frame after that puts it back at the start.
            if (text_->y < kTextWrapY)
                text_->y = kTextStartY;
            else
                text_->y -= kScrollStep;
        });
    }
    void StopScrolling() { game_.rt.RemoveFrameHandler("CreditsScroll"); }
    void StartShakes() {
        game_.rt.AddShakeListener("CreditsShake", [this](const ShakeEvent& e) { OnShake(e); });
    }
    void StopShakes() { game_.rt.RemoveShakeListener("CreditsShake"); }
    void Leave() {
        // Set for good; a scene that was left is not started again, and callbacks still pending
        // check this flag.
        left_ = true;
        StopShakes();
        StopScrolling();
        // Left during the blank (any scene change): the music it held is the next screen's again.
        if (musicHeld_) {
            musicHeld_ = false;
            Audio& audio = game_.rt.GetAudio();
            if (audio.IsActive(AudioSystem::kMenuChannel)) audio.Resume(AudioSystem::kMenuChannel);
        }
    }

    void OnShake(const ShakeEvent& event) {
        if (!event.isShake) return;
        varibles& profile = game_.profile;
        ++shakes_;
        // The pay is stored and saved before an alert is chosen, so it is kept whatever follows.
        profile.SetPlayerCash(varibles::CappedSum(profile.GetPlayerCash(), kShakePay, varibles::kCashCap));
        profile.SaveGameData();

        // This tests the balance after the pay, not the number of shakes: 990 becomes 1000 and
        // matches, while 995 becomes 1005 and does not. It comes first, so it takes the place of a
        // shake count alert due on the same shake.
        if (profile.GetPlayerCash() == 1000) {
            Open(kBonusStage, "HAPPY 1,000th", "It's not much, but we hope you like it.", {"Accept Bonus"});
        } else if (shakes_ == 50) {
            Open(kResumeStage, "THE ZOMBIES", "Are you going to kill them or join them?", {"Close"});
        } else if (shakes_ == 100) {
            Open(kHintStage, "SECRET HINT", "Money can also be earned by playing the game.",
                 {"Play Game", "Close"});
        } else if (shakes_ == 150) {
            Open(kResumeStage, "STOP SHAKING ME", "If you do it one more time the app will be shutdown.",
                 {"Close"});
        } else if (shakes_ == 151) {
            Open(kResumeStage, "PLEASE STOP", "I really will shutdown on the next shake", {"Close"});
        } else if (shakes_ == 152) {
            Open(kShutdownStage, "MWHAHAHA!", "Now I am going to make you do it yourself.", {"Close App"});
        }
    }

    void Open(Stage stage, const std::string& title, const std::string& message,
              std::vector<std::string> buttons) {
        // With the listener off no second alert can open over this one, so a single stage_ is
        // enough.
        StopShakes();
        stage_ = stage;
        // The alert may close after the scene is destroyed. The weak pointer to the root group is
        // tested before any use of this, so it has to be captured beside it.
        std::weak_ptr<Group> alive = root_;
        game_.rt.ShowAlert(title, message, std::move(buttons), [this, alive](int button) {
            if (!alive.expired()) OnAlertClosed(button);
        });
    }

    void OnAlertClosed(int button) {
        // Nothing of a left screen may start again.
        if (left_) return;
        const Stage stage = stage_;
        // Cleared before acting, because Blank leads to a new alert with a stage of its own.
        stage_ = kNone;
        switch (stage) {
            case kBonusStage:
                StartShakes();
                game_.profile.SetPlayerCash(
                    varibles::CappedSum(game_.profile.GetPlayerCash(), kBonus, varibles::kCashCap));
                game_.profile.SaveGameData();
                break;
            case kResumeStage:
                StartShakes();
                break;
            case kHintStage:
                StartShakes();
                // Listening was started again above for both answers; Leave stops it when this one
                // changes the scene.
                if (button == 1) {
                    Leave();
                    game_.rt.GotoScene(scene::LevelSelection, Transition::CrossFade);
                }
                break;
            case kShutdownStage:
                // Shakes stay off through the blank; closing the last alert turns them on again.
                Blank();
                break;
            case kNone:
                break;
        }
    }

    // The "shutdown": nothing on screen for a while, then one last joke.
    void Blank() {
        Audio& audio = game_.rt.GetAudio();
        root_->visible = false;
        // musicHeld_ records only a pause made here, so Leave does not resume music that was
        // already paused before the blank.
        if (audio.IsActive(AudioSystem::kMenuChannel) && !audio.IsPaused(AudioSystem::kMenuChannel)) {
            audio.Pause(AudioSystem::kMenuChannel);
            musicHeld_ = true;
        }
        StopScrolling();
        std::weak_ptr<Group> alive = root_;
        game_.rt.After(kBlankMs, [this, alive] {
            // The timer outlives the scene; do nothing once it is gone.
            if (alive.expired() || left_) return;
            Audio& a = game_.rt.GetAudio();
            root_->visible = true;
            musicHeld_ = false;
            if (a.IsActive(AudioSystem::kMenuChannel)) a.Resume(AudioSystem::kMenuChannel);
            StartScrolling();
            // Set directly instead of through Open, since the shake listener is already off at
            // this point.
            stage_ = kResumeStage;
            game_.rt.ShowAlert("THIS IS AWKWARD", "I was going to crash, but it was unpleasent.", {"Close"},
                               [this, alive](int button) {
                                   if (!alive.expired()) OnAlertClosed(button);
                               });
        });
    }

    Game& game_;
    GroupRef root_;
    ImageRef text_;
    // Counts the shakes of this visit only; a new scene starts at 0.
    int shakes_ = 0;
    Stage stage_ = kNone;
    bool left_ = false;
    bool musicHeld_ = false;  // the blank paused the menu music
};

}  // namespace

std::unique_ptr<Scene> MakeCreditsMenu(Game& game) { return std::make_unique<CreditsMenu>(game); }

}  // namespace bm
