/*
 * Drives scene changes, transitions and alerts through a headless runtime and checks them mostly
 * by the lines that scenes and callbacks write to one shared journal. GotoScene makes the runtime
 * call a registered factory, which builds a new TestScene; its New logs, puts up a touchable
 * background and runs the hook stored under the scene's name, and its Clean and destructor log the
 * way out. A test therefore fills in its hooks before the GotoScene that needs them, then moves
 * time with Ticks and input with Touch or HandleTouch. Thirty ticks make one second, so the tick
 * counts below are durations: 3 are 100 ms, 6 are 200 ms and 12 are the 400 ms of a whole
 * transition.
 */
#include <gtest/gtest.h>

#include "CaseName.h"
#include "TestRuntime.h"
#include "support/Find.h"

namespace bm {
namespace {

using test::HeadlessRig;

// Lines stay in the order they happened, so comparing two indexes compares two moments. IndexOf
// gives lines.size() for an absent line, which is greater than the index of any present one; an
// order check therefore proves nothing about whether the later line exists, and that needs its own
// check.
struct Journal {
    std::vector<std::string> lines;
    bool Has(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
    size_t IndexOf(const std::string& l) const {
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), l) - lines.begin());
    }
};

// Keeps references to the runtime and the journal and writes to the journal even from its
// destructor, so both must outlive it.
class TestScene : public Scene {
  public:
    TestScene(Runtime& rt, Journal& j, std::string name, std::function<void(Runtime&)> onNew)
        : rt_(rt), j_(j), name_(std::move(name)), onNew_(std::move(onNew)) {}
    ~TestScene() override { j_.lines.push_back(name_ + ".destroyed"); }
    GroupRef New() override {
        j_.lines.push_back(name_ + ".new");
        // The root has no parent here; the runtime receives it as New's result and places it in
        // the scene view.
        auto root = rt_.NewGroup(nullptr);
        auto bg = rt_.NewImage(root.get(), "bg.png", 480, 320);
        // The position is the image's centre, so 480 by 320 spans 0 to 480 and 0 to 320. A touch
        // at (5, 5) hits it and one at (600, 600) misses, which several tests rely on to choose
        // who hears a touch.
        bg->SetPosition(240, 160);
        // Returning true takes the touch, so a screen-wide listener does not hear touches that
        // land on the background.
        bg->touchListener = [this](const TouchEvent& e) {
            j_.lines.push_back(name_ + ".touch." + PhaseName(e.phase));
            return true;
        };
        // Runs inside New, after the ".new" line, so whatever the hook registers or asks for
        // happens while the scene is still being built. Scenes without a hook get an empty
        // function, hence the test.
        if (onNew_) onNew_(rt_);
        return root;
    }
    void Clean() override { j_.lines.push_back(name_ + ".clean"); }

  private:
    Runtime& rt_;
    Journal& j_;
    std::string name_;
    std::function<void(Runtime&)> onNew_;
};

// The journal outlives the runtime: scenes still alive at the end are destroyed with it.
struct JournalHolder {
    Journal j;
    std::map<std::string, std::function<void(Runtime&)>> hooks;
};

// The order of the bases matters: they are destroyed last to first, so the HeadlessRig with its
// runtime and scenes goes before the journal those scenes still write to.
struct SceneRig : JournalHolder, HeadlessRig {
    SceneRig() {
        for (const char* n : {"A", "B", "C"}) {
            std::string name = n;
            // The factory looks up hooks[name] when the scene is built, not when it is registered,
            // so a test can set hooks after making the rig. A name with no hook gets an empty
            // entry from operator[]. The name is captured by value because the loop variable is
            // gone by then.
            rt.RegisterScene(name,
                             [this, name] { return std::make_unique<TestScene>(rt, j, name, hooks[name]); });
        }
    }
    // The default point is the middle of the background image.
    void Touch(TouchPhase p, float x = 240, float y = 160) { rt.HandleTouch(p, x, y); }
};

