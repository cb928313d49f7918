// The pause, result and game-over screens, and the fall before the game-over screen, keep the HUD
// beneath them out of reach: choosing a weapon there would switch the attack input back on while
// the battle stands still or is over.
#include "BattleFixture.h"
#include "battle/BattleEnd.h"
#include "battle/Hud.h"
#include "battle/PauseScreen.h"

namespace bm::battletest {
namespace {

class ScreensOverHudTest : public BattleTest {
  protected:
    BattleState& StartWithTwoWeapons() {
        BattleSetup s;
        s.weaponLevels = {1, 1, 0, 0, 0, 0, 0};
        return StartPlay(s);
    }
    // Touches the weapon panel's opener and then where the hatchet's button lies, as a player who
    // pokes at the top of the screen would.
    void PokeAtTheWeaponPanel(BattleState& b) {
        Tap(b.Hud.GetShowItemsButton()->x, b.Hud.GetShowItemsButton()->y);
        rt().Tick();
        Frames(20);
        const Rect r = b.Hud.GetItemButtons()[1]->ScreenBounds();
        Tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        rt().Tick();
    }
    void ExpectNoWeaponChange(BattleState& b) {
        EXPECT_EQ(b.Weapon.GetEquippedWeapon(), "Knife");
        EXPECT_FALSE(b.Weapon.GetAttackInputLive());
    }
};

TEST_F(ScreensOverHudTest, WhilePaused) {
    BattleState& b = StartWithTwoWeapons();
    PauseF(b);
    rt().Tick();
    PokeAtTheWeaponPanel(b);
    ExpectNoWeaponChange(b);
}

TEST_F(ScreensOverHudTest, OnThePauseOptions) {
    BattleState& b = StartWithTwoWeapons();
    PauseF(b);
    rt().Tick();
    OpenPauseOptions(b);
    rt().Tick();
    PokeAtTheWeaponPanel(b);
    ExpectNoWeaponChange(b);
}

TEST_F(ScreensOverHudTest, OnTheResultScreen) {
    BattleState& b = StartWithTwoWeapons();
    Victory(b);
    Frames(120);
    PokeAtTheWeaponPanel(b);
    ExpectNoWeaponChange(b);
}

TEST_F(ScreensOverHudTest, DuringTheFallAndOnTheGameOverScreen) {
    BattleState& b = StartWithTwoWeapons();
    b.Vitals.SetPlayerLife(0);
    SetLifeBar(b);
    Frames(2);
    PokeAtTheWeaponPanel(b);
    ExpectNoWeaponChange(b);
    Frames(100);
    ASSERT_TRUE(b.Layers.GetWorldGroup()->NumChildren() == 0);
    PokeAtTheWeaponPanel(b);
    ExpectNoWeaponChange(b);
}

TEST_F(ScreensOverHudTest, AnOpenWeaponPanelGoesDeadWhenTheBattleIsLost) {
    BattleState& b = StartWithTwoWeapons();
    Tap(b.Hud.GetShowItemsButton()->x, b.Hud.GetShowItemsButton()->y);
    Frames(20);
    ASSERT_TRUE(b.Hud.GetItemsGroup()->visible);
    b.Vitals.SetPlayerLife(0);
    SetLifeBar(b);
    rt().Tick();
    const Rect r = b.Hud.GetItemButtons()[1]->ScreenBounds();
    Tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    rt().Tick();
    ExpectNoWeaponChange(b);
}

}  // namespace
}  // namespace bm::battletest
