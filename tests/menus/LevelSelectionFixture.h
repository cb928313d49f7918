#pragma once
// A whole game on the headless backend, past its splash, for the campaign screens' tests (level
// selection, battle setup, comic): enter a scene, touch what the player sees, read the screen,
// the sounds and the save file.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/TestRuntime.h"
#include "platform/headless/Headless.h"
#include "profile/varibles.h"
#include "support/Find.h"
#include "support/StartedGame.h"

namespace bm::testing {

class CampaignTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world_ = std::make_unique<test::StartedGame>(docs_.path);
        world_->Start();
        // The splash's timer always runs out and changes to the main menu; let it, so it cannot
        // land in the middle of a test.
        world_->PastSplash(400);
        ASSERT_EQ(rt().CurrentSceneName(), "mainmenu");
        TakePlayed();
    }

    void TearDown() override { world_.reset(); }

    Runtime& rt() { return world_->rt(); }
    Game& game() { return world_->game(); }
    varibles& profile() { return world_->game().profile; }
    HeadlessBackend& backend() { return world_->backend; }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) rt().Tick();
    }
    /// Ticks until the clock has moved on by at least ms.
    void RunMs(double ms) {
        const int64_t until = rt().NowMs() + static_cast<int64_t>(std::ceil(ms));
        while (rt().NowMs() < until) rt().Tick();
    }
    /// Runs until no transition is left (bounded).
    void Settle() {
        for (int i = 0; i < 300 && rt().IsTransitioning(); ++i) Tick();
    }

    /// Enters a scene with no transition, as a fresh visit.
    void Enter(const std::string& scene) {
        rt().GotoScene(scene, Transition::None);
        Tick();
        Settle();
        ASSERT_EQ(rt().CurrentSceneName(), scene);
        TakePlayed();
    }

    /// The transition running now, told from what it does to the leaving and the entering scene:
    /// the new one sliding in from the right, fading in after the old one faded out, or both at once.
    std::string RunningTransition() {
        if (!rt().IsTransitioning()) return "none";
        Group& view = rt().SceneView();
        if (view.NumChildren() < 2) return "unknown";
        const DisplayObject* older = view.ChildAt(view.NumChildren() - 2);
        const DisplayObject* newer = view.ChildAt(view.NumChildren() - 1);
        if (newer->x > 0) return "OverFromRight";
        if (newer->alpha == 0 && older->alpha < 1) return "Fade";
        if (newer->alpha > 0 && newer->alpha < 1 && older->alpha > 0 && older->alpha < 1) return "CrossFade";
        return "unknown";
    }

    // ---- what is on screen
    /// Visits every object not under an invisible one, in drawing order.
    static void Walk(const DisplayObject& root, const std::function<void(const DisplayObject&)>& visit) {
        test::Walk(
            root,
            [&](const DisplayObject& object) {
                visit(object);
                return false;
            },
            test::Hidden::Invisible);
    }

    /// Every visible text, in drawing order.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const Text* text : test::AllOf<Text>(rt().Stage(), test::Hidden::Invisible))
            if (text->alpha > 0) texts.push_back(text->GetText());
        return texts;
    }
    bool ShowsText(const std::string& text) {
        for (const auto& shown : Texts())
            if (shown == text) return true;
        return false;
    }
    std::string TextsJoined() {
        std::string all;
        for (const auto& shown : Texts()) all += "[" + shown + "]";
        return all;
    }

    /// The visible images showing a file, in drawing order.
    std::vector<const Image*> ImagesOf(const std::string& file) {
        std::vector<const Image*> found;
        for (const Image* image : test::AllOf<Image>(rt().Stage(), test::Hidden::Invisible))
            if (image->file == file) found.push_back(image);
        return found;
    }
    bool Shows(const std::string& file) { return !ImagesOf(file).empty(); }

    /// The first object of the current scene with this name (visible or not).
    DisplayObject* Named(const std::string& name) { return test::Named(rt().SceneView(), name); }

    static void CentreOf(const DisplayObject& object, float& x, float& y) {
        double cx = 0, cy = 0;
        object.ScreenTransform().Apply(0, 0, cx, cy);
        x = static_cast<float>(cx);
        y = static_cast<float>(cy);
    }

    // ---- input
    void Touch(TouchPhase phase, float x, float y, int id = 0) { rt().HandleTouch(phase, x, y, id); }
    void TapAt(float x, float y) {
        Touch(TouchPhase::Began, x, y);
        Tick();
        Touch(TouchPhase::Ended, x, y);
        Tick();
    }
    /// Taps the middle of the named object as it shows on screen.
    void TapNamed(const std::string& name) {
        DisplayObject* object = Named(name);
        ASSERT_NE(object, nullptr) << name;
        const Rect box = object->ScreenBounds();
        TapAt((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    }

    // ---- sound and saves
    std::vector<std::string> TakePlayed() { return backend().audio.TakePlayed(); }
    static int Count(const std::vector<std::string>& played, const std::string& file) {
        int n = 0;
        for (const auto& each : played) n += each == file ? 1 : 0;
        return n;
    }

    std::vector<long long> SavedGameData() {
        std::vector<long long> numbers;
        const auto content = backend().files.Read(varibles::kGameDataFile);
        if (!content) return numbers;
        std::istringstream in(*content);
        long long n = 0;
        while (in >> n) numbers.push_back(n);
        return numbers;
    }
    /// A number of the game data file by its 1-based position.
    long long SavedAt(int position) {
        const auto numbers = SavedGameData();
        return position >= 1 && position <= static_cast<int>(numbers.size()) ? numbers[position - 1] : -1;
    }

    static constexpr const char* kPressed = "Sound/Pressed.mp3";
    static constexpr const char* kSlide = "Sound/Pressed.wav";
    static constexpr const char* kClick = "Sound/Click.mp3";
    static constexpr const char* kError = "Sound/Error.mp3";
    static constexpr const char* kFade = "Sound/Fade.mp3";

  private:
    test::TempDir docs_;
    std::unique_ptr<test::StartedGame> world_;
};

}  // namespace bm::testing