TEST(Scenes, NoTransitionReplacesAtOnce) {
    SceneRig r;
    r.rt.GotoScene("A", Transition::None);
    EXPECT_EQ(r.rt.CurrentSceneName(), "A");
    EXPECT_FALSE(r.rt.IsTransitioning());
    r.rt.GotoScene("B", Transition::None);
    EXPECT_EQ(r.rt.CurrentSceneName(), "B");
    // The new scene is built before the old one is cleaned, so for a moment both exist. Clean then
    // comes before destruction.
    EXPECT_EQ(r.j.lines, (std::vector<std::string>{"A.new", "B.new", "A.clean", "A.destroyed"}));
    EXPECT_EQ(r.rt.SceneView().NumChildren(), 1u);
    EXPECT_TRUE(r.rt.HasScene("C"));
    EXPECT_FALSE(r.rt.HasScene("D"));
}

// A page still downloading a scene's files: the change waits with the old scene on screen, and
// happens at the first tick after they arrive.
TEST(Scenes, AChangeWaitsUntilTheScenesFilesAreThere) {
    SceneRig r;
    r.rt.GotoScene("A", Transition::None);
    r.hb.device.SetAssetsReady("B", false);
    r.rt.GotoScene("B", Transition::None);
    // One second of ticks, far more than a change needs, shows that it is the missing files that
    // hold it back.
    r.Ticks(30);
    EXPECT_EQ(r.rt.CurrentSceneName(), "A");
    EXPECT_FALSE(r.j.Has("B.new"));
    r.hb.device.SetAssetsReady("B", true);
    r.Ticks(1);
    EXPECT_EQ(r.rt.CurrentSceneName(), "B");
    EXPECT_TRUE(r.j.Has("A.destroyed"));
}

TEST(Scenes, UnknownSceneChangesNothing) {
    SceneRig r;
    r.rt.GotoScene("A", Transition::None);
    // An unregistered name must neither start the fade nor leave the runtime half way into a
    // change; the only trace is a console line.
    r.rt.GotoScene("Nowhere", Transition::Fade);
    EXPECT_EQ(r.rt.CurrentSceneName(), "A");
    EXPECT_FALSE(r.rt.IsTransitioning());
    EXPECT_FALSE(r.hb.console.Lines().empty());
}

// What one transition should look like at its midpoint. For those that slide, only the range of x
// is checked, not an exact place.
struct TransitionCase {
    Transition how;
    // at 200 ms (half way): old and new root alpha, new root x
    float oldAlpha, newAlpha;
    bool slides;
};
// GoogleTest finds this by argument-dependent lookup and prints the transition's name instead of
// the raw bytes of the struct.
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << TransitionName(c.how); }

class Transitions : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(Transitions, BlocksTouchesThenCleansAndDestroysTheOldScene) {
    const TransitionCase& c = GetParam();
    SceneRig r;
    r.rt.GotoScene("A", Transition::None);
    // Registered while A is current, so it belongs to A. It returns false, so it would never stop
    // another listener from hearing the touch.
    r.rt.AddTouchListener("wide", [&](const TouchEvent&) {
        r.j.lines.push_back("wide");
        return false;
    });
    r.rt.GotoScene("B", c.how);
    EXPECT_TRUE(r.rt.IsTransitioning());
    // The new scene counts as current from the start of the transition, not from its end.
    EXPECT_EQ(r.rt.CurrentSceneName(), "B");
    // An ASSERT, because the next two lines index both children. The old root comes first and the
    // new one after it. oldRoot may be read only until the transition ends, when the view is down
    // to one child.
    ASSERT_EQ(r.rt.SceneView().NumChildren(), 2u);
    Group* oldRoot = static_cast<Group*>(r.rt.SceneView().ChildAt(0));
    Group* newRoot = static_cast<Group*>(r.rt.SceneView().ChildAt(1));

    r.Ticks(6);  // 200 ms
    EXPECT_TRUE(r.rt.IsTransitioning());
    EXPECT_NEAR(oldRoot->alpha, c.oldAlpha, 1e-3);
    EXPECT_NEAR(newRoot->alpha, c.newAlpha, 1e-3);
    if (c.slides) {
        EXPECT_GT(newRoot->x, 0);
        EXPECT_LT(newRoot->x, 480);
    }
    // A full press and lift in mid-transition must reach neither scene, and A must not have been
    // cleaned yet, since it is still on screen.
    r.Touch(TouchPhase::Began);
    r.Touch(TouchPhase::Ended);
    EXPECT_FALSE(r.j.Has("A.clean"));
    EXPECT_FALSE(r.j.Has("A.touch.began"));
    EXPECT_FALSE(r.j.Has("B.touch.began"));

