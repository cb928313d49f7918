#include "platform/Scene.h"

namespace bm {

const char* TransitionName(Transition transition) {
    switch (transition) {
        case Transition::None:
            return "none";
        case Transition::Fade:
            return "Fade";
        case Transition::CrossFade:
            return "CrossFade";
        case Transition::OverFromRight:
            return "OverFromRight";
    }
    return "none";
}

}  // namespace bm
