// The player leaves the window (focus lost, minimised, hidden, the app sent to the background) and
// comes back: a battle in play is paused as by its pause button and stays paused; everywhere the
// music is held while the player is away and goes on when the player is back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "SdlTestUtil.h"
#include "audio/AudioSystem.h"
#include "battle/BattleState.h"
#include "battle/gameplay.h"
#include "platform/sdl/Window.h"
#include "support/Find.h"
#include "support/WindowGame.h"

namespace bm {
namespace {

// A scripted player drives a real GameWindow that runs on SDL's dummy drivers. Each test lists its
// steps, attaches them as a frame handler and calls Run: a step pushes SDL events, the window's
// loop hands them to the game, and a later step waits for their effect and checks it. What
// happened is read from the images shown on the stage, the state of the audio channels, the
// battle's state and the files saved. When the steps are done or time runs out, the handler pushes
// SDL_QUIT, so a test must also ask Done() after Run returns.
const Image* FindImage(const DisplayObject& root, const std::string& file) {
    return static_cast<const Image*>(test::Find(root, [&](const DisplayObject& object) {
        const auto* image = dynamic_cast<const Image*>(&object);
        return image && image->file == file && image->IsShown();
    }));
}

/// Every file of the documents folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    // Folders are listed in no fixed order; the map sorts by name, so two snapshots compare equal
    // whenever the files and their bytes are the same.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Binary mode, so that no line ending is translated and the comparison is of the bytes
        // themselves.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

/// Steps run one a tick, each until it returns true; then the window is closed.
class Steps {
  public:
    void Add(std::function<bool()> step) { steps_.push_back(std::move(step)); }
    void Attach(Runtime& rt, int maxTicks = 30 * 20) {
        // The handler holds a pointer to this object, which must therefore live until Run returns.
        // It is a persistent one because the steps go on while scenes change.
        rt.AddPersistentFrameHandler("steps", [this, maxTicks] {
            // The quit is pushed on the tick after the last step, or on tick 601 with the default
            // limit. In the second case next_ stays short of the end, which is how Done tells a
            // stuck script from a finished one.
            if (next_ == steps_.size() || ++ticks_ > maxTicks) {
                test::PushType(SDL_QUIT);
                return;
            }
            // At most one step runs a tick, so events pushed by one can reach the game before the
            // next looks. A step that returns false runs again whole, so anything it does before
            // that is repeated.
            if (steps_[next_]()) ++next_;
        });
    }
    bool Done() const { return next_ == steps_.size(); }
    // The index, from 0, of the step that has not finished yet.
    size_t Reached() const { return next_; }