    r.Ticks(6);  // 400 ms: done
    EXPECT_FALSE(r.rt.IsTransitioning());
    EXPECT_TRUE(r.j.Has("A.clean"));
    EXPECT_LT(r.j.IndexOf("A.clean"), r.j.IndexOf("A.destroyed"));
    EXPECT_EQ(r.rt.SceneView().NumChildren(), 1u);
    // The new root must end exactly at rest, opaque and at x 0, whatever the transition did to it
    // on the way.
    EXPECT_FLOAT_EQ(newRoot->alpha, 1);
    EXPECT_FLOAT_EQ(newRoot->x, 0);
    EXPECT_FALSE(r.j.Has("wide"));  // the screen-wide listener of A went with it
    r.Touch(TouchPhase::Began);
    EXPECT_TRUE(r.j.Has("B.touch.began"));
}

// Fade runs in two halves, so at 200 ms the old root is fully out and the new one has not begun:
// both are 0. CrossFade moves both at once and stands at 0.5 each. OverFromRight leaves both
// opaque and moves the new root instead.
INSTANTIATE_TEST_SUITE_P(Each, Transitions,
                         ::testing::Values(TransitionCase{Transition::Fade, 0.0f, 0.0f, false},
                                           TransitionCase{Transition::CrossFade, 0.5f, 0.5f, false},
                                           TransitionCase{Transition::OverFromRight, 1.0f, 1.0f, true}),
                         bm::PrintedCaseName());

TEST(Scenes, FadeOutThenIn) {
    SceneRig r;
    r.rt.GotoScene("A", Transition::None);
    r.rt.GotoScene("B", Transition::Fade);
    Group* oldRoot = static_cast<Group*>(r.rt.SceneView().ChildAt(0));
    Group* newRoot = static_cast<Group*>(r.rt.SceneView().ChildAt(1));
    // 100 ms is half of the fade-out, so the old alpha is 1 - 100/200 = 0.5 while the new root
    // still waits at 0.
    r.Ticks(3);  // 100 ms
    EXPECT_NEAR(oldRoot->alpha, 0.5, 1e-3);
    EXPECT_FLOAT_EQ(newRoot->alpha, 0);
    // 300 ms in all is 100 ms into the fade-in, so the new alpha is 100/200 = 0.5.
    r.Ticks(6);  // 300 ms
    EXPECT_NEAR(newRoot->alpha, 0.5, 1e-3);
}

// A touch belongs to the scene it began on. Its later phases are dropped after the change rather
// than passed to B, and B hears touches again from the next Began.
TEST(Scenes, TouchInProgressAtASceneChangeReachesNoScene) {
    SceneRig r;
    r.rt.GotoScene("A", Transition::None);
    r.Touch(TouchPhase::Began);
    r.rt.GotoScene("B", Transition::None);
    r.Touch(TouchPhase::Moved);
    r.Touch(TouchPhase::Ended);
    EXPECT_TRUE(r.j.Has("A.touch.began"));
    EXPECT_FALSE(r.j.Has("B.touch.moved"));
    EXPECT_FALSE(r.j.Has("B.touch.ended"));
    r.Touch(TouchPhase::Began);
    EXPECT_TRUE(r.j.Has("B.touch.began"));
}

TEST(Scenes, ChangeAskedInsideACallbackWaitsForItToReturn) {
    SceneRig r;
    r.hooks["A"] = [&](Runtime& rt) {
        rt.AddTouchListener("go", [&](const TouchEvent&) {
            // The change is only noted here: the next line still sees A as current, and B is built
            // after the listener returns but before HandleTouch does. Capturing rt by reference is
            // sound after the hook has returned, because it refers to the rig's runtime.
            rt.GotoScene("B", Transition::None);
            r.j.lines.push_back("still " + rt.CurrentSceneName());
            return false;
        });
    };
    r.rt.GotoScene("A", Transition::None);
    // A's own image handles touches; put the point outside it so the screen-wide listener runs.
    r.rt.HandleTouch(TouchPhase::Began, 600, 600);
    EXPECT_EQ(r.rt.CurrentSceneName(), "B");
    EXPECT_LT(r.j.IndexOf("still A"), r.j.IndexOf("B.new"));
}

