#include "battle/FirstBattleHint.h"

#include <string>
#include <string_view>

#include "battle/BattleState.h"
#include "battle/Handlers.h"
#include "battle/enemies/Enemy.h"
#include "battle/enemies/StateWords.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "widgets/ui.h"

namespace bm {
namespace {

constexpr const char* kHandlerName = "FirstBattleHint";
// Low on the street: the far zombies walk in above it, and it is narrow enough to stand beside a
// front zombie in any lane.
constexpr float kCentreY = 250;
constexpr float kHalfWidth = 62, kHalfHeight = 30;
constexpr float kMargin = 6;
constexpr double kFadeMs = 250;
// The plate's name while it fades out: no longer found as the hint.
constexpr const char* kGoingName = "FirstBattleHintGoing";

Group* FindHint(BattleState& b) {
    if (!b.Layers.GetHudLayer()) return nullptr;
    for (size_t i = 0; i < b.Layers.GetHudLayer()->NumChildren(); ++i) {
        DisplayObject* child = b.Layers.GetHudLayer()->ChildAt(i);
        if (child->name == kFirstBattleHint) return dynamic_cast<Group*>(child);
    }
    return nullptr;
}

bool NeverWon(const varibles& profile) {
    return profile.GetHighestLevelUnlocked() <= 1 && profile.GetPlayerHighScore() == 0;
}

// The zombies now in the street and the screen box of the first one.
int ZombiesIn(BattleState& b, Rect& first) {
    int count = 0;
    if (!b.Layers.GetEnemyLayer()) return 0;
    for (size_t i = 0; i < b.Layers.GetEnemyLayer()->NumChildren(); ++i) {
        const Enemy* enemy = AsEnemy(b.Layers.GetEnemyLayer()->ChildAt(i));
        if (!enemy) continue;
        if (count++ == 0) first = enemy->ScreenBounds();
    }
    return count;
}

// The plate's centre x at the edge of the side with more room beside the zombie: its arms swing
// wide as it strikes.
float BesideX(const Rect& zombie) {
    return zombie.x1 >= 480 - zombie.x2 ? kHalfWidth + kMargin : 480 - kHalfWidth - kMargin;
}

void Fade(BattleState& b, Group& hint) {
    b.rt.RemoveFrameHandler(kHandlerName);
    if (hint.name != kFirstBattleHint) return;  // already going
    hint.name = kGoingName;                     // room for it was made with the plate
    GroupRef held = std::static_pointer_cast<Group>(hint.shared_from_this());
    // The tween holds the plate weakly and ends only while it exists.
    b.rt.To(held, TweenSpec{.time = kFadeMs, .alpha = 0.0f}, [gone = &hint] { gone->RemoveSelf(); });
}

// Keeps the plate clear of the first zombie through play; a second zombie could come in behind it,
// so then it goes.
void Follow(BattleState& b) {
    Group* hint = FindHint(b);
    if (!hint) {
        b.rt.RemoveFrameHandler(kHandlerName);
        return;
    }
    if (b.Stage.GameState == phase::Intro) return;
    Rect zombie;
    const int zombies = ZombiesIn(b, zombie);
    if (zombies > 1) {
        Fade(b, *hint);
        return;
    }
    if (zombies == 1) hint->x = BesideX(zombie);
}

}  // namespace

void ShowFirstBattleHint(BattleState& b) {
    if (!NeverWon(b.game.profile) || !b.Layers.GetHudLayer()) return;
    Runtime& rt = b.rt;
    GroupRef hint = rt.NewGroup(b.Layers.GetHudLayer().get());
    hint->name.reserve(std::string_view(kGoingName).size());
    hint->name = kFirstBattleHint;
    hint->SetPosition(240, kCentreY);
    // A dark plate with a rust rim, as the menus' panels: the weapon's HUD icon (already loaded for
    // the HUD) over what to do with it.
    rt.NewLine(hint.get(), -kHalfWidth, 0, kHalfWidth, 0, kHalfHeight * 2)->color = {0.66f, 0.31f, 0.12f};
    LineRef face = rt.NewLine(hint.get(), -kHalfWidth + 2, 0, kHalfWidth - 2, 0, kHalfHeight * 2 - 4);
    face->color = {0.07f, 0.08f, 0.1f};
    face->alpha = 0.92f;
    const std::string icon = "HUDGraphics/" + b.Weapon.GetEquippedWeapon() + "IconButton.png";
    rt.NewImage(hint.get(), icon, 30, 30)->SetPosition(0, -11);
    const bool gun = b.Weapon.GetWeaponClass() == weaponclass::Range;
    TextRef label =
        ui::NewLabel(rt, hint.get(), gun ? "TAP TO SHOOT" : "SWIPE TO SLASH", "Helvetica-BoldOblique", 13);
    // The other lesson's words may replace these while playing.
    rt.Metrics().Expect("Helvetica-BoldOblique", 13, "TAP TO SHOOT SWIPE TO SLASH");
    label->SetPosition(0, 15);
    label->color = {0.95f, 0.92f, 0.84f};
    rt.AddFrameHandler(kHandlerName, Guarded(b, Follow));
}

void RetellFirstBattleHint(BattleState& b) {
    Group* hint = FindHint(b);
    if (!hint) return;  // never shown, or the lesson already learnt
    const float x = hint->x;
    b.rt.RemoveFrameHandler(kHandlerName);
    hint->RemoveSelf();
    ShowFirstBattleHint(b);
    if (Group* again = FindHint(b)) again->x = x;
}

void DismissFirstBattleHint(BattleState& b) {
    if (Group* hint = FindHint(b)) Fade(b, *hint);
}

}  // namespace bm
