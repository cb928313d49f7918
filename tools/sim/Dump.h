#pragma once
// The harness's view of a running game as one JSON object.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bm {
class Runtime;
class GameApp;
struct HeadlessBackend;
}  // namespace bm

namespace bm::sim {

/// Visible texts on screen, in drawing order.
nlohmann::json ScreenTexts(Runtime& rt);
/// Visible images on screen, in drawing order: file and screen bounds.
nlohmann::json ScreenImages(Runtime& rt);

/// The game's part of a dump: all but the audio and the console, which only the headless backend
/// records.
nlohmann::json DumpGame(GameApp& app);
/// Everything a dump shows. Takes (and so clears) the effects played and the console lines
/// written since the previous dump.
nlohmann::json Dump(GameApp& app, HeadlessBackend& backend);

}  // namespace bm::sim
