#include <string>
#include <vector>

#include "menus/LevelSelectionFixture.h"

namespace bm::testing {
namespace {

// The weapon panel's inside, within its drawn border (the background's art): every weapon line
// must stay clear of that border with a small margin, or the last line runs into the frame.
constexpr float kPanelLeft = 250, kPanelRight = 462, kPanelTop = 50, kPanelBottom = 240;
constexpr float kMargin = 2;

class BattleSetupLayoutTest : public CampaignTest {
  protected:
    std::vector<const Text*> WeaponLineTexts() {
        std::vector<const Text*> lines;
        Walk(rt().SceneView(), [&](const DisplayObject& object) {
            if (object.GetKind() != DisplayObject::Kind::Text) return;
            const auto& text = static_cast<const Text&>(object);
            const std::string& s = text.GetText();
            if (s.rfind("LVL: ", 0) == 0 || s.rfind("DAMAGE", 0) == 0 || s.rfind("FATIGUE", 0) == 0 ||
                s.rfind("FUEL USE", 0) == 0 || s.rfind("SPLASH", 0) == 0)
                lines.push_back(&text);
        });
        return lines;
    }
};

TEST_F(BattleSetupLayoutTest, WeaponLinesStayInsideThePanelAndApart) {
    // The longest lines the game can show: a high level with a long name and a four-digit rating.
    for (int weapon : {3, 5, 6}) {
        profile().SetWeaponsLevelArray(weapon, 99);
        profile().SetSelectedWeapon(weapon);
        Enter("BattleSetup");
        const auto lines = WeaponLineTexts();
        ASSERT_EQ(lines.size(), 3u) << weapon;
        float previousBottom = kPanelTop;
        for (const Text* line : lines) {
            const Rect box = line->ScreenBounds();
            EXPECT_GE(box.x1, kPanelLeft + kMargin) << line->GetText();
            EXPECT_LE(box.x2, kPanelRight - kMargin) << line->GetText();
            EXPECT_GE(box.y1, kPanelTop + kMargin) << line->GetText();
            EXPECT_LE(box.y2, kPanelBottom - kMargin) << line->GetText();
            EXPECT_GE(box.y1, previousBottom) << line->GetText() << " overlaps the line above";
            previousBottom = box.y2;
        }
    }
}

}  // namespace
}  // namespace bm::testing
