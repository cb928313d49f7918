#pragma once
// Touch routing: the one followed finger, the capture, hit testing top-down, screen-wide listeners
// and tap recognition; also the shake listeners.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Scheduler.h"

namespace bm {

class Alerts;

class InputRouter {
  public:
    /// transitioning tells whether a scene transition runs (touches then reach no scene).
    InputRouter(Group& stage, Scheduler& scheduler, Alerts& alerts, std::function<bool()> transitioning);

    // Held inline: a battle registers its attack input each time a weapon is taken up or play
    // resumes, and that must allocate nothing.
    using TouchFn = InlineFn<bool(const TouchEvent&)>;
    using TapFn = InlineFn<bool(const TapEvent&)>;
    using ShakeFn = InlineFn<void(const ShakeEvent&)>;
    NamedList<TouchFn>& TouchListeners() { return touchListeners_; }
    NamedList<TapFn>& TapListeners() { return tapListeners_; }
    NamedList<ShakeFn>& ShakeListeners() { return shakeListeners_; }

    void SetFocus(DisplayObject* object);
    DisplayObject* Focus() const { return focus_.lock().get(); }
    /// The touch in progress reaches nothing more, to its end.
    void DropTouch();

    void HandleTouch(TouchPhase phase, float x, float y, int id, int64_t nowMs);
    void HandleShake();
    void Clear();

  private:
    struct Track {
        bool active = false;
        int id = 0;
        bool swallowed = false;
        float xStart = 0, yStart = 0;
        int64_t startMs = 0;
        float maxMove = 0;
    };
    void DispatchTouch(TouchEvent ev);
    void DispatchTap(float px, float py);

    Group& stage_;
    Scheduler& scheduler_;
    Alerts& alerts_;
    std::function<bool()> transitioning_;
    NamedList<TouchFn> touchListeners_;
    NamedList<TapFn> tapListeners_;
    NamedList<ShakeFn> shakeListeners_;
    Track track_;
    std::weak_ptr<DisplayObject> focus_;
    // Reused by the hit tests so a stream of moved events allocates nothing once warm.
    std::vector<ObjectRef> hitScratch_;
    bool hitScratchInUse_ = false;
};

}  // namespace bm
