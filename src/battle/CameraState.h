#pragma once
// The camera's state: where the world group stands (CameraOffset), its mode and the pan, shake or
// jolt in progress. Camera.cpp changes it.

#include "battle/enemies/StateWords.h"

namespace bm {

/// The stages of a camera move (a pan or a jolt).
enum class CameraStage { Travel = 1, Overshoot, Return, Done };

/// One camera pan (the intro or a move between stops); kept while paused so it resumes in place.
struct PanEffect {
    CameraStage state = CameraStage::Done;
    int target = 0;     // x the world group comes to rest at
    int direction = 0;  // -1 decreasing x, +1 increasing x
    double bob = 0;     // counts down the first half of the travel
    double bobStep = 0;
    double speed = 0;  // unit steps per travel frame, as a real
    double ease = 0;
};

/// A rotation wobble (shake) or a sideways knock (jolt); one at a time, both under CameraMode "Shake".
struct ShakeEffect {
    bool jolt = false;
    // shake
    double amplitude = 0;
    int stepsPerFrame = 0;
    int swings = 0;
    bool flipPending = false;
    // jolt
    CameraStage state = CameraStage::Done;
    int origin = 0;   // x0: the group's x when the jolt began
    int knockTo = 0;  // P = x0 + H
    int direction = 0;
    double speed = 0;
    double ease = 0;
};

/// The pan and the shake or jolt in progress change only in the camera's own operations (CameraOps
/// in Camera.cpp); the mode and the offset have their accessors for the battle's phases.
class BattleCamera {
  public:
    int GetCameraOffset() const { return CameraOffset; }
    void SetCameraOffset(int offset) { CameraOffset = offset; }
    int GetCameraSpeed() const { return CameraSpeed; }
    CameraModeWord GetCameraMode() const { return CameraMode; }
    void SetCameraMode(CameraModeWord mode) { CameraMode = mode; }
    const PanEffect& GetCameraPan() const { return CameraPan; }
    const ShakeEffect& GetCameraShake() const { return CameraShake; }

  private:
    friend struct CameraOps;
    int CameraOffset = 0;
    int CameraSpeed = 15;
    CameraModeWord CameraMode = camera::Idle;
    PanEffect CameraPan;
    ShakeEffect CameraShake;
};

}  // namespace bm
