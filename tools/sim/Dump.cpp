/*
 * Turns the state of a running game into JSON. Dump starts from DumpGame, which collects what the
 * runtime, the profile and the current scene hold, and then adds the audio and console records
 * kept by the backend. ScreenTexts and ScreenImages share Walk, which carries the accumulated
 * alpha down the stage and hands leaf objects to a visitor that filters them by kind and position.
 */
#include "Dump.h"

#include <cmath>

#include "ProfileView.h"
#include "app/Startup.h"
#include "audio/AudioSystem.h"
#include "platform/Runtime.h"
#include "platform/headless/Headless.h"
#include "profile/varibles.h"
#include "services/GameService.h"
#include "sim/BattleDump.h"

namespace bm::sim {

namespace {

using nlohmann::json;

// Bounds to a hundredth of a point: enough to tell layouts apart, short enough to read.
double Round(float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0; }

// Edges count as inside: a box from x1 = -20 to x2 = 0 still passes. Empty bounds fail first, so
// their coordinates are not compared.
bool OnScreen(const Rect& bounds) {
    return !bounds.empty && bounds.x2 >= 0 && bounds.x1 <= kLogicalWidth && bounds.y2 >= 0 &&
           bounds.y1 <= kLogicalHeight;
}

// Walks the tree back to front, skipping hidden or fully transparent branches.
template <typename Visit>
void Walk(const DisplayObject& object, float alpha, Visit& visit) {
    if (!object.visible) return;
    // Alpha multiplies down the tree: 0.5 inside a group at 0.5 gives 0.25, and one group at 0
    // hides its whole branch.
    const float shown = alpha * object.alpha;
    if (shown <= 0) return;
    if (object.GetKind() == DisplayObject::Kind::Group) {
        // Groups are descended into but not passed to visit, so a visitor sees leaves only.
        for (const auto& child : static_cast<const Group&>(object).Children()) Walk(*child, shown, visit);
        return;
    }
    visit(object);
}

}  // namespace

json ScreenTexts(Runtime& rt) {
    json texts = json::array();
    auto visit = [&texts](const DisplayObject& object) {
        if (object.GetKind() != DisplayObject::Kind::Text) return;
        // Only the object's own bounds are tested, so a text covered by another object is still
        // listed.
        if (!OnScreen(object.ScreenBounds())) return;
        texts.push_back(static_cast<const Text&>(object).GetText());
    };
    Walk(rt.Stage(), 1.0f, visit);
    return texts;
}

json ScreenImages(Runtime& rt) {
    json images = json::array();
    auto visit = [&images](const DisplayObject& object) {
        if (object.GetKind() != DisplayObject::Kind::Image) return;
        const Rect bounds = object.ScreenBounds();
        // The test uses the exact bounds; rounding touches the output alone, as 12.346 becoming
        // 12.35.
        if (!OnScreen(bounds)) return;
        images.push_back({{"file", static_cast<const Image&>(object).file},
                          {"x1", Round(bounds.x1)},
                          {"y1", Round(bounds.y1)},
                          {"x2", Round(bounds.x2)},
                          {"y2", Round(bounds.y2)}});
    };
    Walk(rt.Stage(), 1.0f, visit);
    return images;
}

json DumpGame(GameApp& app) {
    Runtime& rt = app.rt();
    Game& game = app.game();
    json out;
    out["scene"] = rt.CurrentSceneName();
    out["transitioning"] = rt.IsTransitioning();
    out["frame"] = rt.Frame();
    out["clock_ms"] = rt.NowMs();
    out["profile"] = ProfileJson(game.profile);
    out["battle"] = DumpBattle(rt.CurrentScene());
    out["enemies"] = DumpEnemies(rt.CurrentScene());
    out["texts"] = ScreenTexts(rt);
    out["images"] = ScreenImages(rt);

    // The key is present either way, so a reader can test for null instead of a missing key.
    if (const AlertState* alert = rt.CurrentAlert())
        out["alert"] = {{"title", alert->title}, {"message", alert->message}, {"buttons", alert->buttons}};
    else
        out["alert"] = nullptr;
    // nlohmann reads a list of string-and-value pairs as an object, so the doubled braces are
    // needed even for one key.
    out["service"] = {{"unlocked", game.service.ReportedThisRun()}};
    return out;
}

json Dump(GameApp& app, HeadlessBackend& backend) {
    json out = DumpGame(app);
    HeadlessAudio& audio = backend.audio;
    json channels = json::object();
    for (int channel : {1, 2})
        channels[std::to_string(channel)] = {{"file", audio.FileOn(channel)},
                                             {"state", audio.StateName(channel)}};
    const int motor = AudioSystem::kMotorChannel;
    out["audio"] = {{"channels", channels},
                    {"motor", {{"file", audio.FileOn(motor)}, {"state", audio.StateName(motor)}}},
                    {"played", audio.TakePlayed()}};
    out["log"] = backend.console.TakeNew();
    return out;
}

}  // namespace bm::sim
