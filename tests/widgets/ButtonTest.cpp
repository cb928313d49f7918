/*
 * Drives buttons with made-up touches and checks which image shows, which actions run and which
 * phases get past the button. Touches enter through the rig's runtime; the rig counts presses and
 * releases, and a screen-wide listener spells out the phases that reach it. A button that takes a
 * touch at its beginning keeps the later phases to itself until the touch ends, and most of the
 * cases here probe the edges of that rule. Sizes and touches the button never captured are covered
 * by tables, and one test covers text labels.
 */
#include <gtest/gtest.h>

#include "CaseName.h"
#include "WidgetRig.h"
#include "widgets/ui.h"

namespace bm {
namespace {

struct ButtonRig : test::HeadlessRig {
    int presses = 0, releases = 0;
    std::string wide;
    ButtonRig() {
        test::WritePng(assets.path + "/Interface/Play.png", 100, 40);
        test::WritePng(assets.path + "/Interface/PlayPressed.png", 110, 44);
        // Adds the first letter of each phase that arrives, so "be" means a began and an ended got
        // through. It returns false so that listening does not claim the touch.
        rt.AddTouchListener("wide", [this](const TouchEvent& e) {
            wide += PhaseName(e.phase)[0];
            return false;
        });
    }
    // With the 100 x 40 default image centred on (240, 160), the button covers x 190 to 290 and y
    // 140 to 180; the touch points in the tests are chosen against that box. The press action is
    // optional because having one changes whether the beginning of a touch goes on beneath.
    ui::ButtonOptions Options(bool withPress = false) {
        ui::ButtonOptions o;
        o.defaultFile = "Interface/Play.png";
        o.rollover = "Interface/PlayPressed.png";
        o.x = 240;
        o.y = 160;
        // Both actions hold a pointer to the rig, so the rig has to stay in place while the button
        // can still be touched.
        if (withPress) o.onPress = [this](const TouchEvent&) { ++presses; };
        o.onRelease = [this](const TouchEvent&) { ++releases; };
        return o;
    }
    std::shared_ptr<ui::Button> Make(const ui::ButtonOptions& o) { return ui::newButton(rt, &rt.Stage(), o); }
    void T(TouchPhase p, float x, float y) { rt.HandleTouch(p, x, y); }
};

// Both helpers need a button built with a rollover, since they read the pressed image without a
// null check.
bool ShowsPressed(ui::Button& b) { return b.PressedImage()->visible && !b.DefaultImage()->visible; }
bool ShowsDefault(ui::Button& b) { return !b.PressedImage()->visible && b.DefaultImage()->visible; }

TEST(Button, BuildsCentredWithThePressedImageHidden) {
    ButtonRig r;
    auto b = r.Make(r.Options());
    EXPECT_FLOAT_EQ(b->x, 240);
    EXPECT_FLOAT_EQ(b->y, 160);
    EXPECT_TRUE(b->Enabled());
    ASSERT_NE(b->PressedImage(), nullptr);
    EXPECT_TRUE(ShowsDefault(*b));
    // Natural sizes from the files, both centred on the button.
    EXPECT_FLOAT_EQ(b->DefaultImage()->width, 100);
    EXPECT_FLOAT_EQ(b->PressedImage()->width, 110);
    // The bounds come from the visible image: 240 - 50 = 190 and 240 + 50 = 290. Had the hidden
    // 110-wide image counted, they would run from 185 to 295.
    Rect box = b->ScreenBounds();
    EXPECT_FLOAT_EQ(box.x1, 190);
    EXPECT_FLOAT_EQ(box.x2, 290);
    EXPECT_FLOAT_EQ(box.y1, 140);
    EXPECT_FLOAT_EQ(box.y2, 180);
}

// An empty optional stands for an option left unset; the last four fields are the sizes expected
// of the two images.
struct SizeCase {
    const char* what;
    std::optional<float> w, h, pw, ph;
    float defaultW, defaultH, pressedW, pressedH;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SizeCase.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.what; }

class ButtonSizes : public ::testing::TestWithParam<SizeCase> {};

// A width counts only together with its height. The pressed image takes its own pair if complete,
// else the button's pair if complete, else the size of its file. In the "pressed width alone" case
// the 90 is dropped and the pressed image becomes 80 x 30.
TEST_P(ButtonSizes, SizesApplyOnlyInPairs) {
    const SizeCase& c = GetParam();
    ButtonRig r;
    auto o = r.Options();
    o.width = c.w;
    o.height = c.h;
    o.PressWidth = c.pw;
    o.PressHeight = c.ph;
    auto b = r.Make(o);
    EXPECT_FLOAT_EQ(b->DefaultImage()->width, c.defaultW) << c.what;
    EXPECT_FLOAT_EQ(b->DefaultImage()->height, c.defaultH) << c.what;
    EXPECT_FLOAT_EQ(b->PressedImage()->width, c.pressedW) << c.what;
    EXPECT_FLOAT_EQ(b->PressedImage()->height, c.pressedH) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonSizes,
    ::testing::Values(SizeCase{"none", {}, {}, {}, {}, 100, 40, 110, 44},
                      SizeCase{"size for both", 80.0f, 30.0f, {}, {}, 80, 30, 80, 30},
                      SizeCase{"own pressed size", 80.0f, 30.0f, 90.0f, 35.0f, 80, 30, 90, 35},
                      SizeCase{"width alone", 80.0f, {}, {}, {}, 100, 40, 110, 44},
                      SizeCase{"pressed width alone", 80.0f, 30.0f, 90.0f, {}, 80, 30, 80, 30},
                      SizeCase{"pressed size alone", {}, {}, 90.0f, 35.0f, 100, 40, 90, 35}),
    bm::PrintedCaseName());

TEST(Button, WithoutRolloverThereIsNoPressedImage) {
    ButtonRig r;
    auto o = r.Options();
    o.rollover.clear();
    auto b = r.Make(o);
    EXPECT_EQ(b->PressedImage(), nullptr);
    // The default image is the single child, and it must stay visible while held because nothing
    // would replace it.
    EXPECT_EQ(b->NumChildren(), 1u);
    r.T(TouchPhase::Began, 240, 160);
    EXPECT_TRUE(b->DefaultImage()->visible);
    r.T(TouchPhase::Ended, 240, 160);
    EXPECT_EQ(r.releases, 1);
}

TEST(Button, SlideOffAndEndOutsideRunsNothing) {
    ButtonRig r;
    auto b = r.Make(r.Options());
    r.T(TouchPhase::Began, 240, 160);
    EXPECT_TRUE(ShowsPressed(*b));
    EXPECT_TRUE(b->Captured());
    // Still inside the box, so the pressed look stays; the next move leaves the box and only
    // changes the look, as the capture lasts until the touch ends.
    r.T(TouchPhase::Moved, 250, 165);
    EXPECT_TRUE(ShowsPressed(*b));
    r.T(TouchPhase::Moved, 400, 300);
    EXPECT_TRUE(ShowsDefault(*b));
    r.T(TouchPhase::Ended, 400, 300);
    EXPECT_TRUE(ShowsDefault(*b));
    EXPECT_EQ(r.releases, 0);
    EXPECT_FALSE(b->Captured());
    EXPECT_EQ(r.rt.Focus(), nullptr);
    EXPECT_EQ(r.wide, "");  // the captured phases went to the button alone
}

TEST(Button, SlideOffAndBackRunsReleaseOnce) {
    ButtonRig r;
    auto b = r.Make(r.Options());
    r.T(TouchPhase::Began, 240, 160);
    r.T(TouchPhase::Moved, 10, 10);
    EXPECT_TRUE(ShowsDefault(*b));
    r.T(TouchPhase::Moved, 289, 179);  // back, near the corner
    EXPECT_TRUE(ShowsPressed(*b));
    r.T(TouchPhase::Ended, 290, 180);  // exactly on the corner: inside
    EXPECT_EQ(r.releases, 1);
    EXPECT_TRUE(ShowsDefault(*b));
}

TEST(Button, CancelledOverTheButtonRunsRelease) {
    ButtonRig r;
    auto b = r.Make(r.Options());
    r.T(TouchPhase::Began, 240, 160);
    // A cancelled touch is treated like an ended one: over the button it runs the release, and
    // outside, as in the second touch, it does not.
    r.T(TouchPhase::Cancelled, 245, 160);
    EXPECT_EQ(r.releases, 1);
    r.T(TouchPhase::Began, 240, 160);
    r.T(TouchPhase::Cancelled, 5, 5);
    EXPECT_EQ(r.releases, 1);
    EXPECT_TRUE(ShowsDefault(*b));
}

TEST(Button, DisabledShowsNothingRunsNothingAndLetsTouchesThrough) {
    ButtonRig r;
    auto b = r.Make(r.Options(true));
    b->Disable();
    EXPECT_FALSE(b->Enabled());
    r.T(TouchPhase::Began, 240, 160);
    EXPECT_TRUE(ShowsDefault(*b));
    r.T(TouchPhase::Ended, 240, 160);
    EXPECT_EQ(r.presses, 0);
    EXPECT_EQ(r.releases, 0);
    // Both phases reached the listener, so a disabled button neither handles the beginning nor
    // captures the touch.
    EXPECT_EQ(r.wide, "be");
    b->Enable();
    r.T(TouchPhase::Began, 240, 160);
    r.T(TouchPhase::Ended, 240, 160);
    EXPECT_EQ(r.presses, 1);
    EXPECT_EQ(r.releases, 1);
}

TEST(Button, DisabledWhileHeldDropsThePress) {
    ButtonRig r;
    auto b = r.Make(r.Options());
    r.T(TouchPhase::Began, 240, 160);
    // Disabling in the middle of a touch restores the default image at once, and the ending over
    // the same spot then finds no press to complete.
    b->Disable();
    EXPECT_TRUE(ShowsDefault(*b));
    r.T(TouchPhase::Ended, 240, 160);
    EXPECT_EQ(r.releases, 0);
}

TEST(Button, PressActionLetsTheBeginningGoOnBeneath) {
    ButtonRig r;
    auto plain = r.Make(r.Options(false));
    r.T(TouchPhase::Began, 240, 160);
    r.T(TouchPhase::Ended, 240, 160);
    EXPECT_EQ(r.wide, "");  // no action at the beginning: handled there
    // The next button sits at the same place, so the first one has to go or both would lie under
    // the touch.
    plain->RemoveSelf();
    auto pressy = r.Make(r.Options(true));
    r.T(TouchPhase::Began, 240, 160);
    EXPECT_EQ(r.presses, 1);
    // The beginning is passed on, but the touch is captured all the same: the button shows pressed
    // and its release runs below.
    EXPECT_EQ(r.wide, "b");
    EXPECT_TRUE(ShowsPressed(*pressy));
    r.T(TouchPhase::Ended, 240, 160);
    // The rig's counter is shared: one release from the first button and one from this one.
    EXPECT_EQ(r.releases, 2);
}

TEST(Button, PhasesOfATouchItDidNotCaptureAreIgnored) {
    ButtonRig r;
    auto b = r.Make(r.Options());
    r.T(TouchPhase::Began, 20, 20);
    r.T(TouchPhase::Moved, 240, 160);
    EXPECT_TRUE(ShowsDefault(*b));
    r.T(TouchPhase::Ended, 240, 160);
    EXPECT_EQ(r.releases, 0);
}

// An alert that opens while a finger holds the button takes the rest of that touch away from it.
// A later touch that begins elsewhere and ends over the button is not one the button captured.
TEST(Button, ATouchTakenByAnAlertLeavesNoCaptureBehind) {
    ButtonRig r;
    auto b = r.Make(r.Options());
    r.T(TouchPhase::Began, 240, 160);
    ASSERT_TRUE(ShowsPressed(*b));
    // The alert opens between the beginning and the end of a touch the button has captured.
    r.rt.ShowAlert("Hint", "a message", {"Close"}, [](int) {});
    r.T(TouchPhase::Ended, 2, 2);
    // The alert has to be gone before the next touches, or they would not test the button. The
    // check allows for its having closed already.
    if (r.rt.CurrentAlert() != nullptr) r.rt.AnswerAlert(1);
    ASSERT_EQ(r.rt.CurrentAlert(), nullptr);
    EXPECT_EQ(r.releases, 0);

    // If the button still believed it held a capture, this touch, begun off it, would count as its
    // own and run the release.
    r.T(TouchPhase::Began, 20, 20);
    r.T(TouchPhase::Moved, 240, 160);
    r.T(TouchPhase::Ended, 240, 160);
    EXPECT_EQ(r.releases, 0) << "a touch begun off the button ran its release";
    EXPECT_TRUE(ShowsDefault(*b));

    // The button still works for a touch of its own.
    r.T(TouchPhase::Began, 240, 160);
    r.T(TouchPhase::Ended, 240, 160);
    EXPECT_EQ(r.releases, 1);
}

TEST(Button, CaptureKeepsANeighbourFromPressing) {
    ButtonRig r;
    auto a = r.Make(r.Options());
    auto o = r.Options();
    o.x = 240;
    // This button covers y 240 to 280 and the first one y 140 to 180, so they do not overlap and
    // the move goes cleanly from one to the other.
    o.y = 260;
    int otherReleases = 0;
    o.onRelease = [&](const TouchEvent&) { ++otherReleases; };
    auto other = r.Make(o);
    r.T(TouchPhase::Began, 240, 160);
    r.T(TouchPhase::Moved, 240, 260);
    EXPECT_TRUE(ShowsDefault(*other));
    EXPECT_TRUE(ShowsDefault(*a));
    r.T(TouchPhase::Ended, 240, 260);
    EXPECT_EQ(otherReleases, 0);
    EXPECT_EQ(r.releases, 0);
}

TEST(Button, ReleaseMayRemoveTheButton) {
    ButtonRig r;
    auto o = r.Options();
    std::weak_ptr<DisplayObject> weak;
    o.onRelease = [&](const TouchEvent& e) {
        ++r.releases;
        e.target->RemoveSelf();
    };
    // Only a weak pointer is kept, so the button lives through its place on the stage. Once the
    // release has removed it and the touch is over, nothing may still hold it, the runtime's focus
    // included.
    weak = r.Make(o);
    r.T(TouchPhase::Began, 240, 160);
    r.T(TouchPhase::Ended, 240, 160);
    EXPECT_EQ(r.releases, 1);
    EXPECT_TRUE(weak.expired());
}

TEST(Button, FollowsItsParentsTransform) {
    ButtonRig r;
    auto g = r.rt.NewGroup(&r.rt.Stage());
    // The group shifts its child by 100, so a button at (50, 50) inside it is touched at (150, 50)
    // on the screen.
    g->SetPosition(100, 0);
    auto o = r.Options();
    o.x = 50;
    o.y = 50;
    auto b = ui::newButton(r.rt, g.get(), o);
    r.T(TouchPhase::Began, 150, 50);
    r.T(TouchPhase::Ended, 150, 50);
    EXPECT_EQ(r.releases, 1);
}

TEST(Label, DrawnAtTwiceTheSizeShownAtHalf) {
    ButtonRig r;
    TextRef t = ui::NewLabel(r.rt, &r.rt.Stage(), "Cash", "Helvetica-BoldOblique", 14);
    EXPECT_FLOAT_EQ(t->Size(), 28);
    EXPECT_FLOAT_EQ(t->xScale, 0.5f);
    EXPECT_FLOAT_EQ(t->yScale, 0.5f);
    EXPECT_EQ(t->Parent(), &r.rt.Stage());
    float w, h;
    // The label holds 28-point text scaled by 0.5, so its width on the screen should match the
    // same words measured at 14.
    r.rt.Metrics().Measure("Cash", "Helvetica-BoldOblique", 14, w, h);
    EXPECT_NEAR(t->ScreenBounds().Width(), w, 1e-3);
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

TEST(Button, ActionsSetAfterCreationMayReplaceThemselves) {
    ButtonRig r;
    auto o = r.Options();
    o.onRelease = nullptr;
    auto b = r.Make(o);
    std::string log;
    // A raw pointer, because an action that held a shared pointer to its own button would keep
    // that button alive in a cycle.
    ui::Button* raw = b.get();
    b->SetReleaseAction([&, raw](const TouchEvent&) {
        log += "1";
        // This replaces the action while it is still running, so the button must keep the running
        // one alive until it returns. The first touch logs "1" and the second reaches the new
        // action and logs "2".
        raw->SetReleaseAction([&](const TouchEvent&) { log += "2"; });
    });
    b->SetPressAction([&](const TouchEvent&) { log += "p"; });
    for (int i = 0; i < 2; ++i) {
        r.T(TouchPhase::Began, 240, 160);
        r.T(TouchPhase::Ended, 240, 160);
    }
    EXPECT_EQ(log, "p1p2");
    EXPECT_EQ(r.wide, "bb");  // with a press action the beginning goes on beneath
}

// A touch that began elsewhere and slid onto the button is not the button's: whichever way it
// goes on and ends, every phase reaches the screen-wide listener and the button does nothing.
struct At {
    float x, y;
};
// The expected letters include the b of the opening began, which the test sends itself before the
// listed phases.
struct ForeignCase {
    const char* what;
    std::vector<std::pair<TouchPhase, At>> phases;  // after a began at (20, 20), off the button
    std::string wide;
};
void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.what; }

class ForeignTouch : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignTouch, PassesThroughAButtonItNeverCaptured) {
    const ForeignCase& c = GetParam();
    ButtonRig r;
    // Built with a press action too, so a touch sliding on could be caught running either action.
    auto b = r.Make(r.Options(true));
    r.T(TouchPhase::Began, 20, 20);
    for (const auto& [phase, at] : c.phases) r.T(phase, at.x, at.y);
    EXPECT_EQ(r.wide, c.wide);
    EXPECT_EQ(r.presses, 0);
    EXPECT_EQ(r.releases, 0);
    EXPECT_FALSE(b->Captured());
    EXPECT_TRUE(ShowsDefault(*b));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForeignTouch,
    ::testing::Values(ForeignCase{"ends on the button",
                                  {{TouchPhase::Moved, {240, 160}}, {TouchPhase::Ended, {240, 160}}},
                                  "bme"},
                      ForeignCase{"cancelled on the button",
                                  {{TouchPhase::Moved, {230, 150}}, {TouchPhase::Cancelled, {230, 150}}},
                                  "bmc"},
                      ForeignCase{"crosses the button",
                                  {{TouchPhase::Moved, {240, 160}},
                                   {TouchPhase::Moved, {400, 160}},
                                   {TouchPhase::Ended, {400, 160}}},
                                  "bmme"},
                      ForeignCase{"ends at once on the button", {{TouchPhase::Ended, {240, 160}}}, "be"}),
    bm::PrintedCaseName());

}  // namespace
}  // namespace bm
