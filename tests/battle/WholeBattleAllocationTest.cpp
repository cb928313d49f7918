// A whole real battle, counted frame by frame: once it is built, its frames of play allocate
// nothing. Zombies, splashes, crowbars, hit marks and the swipe trail come from what the build made.
// Its end allocates nothing either: the result, defeat and game-over screens were built with it.

#include <cstdio>
#include <string>

#include "BattleFixture.h"
#include "ScriptedPlayer.h"
#include "battle/Camera.h"
#include "battle/Weapons.h"
#include "support/CountingNew.h"
#include "support/Find.h"
#include "support/RoomyConsole.h"

namespace bm::battletest {
namespace {

struct WholeBattle {
    int frames = 0;
    int kills = 0;
    bool won = false;
    long allocations = 0;
    int framesAllocating = 0;
    int worstFrame = -1;
    long worst = 0;
    // Frames in which the battle registered a frame handler (play starting, a camera move or shake
    // beginning): counted with the rest, and told apart to show where an allocation came from.
    int registrationFrames = 0;
    long registrationAllocations = 0;
    // The frame play ends in shows the result screen and saves the profile: not play, told apart
    // (and held to nothing by BattleEndAllocationTest).
    long endAllocations = 0;
    size_t sounds = 0;
    int grown = 0;
};

// Every few frames a quick tap on the head of the front-most zombie in reach, or on a crowbar.
class Shooter {
  public:
    explicit Shooter(Runtime& rt) : rt_(rt) {}
    void Act(BattleState& b) {
        if (++frame_ % 6 != 0 || !b.Layers.GetEnemyLayer()) return;
        Group& layer = *b.Layers.GetEnemyLayer();
        for (size_t i = layer.NumChildren(); i-- > 0;) {
            Rect target;
            if (auto* e = AsEnemy(layer.ChildAt(i))) {
                if (!e->IsActive()) continue;
                target = e->Part(PartId::Head).sprite->ScreenBounds();
            } else if (auto* thrown = AsThrown(layer.ChildAt(i))) {
                target = thrown->ScreenBounds();
            }
            if (target.empty) continue;
            const float x = (target.x1 + target.x2) / 2, y = (target.y1 + target.y2) / 2;
            if (x < 5 || x > 475 || y < 52 || y > 318) continue;
            rt_.HandleTouch(TouchPhase::Began, x, y);
            rt_.HandleTouch(TouchPhase::Ended, x, y);
            return;
        }
    }

