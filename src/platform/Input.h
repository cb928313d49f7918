#pragma once

namespace bm {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    /// Logical screen point now and where the touch began.
    float x = 0, y = 0;
    float xStart = 0, yStart = 0;
    int id = 0;
    /// The object whose listener is being called (null for screen-wide listeners).
    DisplayObject* target = nullptr;
};

/// How far (in points) a touch may wander from where it began and still count as a tap.
inline constexpr float kTapTolerance = 10.0f;

/// A short touch that did not move far, delivered after its end.
struct TapEvent {
    float x = 0, y = 0;
    DisplayObject* target = nullptr;
};

struct ShakeEvent {
    bool isShake = true;
};

const char* PhaseName(TouchPhase phase);

}  // namespace bm
