/*
 * Lets the player choose an area and a difficulty, and shows the chosen area's preview, name, best
 * score of the day and merits. New copies the stored choice into members and builds the screen
 * from back to front; tile and difficulty touches then change only those members, with Refresh
 * redrawing what depends on the area. Leave writes the choice to the profile, saves, stops the
 * animations and changes the scene. The preview pan and the two markers keep going by starting
 * themselves again from their own end callbacks, until Clean cancels them.
 */
#include "menus/LevelSelection.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "menus/MenuCommon.h"
#include "menus/Scenes.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "widgets/movieclip.h"
#include "widgets/ui.h"
#include "world/SceneNames.h"

namespace bm {

namespace levelselect {

const char* AreaName(int level) {
    static constexpr std::array<const char*, kAreaCount> kNames = {"DOWNTOWN", "SEWER",     "ROOFTOP",
                                                                   "JUNKYARD", "WAREHOUSE", "FOREST"};
    // Levels count from 1 and the array from 0, so level 6 reads entry 5; the check keeps 0 and 7
    // from reaching outside it.
    if (level < 1 || level > kAreaCount) return "";
    return kNames[static_cast<size_t>(level - 1)];
}

std::string PadDailyScore(int64_t score) {
    std::string digits = std::to_string(score);
    // 420 becomes "000420" and 1234567 stays as it is. Negative values are left alone, since the
    // zeros would land in front of the minus sign.
    if (score >= 0 && digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return digits;
}

}  // namespace levelselect

namespace {

using namespace levelselect;
using namespace levelselect::layout;

// Time of one leg of the pan; out and back take 16 seconds together.
constexpr double kPanMs = 8000;
constexpr float kTileScale = 0.8f, kTileRotation = -10;
/// A pressed tile counts as held while the finger is closer than this (squared points).
constexpr float kTileHoldDistance2 = 1000;
constexpr double kMarkerFadeMs = 500, kSecondMarkerDelayMs = 250;

// These are frame numbers of a tile's clip, counted from 1, and must match the a, b, c order of
// the files in BuildTiles.
enum TileFrame { kNormal = 1, kSelected = 2, kLocked = 3 };

class LevelSelection : public Scene {
  public:
    explicit LevelSelection(Game& game) : game_(game), rt_(game.rt), profile_(game.profile) {}

    GroupRef New() override {
        selectedLevel_ = profile_.GetSelectedLevel();
        // A level outside the preview's frames (only a hand-edited save has one) reads as area 1.
        if (selectedLevel_ < 1 || selectedLevel_ > kAreaCount) selectedLevel_ = 1;
        highestUnlocked_ = profile_.GetHighestLevelUnlocked();
        difficulty_ = profile_.GetDifficulty();
        const int firstCompletion = profile_.GetFirstCompletion();

        root_ = rt_.NewGroup(nullptr);
        // Goes in before the background, whose window then frames the preview.
        BuildPreview();
        rt_.NewImage(root_.get(), "LevelSelectGraphics/LevelSelectMenuBG.png", 480, 360)
            ->SetPosition(240, 160);
        BuildMerits();
        areaName_ = menus::NewMenuLabel(game_, root_.get(), "", menus::kBoldFace, 20, kAreaNameX, kAreaNameY);
        dailyScore_ =
            menus::NewMenuLabel(game_, root_.get(), "", menus::kBoldFace, 18, kDailyScoreX, kDailyScoreY, 0);

        back_ = menus::NewMenuButton(game_, root_.get(), "Interface/BackButtonLarge2.png",
                                     "Interface/BackButtonLarge2Pressed.png", kBackX, kBackY,
                                     [this] { Leave(false); });
        back_->name = "BackButton";
        play_ = menus::NewMenuButton(game_, root_.get(), "LevelSelectGraphics/EnterArea.png",
                                     "LevelSelectGraphics/EnterAreaPressed.png", kEnterAreaX, kEnterAreaY,
                                     [this] { Leave(true); });
        play_->name = "PlayButton";

        BuildDifficultyButtons(firstCompletion);
        BuildMarkers();
        BuildTiles();
        // Needs the preview, both labels and the merits, so it runs after they are built.
        Refresh();

        MovePreview();
        PulseMarker(0);
        // A pulse lasts 500 + 500 ms, so a start 250 ms later keeps the second marker a quarter of
        // a cycle behind the first.
        secondMarkerTimer_ = rt_.After(kSecondMarkerDelayMs, [this] {
            secondMarkerTimer_ = 0;
            PulseMarker(1);
        });
        return root_;
    }

