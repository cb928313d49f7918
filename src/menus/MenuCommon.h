#pragma once
// Small pieces the campaign screens share: a menu button that plays the pressed sound when touched,
// and a label in the menus' white text.

#include <functional>
#include <memory>
#include <string>

#include "audio/AudioSystem.h"
#include "platform/Runtime.h"
#include "widgets/ui.h"
#include "world/Game.h"

namespace bm::menus {

inline constexpr const char* kBoldFace = "Helvetica-BoldOblique";
inline constexpr const char* kPlainFace = "Helvetica-Oblique";

/// A button at (x, y) at its images' natural size; the press plays the pressed sound, the release
/// runs the action.
inline std::shared_ptr<ui::Button> NewMenuButton(Game& game, Group* parent, const std::string& file,
                                                 const std::string& pressedFile, float x, float y,
                                                 std::function<void()> action) {
    ui::ButtonOptions options;
    options.defaultFile = file;
    options.rollover = pressedFile;
    AudioSystem* audio = &game.audio;
    options.onPress = [audio](const TouchEvent&) { audio->PlayPressedSFX(); };
    options.onRelease = [action = std::move(action)](const TouchEvent&) {
        if (action) action();
    };
    options.x = x;
    options.y = y;
    return ui::newButton(game.rt, parent, options);
}

/// A label placed at (x, y); anchorX 0 aligns its left edge there, 1 its right edge.
inline TextRef NewMenuLabel(Game& game, Group* parent, const std::string& text, const char* face, float size,
                            float x, float y, float anchorX = 0.5f, Color color = Color{}) {
    TextRef label = ui::NewLabel(game.rt, parent, text, face, size);
    label->anchorX = anchorX;
    label->color = color;
    label->SetPosition(x, y);
    return label;
}

}  // namespace bm::menus
