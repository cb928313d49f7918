#include "platform/Tween.h"

namespace bm {

double ApplyEase(Ease ease, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
    }
    return t;
}

}  // namespace bm
