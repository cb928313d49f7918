#pragma once
// What the HUD keeps of the objects it builds (Hud.cpp): the bars, icons, buttons and texts that
// play later moves, fills or hides. The battle state carries it; only the HUD's code and the
// screens over it touch these.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Display.h"

namespace bm {

namespace ui {
class Button;
}
namespace movieclip {
class Anim;
}

struct HudHandles {
    GroupRef HudPanel;  // everything but the HUD bar, the pause button and the item panel
    ImageRef HudBar, BarFrame, ArmorBox, LifeBar, HealthIcon, StaminaBar, StaminaMarker, FuelBar, AmmoBar;
    std::shared_ptr<movieclip::Anim> UsageIcon;   // frames: stamina, fuel, ammunition
    std::shared_ptr<movieclip::Anim> WeaponIcon;  // frames: weapons 1..7
    std::shared_ptr<ui::Button> PauseButton;
    std::shared_ptr<ui::Button> ShowItemsButton;
    TextRef ScoreText, ArmorText;
    GroupRef ItemsGroup;  // the item panel: one button per owned weapon
    std::vector<std::shared_ptr<ui::Button>> ItemButtons;
    float ItemsRestX = 0;
    uint64_t ItemsSlideTween = 0;
};

}  // namespace bm