// A change asked for inside New is held until that New has finished, then carried out before the
// outer GotoScene returns. "A built" therefore comes before "B.new", and A still gets its Clean.
TEST(Scenes, ChangeAskedWhileBuildingWaitsForTheBuild) {
    SceneRig r;
    r.hooks["A"] = [&](Runtime& rt) {
        rt.GotoScene("B", Transition::None);
        r.j.lines.push_back("A built");
    };
    r.rt.GotoScene("A", Transition::None);
    EXPECT_EQ(r.rt.CurrentSceneName(), "B");
    EXPECT_EQ(r.j.lines, (std::vector<std::string>{"A.new", "A built", "B.new", "A.clean", "A.destroyed"}));
}

TEST(Scenes, ChangeInsideAFrameHandlerAndATimer) {
    SceneRig r;
    r.hooks["A"] = [&](Runtime& rt) {
        // The change takes effect as soon as this handler returns, in the middle of the frame's
        // round of handlers, so "afterLeave" must be skipped in the very same tick.
        rt.AddFrameHandler("leave", [&] { rt.GotoScene("B", Transition::None); });
        rt.AddFrameHandler("afterLeave", [&] { r.j.lines.push_back("A handler after leaving"); });
    };
    r.hooks["B"] = [&](Runtime& rt) { rt.After(100, [&] { rt.GotoScene("C", Transition::CrossFade); }); };
    r.rt.GotoScene("A", Transition::None);
    r.Ticks(1);
    EXPECT_EQ(r.rt.CurrentSceneName(), "B");
    EXPECT_FALSE(r.j.Has("A handler after leaving"));  // A's handlers went with A
    // Three ticks reach B's 100 ms timer. CrossFade is used so that the change to C can be seen
    // still under way.
    r.Ticks(3);
    EXPECT_EQ(r.rt.CurrentSceneName(), "C");
    EXPECT_TRUE(r.rt.IsTransitioning());
}

TEST(Scenes, SceneOwnedRegistrationsAndTimersGoWithTheScene) {
    SceneRig r;
    int globalRuns = 0, keptRuns = 0, timerRuns = 0, keptTimerRuns = 0;
    // Registered before any scene exists, so no scene owns it and no scene change removes it.
    r.rt.AddFrameHandler("global", [&] { ++globalRuns; });
    r.hooks["A"] = [&](Runtime& rt) {
        rt.AddFrameHandler("sceneHandler", [] {});
        rt.AddPersistentFrameHandler("kept", [&] { ++keptRuns; });
        rt.AddTapListener("sceneTap", [](const TapEvent&) { return true; });
        rt.AddShakeListener("sceneShake", [&](const ShakeEvent&) { r.j.lines.push_back("shake"); });
        rt.After(500, [&] { ++timerRuns; });
        rt.AfterPersistent(500, [&] { ++keptTimerRuns; });
    };
    r.rt.GotoScene("A", Transition::None);
    EXPECT_TRUE(r.rt.HasFrameHandler("sceneHandler"));
    r.rt.GotoScene("B", Transition::None);
    EXPECT_FALSE(r.rt.HasFrameHandler("sceneHandler"));
    EXPECT_TRUE(r.rt.HasFrameHandler("global"));
    EXPECT_TRUE(r.rt.HasFrameHandler("kept"));
    r.rt.HandleShake();
    EXPECT_FALSE(r.j.Has("shake"));
    // 20 ticks are about 667 ms, past the 500 ms of both timers. Only the persistent one may have
    // fired, and since no tick ran earlier, the two surviving frame handlers have run exactly 20
    // times.
    r.Ticks(20);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(keptTimerRuns, 1);
    EXPECT_EQ(globalRuns, 20);
    EXPECT_EQ(keptRuns, 20);
}

// ---- what a scene registers is its own