  private:
    std::vector<std::function<bool()>> steps_;
    size_t next_ = 0;
    int ticks_ = 0;
};

struct LeaveCase {
    const char* name;
    Uint32 leaveType;  // SDL_WINDOWEVENT or an app event
    Uint8 leave;       // the window event, for SDL_WINDOWEVENT
    // The same rule as for leaving: the window event beside it is read only if this is
    // SDL_WINDOWEVENT, and is 0 otherwise.
    Uint32 backType;
    Uint8 back;
};

void Push(Uint32 type, Uint8 windowEvent) {
    if (type == SDL_WINDOWEVENT) {
        test::PushWindowEvent(windowEvent);
    } else {
        test::PushType(type);
    }
}

// GoogleTest finds this by its name and prints a failing case as, say, "Minimised" instead of its
// raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class WindowAwayTest : public ::testing::TestWithParam<LeaveCase> {
  protected:
    void SetUp() override {
        // Both drivers have to be chosen before GameWindow starts SDL; the 1 overrides whatever
        // the environment says.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        WindowOptions options;
        options.docs = dir_.File("docs");
        options.assets = BM_ASSETS_DIR;
        window_ = std::make_unique<GameWindow>(options);
        ASSERT_TRUE(window_->Ok());
        app_ = std::make_unique<test::WindowGame>(window_->GetBackend());
        // With music or sound off in the profile, the channels the steps wait for might never
        // become active.
        app_->profile.SetMusicOn(true);
        app_->profile.SetSoundOn(true);
        // Opening a window queues events of its own, such as shown or focus gained. They are
        // gathered and dropped, so that the first leave or return the game sees is the one a step
        // pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The game was built on the window's backend, so it has to go first.
        app_.reset();
        window_.reset();
    }
    Runtime& rt() { return app_->rt; }
    Audio& audio() { return *window_->GetBackend().audio; }
    BattleState* Battle() { return BattleOf(rt().CurrentScene()); }
    // A stopped channel is neither playing nor held, so silence cannot pass for a pause.
    bool Playing(int channel) { return audio().IsActive(channel) && !audio().IsPaused(channel); }
    bool Held(int channel) { return audio().IsActive(channel) && audio().IsPaused(channel); }
    bool PauseScreenUp() { return FindImage(rt().Stage(), "HUDGraphics/PauseBG.png") != nullptr; }
    /// Presses and releases the mouse on the centre of a shown image, as a player's click.
    bool Click(const std::string& file) {
        const Image* image = FindImage(rt().Stage(), file);
        // A step that returns this value tries again on the next tick until the image is shown.
        if (!image) return false;
        const Rect box = image->ScreenBounds();
        const double ppp = window_->PixelsPerPoint();
        // Bounds are in points and mouse events in pixels: a box from 100 to 140 at 2 pixels a
        // point is clicked at x = 240.
        const int x = static_cast<int>((box.x1 + box.x2) / 2 * ppp),
                  y = static_cast<int>((box.y1 + box.y2) / 2 * ppp);
        test::PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        test::PushMouse(SDL_MOUSEBUTTONUP, x, y);
        return true;
    }
    /// Waits a number of ticks.
    static std::function<bool()> Wait(int ticks) {
        // Each call makes its own counter, kept inside the mutable lambda. Wait(3) returns false
        // twice and true on the third tick; the following step runs one tick later.
        return [left = ticks]() mutable { return --left <= 0; };
    }