    /// Stops the preview pan and both marker pulses. Safe to call more than once.
    void Clean() override {
        // The null checks let this run before New has built anything; Leave also calls it ahead of
        // the scene change.
        if (preview_) rt_.CancelTweensOf(preview_.get());
        for (auto& marker : markers_)
            if (marker) rt_.CancelTweensOf(marker.get());
        if (secondMarkerTimer_ != 0) rt_.CancelTimer(secondMarkerTimer_);
        secondMarkerTimer_ = 0;
    }

    /// One cycle of the pan: out to the left, back to rest, then again.
    void MovePreview() {
        TweenSpec out;
        out.time = kPanMs;
        out.ease = Ease::OutQuad;
        out.x = previewRestX_ - kPanDistance;
        // The way back starts only when the way out has ended, and its own end begins the next
        // cycle, so a single tween moves the preview at a time.
        rt_.To(preview_, out, [this] {
            TweenSpec back;
            back.time = kPanMs;
            back.ease = Ease::OutQuad;
            back.x = previewRestX_;
            rt_.To(preview_, back, [this] { MovePreview(); });
        });
    }

  private:
    void BuildPreview() {
        std::vector<std::string> frames;
        for (int level = 1; level <= kTileCount; ++level)
            frames.push_back("LevelSelectGraphics/Level" + std::to_string(level) + "Preview.png");
        // Area 6 has no tile but needs a frame, so that frame number and area number agree for
        // 1..6 when Refresh picks one.
        frames.push_back("Interface/Level6Preview.png");
        preview_ = movieclip::newAnim(rt_, root_.get(), frames);
        preview_->name = "Preview";
        // At rest the widest frame's left edge sits just left of the window, so the pan shows
        // its right part.
        float widest = 0;
        for (int frame = 1; frame <= preview_->FrameCount(); ++frame)
            if (Image* image = preview_->FrameImage(frame)) widest = std::max(widest, image->width);
        if (widest <= 0) widest = kWindowRight - kWindowLeft + kPanDistance;
        previewRestX_ = kPreviewLeft + widest / 2;
        preview_->SetPosition(previewRestX_, kPreviewY);
    }

    void BuildMerits() {
        for (int i = 0; i < 3; ++i) {
            const std::string base = "LevelSelectGraphics/Merit" + std::to_string(i + 1) + "Box";
            // Frame 1 is the empty box and frame 2 the earned one; Refresh relies on this order.
            // The three boxes stand at x 334, 374 and 414.
            merits_[i] = movieclip::newAnim(rt_, root_.get(), {base + ".png", base + "Earned.png"});
            merits_[i]->name = "Merit" + std::to_string(i + 1) + "Box";
            merits_[i]->SetPosition(kMeritX + kMeritSpacing * static_cast<float>(i), kMeritY);
        }
    }

    void BuildDifficultyButtons(int firstCompletion) {
        for (int n = 1; n <= kDifficultyButtons; ++n) {
            const std::string number = std::to_string(n);
            const float x = DifficultyButtonX(n);
            std::shared_ptr<ui::Button> button;
            // Button 3, for example, needs a first completion of at least 2; with 0 only button 1
            // can be used.
            if (DifficultyUnlocked(n, firstCompletion)) {
                button = menus::NewMenuButton(game_, root_.get(),
                                              "LevelSelectGraphics/DifficultyButton" + number + ".png",
                                              "LevelSelectGraphics/DifficultyButton" + number + "Pressed.png",
                                              x, kDifficultyY, [this, n] { ChooseDifficulty(n); });
            } else {
                ui::ButtonOptions options;
                options.defaultFile = "LevelSelectGraphics/DisabledDifficultyButton" + number + ".png";
                // A locked button gets a release handler that does nothing and is disabled as
                // well, so it cannot reach ChooseDifficulty.
                options.onRelease = [](const TouchEvent&) {};
                options.x = x;
                options.y = kDifficultyY;
                button = ui::newButton(rt_, root_.get(), options);
                button->Disable();
            }
            button->name = "DifficultyButton" + number;
            difficultyButtons_[static_cast<size_t>(n - 1)] = button;
        }
    }

    void BuildMarkers() {
        const float x = DifficultyButtonX(ButtonOfDifficulty(difficulty_));
        for (auto& marker : markers_) {
            marker = rt_.NewImage(root_.get(), "LevelSelectGraphics/Arrow.png", 23, 10);
            marker->name = "DifficultyMarker";
            marker->SetPosition(x, kMarkerY + kMarkerRise);
            // Invisible from the start, because the second marker waits for its timer before it
            // first pulses.
            marker->alpha = 0;
        }
    }