  private:
    Runtime& rt_;
    int frame_ = 0;
};

struct Fight {
    const char* name;
    int level;
    int weapon;
    bool taps;  // a gun: taps, else swipes
};

class WholeBattleAllocationTest : public BattleTest {
  protected:
    // By default the level-5 battle the benchmark plays: the axe at level 10, a swipe every 8 frames.
    WholeBattle Play(int level, int weapon = 4, bool taps = false) {
        BattleSetup s;
        s.level = level;
        s.weapon = weapon;
        s.weaponLevels = {1, 0, 0, 0, 0, 0, 0};
        s.weaponLevels[static_cast<size_t>(weapon - 1)] = 10;
        s.armor = 1000;
        s.ammo = 100000;
        s.fuel = 100000;
        s.sound = true;  // every blow, sever and death plays its take, and the level's music runs
        s.music = true;
        BattleState& b = Start(s);
        ScriptedPlayer player(rt(), 8);
        Shooter shooter(rt());
        WholeBattle run;
        auto handlers = [this] {
            return std::string() + (rt().HasFrameHandler(kGameAnimation) ? "g" : "") +
                   (rt().HasFrameHandler(kPanCameraAnimation) ? "p" : "") +
                   (rt().HasFrameHandler(kShakeCameraAnimation) ? "s" : "");
        };
        for (; run.frames < 30 * 60 * 5; ++run.frames) {
            if (b.Stage.GameState == "Gameplay" && !rt().HasFrameHandler(kGameAnimation)) break;
            const std::string before = handlers();
            const long allocationsBefore = test::Allocations();
            if (taps) {
                shooter.Act(b);
            } else {
                player.Act(b);
            }
            rt().Tick();
            const long made = test::Allocations() - allocationsBefore;
            const std::string after = handlers();
            bool registered = false;
            for (char c : after) registered = registered || before.find(c) == std::string::npos;
            const bool ended = before.find('g') != std::string::npos && after.find('g') == std::string::npos;
            if (ended) {
                run.endAllocations += made;
                continue;
            }
            if (registered) {
                run.registrationFrames += 1;
                run.registrationAllocations += made;
            }
            run.allocations += made;
            run.framesAllocating += made > 0 ? 1 : 0;
            if (made > run.worst) {
                run.worst = made;
                run.worstFrame = run.frames;
            }
        }
        run.kills = b.Stage.EnemiesKilled;
        run.won = b.Vitals.GetPlayerLife() > 0 && b.Stage.WavePhase == 2;
        run.grown = b.Pools.grown;
        run.sounds = TakePlayed().size();
        return run;
    }
};

TEST_F(WholeBattleAllocationTest, NoFrameOfPlayAllocates) {
    const Fight fights[] = {
        {"the axe on level 5", 5, 4, false},      {"the axe on level 1", 1, 4, false},
        {"the chainsaw on level 3", 3, 5, false}, {"the shotgun on level 2", 2, 6, true},
        {"the rifle on level 6", 6, 7, true},
    };
    for (const Fight& f : fights) {
        SCOPED_TRACE(f.name);
        const WholeBattle run = Play(f.level, f.weapon, f.taps);
        std::printf(
            "%s: %d frames, %d kills%s; %d frames allocate (%ld allocations, the worst frame %d with %ld); "
            "of them %d register a handler (%ld allocations); ending play %ld; %zu sounds; pools grew by "
            "%d\n",
            f.name, run.frames, run.kills, run.won ? ", won" : "", run.framesAllocating, run.allocations,
            run.worstFrame, run.worst, run.registrationFrames, run.registrationAllocations,
            run.endAllocations, run.sounds, run.grown);
        EXPECT_GE(run.kills, 20);
        EXPECT_GE(run.sounds, 20u) << "the battle played with sound on";
        EXPECT_EQ(run.framesAllocating, 0) << "the worst, frame " << run.worstFrame << ", made " << run.worst;
        EXPECT_EQ(run.allocations, 0);
        EXPECT_EQ(run.grown, 0) << "the pools made at the build fell short";
        // Play starting and the camera's moves and shakes did happen, and cost nothing.
        EXPECT_GT(run.registrationFrames, 0);
        EXPECT_EQ(run.registrationAllocations, 0);
        TearDown();
        SetUp();
    }
}

// The attack input is registered again each time play resumes from the pause screen or a weapon
// is taken up: after the first time that allocates nothing, a blade's touch and a gun's tap alike.
TEST_F(WholeBattleAllocationTest, TheAttackInputRegisteredAgainAllocatesNothing) {
    const Fight weapons[] = {{"the axe's touch", 1, 4, false}, {"the shotgun's tap", 1, 6, true}};
    for (const Fight& f : weapons) {
        SCOPED_TRACE(f.name);
        BattleSetup s;
        s.level = f.level;
        s.weapon = f.weapon;
        s.weaponLevels = {1, 0, 0, 0, 0, 0, 0};
        s.weaponLevels[static_cast<size_t>(f.weapon - 1)] = 1;
        s.ammo = 100;
        BattleState& b = StartPlay(s);
        DisableWeapon(b);
        EnableWeapon(b);  // the first time may size what it needs
        long made = 0;
        for (int i = 0; i < 5; ++i) {
            const long before = test::Allocations();
            DisableWeapon(b);
            EnableWeapon(b);
            made += test::Allocations() - before;
        }
        EXPECT_EQ(made, 0);
        EXPECT_TRUE(b.Weapon.GetAttackInputLive());
        TearDown();
        SetUp();
    }
}

// The frames from the one play ends in to the end screen's buttons and a second beyond them.
struct BattleEnd {
    bool won = false;
    int frames = 0;
    long allocations = 0;  // every one of those frames, the save and the achievements included
    int worstFrame = -1;   // counted from the frame play ends in
    long worst = 0;
    bool buttonsShown = false;
    // Told apart: what the profile's save makes on its own, and the achievements reported.
    long saveAlone = 0;
    size_t unlocks = 0;
};

struct Ending {
    const char* name;
    int level;
    int difficulty;
    int armor;
    bool fights;   // the player swipes; else the zombies are left to kill him
    bool unlocks;  // the victory earns achievements
};

class BattleEndAllocationTest : public BattleTest {
  protected:
    Services::Adapt Adaptation() override {
        return [this](HeadlessBackend&, Backend& b) { b.console = &console_; };
    }

