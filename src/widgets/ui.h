#pragma once
// The button every screen uses: a default image, an optional pressed image shown while a finger
// holds it, a press action when a touch begins on it and a release action when that touch ends
// over it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Runtime.h"

namespace bm::ui {

struct ButtonOptions {
    std::string defaultFile{};
    std::string rollover{};
    std::function<void(const TouchEvent&)> onPress{}, onRelease{};
    std::optional<float> x{}, y{}, width{}, height{}, PressWidth{}, PressHeight{};
};

class Button : public Group {
  public:
    Button(Runtime& rt, const ButtonOptions& options);
    /// Stops responding to touches (touches then pass to whatever lies beneath); a press in
    /// progress is dropped without running anything.
    void Disable();
    void Enable();
    bool Enabled() const { return enabled_; }
    /// Replace the actions after creation (a release that must name its own button). Safe from
    /// inside the actions themselves.
    void SetPressAction(std::function<void(const TouchEvent&)> action) { onPress_ = std::move(action); }
    void SetReleaseAction(std::function<void(const TouchEvent&)> action) { onRelease_ = std::move(action); }
    Image* DefaultImage() { return default_.get(); }
    /// nullptr if none.
    Image* PressedImage() { return pressed_.get(); }
    /// Whether the button holds the current touch.
    bool Captured() const { return captured_; }

  private:
    bool OnTouch(const TouchEvent& event);
    void ShowPressed(bool pressed);

    Runtime& rt_;
    ImageRef default_;
    ImageRef pressed_;
    std::function<void(const TouchEvent&)> onPress_, onRelease_;
    bool captured_ = false;
    bool enabled_ = true;
};

std::shared_ptr<Button> newButton(Runtime& rt, Group* parent, const ButtonOptions& options);

/// A text drawn at twice the point size and shown at half scale, as every screen does.
TextRef NewLabel(Runtime& rt, Group* parent, const std::string& text, const std::string& face, float size);

}  // namespace bm::ui