    void BuildTiles() {
        // The tiles have a group of their own, so bringing one to the front reorders it among the
        // tiles only.
        tileLayer_ = rt_.NewGroup(root_.get());
        for (int level = 1; level <= kTileCount; ++level) {
            const std::string base = "LevelSelectGraphics/Preview" + std::to_string(level);
            auto tile =
                movieclip::newAnim(rt_, tileLayer_.get(), {base + "a.png", base + "b.png", base + "c.png"});
            tile->name = "Tile" + std::to_string(level);
            tile->SetPosition(kTileX + kTileSpacing * static_cast<float>(level - 1), kTileY);
            tile->SetScale(kTileScale);
            tile->rotation = kTileRotation;
            // Selected is tested first, so the chosen level shows as selected even when it lies
            // above the highest unlocked one. With area 6 selected no tile is marked.
            tile->stopAtFrame(level == selectedLevel_     ? kSelected
                              : level <= highestUnlocked_ ? kNormal
                                                          : kLocked);
            tile->touchListener = [this, level](const TouchEvent& event) {
                return OnTileTouch(level, event);
            };
            tiles_[static_cast<size_t>(level - 1)] = tile;
        }
    }

    static float DifficultyButtonX(int n) {
        // Buttons 1 to 4 stand at x 129, 203, 277 and 351.
        return kDifficultyX + kDifficultySpacing * static_cast<float>(n - 1);
    }

    /// The button whose value is the stored difficulty; a value no button sets (hand-edited save)
    /// lines the markers up with the nearest button.
    static int ButtonOfDifficulty(int difficulty) {
        // The buttons stand for 1, 34, 67 and 100. A stored 50 is 16 from 34 and 17 from 67, so
        // button 2 wins; the values are 33 apart, so no whole number can tie. Only the markers use
        // the result: difficulty_ keeps the stored value until a button is pressed.
        int best = 1;
        for (int n = 2; n <= kDifficultyButtons; ++n)
            if (std::abs(DifficultyOfButton(n) - difficulty) <
                std::abs(DifficultyOfButton(best) - difficulty))
                best = n;
        return best;
    }

    /// Rises into place while fading in, fades out, repeats.
    void PulseMarker(size_t index) {
        const ImageRef& marker = markers_[index];
        // Back to 10 points below the rest height, as the fade before left the marker at the top.
        // Here x is not touched, so a marker can change buttons in the middle of a pulse.
        marker->y = kMarkerY + kMarkerRise;
        marker->alpha = 0;
        TweenSpec rise;
        rise.time = kMarkerFadeMs;
        rise.ease = Ease::InQuad;
        rise.y = kMarkerY;
        rise.alpha = 1;
        rt_.To(marker, rise, [this, index] {
            TweenSpec fade;
            fade.time = kMarkerFadeMs;
            fade.ease = Ease::InQuad;
            fade.alpha = 0;
            rt_.To(markers_[index], fade, [this, index] { PulseMarker(index); });
        });
    }

    void ChooseDifficulty(int n) {
        // Kept in the member only; the profile gets it in Leave.
        difficulty_ = DifficultyOfButton(n);
        for (auto& marker : markers_) marker->x = DifficultyButtonX(n);
        game_.audio.PlayClickSFX();
    }

    /// Shows the preview, name, today's best and merits of the selected level.
    void Refresh() {
        // Expects selectedLevel_ in 1..6: New replaces other values, and a tile can only set 1..5.
        preview_->stopAtFrame(selectedLevel_);
        areaName_->SetText(AreaName(selectedLevel_));
        dailyScore_->SetText(PadDailyScore(profile_.GetDailyScoreArray(selectedLevel_)));
        merits_[0]->stopAtFrame(profile_.GetDailySniperAwardArray(selectedLevel_) != 0 ? 2 : 1);
        merits_[1]->stopAtFrame(profile_.GetDailyTimeAwardArray(selectedLevel_) != 0 ? 2 : 1);
        merits_[2]->stopAtFrame(profile_.GetDailyInvincibleAwardArray(selectedLevel_) != 0 ? 2 : 1);
    }

    movieclip::Anim* TileOf(int level) const {
        // Area 6 can be the selected one without having a tile, so callers that look up the
        // selected level must check for null.
        if (level < 1 || level > kTileCount) return nullptr;
        return tiles_[static_cast<size_t>(level - 1)].get();
    }

    static bool Holds(const DisplayObject& tile, const TouchEvent& event) {
        double cx = 0, cy = 0;
        // The tile's own origin is mapped to the screen and compared with the finger. The limit is
        // a circle of about 31.6 points: 20 across and 20 down gives 800 and holds, 30 and 20
        // gives 1300 and does not.
        tile.ScreenTransform().Apply(0, 0, cx, cy);
        const double dx = event.x - cx, dy = event.y - cy;
        return dx * dx + dy * dy < kTileHoldDistance2;
    }

