#pragma once
// Whether the player is with the game: the window has the focus, is shown and not minimised, and
// the app is in the foreground; in a page also not frozen, hidden or held upright (the page says so).

#include <SDL.h>

namespace bm {

class Presence {
  public:
    /// Takes in one event; true when it was one of the events that tell presence.
    bool Apply(const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return Set(focusLost_, true);
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return Set(focusLost_, false);
                case SDL_WINDOWEVENT_MINIMIZED:
                    return Set(minimised_, true);
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    return Set(minimised_, false);
                case SDL_WINDOWEVENT_HIDDEN:
                    return Set(hidden_, true);
                case SDL_WINDOWEVENT_SHOWN:
                    return Set(hidden_, false);
                default:
                    return false;
            }
        }
        switch (e.type) {
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                return Set(background_, true);
            case SDL_APP_WILLENTERFOREGROUND:
                return false;  // not back until it is in front
            case SDL_APP_DIDENTERFOREGROUND:
                return Set(background_, false);
            default:
                return false;
        }
    }
    /// What the page alone knows: frozen, hidden, unloading, or a phone held upright.
    void SetPageAway(bool away) { pageAway_ = away; }
    /// The player has left in any of the ways above.
    bool Away() const { return focusLost_ || minimised_ || hidden_ || background_ || pageAway_; }

  private:
    static bool Set(bool& flag, bool value) {
        flag = value;
        return true;
    }
    bool focusLost_ = false, minimised_ = false, hidden_ = false, background_ = false, pageAway_ = false;
};

}  // namespace bm
