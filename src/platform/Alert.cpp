/*
 * Shows message panels with buttons over everything else on the stage, one at a time. Show queues
 * an alert and OpenNext takes the front one into current_, where Build draws it as a single layer
 * and records each button's rectangle. HandleTouch matches a press and its release against those
 * rectangles and passes the button to Answer, which closes the panel, runs the alert's callback
 * and opens the next in line. Buttons are numbered from 1 throughout, and 0 means none.
 */
#include "platform/Alert.h"

#include "platform/Runtime.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"

namespace bm {

namespace {

// The panel's layout, in logical points. The panel is centred on the screen; its height follows the
// message's wrapped lines and the buttons.
constexpr float kPanelWidth = 320;
constexpr float kSideInset = 15;         // panel edge to the message and the buttons
constexpr float kTitleCentreY = 22;      // from the panel's top
constexpr float kTitleRuleY = 34;        // top of the rule under the title, from the panel's top
constexpr float kMessageTop = 44;        // centre of the first message line, from the panel's top
constexpr float kLineHeight = 16;        // between message lines
constexpr float kMessageToButtons = 10;  // below the last message line's slot, to the buttons
constexpr float kButtonHeight = 30;
constexpr float kButtonRowGap = 10;   // between buttons side by side
constexpr float kButtonStackGap = 6;  // between stacked buttons
constexpr float kBottomMargin = 14;   // buttons to the panel's bottom
// Up to this many buttons share one row; more stack one under another.
constexpr size_t kMaxButtonsInRow = 2;

Rect Box(float x1, float y1, float x2, float y2) {
    Rect r;
    r.Include(x1, y1);
    r.Include(x2, y2);
    return r;
}

// Used for rims: a larger box drawn first leaves a border of this width showing around the real
// one.
Rect Grow(const Rect& r, float by) { return Box(r.x1 - by, r.y1 - by, r.x2 + by, r.y2 + by); }

}  // namespace

// metrics may be null, in which case WrapMessage estimates text widths.
Alerts::Alerts(Group& stage, const TextMetrics* metrics, Scheduler& scheduler,
               std::function<void()> dropTouch)
    : stage_(stage), metrics_(metrics), scheduler_(scheduler), dropTouch_(std::move(dropTouch)) {}

// Opens the alert at once if none is open; otherwise it waits its turn behind those already
// queued. The owner is handed to the scheduler with the callback and lets ForgetOwner find the
// alert later.
void Alerts::Show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                  std::function<void(int button)> onClose, uint64_t owner) {
    Pending a;
    a.owner = owner;
    a.state.title = title;
    a.state.message = message;
    a.state.buttons = std::move(buttons);
    if (a.state.buttons.empty()) a.state.buttons.push_back("OK");  // an alert must be closable
    a.onClose = std::move(onClose);
    queued_.push_back(std::move(a));
    OpenNext();
}

// Returns false and changes nothing when no alert is open or the number is not one of its buttons.
bool Alerts::Answer(int button) {
    if (!open_ || button < 1 || button > static_cast<int>(current_.state.buttons.size())) return false;
    // The callback and owner are moved out and the alert fully closed before the callback runs, so
    // the callback may itself call Show and find a consistent state.
    std::function<void(int)> onClose = std::move(current_.onClose);
    const uint64_t owner = current_.owner;
    current_ = Pending{};
    open_ = false;
    if (layer_) layer_->RemoveSelf();
    layer_.reset();
    buttons_.clear();
    // The lambda refers to local variables, so Invoke has to run it before returning and must not
    // keep it.
    if (onClose) scheduler_.Invoke(owner, [&] { onClose(button); });
    // Does nothing if the callback's own Show has already opened the next alert.
    OpenNext();
    return true;
}

