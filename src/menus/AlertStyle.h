#pragma once
// The look of the game's alerts: the menus' panels (dark slate plate, rust rim, amber heading) and
// their buttons.

#include "platform/Alert.h"

namespace bm::menus {

AlertLook GameAlertLook();

}  // namespace bm::menus
