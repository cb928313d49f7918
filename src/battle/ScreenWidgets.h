#pragma once
// Pieces the screens over a battle share (pause, in-battle options, result, game over).

#include <memory>
#include <string>

#include "battle/BattleState.h"

namespace bm {

namespace ui {
class Button;
}

/// A button of these screens: the pressed sound on press, the action on release. The action is
/// told which button was released, so a way out can disable it.
using ScreenAction = void (*)(BattleState&, ui::Button*);
std::shared_ptr<ui::Button> ScreenButton(BattleState& b, Group* parent, const std::string& file,
                                         const std::string& pressed, float x, float y, ScreenAction action);

/// A full-screen background that takes every touch, so the HUD under it stays out of reach: a
/// weapon chosen there would switch the attack input back on.
void TakeEveryTouch(DisplayObject& background);

}  // namespace bm
