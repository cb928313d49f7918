/*
 * Makes the two-image buttons of the battle's screens, with sound and action wired in, and turns a
 * background into a touch barrier.
 */
#include "battle/ScreenWidgets.h"

#include "audio/AudioSystem.h"
#include "battle/Handlers.h"
#include "widgets/ui.h"

namespace bm {

std::shared_ptr<ui::Button> ScreenButton(BattleState& b, Group* parent, const std::string& file,
                                         const std::string& pressed, float x, float y, ScreenAction action) {
    ui::ButtonOptions o;
    o.defaultFile = file;
    o.rollover = pressed;
    o.onPress = Guarded(b, [](BattleState& s, const TouchEvent&) { s.game.audio.PlayPressedSFX(); });
    // The release names its own button, which exists only once newButton has returned.
    auto self = std::make_shared<ui::Button*>(nullptr);
    // The handler shares a slot that is filled after newButton returns. The slot holds a raw
    // pointer, so the button does not keep itself alive through its own handler.
    o.onRelease = Guarded(b, [action, self](BattleState& s, const TouchEvent&) { action(s, *self); });
    o.x = x;
    o.y = y;
    auto button = ui::newButton(b.rt, parent, o);
    *self = button.get();
    return button;
}

void TakeEveryTouch(DisplayObject& background) {
    background.touchListener = [](const TouchEvent&) { return true; };
}

}  // namespace bm