    bool OnTileTouch(int level, const TouchEvent& event) {
        movieclip::Anim* tile = TileOf(level);
        if (event.phase == TouchPhase::Began) {
            // One press at a time: a second tile is refused while one is held, and so are locked
            // tiles and the one already selected.
            if (pressedLevel_ != 0 || level > highestUnlocked_ || level == selectedLevel_) return false;
            pressedLevel_ = level;
            // The old tile only looks unselected during the press; selectedLevel_ changes on
            // release, so letting go elsewhere can bring it back.
            if (movieclip::Anim* selected = TileOf(selectedLevel_)) selected->stopAtFrame(kNormal);
            tile->stopAtFrame(kSelected);
            // The focus is taken for the whole press and given back at its end.
            rt_.SetFocus(tile);
            tileLayer_->ToFront(tile);
            tile->rotation = 0;
            tile->SetScale(1);
            game_.audio.PlayPressedSFX();
            return true;
        }
        // Events of a press that this tile did not accept are left to others.
        if (pressedLevel_ != level) return false;
        if (event.phase == TouchPhase::Moved) {
            tile->stopAtFrame(Holds(*tile, event) ? kSelected : kNormal);
            return true;
        }
        // Every phase other than Began and Moved ends the press here, and the finger's distance
        // decides between choosing the tile and dropping it.
        if (Holds(*tile, event)) {
            tile->stopAtFrame(kSelected);
            // Must come before selectedLevel_ is overwritten, or the lookup would find the new
            // tile and unmark it.
            if (movieclip::Anim* previous = TileOf(selectedLevel_)) previous->stopAtFrame(kNormal);
            selectedLevel_ = level;
            Refresh();
            game_.audio.PlayClickSFX();
        } else {
            tile->stopAtFrame(kNormal);
            if (movieclip::Anim* selected = TileOf(selectedLevel_)) selected->stopAtFrame(kSelected);
        }
        // Back to the row: each later tile over the one before.
        for (auto& each : tiles_) tileLayer_->ToFront(each.get());
        tile->rotation = kTileRotation;
        tile->SetScale(kTileScale);
        rt_.SetFocus(nullptr);
        // Frees the screen for the next press; while this is not 0, each new one is refused.
        pressedLevel_ = 0;
        return true;
    }

    /// Both buttons store the choice and save; entering also names the opening comic.
    void Leave(bool enterArea) {
        profile_.SetDifficulty(difficulty_);
        // A stored level outside 1..6 was replaced by 1 in New, so leaving by either button also
        // writes that correction.
        profile_.SetSelectedLevel(selectedLevel_);
        if (enterArea) {
            // The comic takes its picture from this level and the frame below, where "begin"
            // selects the opening one.
            profile_.SetComicLevel(selectedLevel_);
            profile_.SetComicFrame("begin");
        }
        // Saved after all the setters, so that one save holds the whole choice, and before the
        // next scene is requested.
        profile_.SaveGameData();
        Clean();
        if (enterArea) {
            rt_.GotoScene(scene::BattleSetup, Transition::OverFromRight);
            game_.audio.PlaySlideSFX();
        } else {
            rt_.GotoScene(scene::MainMenu, Transition::CrossFade);
            game_.audio.PlayFadeSFX();
        }
    }

    Game& game_;
    Runtime& rt_;
    varibles& profile_;

    int selectedLevel_ = 1;
    int highestUnlocked_ = 1;
    int difficulty_ = 1;
    int pressedLevel_ = 0;  // the tile a finger holds, 0 for none

    GroupRef root_;
    std::shared_ptr<movieclip::Anim> preview_;
    // Resting centre worked out once in BuildPreview; both legs of the pan are measured from it,
    // so the cycles do not drift.
    float previewRestX_ = 0;
    TextRef areaName_;
    TextRef dailyScore_;
    std::array<std::shared_ptr<movieclip::Anim>, 3> merits_;
    std::shared_ptr<ui::Button> back_;
    std::shared_ptr<ui::Button> play_;
    std::array<std::shared_ptr<ui::Button>, kDifficultyButtons> difficultyButtons_;
    std::array<ImageRef, 2> markers_;
    GroupRef tileLayer_;
    std::array<std::shared_ptr<movieclip::Anim>, kTileCount> tiles_;
    TimerId secondMarkerTimer_ = 0;
};

}  // namespace

std::unique_ptr<Scene> MakeLevelSelection(Game& game) { return std::make_unique<LevelSelection>(game); }

}  // namespace bm
