#include "widgets/ui.h"

namespace bm::ui {

Button::Button(Runtime& rt, const ButtonOptions& options)
    : rt_(rt), onPress_(options.onPress), onRelease_(options.onRelease) {
    const bool sized = options.width && options.height;
    default_ =
        rt.NewImage(this, options.defaultFile, sized ? *options.width : 0, sized ? *options.height : 0);
    if (!options.rollover.empty()) {
        float w = 0, h = 0;
        if (options.PressWidth && options.PressHeight) {
            w = *options.PressWidth;
            h = *options.PressHeight;
        } else if (sized) {
            w = *options.width;
            h = *options.height;
        }
        pressed_ = rt.NewImage(this, options.rollover, w, h);
        pressed_->visible = false;
    }
    if (options.x) x = *options.x;
    if (options.y) y = *options.y;
    // The listener belongs to this object, so it never outlives it.
    touchListener = [this](const TouchEvent& event) { return OnTouch(event); };
}

void Button::ShowPressed(bool pressed) {
    if (!pressed_) return;
    pressed_->visible = pressed;
    default_->visible = !pressed;
}

bool Button::OnTouch(const TouchEvent& event) {
    if (!enabled_) return false;
    // Handled unless an action ran; the game's actions report nothing, so after one the touch
    // goes on to whatever lies beneath.
    bool handled = true;
    if (event.phase == TouchPhase::Began) {
        ShowPressed(true);
        rt_.SetFocus(this);
        captured_ = true;
        if (onPress_) {
            auto action = onPress_;  // the action may replace itself
            action(event);
            handled = false;
        }
        return handled;
    }
    // The capture may have been taken away (an alert opened mid-touch, or another object took the
    // touch): a phase that did not come through our capture belongs to some other touch.
    if (captured_ && rt_.Focus() != this) {
        captured_ = false;
        ShowPressed(false);
    }
    // Not our touch (it began elsewhere and slid over us): it goes on to whatever lies beneath, so
    // a stroke that ends on a button still ends for the screen.
    if (!captured_) return false;
    const bool inside = ScreenBounds().Contains(event.x, event.y);
    if (event.phase == TouchPhase::Moved) {
        ShowPressed(inside);
        return handled;
    }
    // Ended or cancelled. Release first: the action may leave the scene or remove the button.
    ShowPressed(false);
    captured_ = false;
    if (rt_.Focus() == this) rt_.SetFocus(nullptr);
    if (inside && onRelease_) {
        auto action = onRelease_;
        action(event);
        handled = false;
    }
    return handled;
}

void Button::Disable() {
    enabled_ = false;
    if (captured_) {
        captured_ = false;
        if (rt_.Focus() == this) rt_.SetFocus(nullptr);
    }
    ShowPressed(false);
}

void Button::Enable() { enabled_ = true; }

std::shared_ptr<Button> newButton(Runtime& rt, Group* parent, const ButtonOptions& options) {
    auto button = std::make_shared<Button>(rt, options);
    if (parent != nullptr) parent->Add(button);
    return button;
}

TextRef NewLabel(Runtime& rt, Group* parent, const std::string& text, const std::string& face, float size) {
    TextRef label = rt.NewText(parent, text, face, size * 2);
    label->SetScale(0.5f);
    return label;
}

}  // namespace bm::ui
