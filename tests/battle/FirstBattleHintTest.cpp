// The first battle's lesson: shown over the intro only while the profile has no kill at all.

#include "BattleFixture.h"
#include "battle/FirstBattleHint.h"

namespace bm::battletest {
namespace {

struct HintCase {
    const char* name;
    int totalKills;
    bool shown;
};

class FirstBattleHintTest : public BattleTest, public ::testing::WithParamInterface<HintCase> {
  protected:
    DisplayObject* Hint(BattleState& b) {
        for (size_t i = 0; i < b.HudLayer->NumChildren(); ++i)
            if (b.HudLayer->ChildAt(i)->name == kFirstBattleHint) return b.HudLayer->ChildAt(i);
        return nullptr;
    }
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
    BattleState& b = Start();
    ASSERT_EQ(b.GameState, "Intro");
    DisplayObject* hint = Hint(b);
    EXPECT_EQ(hint != nullptr && hint->IsShown(), GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(TextsOf(hint), "SWIPE TO SLASH|TAP TO SHOOT|");
        const Rect r = hint->ScreenBounds();
        EXPECT_GE(r.x1, 0);
        EXPECT_LE(r.x2, 480);
        EXPECT_GE(r.y1, 72) << "clear of the HUD";
        EXPECT_LE(r.y2, 320);
    }
    for (int i = 0; i < 200 && b.GameState == "Intro"; ++i) Frames(1);
    ASSERT_EQ(b.GameState, "Gameplay");
    Frames(15);  // its fade
    EXPECT_EQ(Hint(b), nullptr) << "gone once play has begun";
}

INSTANTIATE_TEST_SUITE_P(Kills, FirstBattleHintTest,
                         ::testing::Values(HintCase{"NewProfile", 0, true}, HintCase{"OneKill", 1, false},
                                           HintCase{"Veteran", 250, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace bm::battletest
