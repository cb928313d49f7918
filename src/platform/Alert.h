#pragma once
// Alerts drawn in-game over everything: one open at a time, the rest queued in order; the callback
// with the chosen button runs on the game thread. The platform owns the mechanism and the layout;
// the game gives the look.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Input.h"

namespace bm {

class Scheduler;
class TextMetrics;

struct AlertState {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

/// How an alert looks: faces and point sizes of its texts, and the colours of the screen dimmer,
/// the panel with its rim, and the buttons with theirs. A rim of width 0 is not drawn.
struct AlertLook {
    std::string titleFace = "Helvetica-BoldOblique";
    float titleSize = 15;
    Color titleColor{};
    std::string messageFace = "Helvetica-Oblique";
    float messageSize = 12;
    Color messageColor{};
    std::string buttonFace = "Helvetica-BoldOblique";
    float buttonSize = 13;
    Color buttonTextColor{};

    Color dimColor{0, 0, 0};
    float dimAlpha = 0.55f;
    Color panelColor{0.16f, 0.17f, 0.2f};
    float panelAlpha = 0.95f;
    Color panelRimColor{};
    float panelRim = 0;
    Color buttonColor{0.42f, 0.45f, 0.5f};
    Color buttonRimColor{};
    float buttonRim = 0;
    /// A rule under the title; 0 draws none.
    float titleRule = 0;
    Color titleRuleColor{};
};

class Alerts {
  public:
    /// dropTouch ends the scenes' hold on the touch in progress when an alert opens.
    Alerts(Group& stage, const TextMetrics* metrics, Scheduler& scheduler, std::function<void()> dropTouch);

    void SetLook(const AlertLook& look) { look_ = look; }
    const AlertLook& Look() const { return look_; }

    /// owner: the scheduler owner that asked; its callback runs as that owner's.
    void Show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
              std::function<void(int button)> onClose, uint64_t owner);
    /// The owner is gone: its alerts stay to be answered, but their callbacks no longer run.
    void ForgetOwner(uint64_t owner);
    bool IsOpen() const { return open_; }
    /// nullptr when none is open.
    const AlertState* Current() const { return open_ ? &current_.state : nullptr; }
    /// Chooses button n (1-based): closes the alert, runs its callback, opens the next one.
    bool Answer(int button);
    /// A phase of a touch that began while the alert was open.
    void HandleTouch(const TouchEvent& ev);
    /// Keeps the open alert above anything added to the stage since it opened.
    void KeepOnTop();
    void Clear();

  private:
    struct Pending {
        AlertState state;
        std::function<void(int)> onClose;
        uint64_t owner = 0;
    };
    void OpenNext();
    void Build();
    void AddRect(const Rect& box, Color color, float alpha);
    void AddText(const std::string& s, const std::string& face, float size, Color color, float cx, float cy);
    std::vector<std::string> WrapMessage(const std::string& message, float maxWidth) const;
    int ButtonAt(float px, float py) const;

    Group& stage_;
    const TextMetrics* metrics_;
    Scheduler& scheduler_;
    std::function<void()> dropTouch_;
    AlertLook look_;
    bool open_ = false;
    Pending current_;
    std::deque<Pending> queued_;
    GroupRef layer_;
    std::vector<Rect> buttons_;
    int pressed_ = 0;
};

}  // namespace bm
