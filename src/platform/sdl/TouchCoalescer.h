#pragma once
// Touches as a phone's screen delivers them: between two ticks at most one moved event per finger,
// at its latest point. A mouse or a touch pad reports motion many times a tick, a few points apart;
// the swipe rules (trail spacing, the slash sound's distance) are made for one point a tick.
// Plain C++ with no windowing code, so every backend that reads raw pointer events can share it.

#include <vector>

#include "platform/Input.h"

namespace bm {

class Runtime;

class TouchCoalescer {
  public:
    struct Event {
        TouchPhase phase = TouchPhase::Began;
        float x = 0, y = 0;
        int id = 0;
    };

    /// Queues one event. A moved event replaces the finger's queued moved event unless a began,
    /// ended or cancelled of the same finger came after it, so each finger's phases keep their order.
    void Add(TouchPhase phase, float x, float y, int id);
    /// Hands every queued event to the runtime in order and empties the queue; call once a tick,
    /// before the tick runs.
    void Deliver(Runtime& rt);
    const std::vector<Event>& Pending() const { return pending_; }

  private:
    std::vector<Event> pending_;
    std::vector<Event> delivering_;
};

}  // namespace bm