    BattleEnd PlayToTheEnd(const Ending& e) {
        BattleSetup s;
        s.level = e.level;
        s.difficulty = e.difficulty;
        s.weapon = 4;  // the axe: no achievement of a weapon alone
        s.weaponLevels = {1, 0, 0, 10, 0, 0, 0};
        s.armor = e.armor;
        s.ammo = 100000;
        s.fuel = 100000;
        BattleState& b = Start(s);
        ScriptedPlayer player(rt(), 8);
        BattleEnd end;
        size_t reportedBefore = 0;
        int after = -1;  // frames left once the buttons show
        for (int frame = 0; frame < 30 * 60 * 8 && after != 0; ++frame) {
            const bool over = b.End.GetBattleOver();
            if (!over) reportedBefore = services().service.ReportedThisRun().size();
            if (e.fights && !over) player.Act(b);
            const long before = test::Allocations();
            rt().Tick();
            const long made = test::Allocations() - before;
            if (!b.End.GetBattleOver()) continue;
            if (end.frames == 0) end.won = b.Vitals.GetPlayerLife() > 0;
            if (made > end.worst) {
                end.worst = made;
                end.worstFrame = end.frames;
            }
            end.allocations += made;
            ++end.frames;
            if (after > 0) {
                --after;
            } else if (ButtonsShown(b)) {
                end.buttonsShown = true;
                after = 30;
            }
        }
        end.unlocks = services().service.ReportedThisRun().size() - reportedBefore;
        const long before = test::Allocations();
        profile().SaveGameData();
        end.saveAlone = test::Allocations() - before;
        return end;
    }

  private:
    bool ButtonsShown(BattleState& b) {
        const char* name = b.Vitals.GetPlayerLife() > 0 ? "ContinueButton" : "ReplayButton";
        const DisplayObject* button = test::Named(*b.Layers.GetResultLayer(), name, test::Hidden::Invisible);
        return button != nullptr && button->IsShown();
    }
    // The game logs its save; the harness console would keep a copy of each line.
    test::RoomyConsole console_;
};

TEST_F(BattleEndAllocationTest, NeitherEndOfABattleAllocates) {
    const Ending endings[] = {
        {"won on level 1", 1, 1, 1000, true, false},
        // The last area at the top difficulty: its completion and a high score earn achievements.
        {"won on level 5", 5, 100, 1000, true, true},
        {"lost on level 1", 1, 1, 0, false, false},
        {"lost on level 5", 5, 100, 0, false, false},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        const BattleEnd end = PlayToTheEnd(e);
        std::printf(
            "%s: %d frames from the end of play to a second past the buttons, %ld allocations (the worst "
            "frame %d with %ld); a save alone makes %ld; %zu achievements reported\n",
            e.name, end.frames, end.allocations, end.worstFrame, end.worst, end.saveAlone, end.unlocks);
        ASSERT_EQ(end.won, e.fights) << "the battle ended as the case says";
        EXPECT_TRUE(end.buttonsShown);
        EXPECT_EQ(end.unlocks > 0, e.unlocks);
        EXPECT_EQ(end.saveAlone, 0);
        EXPECT_EQ(end.allocations, 0)
            << "the worst, frame " << end.worstFrame << " from the end of play, made " << end.worst;
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace bm::battletest
