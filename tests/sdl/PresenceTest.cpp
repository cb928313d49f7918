// The player is away while any way of leaving holds: focus, minimised, hidden, background.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/Presence.h"

namespace bm {
namespace {

// Feeds made-up SDL events one by one to a Presence and compares Away() after each with an
// expected list. The ways of leaving are tracked apart, so the player is back when the last of
// them ends, not at the first sign of return. No window is opened: the two helpers fill in just
// the event type and, for window events, its subtype.
SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event App(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Both lists need the same length, since the whole vectors are compared.
struct PresenceCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<bool> away;  // after each event
};

// GoogleTest finds this by argument lookup and prints the case name in place of raw bytes.
void PrintTo(const PresenceCase& c, std::ostream* os) { *os << c.name; }

class PresenceTest : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(PresenceTest, AwayWhileAnyWayOfLeavingHolds) {
    // One object lives through the whole sequence, so each result depends on the events before it.
    Presence presence;
    EXPECT_FALSE(presence.Away()) << "a new window has its player";
    std::vector<bool> seen;
    for (const SDL_Event& e : GetParam().events) {
        presence.Apply(e);
        seen.push_back(presence.Away());
    }
    EXPECT_EQ(seen, GetParam().away);
}

// In the minimised case the third event returns the focus, yet the result stays true until the
// window is restored. Likewise, the background case ends at DIDENTERFOREGROUND, not at
// WILLENTERFOREGROUND. The names become test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresenceTest,
    ::testing::Values(
        PresenceCase{"FocusLostAndRegained",
                     {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
                     {true, false}},
        // Minimising also takes the focus; the focus may come back before the window is restored.
        PresenceCase{"MinimisedUntilRestored",
                     {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                      Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_RESTORED)},
                     {true, true, true, false}},
        PresenceCase{"MaximisingRestoresToo",
                     {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_MAXIMIZED)},
                     {true, false}},
        PresenceCase{"HiddenUntilShown",
                     {Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN)},
                     {true, false}},
        PresenceCase{"BackgroundUntilInFrontAgain",
                     {App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERBACKGROUND),
                      App(SDL_APP_WILLENTERFOREGROUND), App(SDL_APP_DIDENTERFOREGROUND)},
                     {true, true, true, false}},
        PresenceCase{"OtherEventsChangeNothing",
                     {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_SIZE_CHANGED),
                      Window(SDL_WINDOWEVENT_EXPOSED), App(SDL_APP_LOWMEMORY)},
                     {true, true, true, true}}),
    [](const ::testing::TestParamInfo<PresenceCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bm
