// The browser game of the test build: the same start as the game's own main, plus a hook through
// which the browser test reads the harness's dump of the running game. Never part of the page that
// players get.

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

#include "Dump.h"
#include "app/Startup.h"
#include "battle/BattleState.h"
#include "battle/Hud.h"
#include "battle/enemies/Enemy.h"
#include "platform/sdl/Window.h"

namespace {

bm::GameApp* theApp = nullptr;
const bm::Backend* theBackend = nullptr;
const bm::GameWindow* theWindow = nullptr;
// Where the last touches began, in logical points, through the window's own mapping.
std::deque<std::pair<float, float>> touchesBegan;

}  // namespace

// One line of JSON: the harness's dump, with the music channels as the SDL backend sees them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bm_test_dump() {
    static std::string text;
    if (!theApp || !theApp->Started()) return "null";
    nlohmann::json out = bm::sim::DumpGame(*theApp);
    nlohmann::json channels = nlohmann::json::object();
    for (int channel : {1, 2}) {
        const bm::Audio& audio = *theBackend->audio;
        const char* state = !audio.IsActive(channel)  ? "stopped"
                            : audio.IsPaused(channel) ? "paused"
                                                      : "playing";
        channels[std::to_string(channel)] = {{"file", audio.FileOn(channel)}, {"state", state}};
    }
    out["audio"] = {{"channels", channels}};
    // Which image variant the screen's pixel size picked: 1, 2 or 3.
    out["image_scale"] = bm::VariantScale(theApp->rt().PixelsPerPoint());
    text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

// Frames drawn since the start, for measuring the frame rate.
extern "C" EMSCRIPTEN_KEEPALIVE double bm_test_frames() {
    return theWindow ? static_cast<double>(theWindow->FramesDrawn()) : 0;
}

// For measuring a crowded battle: tops the running battle up to count zombies walking in across
// the street and keeps the player alive. Returns the zombies on the field, 0 outside a battle.
extern "C" EMSCRIPTEN_KEEPALIVE int bm_test_crowd(int count) {
    if (!theApp || !theApp->Started()) return 0;
    bm::BattleState* b = bm::BattleOf(theApp->rt().CurrentScene());
    if (!b || !b->Layers.GetEnemyLayer()) return 0;
    b->Vitals.SetPlayerLife(100);
    int alive = 0;
    for (const auto& child : b->Layers.GetEnemyLayer()->Children()) {
        if (auto* e = dynamic_cast<bm::Enemy*>(child.get()); e && e->IsActive()) ++alive;
    }
    static const bm::KindId kKinds[] = {bm::KindId::Basic, bm::KindId::Stalker, bm::KindId::Tank};
    for (int i = alive; i < count; ++i) {
        auto e = bm::NewEnemy(*b, kKinds[i % 3]);
        e->SetPosition(30.0f + 11.0f * static_cast<float>(i), 190.0f + 2.5f * static_cast<float>(i));
        e->Action = bm::action::Walking;
        e->SetScale = std::min(e->DepthScale(), e->SizeModifier);
        e->ApplyScale();
        b->Layers.GetEnemyLayer()->Add(e);
    }
    return std::max(alive, count);
}

// One blow on the player in the running battle, as a zombie at the front line strikes: 1 when
// there was a battle to strike in.
extern "C" EMSCRIPTEN_KEEPALIVE int bm_test_hurt() {
    if (!theApp || !theApp->Started()) return 0;
    bm::BattleState* b = bm::BattleOf(theApp->rt().CurrentScene());
    if (!b) return 0;
    bm::HurtPlayer(*b, 5, "HitFromCamLeft", "Slash");
    return 1;
}

// Answers the open alert with button n (from 1), as a tap on it would: 1 when one was open.
extern "C" EMSCRIPTEN_KEEPALIVE int bm_test_answer_alert(int n) {
    return theApp && theApp->Started() && theApp->rt().AnswerAlert(n) ? 1 : 0;
}

// The points where the last touches began, as JSON: [[x, y], ...], oldest first.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bm_test_touches() {
    static std::string text;
    nlohmann::json out = nlohmann::json::array();
    for (const auto& [x, y] : touchesBegan) out.push_back({x, y});
    text = out.dump();
    return text.c_str();
}

// Every finger SDL reports, as it arrives: SDL gives it over the canvas from 0 to 1.
int RecordTouch(void*, SDL_Event* e) {
    if (e->type != SDL_FINGERDOWN || !theWindow) return 0;
    int w = 1, h = 1;
    SDL_GetWindowSize(theWindow->SdlWindow(), &w, &h);
    float x = 0, y = 0;
    theWindow->WindowToLogical(e->tfinger.x * static_cast<float>(w), e->tfinger.y * static_cast<float>(h), x,
                               y);
    touchesBegan.emplace_back(x, y);
    if (touchesBegan.size() > 8) touchesBegan.pop_front();
    return 0;
}

int main(int argc, char** argv) {
    bm::GameWindow window(argc, argv);
    if (!window.Ok()) return window.ExitCode();
    auto app = std::make_unique<bm::GameApp>(window.GetBackend());
    app->Start();
    theApp = app.get();
    theBackend = &window.GetBackend();
    theWindow = &window;
    SDL_AddEventWatch(RecordTouch, nullptr);
    return window.Run(app->rt());
}
