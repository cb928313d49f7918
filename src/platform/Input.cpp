/*
 * Turns a touch phase into a fixed lower-case word; a value outside the enum comes back as
 * "began".
 */
#include "platform/Input.h"

namespace bm {

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "began";
}

}  // namespace bm
