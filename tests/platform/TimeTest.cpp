/*
 * Checks, tick by tick, how the runtime's clock drives timers, tweens and named frame handlers,
 * and that steady use of them allocates no memory. The tests that need a runtime build their own
 * HeadlessRig, so no clock or handler list carries over between them. They register callbacks that
 * append letters or bump counters, move time on only through Tick, then compare what ran and when.
 * The callbacks capture locals by reference, which holds because they run inside Tick while the
 * test body is still on the stack.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "CaseName.h"
#include "TestRuntime.h"
#include "support/CountingNew.h"

namespace bm {
namespace {

// The clock follows tick n at 1000 * n / 30 ms, rounded down: tick 1 gives 33, tick 2 gives 66,
// tick 3 exactly 100. Adding a fixed 33 a tick would drift to 990 by tick 30, which the jump to
// 1000 rules out. The expected times in the other tests rest on this table.
TEST(Clock, MovesToEachTicksTime) {
    test::HeadlessRig rig;
    EXPECT_EQ(rig.rt.NowMs(), 0);
    EXPECT_EQ(rig.rt.Frame(), 0u);
    const int64_t expected[] = {33, 66, 100, 133, 166, 200};
    for (int64_t ms : expected) {
        rig.rt.Tick();
        EXPECT_EQ(rig.rt.NowMs(), ms);
    }
    rig.Ticks(24);
    EXPECT_EQ(rig.rt.NowMs(), 1000);
    EXPECT_EQ(rig.rt.Frame(), 30u);
}

// One tick takes the clock to 33 ms, so the timer and the end of the tween both fall due in it
// together with the handler. They are registered in the reverse of the expected order, so "TWH"
// can't come from the order of the calls.
TEST(Tick, TimersThenTweensThenFrameHandlers) {
    test::HeadlessRig rig;
    std::string order;
    auto img = rig.Box(nullptr, 0, 0, 4, 4);
    rig.rt.AddFrameHandler("h", [&] { order += "H"; });
    rig.rt.To(img, TweenSpec{.time = 33, .x = 10.0f}, [&] { order += "W"; });
    rig.rt.After(33, [&] { order += "T"; });
    rig.rt.Tick();
    EXPECT_EQ(order, "TWH");
}

// A delay and the number of the tick that must fire it. With ticks at 33, 66, 100 and 133 ms, a
// delay of 100 fires at tick 3, but 101 has to wait for tick 4.
struct TimerCase {
    double ms;
    int firesAtTick;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.ms << " ms"; }

class TimerDue : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerDue, FiresAtFirstTickWhoseClockReachesIt) {
    test::HeadlessRig rig;
    // Stays -1 if the timer never fires, a value no row expects. The 200 ticks run past the latest
    // row, which is due at tick 150.
    int firedAt = -1;
    rig.rt.After(GetParam().ms, [&] { firedAt = static_cast<int>(rig.rt.Frame()); });
    rig.Ticks(200);
    EXPECT_EQ(firedAt, GetParam().firesAtTick);
}

INSTANTIATE_TEST_SUITE_P(Table, TimerDue,
                         ::testing::Values(TimerCase{0, 1}, TimerCase{1, 1}, TimerCase{33, 1},
                                           TimerCase{34, 2}, TimerCase{100, 3}, TimerCase{101, 4},
                                           TimerCase{4000, 120}, TimerCase{5000, 150}),
                         bm::PrintedCaseName());

// At 33 ms none of the three is due; at 66 ms all are. So one tick has to sort them: 40 goes
// before 60 though it was made later, and the two at 60 keep the order they were made in.
TEST(Timers, FireByDueTimeThenByCreation) {
    test::HeadlessRig rig;
    std::string order;
    rig.rt.After(60, [&] { order += "b"; });
    rig.rt.After(40, [&] { order += "a"; });
    rig.rt.After(60, [&] { order += "c"; });
    rig.Ticks(2);
    EXPECT_EQ(order, "abc");
}

TEST(Timers, CancelledTimerNeverFiresEvenFromAnotherTimerInTheSameTick) {
    test::HeadlessRig rig;
    int fired = 0;
    // Captured by reference and filled in below, so the first timer reads the real id when it
    // runs. The timers at 10, 20 and 30 ms all fall due in tick 1, which makes this a cancel in
    // the middle of a pass.
    TimerId second = 0;
    rig.rt.After(10, [&] { rig.rt.CancelTimer(second); });
    second = rig.rt.After(20, [&] { ++fired; });
    TimerId third = rig.rt.After(50, [&] { ++fired; });
    rig.rt.CancelTimer(third);
    TimerId self = 0;
    self = rig.rt.After(30, [&] { rig.rt.CancelTimer(self); });  // cancelling itself while it runs
    rig.Ticks(10);
    EXPECT_EQ(fired, 0);
}

// The inner timer is due at once, as its delay is 0 and the clock already stands at 33 ms. It must
// still wait for frame 2, or a timer that keeps remaking itself with no delay would hold a tick
// for ever.
TEST(Timers, TimerMadeInsideATimerWaitsForTheNextTick) {
    test::HeadlessRig rig;
    std::vector<uint64_t> frames;
    rig.rt.After(0, [&] {
        frames.push_back(rig.rt.Frame());
        rig.rt.After(0, [&] { frames.push_back(rig.rt.Frame()); });
    });
    rig.Ticks(3);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2}));
}

TEST(FrameHandlers, RunInRegistrationOrderAndReplaceInPlace) {
    test::HeadlessRig rig;
    std::string order;
    rig.rt.AddFrameHandler("a", [&] { order += "a"; });
    rig.rt.AddFrameHandler("b", [&] { order += "b"; });
    rig.rt.AddFrameHandler("c", [&] { order += "c"; });
    // Adding a name that is already there swaps the callback and keeps its place, so the pass
    // starts with "A" and doesn't end with it.
    rig.rt.AddFrameHandler("a", [&] { order += "A"; });
    rig.rt.Tick();
    EXPECT_EQ(order, "Abc");
    EXPECT_TRUE(rig.rt.HasFrameHandler("b"));
    rig.rt.RemoveFrameHandler("b");
    EXPECT_FALSE(rig.rt.HasFrameHandler("b"));
    order.clear();
    rig.rt.Tick();
    EXPECT_EQ(order, "Ac");
}

// In the first pass "self" removes itself and "later", which has not run yet and so is skipped,
// while "added" has to wait. That leaves "sr". In the second pass the replaced "replacer" keeps
// its place ahead of "added", which gives "Rn".
TEST(FrameHandlers, ChangesInsideAPassAreSafe) {
    test::HeadlessRig rig;
    std::string order;
    int selfRuns = 0;
    rig.rt.AddFrameHandler("self", [&] {
        ++selfRuns;
        order += "s";
        // The handler goes on using its captures after this call, so the list must keep a removed
        // callback alive until it returns.
        rig.rt.RemoveFrameHandler("self");  // removes the running handler
        rig.rt.RemoveFrameHandler("later");
        rig.rt.AddFrameHandler("added", [&] { order += "n"; });
    });
    rig.rt.AddFrameHandler("later", [&] { order += "L"; });
    rig.rt.AddFrameHandler("replacer", [&] {
        order += "r";
        rig.rt.AddFrameHandler("replacer", [&] { order += "R"; });  // replaces itself while running
    });
    rig.rt.Tick();
    EXPECT_EQ(order, "sr");
    rig.rt.Tick();
    EXPECT_EQ(order, "srRn");
    EXPECT_EQ(selfRuns, 1);
}

// With every slot the list made in use, a handler replacing itself while running makes the list
// grow in the middle of the replacement: the new one still runs from the next pass, in its place.
TEST(FrameHandlers, AHandlerReplacesItselfWhenEverySlotIsInUse) {
    test::HeadlessRig rig;
    std::string order;
    // These handlers do nothing; they only fill slots ahead of "replacer". "last" marks the place
    // after it: "rL" in the first pass, then "RL" twice, shows that the new callback neither moved
    // nor ran early.
    constexpr int kOthers = 64;  // more than the list holds at first
    for (int i = 0; i < kOthers; ++i) rig.rt.AddFrameHandler("other" + std::to_string(i), [] {});
    rig.rt.AddFrameHandler("replacer", [&] {
        order += "r";
        rig.rt.AddFrameHandler("replacer", [&] { order += "R"; });
    });
    rig.rt.AddFrameHandler("last", [&] { order += "L"; });
    rig.rt.Tick();
    rig.rt.Tick();
    rig.rt.Tick();
    EXPECT_EQ(order, "rLRLRL");
}

// Order after each step of a sequence: "+x" adds x, "=x" adds x again (a new callback, shown as
// X), "-x" removes x, "|" runs a pass and records what ran.
TEST(FrameHandlers, OrderHoldsAcrossRemoveAndReAdd) {
    struct Row {
        const char* steps;
        const char* ran;  // each pass's run, separated by "|"
    } rows[] = {
        {"+a +b +c |", "abc"},
        {"+a +b +c -b |", "ac"},
        {"+a +b -a +a |", "ba"},
        {"+a +b +c =a |", "Abc"},
        {"+a +b +c -b +d +b |", "acdb"},
        {"+a +b +c -a -b -c +c +b +a |", "cba"},
        {"+a +b | -a +c | +a |", "ab|bc|bca"},
        {"+a +b +c | =b -a | +a =c |", "abc|Bc|BCa"},
        {"+a | -a | +b +a | -b +c |", "a||ba|ac"},
    };
    // For "+a +b | -a +c | +a |" the passes run a b, then b c, then b c a: a name that was removed
    // comes back at the end, not in its old place.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.steps);
        test::HeadlessRig rig;
        std::string ran;
        std::string passes;
        std::istringstream in(row.steps);
        for (std::string step; in >> step;) {
            if (step == "|") {
                ran.clear();
                rig.rt.Tick();
                passes += ran + "|";
                continue;
            }
            const char name[2] = {step[1], 0};
            // "=" goes through the same AddFrameHandler call as "+"; only the recorded letter
            // differs, so "=b" records 'B' and shows that the new callback ran.
            const char shown = step[0] == '=' ? static_cast<char>(step[1] - 'a' + 'A') : step[1];
            if (step[0] == '-') {
                rig.rt.RemoveFrameHandler(name);
            } else {
                // The letter is copied because it ends with this loop step, while the handler runs
                // in a later one. The string is shared by reference so that a pass can be read
                // after its Tick.
                rig.rt.AddFrameHandler(name, [&ran, shown] { ran += shown; });
            }
        }
        // Drops the separator after the last pass. A pass with no handlers still adds its own,
        // which is how "a||ba|ac" shows the empty second pass.
        if (!passes.empty()) passes.pop_back();
        EXPECT_EQ(passes, row.ran);
    }
}

// A battle's handlers capture a weak pointer and a function; their names are longer than a short
// string holds. Once the list has seen as many at once, adding and removing them allocates nothing.
TEST(FrameHandlers, AddingAndRemovingAfterWarmUpAllocatesNothing) {
    test::HeadlessRig rig;
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> weak = owner;
    void (*step)(int&) = [](int& n) { ++n; };
    const std::string names[] = {"PanCameraAnimation", "ShakeCameraAnimation", "GameAnimation",
                                 "HitFeedbackLayerFollow", "a"};
    auto handler = [weak, step] {
        if (auto held = weak.lock()) step(*held);
    };
    // Covers adding, replacing in place, removing, adding again and replacing from inside a
    // handler, and ends with an empty list so that the rounds are alike. The last Tick runs with
    // nothing registered.
    auto cycle = [&] {
        for (const std::string& name : names) rig.rt.AddFrameHandler(name, handler);
        rig.rt.Tick();
        rig.rt.AddFrameHandler(names[1], handler);  // replaces in place
        rig.rt.RemoveFrameHandler(names[0]);
        rig.rt.Tick();
        rig.rt.AddFrameHandler(names[0], handler);
        rig.rt.AddFrameHandler("replacer", [&rig] { rig.rt.AddFrameHandler("replacer", [] {}); });
        rig.rt.Tick();
        for (const std::string& name : names) rig.rt.RemoveFrameHandler(name);
        rig.rt.RemoveFrameHandler("replacer");
        rig.rt.Tick();
    };
    // The first round may allocate while the list grows, so counting starts after it.
    cycle();
    const long before = bm::test::Allocations();
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(bm::test::Allocations() - before, 0);
    // There are 21 rounds, the warm-up and 20 counted ones. The passes of a round step the owner 5
    // times, 4 times with names[0] removed, then 5 again, as "replacer" doesn't touch it: 21 * 14
    // = 294.
    EXPECT_EQ(*owner, 21 * (5 + 4 + 5));
    EXPECT_FALSE(rig.rt.HasFrameHandler(names[2]));
}

// What the frame handlers hold: a small capture inline, a large one boxed, both moved whole; an
// empty one reports its call as an empty std::function does.
TEST(InlineFn, CallsWhatItHoldsAndMovesIt) {
    int calls = 0;
    // Sixteen longs make the capture too big to sit inline. The 7 in the last element shows that
    // the whole array was carried over: 1 + 7 = 8 calls, then 15 after the move.
    std::array<long, 16> big{};
    big[15] = 7;
    InlineFn<void()> small = [&calls] { ++calls; };
    InlineFn<void()> large = [&calls, big] { calls += static_cast<int>(big[15]); };
    small();
    large();
    EXPECT_EQ(calls, 8);
    InlineFn<void()> moved = std::move(large);
    EXPECT_FALSE(static_cast<bool>(large));
    moved();
    EXPECT_EQ(calls, 15);
    // Wrapping an empty std::function must give an empty InlineFn, not one that holds something
    // and fails only when called.
    InlineFn<void()> empty = std::function<void()>();
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_THROW(empty(), std::bad_function_call);
}

// At 0.5 the quadratic curves give 0.5 * 0.5 = 0.25 and 1 - 0.25 = 0.75. The last two rows ask for
// clamping: without it OutQuad at -1 would give -3 and InQuad at 2 would give 4.
TEST(Easing, PureValues) {
    struct Row {
        Ease ease;
        double t, expected;
    } rows[] = {{Ease::Linear, 0, 0},   {Ease::Linear, 0.5, 0.5},   {Ease::Linear, 1, 1},
                {Ease::InQuad, 0, 0},   {Ease::InQuad, 0.5, 0.25},  {Ease::InQuad, 1, 1},
                {Ease::OutQuad, 0, 0},  {Ease::OutQuad, 0.5, 0.75}, {Ease::OutQuad, 1, 1},
                {Ease::OutQuad, -1, 0}, {Ease::InQuad, 2, 1}};
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(ApplyEase(r.ease, r.t), r.expected) << static_cast<int>(r.ease) << " " << r.t;
}

struct EaseCase {
    Ease ease;
    float atHalf;
};
void PrintTo(const EaseCase& c, std::ostream* os) { *os << "ease " << static_cast<int>(c.ease); }

class TweenEase : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEase, FollowsTheClock) {
    test::HeadlessRig rig;
    auto img = rig.Box(nullptr, 0, 0, 4, 4);
    int done = 0;
    rig.rt.To(img, TweenSpec{.time = 200, .ease = GetParam().ease, .x = 100.0f}, [&] { ++done; });
    rig.Ticks(3);  // 100 ms: half the time
    EXPECT_NEAR(img->x, 100 * GetParam().atHalf, 1e-3);
    EXPECT_EQ(done, 0);
    rig.Ticks(3);  // 200 ms
    EXPECT_FLOAT_EQ(img->x, 100);
    EXPECT_EQ(done, 1);
    // Ten more ticks after the end show that the completion runs once and the finished tween is
    // dropped.
    rig.Ticks(10);
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(Eases, TweenEase,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f},
                                           EaseCase{Ease::OutQuad, 0.75f}),
                         bm::PrintedCaseName());

TEST(Tweens, EveryPropertyReachesItsEnd) {
    test::HeadlessRig rig;
    auto img = rig.Box(nullptr, 0, 0, 4, 4);
    auto line = rig.rt.NewLine(&rig.rt.Stage(), 0, 0, 10, 0, 1);
    rig.rt.To(img, TweenSpec{.time = 100,
                             .x = 1.0f,
                             .y = 2.0f,
                             .xScale = 3.0f,
                             .yScale = 4.0f,
                             .rotation = 90.0f,
                             .alpha = 0.25f});
    // Width is tweened on a line, in a tween of its own beside the image's. Both end at tick 3,
    // when the clock reads exactly 100 ms.
    rig.rt.To(line, TweenSpec{.time = 100, .width = 8.0f});
    rig.Ticks(3);
    EXPECT_FLOAT_EQ(img->x, 1);
    EXPECT_FLOAT_EQ(img->y, 2);
    EXPECT_FLOAT_EQ(img->xScale, 3);
    EXPECT_FLOAT_EQ(img->yScale, 4);
    EXPECT_FLOAT_EQ(img->rotation, 90);
    EXPECT_FLOAT_EQ(img->alpha, 0.25f);
    EXPECT_FLOAT_EQ(line->width, 8);
}

TEST(Tweens, DelayWaitsAndReadsStartValuesWhenItStarts) {
    test::HeadlessRig rig;
    auto img = rig.Box(nullptr, 0, 0, 4, 4);
    // The delay ends at 100 ms and the tween at 300 ms, tick 9. Half way it reads 100 + (200 -
    // 100) / 2 = 150; a start value read at creation would give 100 there.
    rig.rt.To(img, TweenSpec{.time = 200, .delay = 100, .x = 200.0f});
    rig.Ticks(2);  // 66 ms: still waiting
    EXPECT_FLOAT_EQ(img->x, 0);
    img->x = 100;  // moved during the delay: the tween starts from here
    rig.Ticks(1);  // 100 ms: starts
    EXPECT_FLOAT_EQ(img->x, 100);
    rig.Ticks(3);  // 200 ms: half way
    EXPECT_FLOAT_EQ(img->x, 150);
    rig.Ticks(3);
    EXPECT_FLOAT_EQ(img->x, 200);
}

TEST(Tweens, GoneTargetOrCancelRunsNothing) {
    test::HeadlessRig rig;
    int done = 0;
    {
        auto img = rig.Box(nullptr, 0, 0, 4, 4);
        rig.rt.To(img, TweenSpec{.time = 100, .x = 5.0f}, [&] { ++done; });
        // The target leaves the stage and the local handle ends with the block before any tick, so
        // the tween's first step already finds it gone.
        img->RemoveSelf();
    }
    auto kept = rig.Box(nullptr, 0, 0, 4, 4);
    TweenId id = rig.rt.To(kept, TweenSpec{.time = 100, .x = 5.0f}, [&] { ++done; });
    rig.rt.CancelTween(id);
    auto other = rig.Box(nullptr, 0, 0, 4, 4);
    rig.rt.To(other, TweenSpec{.time = 100, .y = 5.0f}, [&] { ++done; });
    rig.rt.To(other, TweenSpec{.time = 50, .alpha = 0.0f}, [&] { ++done; });
    // Two tweens with different properties and lengths run on this one object, and a single call
    // has to drop both along with their completions.
    rig.rt.CancelTweensOf(other.get());
    rig.Ticks(10);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(kept->x, 0);
    EXPECT_FLOAT_EQ(other->y, 0);
    EXPECT_FLOAT_EQ(other->alpha, 1);
}

TEST(Tweens, CompletionMayChainAndRemoveTheTarget) {
    test::HeadlessRig rig;
    auto img = rig.Box(nullptr, 0, 0, 4, 4);
    std::weak_ptr<DisplayObject> weak = img;
    rig.rt.To(img, TweenSpec{.time = 100, .x = 10.0f}, [&, raw = img.get()] {
        rig.rt.To(raw->shared_from_this(), TweenSpec{.time = 100, .x = 20.0f},
                  [&, raw] { raw->RemoveSelf(); });
    });
    // Leaves the stage to keep the image alive, which is why the raw pointer in the completions
    // stays valid until RemoveSelf. The weak pointer then shows at tick 6 that nothing in the
    // runtime still holds the object.
    img.reset();
    rig.Ticks(3);
    ASSERT_FALSE(weak.expired());
    EXPECT_FLOAT_EQ(weak.lock()->x, 10);
    rig.Ticks(3);
    EXPECT_TRUE(weak.expired());
}

TEST(SteadyState, TickAllocatesNothing) {
    test::HeadlessRig rig;
    auto img = rig.Box(nullptr, 0, 0, 4, 4);
    int counter = 0;
    rig.rt.AddFrameHandler("count", [&] { ++counter; });
    rig.rt.AddFrameHandler("move", [&] { img->x += 1; });
    rig.rt.After(100000, [] {});
    rig.rt.To(img, TweenSpec{.time = 100000, .rotation = 360.0f});
    rig.rt.To(img, TweenSpec{.time = 100000, .delay = 50, .alpha = 0.0f});
    // Warm-up: the delayed tween starts at tick 2 (66 ms), so whatever its start needs falls
    // outside the count. The timer and the tweens last 100 seconds or more, far beyond the 305
    // ticks, so none of them ends while allocations are counted.
    rig.Ticks(5);
    long probe = bm::test::Allocations();
    auto check = std::make_unique<int>(1);  // the counter does see allocations
    ASSERT_GT(bm::test::Allocations(), probe);
    long before = bm::test::Allocations();
    rig.Ticks(300);
    EXPECT_EQ(bm::test::Allocations() - before, 0);
    EXPECT_EQ(counter, 305);
}

}  // namespace
}  // namespace bm
