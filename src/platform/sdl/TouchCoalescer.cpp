#include "platform/sdl/TouchCoalescer.h"

#include <utility>

#include "platform/Runtime.h"

namespace bm {

void TouchCoalescer::Add(TouchPhase phase, float x, float y, int id) {
    if (phase == TouchPhase::Moved) {
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
            if (it->id != id) continue;
            if (it->phase == TouchPhase::Moved) {
                it->x = x;
                it->y = y;
                return;
            }
            break;
        }
    }
    pending_.push_back(Event{phase, x, y, id});
}

void TouchCoalescer::Deliver(Runtime& rt) {
    // A listener may queue again (it should not, but then those wait for the next tick).
    std::swap(pending_, delivering_);
    for (const Event& e : delivering_) rt.HandleTouch(e.phase, e.x, e.y, e.id);
    delivering_.clear();
}

}  // namespace bm
