/*
 * Builds four on/off switches that copy their starting values from the profile and then work on
 * that copy. A touch that begins on a toggle takes the focus and marks it captured; only a release
 * inside its bounds flips the value, stores it and saves. The value picks the resting frame, and
 * the captured mark decides whether later phases of a touch are handled at all. The touch
 * listeners hold a bare pointer to this object, so Detach has to run first if the toggles can
 * outlive it.
 */
#include "world/SettingsToggles.h"

#include "audio/AudioSystem.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"

namespace bm::menus {

SettingsToggles::SettingsToggles(Game& game, Group* parent, float x, float firstY, float spacing,
                                 bool menuMusicFollows)
    : game_(game), menuMusicFollows_(menuMusicFollows) {
    values_ = {game.profile.GetMusicOn(), game.profile.GetSoundOn(), game.profile.GetVibrationOn(),
               game.profile.GetBloodOn()};
    // The order has to match kOn, kOnPressed, kOff and kOffPressed, which number these files from
    // 1.
    static const std::vector<std::string> kFrames = {"Options/OnBubble.png", "Options/OnBubblePressed.png",
                                                     "Options/OffBubble.png", "Options/OffBubblePressed.png"};
    static const char* kNames[kCount] = {"MusicToggle", "SoundToggle", "VibrationToggle", "BloodToggle"};
    for (int i = 0; i < kCount; ++i) {
        auto toggle = movieclip::newAnim(game.rt, parent, kFrames);
        toggle->name = kNames[i];
        // With firstY 110 and spacing 52 the rows land at 110, 162, 214 and 266.
        toggle->SetPosition(x, firstY + spacing * static_cast<float>(i));
        toggles_[i] = toggle;
        ShowResting(static_cast<Switch>(i));
        toggle->touchListener = [this, i](const TouchEvent& event) {
            return OnTouch(static_cast<Switch>(i), event);
        };
    }
}

void SettingsToggles::Detach() {
    for (int i = 0; i < kCount; ++i) {
        toggles_[i]->touchListener = nullptr;
        // The focus is given up only for a toggle that holds a touch, so a focus held by something
        // else is left alone.
        if (captured_[i]) {
            captured_[i] = false;
            game_.rt.SetFocus(nullptr);
        }
    }
}

void SettingsToggles::ShowResting(Switch which) { toggles_[which]->stopAtFrame(values_[which] ? kOn : kOff); }

bool SettingsToggles::OnTouch(Switch which, const TouchEvent& event) {
    movieclip::Anim& toggle = *toggles_[which];
    if (event.phase == TouchPhase::Began) {
        toggle.stopAtFrame(values_[which] ? kOnPressed : kOffPressed);
        game_.audio.PlayPressedSFX();
        game_.rt.SetFocus(&toggle);
        captured_[which] = true;
        return true;
    }
    // Declines a touch that began elsewhere or was already abandoned by sliding off.
    if (!captured_[which]) return false;
    const bool inside = toggle.ScreenBounds().Contains(event.x, event.y);
    if (event.phase == TouchPhase::Moved) {
        if (inside) return true;
        // Sliding off abandons the touch: coming back over the toggle does nothing.
        ShowResting(which);
    } else if (event.phase == TouchPhase::Ended && inside) {
        values_[which] = !values_[which];
        ShowResting(which);
        if (which == Music && menuMusicFollows_) {
            if (values_[which])
                game_.audio.PlayMenuMusic();
            else
                game_.audio.StopMenuMusic();
        }
        Store(which);
        game_.profile.SaveSettings();
        // After storing, so turning sound off is silent and turning it on is confirmed.
        game_.audio.PlayClickSFX();
    } else {
        // Any other end, such as a release outside the bounds, restores the resting frame and
        // leaves the value as it was.
        ShowResting(which);
    }
    captured_[which] = false;
    game_.rt.SetFocus(nullptr);
    return true;
}

void SettingsToggles::Store(Switch which) {
    switch (which) {
        case Music:
            game_.profile.SetMusicOn(values_[which]);
            break;
        case Sound:
            game_.profile.SetSoundOn(values_[which]);
            break;
        case Vibration:
            game_.profile.SetVibrationOn(values_[which]);
            break;
        case Blood:
            game_.profile.SetBloodOn(values_[which]);
            break;
    }
}

}  // namespace bm::menus
