/*
 * Shows one comic picture that slowly shrinks from 1.3 times its size to full size, then leads on
 * to the battle or to the level selection. New picks the picture from the profile and starts two
 * timers, one that begins to accept touches and one that moves on unaided. Both routes meet in
 * MoveOn, which takes effect once.
 */
#include "menus/ComicPanel.h"

#include "audio/AudioSystem.h"
#include "menus/Scenes.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "world/SceneNames.h"
#include "world/preloader.h"

namespace bm {

namespace comic {

std::string PictureFile(int level, const std::string& frame) {
    // Any frame but "begin" gives the closing picture: level 3 with "ended" becomes
    // "CutScenes/cutScene3end.png".
    return "CutScenes/cutScene" + std::to_string(level) + (frame == kOpening ? "start.png" : "end.png");
}

}  // namespace comic

namespace {

constexpr const char* kTouchListener = "ComicPanelTouch";

class ComicPanel : public Scene {
  public:
    explicit ComicPanel(Game& game) : game_(game), rt_(game.rt) {}

    GroupRef New() override {
        // Read once, so MoveOn's destination stays matched to the picture even if the profile
        // changes meanwhile.
        opening_ = game_.profile.GetComicFrame() == comic::kOpening;
        root_ = rt_.NewGroup(nullptr);
        ImageRef picture = rt_.NewImage(
            root_.get(), comic::PictureFile(game_.profile.GetComicLevel(), game_.profile.GetComicFrame()),
            480, 320);
        picture->name = "Comic";
        picture->SetPosition(240, 160);
        picture->SetScale(comic::kStartScale);

        TweenSpec zoom;
        zoom.delay = comic::kZoomDelayMs;
        zoom.time = comic::kZoomMs;
        zoom.xScale = 1;
        zoom.yScale = 1;
        rt_.To(picture, zoom);

        listenTimer_ = rt_.After(comic::kIgnoreTouchesMs, [this] {
            // Zero marks the timer as fired, so CancelTimers skips its spent id.
            listenTimer_ = 0;
            rt_.AddTouchListener(kTouchListener, [this](const TouchEvent& event) {
                if (event.phase != TouchPhase::Ended) return false;
                MoveOn();
                return true;
            });
        });
        moveOnTimer_ = rt_.After(comic::kStayMs, [this] {
            moveOnTimer_ = 0;
            MoveOn();
        });
        return root_;
    }

    /// Nothing of the comic outlives it: a timer still waiting when the scene goes (only a scene
    /// change from outside the comic can leave one) is dropped with it.
    void Clean() override {
        CancelTimers();
        rt_.RemoveTouchListener(kTouchListener);
    }

  private:
    void CancelTimers() {
        if (listenTimer_ != 0) rt_.CancelTimer(listenTimer_);
        if (moveOnTimer_ != 0) rt_.CancelTimer(moveOnTimer_);
        listenTimer_ = moveOnTimer_ = 0;
    }

    void MoveOn() {
        // A touch and the stay timer can both arrive here; the flag stops a second scene change.
        if (movedOn_) return;
        movedOn_ = true;
        CancelTimers();
        rt_.RemoveTouchListener(kTouchListener);
        game_.audio.PlayFadeSFX();
        if (opening_) {
            game_.loader.ChangeScene(scene::Gameplay, Transition::Fade);
            game_.audio.StopMenuMusic();
        } else {
            rt_.GotoScene(scene::LevelSelection, Transition::Fade);
            game_.audio.StopLevelMusic();
        }
    }

    Game& game_;
    Runtime& rt_;
    GroupRef root_;
    bool opening_ = false;
    bool movedOn_ = false;
    TimerId listenTimer_ = 0;
    TimerId moveOnTimer_ = 0;
};

}  // namespace

std::unique_ptr<Scene> MakeComicPanel(Game& game) { return std::make_unique<ComicPanel>(game); }

}  // namespace bm
