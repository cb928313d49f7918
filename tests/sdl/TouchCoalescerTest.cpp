// Touches reach the game as a phone delivers them: one moved event per finger between two ticks.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/TouchCoalescer.h"

namespace bm {
namespace {

// One raw touch as it is handed to the coalescer; the order in the list is the order of arrival.
struct In {
    TouchPhase phase;
    float x, y;
    int id;
};

struct CoalesceCase {
    const char* name;
    std::vector<In> in;
    std::vector<std::string> out;  // "phase x,y #id" as the runtime's listener sees them
};

// GoogleTest finds this function through the type's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const CoalesceCase& c, std::ostream* os) { *os << c.name; }

class TouchCoalescerTest : public ::testing::TestWithParam<CoalesceCase> {};

// Feeds all touches of a case in one go, delivers them once and compares what the listener
// recorded. For ManyMovesBecomeTheLast, a begin at 10,10 and four moves go in, and only the begin
// and the last move, 30,14, come out.
TEST_P(TouchCoalescerTest, DeliversInOrderWithOneMovedPerFinger) {
    HeadlessBackend backend(testing::TempDir(), "");
    Runtime rt(backend.Get());
    std::vector<std::string> seen;
    rt.AddTouchListener("record", [&](const TouchEvent& e) {
        // Cutting the coordinates to whole numbers keeps the expected strings short. The inputs
        // are whole numbers, so nothing is lost.
        seen.push_back(std::string(PhaseName(e.phase)) + " " + std::to_string(static_cast<int>(e.x)) + "," +
                       std::to_string(static_cast<int>(e.y)) + " #" + std::to_string(e.id));
        return true;
    });
    TouchCoalescer touches;
    // Moves merge only within one touch. In TheNextTouchKeepsItsOwnMove the move to 15,10 must
    // come out before the end at 16,10, and the move to 44,40 after the second begin; merging
    // across the end would lose the first. In FingersKeepTheirOwnMoves the moves of finger 1 to
    // 20,10 and 30,10 still merge although a move of finger 2 lies between them.
    for (const In& e : GetParam().in) touches.Add(e.phase, e.x, e.y, e.id);
    EXPECT_TRUE(seen.empty()) << "nothing reaches the game before the tick";
    touches.Deliver(rt);
    EXPECT_EQ(seen, GetParam().out);
    EXPECT_TRUE(touches.Pending().empty());
    // The record is emptied first, so anything found after the second delivery can only come from
    // touches that were kept by mistake.
    seen.clear();
    touches.Deliver(rt);
    EXPECT_TRUE(seen.empty()) << "a second delivery repeats nothing";
}

// One-letter names keep each case's list of touches on a line or two.
constexpr TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, E = TouchPhase::Ended,
                     C = TouchPhase::Cancelled;

// The runtime follows one finger at a time, so the cases with two fingers end the first before the
// second begins, or show only the first finger's events.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchCoalescerTest,
    ::testing::Values(
        CoalesceCase{"ManyMovesBecomeTheLast",
                     {{B, 10, 10, 0}, {M, 12, 10, 0}, {M, 15, 11, 0}, {M, 19, 12, 0}, {M, 30, 14, 0}},
                     {"began 10,10 #0", "moved 30,14 #0"}},
        CoalesceCase{
            "TheNextTouchKeepsItsOwnMove",
            {{B, 10, 10, 0}, {M, 12, 10, 0}, {M, 15, 10, 0}, {E, 16, 10, 0}, {B, 40, 40, 0}, {M, 44, 40, 0}},
            {"began 10,10 #0", "moved 15,10 #0", "ended 16,10 #0", "began 40,40 #0", "moved 44,40 #0"}},
        CoalesceCase{"TheEndKeepsItsOwnPoint",
                     {{B, 5, 5, 0}, {M, 50, 5, 0}, {E, 60, 5, 0}},
                     {"began 5,5 #0", "moved 50,5 #0", "ended 60,5 #0"}},
        CoalesceCase{"AShortTapStaysATap",
                     {{B, 100, 100, 0}, {E, 100, 100, 0}},
                     {"began 100,100 #0", "ended 100,100 #0"}},
        CoalesceCase{"ACancelEndsTheMoves",
                     {{B, 1, 1, 0}, {M, 2, 1, 0}, {M, 3, 1, 0}, {C, 3, 1, 0}},
                     {"began 1,1 #0", "moved 3,1 #0", "cancelled 3,1 #0"}},
        CoalesceCase{"FingersKeepTheirOwnMoves",
                     {{B, 10, 10, 1}, {B, 200, 10, 2}, {M, 20, 10, 1}, {M, 210, 10, 2}, {M, 30, 10, 1}},
                     {"began 10,10 #1", "moved 30,10 #1"}},
        CoalesceCase{
            "ASecondFingerAfterTheFirstHasGone",
            {{B, 10, 10, 1},
             {M, 20, 10, 1},
             {E, 25, 10, 1},
             {B, 200, 10, 2},
             {M, 210, 10, 2},
             {M, 220, 12, 2}},
            {"began 10,10 #1", "moved 20,10 #1", "ended 25,10 #1", "began 200,10 #2", "moved 220,12 #2"}}),
    [](const ::testing::TestParamInfo<CoalesceCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bm
