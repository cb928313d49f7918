// The first battle's lesson: shown over the intro only while the profile has no kill at all.

#include "BattleFixture.h"
#include "battle/FirstBattleHint.h"

namespace bm::battletest {
namespace {

// One starting profile and weapon with the hint it should lead to. `lesson` is compared only when
// `shown` is true, so the cases without a hint leave it empty.
struct HintCase {
    const char* name;
    int totalKills;
    int weapon;
    bool shown;
    const char* lesson;
};

class FirstBattleHintTest : public BattleTest, public ::testing::WithParamInterface<HintCase> {
  protected:
    // Looks through the HUD layer's direct children by name; null means there is no hint there.
    // The test calls it again after frames have run instead of keeping the pointer, because the
    // hint leaves the layer during play.
    DisplayObject* Hint(BattleState& b) {
        for (size_t i = 0; i < b.HudLayer->NumChildren(); ++i)
            if (b.HudLayer->ChildAt(i)->name == kFirstBattleHint) return b.HudLayer->ChildAt(i);
        return nullptr;
    }
    // Puts "|" after each text, so a missing, extra or split line changes the result: one line
    // gives "TAP TO SHOOT|". A null hint or one that is no group gives an empty string.
    static std::string TextsOf(DisplayObject* hint) {
        std::string out;
        auto* group = dynamic_cast<Group*>(hint);
        for (size_t i = 0; group && i < group->NumChildren(); ++i)
            if (auto* t = dynamic_cast<Text*>(group->ChildAt(i))) out += t->GetText() + "|";
        return out;
    }
};

TEST_P(FirstBattleHintTest, ShowsOverTheIntroOnlyBeforeTheFirstKill) {
    profile().SetTotalKills(GetParam().totalKills);
    BattleSetup setup;
    setup.weapon = GetParam().weapon;
    // Every weapon has a level, so whichever one the case puts in hand is owned.
    setup.weaponLevels = {1, 1, 1, 1, 1, 1, 1};
    BattleState& b = Start(setup);
    ASSERT_EQ(b.GameState, "Intro");
    DisplayObject* hint = Hint(b);
    // A hint that is absent and one that is present but hidden both count as not shown.
    EXPECT_EQ(hint != nullptr && hint->IsShown(), GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(TextsOf(hint), std::string(GetParam().lesson) + "|");
        const Rect r = hint->ScreenBounds();
        EXPECT_GE(r.x1, 0);
        EXPECT_LE(r.x2, 480);
        EXPECT_GE(r.y1, 72) << "clear of the HUD";
        EXPECT_LE(r.y2, 320);
    }
    // The count is bounded so that an intro that never ends fails at the next assertion instead of
    // hanging the run.
    for (int i = 0; i < 200 && b.GameState == "Intro"; ++i) Frames(1);
    ASSERT_EQ(b.GameState, "Gameplay");
    if (GetParam().shown) {
        Frames(30);  // a second into play it can still be read
        ASSERT_NE(Hint(b), nullptr);
        EXPECT_GT(Hint(b)->alpha, 0.9f);
    }
    // With the 30 frames above, a shown hint has had 120 frames of play, about four seconds,
    // before it must be gone.
    Frames(90);  // its linger and its fade
    EXPECT_EQ(Hint(b), nullptr) << "gone a few seconds into play";
}

INSTANTIATE_TEST_SUITE_P(
    Kills, FirstBattleHintTest,
    ::testing::Values(HintCase{"NewProfile", 0, 1, true, "SWIPE TO SLASH"},
                      HintCase{"NewProfileWithTheChainsaw", 0, 5, true, "SWIPE TO SLASH"},
                      HintCase{"NewProfileWithTheShotgun", 0, 6, true, "TAP TO SHOOT"},
                      HintCase{"NewProfileWithTheRifle", 0, 7, true, "TAP TO SHOOT"},
                      HintCase{"OneKill", 1, 1, false, ""}, HintCase{"Veteran", 250, 6, false, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace bm::battletest