// Registers one of everything under fixed names and removes them by those names when cleaned,
// as the game's screens do. Each entry counts under the instance that made it.
class NamedScene : public Scene {
  public:
    // The instance number becomes the suffix of every key, so the second instance counts under
    // "frame2", "touch2" and so on.
    NamedScene(Runtime& rt, std::map<std::string, int>& counts, int instance)
        : rt_(rt), counts_(counts), tag_(std::to_string(instance)) {}
    GroupRef New() override {
        rt_.AddFrameHandler("h", [this] { ++counts_["frame" + tag_]; });
        rt_.AddTouchListener("t", [this](const TouchEvent& e) {
            // Counting Began alone makes one press and lift count as one touch.
            if (e.phase == TouchPhase::Began) ++counts_["touch" + tag_];
            return true;
        });
        rt_.AddTapListener("p", [this](const TapEvent&) {
            ++counts_["tap" + tag_];
            return true;
        });
        rt_.AddShakeListener("s", [this](const ShakeEvent&) { ++counts_["shake" + tag_]; });
        rt_.AddLowMemoryListener("m", [this] { ++counts_["memory" + tag_]; });
        return rt_.NewGroup(nullptr);
    }
    // When a scene is entered from itself, the next instance has already registered these same
    // names by the time this runs. Each removal must therefore hit only the entries of the scene
    // being cleaned.
    void Clean() override {
        rt_.RemoveFrameHandler("h");
        rt_.RemoveTouchListener("t");
        rt_.RemoveTapListener("p");
        rt_.RemoveShakeListener("s");
        rt_.RemoveLowMemoryListener("m");
    }

  private:
    Runtime& rt_;
    std::map<std::string, int>& counts_;
    std::string tag_;
};

// counts and instances are declared before rig so that they are destroyed after it, as the scenes
// inside hold a reference to counts.
struct NamedSceneRig {
    std::map<std::string, int> counts;
    int instances = 0;
    HeadlessRig rig;
    NamedSceneRig() {
        rig.rt.RegisterScene("N",
                             [this] { return std::make_unique<NamedScene>(rig.rt, counts, ++instances); });
    }
};

class SameNames : public ::testing::TestWithParam<Transition> {};