    // Declared first and so destroyed last: the folder outlives the window and the game that use
    // it.
    test::ScratchDir dir_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<test::WindowGame> app_;
};

TEST_P(WindowAwayTest, ABattleInPlayPausesAsByItsButtonAndStaysPausedWhenThePlayerIsBack) {
    const LeaveCase& c = GetParam();
    rt().GotoScene("gameplay", Transition::None);
    Steps steps;
    // Lives outside the steps, because one step fills it and a much later one compares with it.
    std::map<std::string, std::string> savedBefore;
    steps.Add([&] {
        BattleState* b = Battle();
        return b && b->Stage.GameState == "Gameplay" && Playing(AudioSystem::kLevelChannel);
    });
    steps.Add(Wait(10));
    steps.Add([&] {
        EXPECT_FALSE(PauseScreenUp());
        // Taken just before the player leaves, so that whatever the battle wrote as it started
        // does not count as a change.
        savedBefore = Snapshot(dir_.File("docs"));
        Push(c.leaveType, c.leave);
        return true;
    });
    // Events reach the game between ticks; a busy machine may run two ticks before it reads them.
    steps.Add([&] {
        // Nothing may be checked above this line, since the step repeats until the event has
        // arrived.
        if (!rt().IsAway()) return false;
        BattleState& b = *Battle();
        EXPECT_TRUE(b.Pause.GetPaused());
        EXPECT_TRUE(PauseScreenUp());
        EXPECT_FALSE(rt().HasFrameHandler(kGameAnimation)) << "the street stands still";
        // The pause bears the time of the tick before, as the event came in between ticks, and the
        // clock has since moved on by one. At 30 ticks a second the difference would be 33.3 ms.
        EXPECT_NEAR(static_cast<double>(rt().NowMs() - b.Pause.GetPauseStartTime()), 1000.0 / kTicksPerSecond,
                    1.0)
            << "paused as the player left, before the tick";
        EXPECT_TRUE(Held(AudioSystem::kLevelChannel)) << "the level music is paused";
        return true;
    });
    // A pause that wore off after a few ticks would pass the step above; this wait lets it show.
    steps.Add(Wait(15));
    steps.Add([&] {
        Push(c.backType, c.back);
        return true;
    });
    steps.Add([&] { return !rt().IsAway(); });
    steps.Add(Wait(15));
    steps.Add([&] {
        EXPECT_TRUE(Battle()->Pause.GetPaused()) << "back: the pause screen waits for the player";
        EXPECT_TRUE(PauseScreenUp());
        EXPECT_TRUE(Held(AudioSystem::kLevelChannel)) << "back: the music waits with it";
        EXPECT_EQ(Snapshot(dir_.File("docs")), savedBefore) << "leaving and coming back saves nothing";
        // The click works only if the game reads the mouse again and the pause screen is still up.
        return Click("HUDGraphics/Resume.png");
    });
    steps.Add([&] { return !Battle()->Pause.GetPaused(); });
    // A step of its own, so the screen and the music are looked at a tick after the pause has
    // ended.
    steps.Add([&] {
        EXPECT_FALSE(PauseScreenUp());
        EXPECT_TRUE(Playing(AudioSystem::kLevelChannel)) << "Resume lets the music go on";
        return true;
    });
    steps.Attach(rt());
    EXPECT_EQ(window_->Run(rt()), 0);
    EXPECT_TRUE(steps.Done()) << "stopped at step " << steps.Reached();
}

TEST_P(WindowAwayTest, OutsideBattleOnlyTheMusicPausesAndGoesOn) {
    const LeaveCase& c = GetParam();
    rt().GotoScene("mainmenu", Transition::None);
    Steps steps;
    steps.Add([&] { return Playing(AudioSystem::kMenuChannel); });
    steps.Add([&] {
        Push(c.leaveType, c.leave);
        return true;
    });
    steps.Add([&] {
        if (!rt().IsAway()) return false;
        EXPECT_TRUE(Held(AudioSystem::kMenuChannel));
        EXPECT_EQ(rt().CurrentSceneName(), "mainmenu");
        // Coming back is pushed in the step that checked the absence, so the music is held for
        // only a few ticks here.
        Push(c.backType, c.back);
        return true;
    });
    steps.Add([&] {
        if (rt().IsAway()) return false;
        EXPECT_TRUE(Playing(AudioSystem::kMenuChannel));
        EXPECT_EQ(rt().CurrentSceneName(), "mainmenu");
        return true;
    });
    steps.Attach(rt());
    EXPECT_EQ(window_->Run(rt()), 0);
    EXPECT_TRUE(steps.Done()) << "stopped at step " << steps.Reached();
}

// Runs both tests once for each way of leaving. The lambda names the runs after the case, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, WindowAwayTest,
    ::testing::Values(LeaveCase{"FocusLost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT,
                                SDL_WINDOWEVENT_FOCUS_GAINED},
                      LeaveCase{"Minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT,
                                SDL_WINDOWEVENT_RESTORED},
                      LeaveCase{"Hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT,
                                SDL_WINDOWEVENT_SHOWN},
                      LeaveCase{"Background", SDL_APP_WILLENTERBACKGROUND, 0, SDL_APP_DIDENTERFOREGROUND, 0}),
    [](const ::testing::TestParamInfo<LeaveCase>& param) { return std::string(param.param.name); });

// A fixture of its own for tests written with TEST_F. They run once and not once a case, so they
// must not call GetParam, which has no value here.
class WindowAwayOnceTest : public WindowAwayTest {};

// The loading screen ran on while the player was away: the battle pauses before its first move,
// and music that starts meanwhile waits for the player.
TEST_F(WindowAwayOnceTest, ABattleBuiltWhileThePlayerIsAwayOpensPausedAndSilent) {
    rt().GotoScene("mainmenu", Transition::None);
    Steps steps;
    steps.Add([&] { return Playing(AudioSystem::kMenuChannel); });
    steps.Add([&] {
        test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        return true;
    });
    steps.Add([&] {
        if (!rt().IsAway()) return false;
        // Stopped now, so that PlayMenuMusic below starts the music anew and shows it held from
        // its start.
        app_->audio.StopMenuMusic();
        rt().GotoScene("gameplay", Transition::None);
        return true;
    });
    steps.Add(Wait(3));
    steps.Add([&] {
        BattleState& b = *Battle();
        EXPECT_TRUE(b.Pause.GetPaused());
        // Still the intro: the pause came before play began, not on its first tick.
        EXPECT_EQ(b.Stage.GameState, "Intro");
        EXPECT_TRUE(PauseScreenUp());
        // Music a screen starts while nobody listens waits too.
        app_->audio.PlayMenuMusic();
        EXPECT_TRUE(Held(AudioSystem::kMenuChannel));
        app_->audio.StopMenuMusic();
        test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        return true;
    });
    steps.Add([&] { return !rt().IsAway(); });
    steps.Add(Wait(10));
    steps.Add([&] {
        EXPECT_TRUE(Battle()->Pause.GetPaused());
        EXPECT_EQ(Battle()->Stage.GameState, "Intro") << "the intro waits under the pause screen";
        // Not merely paused: the level music has not been started at all.
        EXPECT_FALSE(audio().IsActive(AudioSystem::kLevelChannel));
        return true;
    });
    steps.Attach(rt());
    EXPECT_EQ(window_->Run(rt()), 0);
    EXPECT_TRUE(steps.Done()) << "stopped at step " << steps.Reached();
}

