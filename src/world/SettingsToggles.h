#pragma once
// The four settings switches as on/off bubbles, shared by the options menu and the battle's
// in-game options. Each flip is stored in the profile and saved to the settings file at once. It
// keeps the menus' namespace it was named in; it sits on this floor so the battle may use it.

#include <array>
#include <memory>

#include "widgets/movieclip.h"
#include "world/Game.h"

namespace bm::menus {

class SettingsToggles {
  public:
    enum Switch { Music = 0, Sound, Vibration, Blood };
    static constexpr int kCount = 4;
    // Frames of every toggle.
    static constexpr int kOn = 1, kOnPressed = 2, kOff = 3, kOffPressed = 4;
    // The column the options background names the switches beside.
    static constexpr float kColumnX = 360, kFirstY = 110, kSpacing = 52;

    /// Builds the column of toggles (top to bottom: music, sound, vibration, blood) in parent.
    /// menuMusicFollows: the music switch also stops and starts the menu music, as in the menus;
    /// in battle the music only follows the switch at the next resume.
    SettingsToggles(Game& game, Group* parent, float x, float firstY, float spacing, bool menuMusicFollows);

    movieclip::Anim& Toggle(Switch which) { return *toggles_[which]; }
    bool Value(Switch which) const { return values_[which]; }
    /// Drops the touch handling of every toggle.
    void Detach();

  private:
    bool OnTouch(Switch which, const TouchEvent& event);
    void Store(Switch which);
    void ShowResting(Switch which);

    Game& game_;
    bool menuMusicFollows_;
    std::array<std::shared_ptr<movieclip::Anim>, kCount> toggles_;
    std::array<bool, kCount> values_{};
    std::array<bool, kCount> captured_{};
};

}  // namespace bm::menus