void Alerts::HandleTouch(const TouchEvent& ev) {
    const int at = ButtonAt(ev.x, ev.y);
    switch (ev.phase) {
        case TouchPhase::Began:
            pressed_ = at;
            break;
        case TouchPhase::Moved:
            break;
        case TouchPhase::Ended:
            // A button counts only when press and release fall on the same one. Sliding off and
            // back still counts, since moves are ignored.
            if (pressed_ != 0 && at == pressed_) {
                // Cleared before Answer, which may run a callback and build the next alert.
                pressed_ = 0;
                Answer(at);
            }
            pressed_ = 0;
            break;
        case TouchPhase::Cancelled:
            pressed_ = 0;
            break;
    }
}

// The owner's alerts stay on the screen or in the queue and can still be closed, but their
// callbacks no longer run.
void Alerts::ForgetOwner(uint64_t owner) {
    if (open_ && current_.owner == owner) current_.onClose = nullptr;
    for (Pending& a : queued_) {
        if (a.owner == owner) a.onClose = nullptr;
    }
}

void Alerts::KeepOnTop() {
    // Anything added to the stage after the alert would cover it. Nothing is reordered when the
    // layer is already last.
    if (layer_ && stage_.NumChildren() > 0 && stage_.Children().back() != layer_)
        stage_.ToFront(layer_.get());
}

// Drops the open alert and the queue without running any callback.
void Alerts::Clear() {
    queued_.clear();
    current_ = Pending{};
    open_ = false;
    layer_.reset();
    buttons_.clear();
}

void Alerts::OpenNext() {
    // This test is what keeps alerts one at a time, whichever function asks for the next.
    if (open_ || queued_.empty()) return;
    current_ = std::move(queued_.front());
    queued_.pop_front();
    open_ = true;
    if (dropTouch_) dropTouch_();
    Build();
}

void Alerts::AddRect(const Rect& box, Color color, float alpha) {
    // A thick horizontal line is a filled box.
    auto line = std::make_shared<Line>();
    // The line runs along the middle of the box and is as thick as the box is high: a box from y
    // 100 to 130 becomes a line at 115 with width 30.
    line->x1 = box.x1;
    line->x2 = box.x2;
    line->y1 = line->y2 = (box.y1 + box.y2) * 0.5f;
    line->width = box.y2 - box.y1;
    line->color = color;
    line->alpha = alpha;
    layer_->Add(line);
}

void Alerts::AddText(const std::string& s, const std::string& face, float size, Color color, float cx,
                     float cy) {
    auto t = std::make_shared<Text>(metrics_);
    t->SetFont(face, size);
    t->SetText(s);
    t->color = color;
    t->SetPosition(cx, cy);
    layer_->Add(t);
}

