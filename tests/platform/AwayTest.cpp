// The backend's word that the player left or came back reaches the listeners once per change; a
// scene's listener goes with its scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestRuntime.h"

namespace bm {
namespace {

using test::HeadlessRig;

// Checks how the runtime passes on that the player is away or back, by letting listeners write
// what they hear into a shared list and comparing it in order. This scene adds its listener while
// it is being built, so the runtime has to tie that listener to the scene. The listener keeps a
// pointer to the scene object, which is why it must be dropped when the scene goes. The list
// belongs to the test and outlives the scene that writes to it.
class ListeningScene : public Scene {
  public:
    ListeningScene(Runtime& rt, std::vector<std::string>& heard) : rt_(rt), heard_(heard) {}
    GroupRef New() override {
        rt_.AddAwayListener("scene",
                            [this](bool away) { heard_.push_back(away ? "scene away" : "scene back"); });
        return rt_.NewGroup(nullptr);
    }

  private:
    Runtime& rt_;
    std::vector<std::string>& heard_;
};

TEST(Away, ListenersHearEachChangeOnceInOrder) {
    HeadlessRig rig;
    std::vector<std::string> heard;
    rig.rt.AddAwayListener("a", [&](bool away) { heard.push_back(away ? "a away" : "a back"); });
    rig.rt.AddAwayListener("b", [&](bool away) { heard.push_back(away ? "b away" : "b back"); });
    EXPECT_FALSE(rig.rt.IsAway());
    // The player is already present, so this is no change and nobody hears it. The second
    // HandleAway(true) below is swallowed in the same way.
    rig.rt.HandleAway(false);
    rig.rt.HandleAway(true);
    EXPECT_TRUE(rig.rt.IsAway());
    rig.rt.HandleAway(true);
    // Removed between the two changes, so "a" has heard the leaving but not the return.
    rig.rt.RemoveAwayListener("a");
    rig.rt.HandleAway(false);
    EXPECT_FALSE(rig.rt.IsAway());
    const std::vector<std::string> expected = {"a away", "b away", "b back"};
    EXPECT_EQ(heard, expected);
}

// Adds no listener, so anything heard after switching to it comes from elsewhere.
class QuietScene : public Scene {
  public:
    explicit QuietScene(Runtime& rt) : rt_(rt) {}
    GroupRef New() override { return rt_.NewGroup(nullptr); }

  private:
    Runtime& rt_;
};

TEST(Away, ASceneListenerGoesWithItsScene) {
    HeadlessRig rig;
    std::vector<std::string> heard;
    rig.rt.RegisterScene("listening", [&] { return std::make_unique<ListeningScene>(rig.rt, heard); });
    rig.rt.RegisterScene("quiet", [&] { return std::make_unique<QuietScene>(rig.rt); });
    // Added before any scene is entered, so it belongs to none and must survive the change of
    // scene. It is also heard before the scene's listener.
    rig.rt.AddAwayListener("run", [&](bool away) { heard.push_back(away ? "run away" : "run back"); });
    rig.rt.GotoScene("listening", Transition::None);
    rig.rt.HandleAway(true);
    // Leaving the first scene while the player is away takes its listener along, so "scene back"
    // is never heard.
    rig.rt.GotoScene("quiet", Transition::None);
    rig.rt.HandleAway(false);
    const std::vector<std::string> expected = {"run away", "scene away", "run back"};
    EXPECT_EQ(heard, expected);
}

}  // namespace
}  // namespace bm
