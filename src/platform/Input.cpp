/*
 * Gives touch phases and transitions their text names, and bends a progress value from 0 to 1
 * along an easing curve; none of these functions keeps state.
 */
#include "platform/Input.h"

#include "platform/Scene.h"
#include "platform/Tween.h"

namespace bm {

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "began";
}

const char* TransitionName(Transition transition) {
    switch (transition) {
        case Transition::None: return "none";
        case Transition::Fade: return "Fade";
        case Transition::CrossFade: return "CrossFade";
        case Transition::OverFromRight: return "OverFromRight";
    }
    return "none";
}

double ApplyEase(Ease ease, double t) {
    // Progress outside the range is pinned to the ends, so no curve overshoots: 1.2 gives 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        // Starts fast and slows down: 0.25 gives 0.4375, where InQuad gives 0.0625.
        case Ease::OutQuad: return t * (2 - t);
    }
    return t;
}

}  // namespace bm