void Alerts::Build() {
    // buttons_ must describe the panel on show, so the old layer and its rectangles go together.
    // Clearing pressed_ keeps a press begun earlier from answering the new alert.
    if (layer_) layer_->RemoveSelf();
    layer_ = std::make_shared<Group>();
    layer_->name = "alert";
    stage_.Add(layer_);
    buttons_.clear();
    pressed_ = 0;

    const AlertLook& look = look_;
    const std::vector<std::string> lines = WrapMessage(current_.state.message, kPanelWidth - 2 * kSideInset);
    const size_t n = current_.state.buttons.size();
    const bool row = n <= kMaxButtonsInRow;
    // Three stacked buttons take 3 * 36 - 6 = 102, as no gap follows the last one.
    const float buttonsH =
        row ? kButtonHeight : static_cast<float>(n) * (kButtonHeight + kButtonStackGap) - kButtonStackGap;
    // One message line and a row of buttons give 44 + 16 + 10 + 30 + 14 = 114. The drawing below
    // steps through the same constants, so a change to one sum must be made in the other.
    const float panelH = kMessageTop + static_cast<float>(lines.size()) * kLineHeight + kMessageToButtons +
                         buttonsH + kBottomMargin;
    const float top = (kLogicalHeight - panelH) * 0.5f;
    const float left = (kLogicalWidth - kPanelWidth) * 0.5f;
    const float centreX = kLogicalWidth * 0.5f;
    const Rect panel = Box(left, top, left + kPanelWidth, top + panelH);

    // Drawn back to front: the dimmed screen, the rim, then the panel over it.
    AddRect(Box(0, 0, kLogicalWidth, kLogicalHeight), look.dimColor, look.dimAlpha);
    if (look.panelRim > 0) AddRect(Grow(panel, look.panelRim), look.panelRimColor, 1.0f);
    AddRect(panel, look.panelColor, look.panelAlpha);
    AddText(current_.state.title, look.titleFace, look.titleSize, look.titleColor, centreX,
            top + kTitleCentreY);
    if (look.titleRule > 0) {
        const float ruleY = top + kTitleRuleY;
        AddRect(Box(left + kSideInset, ruleY, left + kPanelWidth - kSideInset, ruleY + look.titleRule),
                look.titleRuleColor, 1.0f);
    }
    float y = top + kMessageTop;
    for (const auto& l : lines) {
        AddText(l, look.messageFace, look.messageSize, look.messageColor, centreX, y);
        y += kLineHeight;
    }
    y += kMessageToButtons;
    for (size_t i = 0; i < n; ++i) {
        Rect box;
        if (row) {
            // Two buttons are (320 - 30 - 10) / 2 = 140 wide each, and a single one fills all 290.
            const float w = (kPanelWidth - 2 * kSideInset - static_cast<float>(n - 1) * kButtonRowGap) /
                            static_cast<float>(n);
            const float x1 = left + kSideInset + static_cast<float>(i) * (w + kButtonRowGap);
            box = Box(x1, y, x1 + w, y + kButtonHeight);
        } else {
            const float y1 = y + static_cast<float>(i) * (kButtonHeight + kButtonStackGap);
            box = Box(left + kSideInset, y1, left + kPanelWidth - kSideInset, y1 + kButtonHeight);
        }
        if (look.buttonRim > 0) AddRect(Grow(box, look.buttonRim), look.buttonRimColor, 1.0f);
        AddRect(box, look.buttonColor, 1.0f);
        AddText(current_.state.buttons[i], look.buttonFace, look.buttonSize, look.buttonTextColor,
                (box.x1 + box.x2) * 0.5f, (box.y1 + box.y2) * 0.5f);
        // Stored in button order and without the rim, so ButtonAt can turn the index into the
        // button's number and the rim doesn't react.
        buttons_.push_back(box);
    }
}

// Breaks at each newline, then fills lines word by word. The result has at least one line, as an
// empty message gives one empty line, and a newline at the end adds an empty line too.
std::vector<std::string> Alerts::WrapMessage(const std::string& message, float maxWidth) const {
    const float size = look_.messageSize;
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= message.size()) {
        const size_t nl = message.find('\n', start);
        const std::string para =
            message.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string lineText;
        size_t pos = 0;
        while (pos <= para.size()) {
            const size_t sp = para.find(' ', pos);
            std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
            std::string candidate = lineText.empty() ? word : lineText + " " + word;
            float w = 0, h = 0;
            if (metrics_ != nullptr) {
                metrics_->Measure(candidate, look_.messageFace, size, w, h);
            } else {
                // Without metrics each byte counts as half the font size, so ten bytes at size 12
                // measure 60.
                w = 0.5f * size * static_cast<float>(candidate.size());
            }
            // A word that is too wide by itself still goes on a line of its own, because an empty
            // line is never pushed out to make room; it isn't split.
            if (w > maxWidth && !lineText.empty()) {
                out.push_back(lineText);
                lineText = word;
            } else {
                lineText = candidate;
            }
            if (sp == std::string::npos) break;
            pos = sp + 1;
        }
        out.push_back(lineText);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

// Returns 0 outside every button, a value Answer rejects.
int Alerts::ButtonAt(float px, float py) const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].Contains(px, py)) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace bm
