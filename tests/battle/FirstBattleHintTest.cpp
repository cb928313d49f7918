// The first battle's lesson: shown over the intro only while the player has never won a battle, it
// stands beside the first zombie and goes at the first blow that lands.

#include "BattleFixture.h"
#include "battle/FirstBattleHint.h"
#include "battle/Weapons.h"
#include "battle/enemies/Enemy.h"

namespace bm::battletest {
namespace {

DisplayObject* Hint(BattleState& b) {
    for (size_t i = 0; i < b.Layers.GetHudLayer()->NumChildren(); ++i)
        if (b.Layers.GetHudLayer()->ChildAt(i)->name == kFirstBattleHint)
            return b.Layers.GetHudLayer()->ChildAt(i);
    return nullptr;
}

// Anything of the hint still drawn, fading or not.
bool HintDrawn(BattleState& b) {
    for (size_t i = 0; i < b.Layers.GetHudLayer()->NumChildren(); ++i) {
        DisplayObject* child = b.Layers.GetHudLayer()->ChildAt(i);
        if (child->name.rfind(kFirstBattleHint, 0) == 0 && child->IsShown() && child->alpha > 0) return true;
    }
    return false;
}

std::string TextsOf(DisplayObject* hint) {
    std::string out;
    auto* group = dynamic_cast<Group*>(hint);
    for (size_t i = 0; group && i < group->NumChildren(); ++i)
        if (auto* t = dynamic_cast<Text*>(group->ChildAt(i))) out += t->GetText() + "|";
    return out;
}

std::vector<Enemy*> Zombies(BattleState& b) {
    std::vector<Enemy*> out;
    for (size_t i = 0; i < b.Layers.GetEnemyLayer()->NumChildren(); ++i)
        if (Enemy* e = AsEnemy(b.Layers.GetEnemyLayer()->ChildAt(i))) out.push_back(e);
    return out;
}

bool Overlap(const Rect& a, const Rect& c) {
    return a.x1 < c.x2 && c.x1 < a.x2 && a.y1 < c.y2 && c.y1 < a.y2;
}

struct HintCase {
    const char* name;
    int totalKills;
    int highestLevel;
    int highScore;
    int weapon;
    bool shown;
    const char* lesson;
};

class FirstBattleHintTest : public BattleTest, public ::testing::WithParamInterface<HintCase> {};

// No screen raises the kill count, so it cannot tell a veteran from a new player: a victory can.
TEST_P(FirstBattleHintTest, ShowsOverTheIntroOnlyBeforeTheFirstVictory) {
    const HintCase& c = GetParam();
    profile().SetTotalKills(c.totalKills);
    profile().SetHighestLevelUnlocked(c.highestLevel);
    profile().SetPlayerHighScore(c.highScore);
    BattleSetup setup;
    setup.weapon = c.weapon;
    setup.weaponLevels = {1, 1, 1, 1, 1, 1, 1};
    BattleState& b = Start(setup);
    ASSERT_EQ(b.Stage.GameState, "Intro");
    DisplayObject* hint = Hint(b);
    EXPECT_EQ(hint != nullptr && hint->IsShown(), c.shown);
    if (!c.shown) return;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(TextsOf(hint), std::string(c.lesson) + "|");
    const Rect r = hint->ScreenBounds();
    EXPECT_GE(r.x1, 0);
    EXPECT_LE(r.x2, 480);
    EXPECT_GE(r.y1, 72) << "clear of the HUD";
    EXPECT_LE(r.y2, 320);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, FirstBattleHintTest,
    ::testing::Values(HintCase{"NewProfile", 0, 1, 0, 1, true, "SWIPE TO SLASH"},
                      HintCase{"NewProfileWithTheChainsaw", 0, 1, 0, 5, true, "SWIPE TO SLASH"},
                      HintCase{"NewProfileWithTheShotgun", 0, 1, 0, 6, true, "TAP TO SHOOT"},
                      HintCase{"NewProfileWithTheRifle", 0, 1, 0, 7, true, "TAP TO SHOOT"},
                      HintCase{"LostBattlesOnly", 40, 1, 0, 1, true, "SWIPE TO SLASH"},
                      HintCase{"AfterAVictory", 0, 2, 1830, 1, false, ""},
                      HintCase{"WonTheLastArea", 0, 5, 2400, 6, false, ""},
                      HintCase{"HighScoreKept", 0, 1, 900, 1, false, ""},
                      HintCase{"Veteran", 250, 5, 9000, 6, false, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class FirstBattleHintPlayTest : public BattleTest, public ::testing::WithParamInterface<LocalDate> {};

// The first zombie's lane follows the day's seed; whichever it is, the plate hides no part of it,
// frame by frame, until a second zombie comes in.
TEST_P(FirstBattleHintPlayTest, StandsBesideTheFirstZombieAndHidesNone) {
    BattleSetup setup;
    setup.date = GetParam();
    BattleState& b = StartPlay(setup);
    ASSERT_NE(Hint(b), nullptr) << "still there as play begins";
    int checked = 0;
    for (int frame = 0; frame < 150; ++frame) {
        const std::vector<Enemy*> zombies = Zombies(b);
        if (zombies.size() > 1) break;
        if (DisplayObject* hint = Hint(b); hint && !zombies.empty()) {
            EXPECT_FALSE(Overlap(hint->ScreenBounds(), zombies[0]->ScreenBounds()))
                << "frame " << frame << " of play: the plate covers the zombie at x " << zombies[0]->x;
            ++checked;
        }
        Frames(1);
    }
    EXPECT_GT(checked, 20);
    Frames(12);
    EXPECT_TRUE(Zombies(b).size() < 2 || !HintDrawn(b)) << "a second zombie could come in behind it";
}

INSTANTIATE_TEST_SUITE_P(Days, FirstBattleHintPlayTest,
                         ::testing::Values(LocalDate{2027, 1, 1}, LocalDate{2027, 1, 3},
                                           LocalDate{2027, 1, 5}, LocalDate{2027, 1, 8},
                                           LocalDate{2027, 1, 14}, LocalDate{2026, 12, 23}),
                         [](const auto& day) {
                             return "Day" + std::to_string(day.param.month) + "_" +
                                    std::to_string(day.param.day);
                         });

class FirstBattleHintBlowTest : public BattleTest, public ::testing::WithParamInterface<int> {};

// The first blow is the lesson learnt: the hint goes with it, not seconds later.
TEST_P(FirstBattleHintBlowTest, GoesAtTheFirstBlowThatLands) {
    BattleSetup setup;
    setup.weapon = GetParam();
    setup.weaponLevels = {1, 1, 1, 1, 1, 1, 1};
    BattleState& b = StartPlay(setup);
    Frames(12);  // the first zombie has risen
    std::vector<Enemy*> zombies = Zombies(b);
    ASSERT_EQ(zombies.size(), 1u);
    ASSERT_TRUE(HintDrawn(b));
    // Held, so that a blow that kills it outright still leaves it to read.
    ObjectRef held;
    for (const ObjectRef& child : b.Layers.GetEnemyLayer()->Children())
        if (child.get() == zombies[0]) held = child;
    ASSERT_TRUE(held);
    auto lifeLeft = [&] {
        double sum = 0;
        for (size_t i = 0; i < zombies[0]->NumChildren(); ++i)
            if (const EnemyPart* part = zombies[0]->PartAtChild(i)) sum += part->Life;
        return sum;
    };
    const double before = lifeLeft();
    const Rect body = zombies[0]->ScreenBounds();
    const float cx = (body.x1 + body.x2) / 2, cy = std::max(body.y1 + 80, 160.0f);
    if (b.Weapon.GetWeaponClass() == "Range") {
        Tap(cx, cy);
    } else {
        Swipe(cx - 50, cy, cx + 50, cy, 5);
    }
    ASSERT_LT(lifeLeft(), before) << "the blow did not land";
    Frames(9);  // its fade, about a quarter of a second
    EXPECT_FALSE(HintDrawn(b)) << "still shown after the blow landed";
}

INSTANTIATE_TEST_SUITE_P(Weapons, FirstBattleHintBlowTest, ::testing::Values(1, 6),
                         [](const auto& weapon) { return weapon.param == 1 ? "Knife" : "Shotgun"; });

struct SwitchCase {
    const char* name;
    int from, to;
    const char* lesson;
};

class FirstBattleHintSwitchTest : public BattleTest, public ::testing::WithParamInterface<SwitchCase> {};

// A weapon taken from the weapon panel before any blow has landed: the lesson is the new weapon's,
// on one plate.
TEST_P(FirstBattleHintSwitchTest, TellsTheWeaponNowInHand) {
    const SwitchCase& c = GetParam();
    BattleSetup setup;
    setup.weapon = c.from;
    setup.weaponLevels = {1, 1, 1, 1, 1, 1, 1};
    BattleState& b = StartPlay(setup);
    ASSERT_NE(Hint(b), nullptr);
    EquipWeapon(b, c.to);
    Frames(9);  // past any fade
    ASSERT_NE(Hint(b), nullptr) << "the lesson went with the switch, no blow landed";
    EXPECT_EQ(TextsOf(Hint(b)), std::string(c.lesson) + "|");
    int plates = 0;
    for (size_t i = 0; i < b.Layers.GetHudLayer()->NumChildren(); ++i) {
        DisplayObject* child = b.Layers.GetHudLayer()->ChildAt(i);
        if (child->name.rfind(kFirstBattleHint, 0) == 0 && child->IsShown() && child->alpha > 0) ++plates;
    }
    EXPECT_EQ(plates, 1);
}

INSTANTIATE_TEST_SUITE_P(Switches, FirstBattleHintSwitchTest,
                         ::testing::Values(SwitchCase{"KnifeToShotgun", 1, 6, "TAP TO SHOOT"},
                                           SwitchCase{"RifleToChainsaw", 7, 5, "SWIPE TO SLASH"},
                                           SwitchCase{"KnifeToAxe", 1, 4, "SWIPE TO SLASH"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace bm::battletest
