/*
 * Feeds synthetic touches, taps, shakes and memory warnings into a headless runtime and checks who
 * hears them and in what order. A touch goes to the shown objects under the point from front to
 * back, then to screen-wide listeners in the order they were added, and stops at the first
 * listener that returns true. Setting the focus replaces that path until the touch ends. Taps are
 * derived from the same touch events, so those tests send a begin and an end rather than a tap.
 */
#include <gtest/gtest.h>

#include "CaseName.h"
#include "TestRuntime.h"

namespace bm {
namespace {

using test::HeadlessRig;

// Collects calls as two-character codes, a tag and the first letter of the phase name, so "TbBm"
// reads as T began, B moved. The listeners capture this, so the Log must stay in place for as long
// as they can be called.
struct Log {
    std::string s;
    TouchListener Listener(const std::string& tag, bool handled) {
        return [this, tag, handled](const TouchEvent& e) {
            s += tag + PhaseName(e.phase)[0];
            return handled;
        };
    }
};

TEST(Touch, TopObjectFirstThenLowerThenScreenWide) {
    HeadlessRig rig;
    Log log;
    // The boxes are centred, so this one covers x 75..125 and the next 85..135. The touch at 105
    // is inside both, and the box added later is in front.
    auto bottom = rig.Box(nullptr, 100, 100, 50, 50);
    auto top = rig.Box(nullptr, 110, 100, 50, 50);
    bottom->touchListener = log.Listener("B", false);
    top->touchListener = log.Listener("T", false);
    rig.rt.AddTouchListener("w1", log.Listener("W", false));
    rig.rt.AddTouchListener("w2", log.Listener("X", false));
    rig.rt.HandleTouch(TouchPhase::Began, 105, 100);
    EXPECT_EQ(log.s, "TbBbWbXb");
}

TEST(Touch, HandledEventGoesNoFurther) {
    HeadlessRig rig;
    Log log;
    auto bottom = rig.Box(nullptr, 100, 100, 50, 50);
    auto top = rig.Box(nullptr, 100, 100, 50, 50);
    bottom->touchListener = log.Listener("B", false);
    top->touchListener = log.Listener("T", true);
    rig.rt.AddTouchListener("w", log.Listener("W", false));
    rig.rt.HandleTouch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(log.s, "Tb");
    log.s.clear();
    // In the second half the top box has no listener and is passed over although it is still under
    // the point. B declines, W handles the event, and X must not hear it.
    rig.rt.RemoveTouchListener("w");
    rig.rt.AddTouchListener("w1", log.Listener("W", true));
    rig.rt.AddTouchListener("w2", log.Listener("X", false));
    top->touchListener = nullptr;
    rig.rt.HandleTouch(TouchPhase::Moved, 100, 100);
    EXPECT_EQ(log.s, "BmWm");
}

TEST(Touch, OnlyShownObjectsUnderThePointAreHit) {
    HeadlessRig rig;
    Log log;
    // Both hidden boxes cover x 75..125, so the touch at 75 would hit them if they were shown.
    // Their listeners return true, so a wrong hit would also silence E and change the log.
    auto hidden = rig.Box(nullptr, 100, 100, 50, 50);
    hidden->visible = false;
    hidden->touchListener = log.Listener("H", true);
    auto group = rig.rt.NewGroup(&rig.rt.Stage());
    group->visible = false;
    auto inHidden = rig.Box(group.get(), 100, 100, 50, 50);
    inHidden->touchListener = log.Listener("G", true);
    auto away = rig.Box(nullptr, 300, 300, 10, 10);
    away->touchListener = log.Listener("A", true);
    auto edge = rig.Box(nullptr, 50, 100, 50, 50);  // 25..75: x = 75 is on its edge
    edge->touchListener = log.Listener("E", false);
    rig.rt.HandleTouch(TouchPhase::Began, 75, 100);
    EXPECT_EQ(log.s, "Eb");
}

TEST(Touch, ChildBeforeItsGroup) {
    HeadlessRig rig;
    Log log;
    auto group = rig.rt.NewGroup(&rig.rt.Stage());
    // The quarter turn takes the child's local (20,0) to (0,20), which is why it lands below the
    // group. The group has no area of its own and is hit through its child.
    group->SetPosition(200, 100);
    group->rotation = 90;
    auto child = rig.Box(group.get(), 20, 0, 10, 10);  // lands at (200, 120)
    child->touchListener = log.Listener("C", false);
    group->touchListener = log.Listener("G", false);
    rig.rt.HandleTouch(TouchPhase::Began, 200, 120);
    EXPECT_EQ(log.s, "CbGb");
    log.s.clear();
    // The child would be at this point if the rotation were ignored. The event also does not
    // follow the touch that began on the child, because nothing captured it.
    rig.rt.HandleTouch(TouchPhase::Ended, 220, 100);
    EXPECT_EQ(log.s, "");  // nothing there
}

TEST(Touch, CaptureTakesLaterPhasesWherever) {
    HeadlessRig rig;
    Log log;
    auto other = rig.Box(nullptr, 400, 200, 40, 40);
    other->touchListener = log.Listener("O", true);
    auto holder = rig.Box(nullptr, 100, 100, 40, 40);
    // The listener returns false throughout. Before the capture that lets W hear the began phase.
    // Afterwards the event goes to the holder alone, so neither W nor the box really under
    // (400,200) is called. The start point stays where the touch began.
    holder->touchListener = [&](const TouchEvent& e) {
        log.s += std::string("H") + PhaseName(e.phase)[0];
        EXPECT_EQ(e.target, holder.get());
        EXPECT_FLOAT_EQ(e.xStart, 100);
        EXPECT_FLOAT_EQ(e.yStart, 100);
        if (e.phase == TouchPhase::Began) rig.rt.SetFocus(holder.get());
        return false;
    };
    rig.rt.AddTouchListener("w", log.Listener("W", false));
    rig.rt.HandleTouch(TouchPhase::Began, 100, 100);
    rig.rt.HandleTouch(TouchPhase::Moved, 400, 200);
    rig.rt.HandleTouch(TouchPhase::Ended, 400, 200);
    EXPECT_EQ(log.s, "HbWbHmHe");
    EXPECT_EQ(rig.rt.Focus(), nullptr);  // a capture lasts one touch
    log.s.clear();
    rig.rt.HandleTouch(TouchPhase::Began, 400, 200);
    EXPECT_EQ(log.s, "Ob");
}

// W misses the began phase because the holder handles it. The closure refers to the local variable
// instead of copying the shared pointer, so reset drops the last reference and the focus must read
// as null, not as a dangling pointer. The touch then goes on by normal dispatch.
TEST(Touch, CaptureByARemovedObjectFallsBackToDispatch) {
    HeadlessRig rig;
    Log log;
    auto holder = rig.Box(nullptr, 100, 100, 40, 40);
    holder->touchListener = [&](const TouchEvent&) {
        rig.rt.SetFocus(holder.get());
        return true;
    };
    rig.rt.AddTouchListener("w", log.Listener("W", false));
    rig.rt.HandleTouch(TouchPhase::Began, 100, 100);
    holder->RemoveSelf();
    holder.reset();
    EXPECT_EQ(rig.rt.Focus(), nullptr);
    rig.rt.HandleTouch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(log.s, "We");
}

TEST(Touch, OneFingerAtATime) {
    HeadlessRig rig;
    std::vector<int> ids;
    rig.rt.AddTouchListener("w", [&](const TouchEvent& e) {
        // Packs finger and phase into one number: began is 0, moved 1 and ended 2, so 12 means
        // finger 1 ended. While finger 1 is down finger 2 is ignored, and it stays ignored until
        // it begins a new touch.
        ids.push_back(e.id * 10 + static_cast<int>(e.phase));
        return true;
    });
    rig.rt.HandleTouch(TouchPhase::Began, 10, 10, 1);
    rig.rt.HandleTouch(TouchPhase::Began, 20, 20, 2);
    rig.rt.HandleTouch(TouchPhase::Moved, 25, 20, 2);
    rig.rt.HandleTouch(TouchPhase::Moved, 15, 10, 1);
    rig.rt.HandleTouch(TouchPhase::Ended, 25, 20, 2);
    rig.rt.HandleTouch(TouchPhase::Ended, 15, 10, 1);
    rig.rt.HandleTouch(TouchPhase::Moved, 25, 20, 2);  // its began was ignored
    rig.rt.HandleTouch(TouchPhase::Began, 30, 30, 2);
    EXPECT_EQ(ids, (std::vector<int>{10, 11, 12, 20}));
}

TEST(Touch, RemovalInsideListenersIsSafe) {
    HeadlessRig rig;
    Log log;
    auto lower = rig.Box(nullptr, 100, 100, 40, 40);
    lower->touchListener = log.Listener("L", false);
    std::weak_ptr<DisplayObject> weakTop;
    {
        auto top = rig.Box(nullptr, 100, 100, 40, 40);
        weakTop = top;
        // The closure takes a raw pointer because a shared one stored inside the object would keep
        // the object alive for good. With the block closed the stage is the owner, so removal can
        // destroy the box once its listener has returned.
        top->touchListener = [&, raw = top.get()](const TouchEvent&) {
            log.s += "T";
            lower->RemoveSelf();  // a later candidate goes away: it is not called
            raw->RemoveSelf();    // and the running one removes itself
            return false;
        };
    }
    // This listener removes its own registration while it runs. The one after it must still be
    // reached, neither skipped nor called twice.
    rig.rt.AddTouchListener("self", [&](const TouchEvent&) {
        log.s += "S";
        rig.rt.RemoveTouchListener("self");
        return false;
    });
    rig.rt.AddTouchListener("after", log.Listener("A", false));
    rig.rt.HandleTouch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(log.s, "TSAb");
    EXPECT_TRUE(weakTop.expired());
    log.s.clear();
    rig.rt.HandleTouch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(log.s, "Ae");
}

struct TapCase {
    const char* what;
    float endX, endY;
    int ticksHeld;
    bool cancelled;
    bool tap;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as TapCase.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.what; }

class TapRecognition : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapRecognition, ShortStillTouchIsATap) {
    const TapCase& c = GetParam();
    HeadlessRig rig;
    int taps = 0;
    // A tap reports the point where the finger was lifted, not where it came down.
    rig.rt.AddTapListener("t", [&](const TapEvent& e) {
        ++taps;
        EXPECT_FLOAT_EQ(e.x, c.endX);
        return true;
    });
    rig.rt.HandleTouch(TouchPhase::Began, 100, 100);
    rig.Ticks(c.ticksHeld);
    rig.rt.HandleTouch(c.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, c.endX, c.endY);
    EXPECT_EQ(taps, c.tap ? 1 : 0) << c.what;
}

// The wobble ends 5 units from the start (4 across, 3 down) and still counts, while 60 units is a
// swipe. Twenty ticks are about 667 ms, which is too long for a tap.
INSTANTIATE_TEST_SUITE_P(Table, TapRecognition,
                         ::testing::Values(TapCase{"one tick", 100, 100, 1, false, true},
                                           TapCase{"small wobble", 104, 103, 2, false, true},
                                           TapCase{"swipe", 160, 100, 2, false, false},
                                           TapCase{"long hold", 100, 100, 20, false, false},
                                           TapCase{"cancelled", 100, 100, 1, true, false}),
                         bm::PrintedCaseName());

TEST(Tap, SwipeOutAndBackIsNoTap) {
    HeadlessRig rig;
    int taps = 0;
    rig.rt.AddTapListener("t", [&](const TapEvent&) { return ++taps > 0; });
    rig.rt.HandleTouch(TouchPhase::Began, 100, 100);
    // The finger ends where it started, so comparing only the two end points would call this a
    // tap. The excursion in between has to be remembered.
    rig.rt.HandleTouch(TouchPhase::Moved, 200, 100);
    rig.rt.HandleTouch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(taps, 0);
}

TEST(Tap, ObjectsUnderThePointThenScreenWide) {
    HeadlessRig rig;
    std::string log;
    auto obj = rig.Box(nullptr, 50, 50, 20, 20);
    // An object's listener gets the object as the target, and a screen-wide one gets null. This
    // one declines, so the first tap logs both O and W, and the tap at x = 300 misses the box and
    // logs W alone.
    obj->tapListener = [&](const TapEvent& e) {
        EXPECT_EQ(e.target, obj.get());
        log += "O";
        return false;
    };
    rig.rt.AddTapListener("t", [&](const TapEvent& e) {
        EXPECT_EQ(e.target, nullptr);
        log += "W";
        return true;
    });
    rig.rt.HandleTouch(TouchPhase::Began, 50, 50);
    rig.rt.HandleTouch(TouchPhase::Ended, 50, 50);
    rig.rt.HandleTouch(TouchPhase::Began, 300, 50);
    rig.rt.HandleTouch(TouchPhase::Ended, 300, 50);
    EXPECT_EQ(log, "OWW");
    // The replacement handles the tap, so the screen-wide listener is no longer reached.
    obj->tapListener = [&](const TapEvent&) {
        log += "o";
        return true;
    };
    rig.rt.HandleTouch(TouchPhase::Began, 50, 50);
    rig.rt.HandleTouch(TouchPhase::Ended, 50, 50);
    EXPECT_EQ(log, "OWWo");
}

// Shake and memory listeners return nothing, so none of them can stop the others from being
// called.
TEST(Shake, EveryListenerHearsIt) {
    HeadlessRig rig;
    int a = 0, b = 0, mem = 0;
    rig.rt.AddShakeListener("a", [&](const ShakeEvent& e) { a += e.isShake ? 1 : 0; });
    rig.rt.AddShakeListener("b", [&](const ShakeEvent&) { ++b; });
    rig.rt.AddLowMemoryListener("m", [&] { ++mem; });
    rig.rt.HandleShake();
    rig.rt.RemoveShakeListener("a");
    rig.rt.HandleShake();
    rig.rt.HandleLowMemory();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(mem, 1);
    rig.rt.ReleaseUnusedMemory();
    // The count covers both calls above: the memory warning and the explicit release together
    // reach the image store once.
    EXPECT_EQ(rig.hb.images.ReleaseCount(), 1);
}

}  // namespace
}  // namespace bm