// A player saws, the window loses the focus mid-stroke (the battle pauses), the button is let go
// while away, and the player comes back and clicks Resume: the saw stays still, silent and drawing
// no fuel until a new press starts it.
TEST_F(WindowAwayOnceTest, ResumeAfterLeavingMidStrokeLeavesTheSawStopped) {
    // The profile is filled before GotoScene, so the battle is built with weapon 5, the one with
    // the chainsaw, in hand and with fuel to burn.
    app_->profile.SetWeaponsLevelArray(5, 1);
    app_->profile.SetSelectedWeapon(5);
    app_->profile.SetRemainingPlayerFuel(100);
    rt().GotoScene("gameplay", Transition::None);
    constexpr int kMotor = AudioSystem::kMotorChannel;
    const double ppp = window_->PixelsPerPoint();
    const int y = static_cast<int>(220 * ppp);
    // Not constant: the step that drags moves it 40 pixels on, and the later release and press use
    // the moved place. The steps hold it by reference.
    int x = static_cast<int>(240 * ppp);
    double fuel = 0;
    Steps steps;
    steps.Add([&] { return Battle() && Battle()->Stage.GameState == "Gameplay"; });
    steps.Add([&] {
        test::PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        test::PushMouse(SDL_MOUSEMOTION, x += 40, y);
        return true;
    });
    steps.Add([&] { return Battle()->Weapon.GetChainsawRunning() && Playing(kMotor); });
    steps.Add([&] {
        test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        return true;
    });
    steps.Add([&] { return rt().IsAway() && Battle()->Pause.GetPaused(); });
    steps.Add([&] {
        // Unlike the music, the motor is stopped and not held, so there is nothing for Resume to
        // bring back.
        EXPECT_FALSE(audio().IsActive(kMotor)) << "the motor sounds through the pause";
        // Queued before the return of the focus, so the game gets the release while it is still
        // away.
        test::PushMouse(SDL_MOUSEBUTTONUP, x, y);
        test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        return true;
    });
    steps.Add([&] { return !rt().IsAway(); });
    steps.Add(Wait(5));
    steps.Add([&] { return Click("HUDGraphics/Resume.png"); });
    steps.Add([&] { return !Battle()->Pause.GetPaused(); });
    steps.Add(Wait(5));
    steps.Add([&] {
        // Read a few ticks after Resume, as the level that the next 30 ticks must not lower.
        fuel = Battle()->Vitals.GetFuel();
        return true;
    });
    steps.Add(Wait(30));
    steps.Add([&] {
        BattleState& b = *Battle();
        EXPECT_FALSE(b.Weapon.GetChainsawRunning()) << "the saw runs with no finger down";
        EXPECT_FALSE(audio().IsActive(kMotor)) << "the motor sounds with no finger down";
        EXPECT_DOUBLE_EQ(b.Vitals.GetFuel(), fuel) << "fuel drawn with no finger down";
        test::PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        return true;
    });
    // The counter-proof: the same press does start the saw, so its silence before was not for want
    // of fuel or input.
    steps.Add([&] { return Battle()->Weapon.GetChainsawRunning() && Playing(kMotor); });
    steps.Add([&] {
        test::PushMouse(SDL_MOUSEBUTTONUP, x, y);
        return true;
    });
    steps.Attach(rt());
    EXPECT_EQ(window_->Run(rt()), 0);
    EXPECT_TRUE(steps.Done()) << "stopped at step " << steps.Reached();
}

}  // namespace
}  // namespace bm
