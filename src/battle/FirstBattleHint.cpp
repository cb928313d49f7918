#include "battle/FirstBattleHint.h"

#include <string>

#include "battle/BattleState.h"
#include "battle/StateWords.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "widgets/ui.h"

namespace bm {
namespace {

constexpr const char* kHandlerName = "FirstBattleHint";
constexpr float kCentreX = 240, kCentreY = 172;
constexpr double kFadeMs = 400;
// The intro can be over in a second; the lesson stays that much longer into play to be read.
constexpr double kLingerMs = 2000;

// One row of the lesson: the weapon's HUD icon (already loaded for the HUD) and what to do with it.
void Row(Runtime& rt, Group* hint, const char* icon, const char* text, float y) {
    ImageRef image = rt.NewImage(hint, icon, 40, 40);
    image->SetPosition(-96, y);
    TextRef label = ui::NewLabel(rt, hint, text, "Helvetica-BoldOblique", 20);
    label->anchorX = 0;
    label->SetPosition(-66, y);
    label->color = {0.95f, 0.92f, 0.84f};
}

}  // namespace

void ShowFirstBattleHint(BattleState& b) {
    if (b.game.profile.GetTotalKills() != 0 || !b.HudLayer) return;
    Runtime& rt = b.rt;
    GroupRef hint = rt.NewGroup(b.HudLayer.get());
    hint->name = kFirstBattleHint;
    hint->SetPosition(kCentreX, kCentreY);
    // One lesson, for the weapon in hand: a blade is swiped, a gun is tapped. A dark plate with a
    // rust rim, as the menus' panels.
    rt.NewLine(hint.get(), -124, 0, 124, 0, 60)->color = {0.66f, 0.31f, 0.12f};
    LineRef face = rt.NewLine(hint.get(), -122, 0, 122, 0, 56);
    face->color = {0.07f, 0.08f, 0.1f};
    face->alpha = 0.92f;
    const std::string icon = "HUDGraphics/" + b.EquippedWeapon + "IconButton.png";
    const bool gun = b.WeaponClass == "Range";
    Row(rt, hint.get(), icon.c_str(), gun ? "TAP TO SHOOT" : "SWIPE TO SLASH", 0);

    // It shows over the intro and the first moments of play, then fades and goes.
    std::weak_ptr<Group> weak = hint;
    rt.AddFrameHandler(kHandlerName, [&b, weak] {
        if (b.GameState == phase::Intro) return;
        b.rt.RemoveFrameHandler(kHandlerName);
        GroupRef held = weak.lock();
        if (!held) return;
        b.rt.To(held, TweenSpec{.time = kFadeMs, .delay = kLingerMs, .alpha = 0.0f}, [weak] {
            if (GroupRef gone = weak.lock()) gone->RemoveSelf();
        });
    });
}

}  // namespace bm
