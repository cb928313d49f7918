/*
 * Fills in one AlertLook with the fonts, sizes and colours that make an alert match the menus, and
 * returns it by value, so a caller may alter its copy freely.
 */
#include "menus/AlertStyle.h"

#include "menus/MenuCommon.h"

namespace bm::menus {

AlertLook GameAlertLook() {
    // The colours of the shop's purchase box and the menus' plate buttons.
    const Color rust{0.66f, 0.31f, 0.12f};
    const Color amber{0.85f, 0.51f, 0.23f};
    const Color paper{0.93f, 0.91f, 0.86f};

    AlertLook look;
    look.titleFace = kBoldFace;
    look.titleSize = 15;
    look.titleColor = amber;
    look.messageFace = kPlainFace;
    look.messageSize = 12;
    look.messageColor = Color{0.84f, 0.84f, 0.8f};
    look.buttonFace = kBoldFace;
    look.buttonSize = 13;
    look.buttonTextColor = paper;

    look.dimColor = Color{0, 0, 0};
    look.dimAlpha = 0.6f;
    look.panelColor = Color{0.14f, 0.15f, 0.17f};
    look.panelAlpha = 0.97f;
    // Panel and buttons share the rust rim, at 3 for the panel and half that for a button.
    look.panelRimColor = rust;
    look.panelRim = 3;
    look.titleRule = 1.5f;
    look.titleRuleColor = Color{0.56f, 0.29f, 0.14f};
    look.buttonColor = Color{0.3f, 0.31f, 0.34f};
    look.buttonRimColor = rust;
    look.buttonRim = 1.5f;
    return look;
}

}  // namespace bm::menus
