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

/// Changed only by the HUD's own operations (HudBuild in Hud.cpp); everyone else reads.
class HudHandles {
  public:
    const GroupRef& GetHudPanel() const { return HudPanel; }
    const ImageRef& GetHudBar() const { return HudBar; }
    const ImageRef& GetBarFrame() const { return BarFrame; }
    const ImageRef& GetArmorBox() const { return ArmorBox; }
    const ImageRef& GetLifeBar() const { return LifeBar; }
    const ImageRef& GetHealthIcon() const { return HealthIcon; }
    const ImageRef& GetStaminaBar() const { return StaminaBar; }
    const ImageRef& GetStaminaMarker() const { return StaminaMarker; }
    const ImageRef& GetFuelBar() const { return FuelBar; }
    const ImageRef& GetAmmoBar() const { return AmmoBar; }
    const std::shared_ptr<movieclip::Anim>& GetUsageIcon() const { return UsageIcon; }
    const std::shared_ptr<movieclip::Anim>& GetWeaponIcon() const { return WeaponIcon; }
    const std::shared_ptr<ui::Button>& GetPauseButton() const { return PauseButton; }
    const std::shared_ptr<ui::Button>& GetShowItemsButton() const { return ShowItemsButton; }
    const TextRef& GetScoreText() const { return ScoreText; }
    const TextRef& GetArmorText() const { return ArmorText; }
    const GroupRef& GetItemsGroup() const { return ItemsGroup; }
    const std::vector<std::shared_ptr<ui::Button>>& GetItemButtons() const { return ItemButtons; }
    float GetItemsRestX() const { return ItemsRestX; }
    uint64_t GetItemsSlideTween() const { return ItemsSlideTween; }

  private:
    friend struct HudBuild;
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
