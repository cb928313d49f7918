/*
 * Lets a test read what is on the stage, touch it and move time on by ticks, and starts a whole
 * game on a set date and wall time. Waiting goes through TickUntil, which has a tick limit so that
 * a condition that never comes cannot hang the run. StartAt joins these steps: start, pass the
 * splash, change scene, settle.
 */
#include "AppFixture.h"

#include <fstream>
#include <sstream>

#include "support/Find.h"

namespace bm::test {

std::optional<std::string> TempFolder::Read(const std::string& name) const {
    std::ifstream in(std::filesystem::path(Path()) / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<const Image*> ShownImages(Runtime& rt) { return AllOf<Image>(rt.Stage(), Hidden::Unseen); }

const Image* FindShownImage(Runtime& rt, const std::string& file) {
    for (const Image* image : ShownImages(rt))
        if (image->file == file) return image;
    return nullptr;
}

std::vector<std::string> ShownTexts(Runtime& rt) {
    std::vector<std::string> texts;
    for (const Text* text : AllOf<Text>(rt.Stage(), Hidden::Unseen)) texts.push_back(text->GetText());
    return texts;
}

void CentreOf(const DisplayObject& object, float& x, float& y) {
    const Rect bounds = object.ScreenBounds();
    x = (bounds.x1 + bounds.x2) / 2;
    y = (bounds.y1 + bounds.y2) / 2;
}

bool TickUntil(Runtime& rt, const std::function<bool()>& done, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        if (done()) return true;
        rt.Tick();
    }
    // The last tick may have met the condition, so it is asked once more; with maxTicks 0 nothing
    // ticks and the present state is the answer.
    return done();
}

void SettleTransition(Runtime& rt, int maxTicks) {
    TickUntil(
        rt, [&rt] { return !rt.IsTransitioning(); }, maxTicks);
}

// No tick follows the release, so a caller expecting something that happens on a tick has to run
// it.
void Tap(Runtime& rt, float x, float y) {
    rt.HandleTouch(TouchPhase::Began, x, y);
    rt.Tick();
    rt.HandleTouch(TouchPhase::Ended, x, y);
}

AppTest::AppTest() {
    backend.device.SetToday(LocalDate{2026, 12, 23});
    backend.device.SetWallSeconds(1'798'000'000);
}

void AppTest::StartGame() { world.Start(); }

void AppTest::StartAt(const std::string& scene) {
    StartGame();
    // The splash's timer always fires; let it go first so it cannot cut into the test.
    world.PastSplash();
    rt().GotoScene(scene, Transition::None);
    SettleTransition(rt());
}

}  // namespace bm::test
