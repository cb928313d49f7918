#pragma once
// A whole game on the headless backend, in a fresh documents folder, with helpers to find what is
// on screen and to touch it as a player would.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/TestRuntime.h"
#include "platform/headless/Headless.h"
#include "support/StartedGame.h"

namespace bm::test {

/// A new empty folder, removed again when the object goes.
class TempFolder {
  public:
    const std::string& Path() const { return dir_.path; }
    /// Whole content of a file in the folder; empty optional when missing.
    std::optional<std::string> Read(const std::string& name) const;

  private:
    TempDir dir_;
};

/// Images shown on screen (visible through every ancestor), back to front.
std::vector<const Image*> ShownImages(Runtime& rt);
/// The first shown image of that file, or nullptr.
const Image* FindShownImage(Runtime& rt, const std::string& file);
/// Texts shown on screen, back to front.
std::vector<std::string> ShownTexts(Runtime& rt);

/// Centre of an object's screen bounds.
void CentreOf(const DisplayObject& object, float& x, float& y);

/// Ticks until the predicate holds, at most maxTicks; true when it held.
bool TickUntil(Runtime& rt, const std::function<bool()>& done, int maxTicks = 1000);
/// Ticks until no transition runs (at most maxTicks).
void SettleTransition(Runtime& rt, int maxTicks = 300);

/// Began, one tick, ended at the same point, as a finger would.
void Tap(Runtime& rt, float x, float y);

class AppTest : public ::testing::Test {
  protected:
    AppTest();
    /// Builds the game and runs the start-up (the splash is then on screen).
    void StartGame();
    /// Starts, waits for the splash to hand over to the menu, then goes straight to the scene
    /// with no transition and lets it settle.
    void StartAt(const std::string& scene);

    Runtime& rt() { return world.rt(); }
    Game& game() { return world.game(); }

    TempFolder docs;
    StartedGame world{docs.Path()};
    // The world's parts under their own names.
    HeadlessBackend& backend = world.backend;
    std::unique_ptr<GameApp>& app = world.app;
};

}  // namespace bm::test