TEST_P(SameNames, TheSceneEnteredFromItselfKeepsEverythingItRegistered) {
    NamedSceneRig r;
    Runtime& rt = r.rig.rt;
    rt.GotoScene("N", Transition::None);
    rt.GotoScene("N", GetParam());
    r.rig.Ticks(20);  // past any transition: the first one is left and cleaned
    ASSERT_FALSE(rt.IsTransitioning());
    // Drops what the first instance counted before it left. From here on, a key ending in 1 would
    // mean that one of its registrations survived.
    r.counts.clear();
    r.rig.Ticks(3);
    rt.HandleTouch(TouchPhase::Began, 100, 100);
    rt.HandleTouch(TouchPhase::Ended, 100, 100);
    rt.HandleShake();
    rt.HandleLowMemory();
    // Comparing the whole map also proves that no other key appeared. The tap is counted although
    // the touch listener returned true for the same touch.
    EXPECT_EQ(r.counts, (std::map<std::string, int>{
                            {"frame2", 3}, {"touch2", 1}, {"tap2", 1}, {"shake2", 1}, {"memory2", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Transitions, SameNames,
                         ::testing::Values(Transition::None, Transition::Fade, Transition::CrossFade,
                                           Transition::OverFromRight),
                         [](const ::testing::TestParamInfo<Transition>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique, so each TransitionName has to
                             // satisfy that.
                             return std::string(TransitionName(p.param));
                         });

// During a cross-fade the old scene's handlers still run while the new scene is current; what they
// register is still the old scene's and goes with it.
TEST(Scenes, WhatACallbackRegistersBelongsToTheCallbacksScene) {
    SceneRig r;
    int lateRuns = 0, timerRuns = 0;
    bool registered = false;
    r.hooks["A"] = [&](Runtime& rt) {
        rt.AddFrameHandler("aHandler", [&] {
            // Lets the body run once only, at the first frame where B is current while A is still
            // fading out.
            if (registered || rt.CurrentSceneName() != "B") return;
            registered = true;
            rt.AddFrameHandler("late", [&] { ++lateRuns; });
            rt.After(1000, [&] { ++timerRuns; });
        });
    };
    r.rt.GotoScene("A", Transition::None);
    r.rt.GotoScene("B", Transition::CrossFade);
    // 1000 ms, well past the 400 ms transition, yet just short of the late timer, which was set a
    // little after the start. The 40 ticks further down pass its due time, so it would fire there
    // if it had survived.
    r.Ticks(30);
    ASSERT_TRUE(registered);
    ASSERT_TRUE(r.j.Has("A.destroyed"));
    EXPECT_FALSE(r.rt.HasFrameHandler("late"));
    // The late handler may have run during the fade, so the count is not expected to be zero, only
    // to stop growing.
    const int runsAtLeave = lateRuns;
    r.Ticks(40);
    EXPECT_EQ(lateRuns, runsAtLeave);
    EXPECT_EQ(timerRuns, 0);
}

// A tween the scene started stops with it, even on an object that outlives the scene.
TEST(Scenes, TweensGoWithTheSceneThatStartedThem) {
    SceneRig r;
    // Made on the stage before any scene, so it stays when A goes and its x can still be read.
    LineRef overlay = r.rt.NewLine(&r.rt.Stage(), 0, 0, 10, 0);
    bool completed = false;
    r.hooks["A"] = [&](Runtime& rt) {
        rt.To(overlay, TweenSpec{.time = 1000, .x = 100.0f}, [&] { completed = true; });
    };
    r.rt.GotoScene("A", Transition::None);
    r.Ticks(3);
    r.rt.GotoScene("B", Transition::None);
    const float xAtLeave = overlay->x;
    // Two seconds would be enough to finish the one-second tween. Nothing may touch x any more,
    // hence the exact comparison.
    r.Ticks(60);
    EXPECT_EQ(overlay->x, xAtLeave);
    EXPECT_FALSE(completed);
}

TEST(Scenes, AnAlertOutlivesItsSceneButItsAnswerReachesNothing) {
    SceneRig r;
    int answered = 0;
    r.hooks["A"] = [&](Runtime& rt) { rt.ShowAlert("T", "M", {"OK"}, [&](int) { ++answered; }); };
    r.rt.GotoScene("A", Transition::None);
    r.rt.GotoScene("B", Transition::None);
    ASSERT_NE(r.rt.CurrentAlert(), nullptr);
    // Answering still succeeds and closes the alert, but the callback belongs to A, which is gone,
    // so it is not called.
    EXPECT_TRUE(r.rt.AnswerAlert(1));
    EXPECT_EQ(r.rt.CurrentAlert(), nullptr);
    EXPECT_EQ(answered, 0);
}

// A second change ends the running one at once: A is destroyed inside the GotoScene call, and B
// becomes the old scene of the cross-fade. B then stays until its 400 ms have passed.
TEST(Scenes, NewChangeDuringATransitionFinishesTheFirst) {
    SceneRig r;
    r.rt.GotoScene("A", Transition::None);
    r.rt.GotoScene("B", Transition::Fade);
    r.Ticks(2);
    r.rt.GotoScene("C", Transition::CrossFade);
    EXPECT_TRUE(r.j.Has("A.destroyed"));
    EXPECT_FALSE(r.j.Has("B.destroyed"));
    r.Ticks(12);
    EXPECT_TRUE(r.j.Has("B.destroyed"));
    EXPECT_EQ(r.rt.CurrentSceneName(), "C");
    EXPECT_EQ(r.rt.SceneView().NumChildren(), 1u);
}

// ---- alerts

const Text* FindText(const Group& g, const std::string& s) { return test::TextShowing(g, s); }

TEST(Alerts, BlocksTheSceneWhileTicksGoOn) {
    SceneRig r;
    r.rt.GotoScene("A", Transition::None);
    int answer = 0, timer = 0;
    r.rt.After(50, [&] { ++timer; });
    r.rt.ShowAlert("Hint", "Shake the device", {"Play Game", "Close"}, [&](int b) { answer = b; });
    ASSERT_NE(r.rt.CurrentAlert(), nullptr);
    EXPECT_EQ(r.rt.CurrentAlert()->title, "Hint");
    EXPECT_EQ(r.rt.CurrentAlert()->message, "Shake the device");
    EXPECT_EQ(r.rt.CurrentAlert()->buttons, (std::vector<std::string>{"Play Game", "Close"}));
    r.Ticks(3);
    EXPECT_EQ(timer, 1);
    r.Touch(TouchPhase::Began, 5, 5);
    r.Touch(TouchPhase::Ended, 5, 5);
    EXPECT_FALSE(r.j.Has("A.touch.began"));
    // Buttons are numbered from 1, so with two of them 0 and 3 are refused and the alert stays
    // open for the real answer. With no alert showing, every number is refused.
    EXPECT_FALSE(r.rt.AnswerAlert(3));
    EXPECT_FALSE(r.rt.AnswerAlert(0));
    EXPECT_TRUE(r.rt.AnswerAlert(2));
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(r.rt.CurrentAlert(), nullptr);
    EXPECT_FALSE(r.rt.AnswerAlert(1));
    r.Touch(TouchPhase::Began, 5, 5);
    EXPECT_TRUE(r.j.Has("A.touch.began"));
}

TEST(Alerts, ItsButtonsAreTouchableAndItDrawsOverEverything) {
    SceneRig r;
    r.rt.GotoScene("A", Transition::None);
    int answer = 0;
    r.rt.ShowAlert("Title", "Message", {"Yes", "No"}, [&](int b) {
        answer = b;
        r.rt.GotoScene("B", Transition::None);  // a change inside the callback
    });
    // Added to the stage after the alert, so it would cover it if the alert did not keep itself
    // last among the children.
    auto overlay = r.rt.NewGroup(&r.rt.Stage());
    r.rt.Tick();
    const DisplayObject* last = r.rt.Stage().Children().back().get();
    EXPECT_NE(last, overlay.get());
    const Text* no = FindText(r.rt.Stage(), "No");
    ASSERT_NE(no, nullptr);
    // Taken before the answer, because the button's text goes away with the alert.
    Rect box = no->ScreenBounds();
    float cx = (box.x1 + box.x2) / 2, cy = (box.y1 + box.y2) / 2;
    r.Touch(TouchPhase::Began, cx, cy);
    r.Touch(TouchPhase::Ended, cx + 200, cy);  // lifted off the button: nothing
    EXPECT_EQ(answer, 0);
    r.Touch(TouchPhase::Began, cx, cy);
    r.Touch(TouchPhase::Ended, cx, cy);
    // "No" is the second button. The callback's own GotoScene has also been carried out by the
    // time HandleTouch returns.
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(r.rt.CurrentSceneName(), "B");
    EXPECT_EQ(FindText(r.rt.Stage(), "No"), nullptr);
    EXPECT_FALSE(r.j.Has("A.touch.began"));
}

TEST(Alerts, ASecondAlertWaitsForTheFirst) {
    SceneRig r;
    std::vector<int> answers;
    // Each answer carries its alert in the tens and its button in the units: button 1 of the first
    // gives 11, button 3 of the second gives 23.
    r.rt.ShowAlert("one", "", {"OK"}, [&](int b) { answers.push_back(10 + b); });
    r.rt.ShowAlert("two", "", {"A", "B", "C"}, [&](int b) { answers.push_back(20 + b); });
    EXPECT_EQ(r.rt.CurrentAlert()->title, "one");
    EXPECT_TRUE(r.rt.AnswerAlert(1));
    ASSERT_NE(r.rt.CurrentAlert(), nullptr);
    EXPECT_EQ(r.rt.CurrentAlert()->title, "two");
    EXPECT_TRUE(r.rt.AnswerAlert(3));
    EXPECT_EQ(answers, (std::vector<int>{11, 23}));
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// The lift that makes A leave also completes a tap. By then B and its tap listener are in place,
// but the tap began on A and must not reach B; the next full press and lift does.
TEST(Scenes, TouchThatChangedTheSceneIsNoTapOnTheNewOne) {
    SceneRig r;
    int taps = 0;
    r.hooks["A"] = [&](Runtime& rt) {
        rt.AddTouchListener("go", [&](const TouchEvent& e) {
            if (e.phase == TouchPhase::Ended) rt.GotoScene("B", Transition::None);
            return false;
        });
    };
    r.hooks["B"] = [&](Runtime& rt) {
        // The increment makes the result true on every call, so the listener both counts the tap
        // and takes it.
        rt.AddTapListener("shoot", [&](const TapEvent&) { return ++taps > 0; });
    };
    r.rt.GotoScene("A", Transition::None);
    r.rt.HandleTouch(TouchPhase::Began, 600, 600);
    r.rt.HandleTouch(TouchPhase::Ended, 600, 600);
    EXPECT_EQ(r.rt.CurrentSceneName(), "B");
    EXPECT_EQ(taps, 0);
    r.rt.HandleTouch(TouchPhase::Began, 600, 600);
    r.rt.HandleTouch(TouchPhase::Ended, 600, 600);
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace bm
