// Leaving a battle, by any way out: nothing the battle plays is heard in the next scene, save the
// level music that the comic after a victory takes on. Stopping play ends the stroke in progress, so
// Resume never starts the saw without a finger.

#include "BattleFixture.h"
#include "CaseName.h"
#include "audio/AudioSystem.h"
#include "battle/BattleEnd.h"
#include "battle/PauseScreen.h"

namespace bm::battletest {
namespace {

constexpr int kMotor = AudioSystem::kMotorChannel;
constexpr int kLevelMusic = AudioSystem::kLevelChannel;

class LeavingSoundTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        RegisterStandIns({"mainmenu", "ComicPanel", "BattleSetup", "sceneLoad", "LevelSelection", "Shop"});
    }
    Audio& audio() { return rt().GetAudio(); }
    /// Play under way with the chainsaw held down in the street: its motor and the level music run.
    BattleState& SawRunning() {
        BattleSetup s;
        s.weapon = 5;
        s.weaponLevels = {1, 0, 0, 0, 1, 0, 0};
        BattleState& b = StartPlay(s);
        Touch(TouchPhase::Began, 240, 220);
        Touch(TouchPhase::Moved, 260, 222);
        rt().Tick();
        EXPECT_TRUE(b.Weapon.GetChainsawRunning());
        EXPECT_TRUE(audio().IsActive(kMotor));
        EXPECT_EQ(audio().FileOn(kMotor), "Sound/Chainsaw.mp3");
        EXPECT_TRUE(audio().IsActive(kLevelMusic));
        return b;
    }
};

struct WayOut {
    const char* name;
    void (*leave)(BattleTest& t, BattleState& b);
    bool musicPlaysOn;
};

void PrintTo(const WayOut& c, std::ostream* os) { *os << c.name; }

class LeavingSoundWayTest : public LeavingSoundTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(LeavingSoundWayTest, NoBattleSoundOutlivesTheBattle) {
    BattleState& b = SawRunning();
    const std::weak_ptr<BattleState> battle = b.weak_from_this();
    GetParam().leave(*this, b);
    // Until the old scene is gone, any transition over (a scene may change on through a loading
    // screen, but the battle is behind it by then).
    for (int i = 0; i < 60 && !battle.expired(); ++i) rt().Tick();
    ASSERT_TRUE(battle.expired()) << "the battle was not left";
    EXPECT_FALSE(audio().IsActive(kMotor)) << "the motor runs on in " << rt().CurrentSceneName();
    EXPECT_EQ(audio().IsActive(kLevelMusic), GetParam().musicPlaysOn);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingSoundWayTest,
    ::testing::Values(
        WayOut{"SceneChangeAtOnce",
               [](BattleTest&, BattleState& b) { b.rt.GotoScene("mainmenu", Transition::None); }, false},
        WayOut{"SceneChangeWithAFade",
               [](BattleTest&, BattleState& b) { b.rt.GotoScene("LevelSelection", Transition::CrossFade); },
               false},
        WayOut{"AnotherBattle",
               [](BattleTest&, BattleState& b) { b.rt.GotoScene("gameplay", Transition::None); }, false},
        WayOut{"Quit", [](BattleTest&, BattleState& b) { ExitGame(b, nullptr); }, false},
        WayOut{"Replay", [](BattleTest&, BattleState& b) { RestartGame(b); }, false},
        WayOut{"ContinueToTheComic", [](BattleTest&, BattleState& b) { ExitGamePlayComic(b, nullptr); },
               true}),
    [](const ::testing::TestParamInfo<WayOut>& way) { return std::string(way.param.name); });

// The player leaves mid-stroke (the window loses focus, which pauses as the pause button does) and
// lets go while away; the release reaches the pause screen, not the saw. Resume must not bring the
// motor back, nor draw fuel, until a new touch starts it.
TEST_F(LeavingSoundTest, ResumeAfterAPauseMidStrokeLeavesTheSawStopped) {
    BattleState& b = SawRunning();
    PauseF(b);
    rt().Tick();
    EXPECT_FALSE(audio().IsActive(kMotor)) << "a pause silences the motor";
    Touch(TouchPhase::Ended, 262, 222);
    rt().Tick();
    ResumeGame(b);
    for (int i = 0; i < 3; ++i) rt().Tick();  // the attack input is back
    ASSERT_FALSE(b.Pause.GetPaused());
    const double fuel = b.Vitals.GetFuel();
    for (int i = 0; i < 30; ++i) rt().Tick();
    EXPECT_FALSE(b.Weapon.GetChainsawRunning());
    EXPECT_FALSE(audio().IsActive(kMotor)) << "the motor runs with no finger down";
    EXPECT_DOUBLE_EQ(b.Vitals.GetFuel(), fuel) << "fuel drawn with no finger down";
    // A new touch starts it again as ever.
    Touch(TouchPhase::Began, 240, 220);
    rt().Tick();
    EXPECT_TRUE(b.Weapon.GetChainsawRunning());
    EXPECT_TRUE(audio().IsActive(kMotor));
}

}  // namespace
}  // namespace bm::battletest
