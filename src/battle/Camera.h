#pragma once
// The camera is WorldGroup's position, rotation and pivot. Three effects move it, one at a time:
// the pan between camera stops (and the intro), the shake (a rotation wobble) and the jolt (a
// sideways knock). Each runs from its own per-frame handler and keeps its state in BattleState, so
// stopping the handler and registering it again continues the effect where it was.

#include "battle/BattleState.h"

namespace bm {

/// The per-frame handler names of the pan and of the shake or jolt.
inline constexpr const char* kPanCameraAnimation = "PanCameraAnimation";
inline constexpr const char* kShakeCameraAnimation = "ShakeCameraAnimation";

/// Pans WorldGroup to x = target (a positive target is taken as its negative).
void PanCamera(BattleState& b, int target);
/// Rotation wobble of amplitude a degrees, n steps per frame, `swings` swings each way.
void ShakeCamera(BattleState& b, double amplitude, int stepsPerFrame, int swings);
/// Sideways and upward knock by h points, then back.
void HitCamera(BattleState& b, int offset);

/// Sets up a pan of WorldGroup towards target without registering a handler (the intro uses it).
void BeginPan(BattleState& b, int target);
/// One frame of the pan in b.CameraPan; returns true once it has reached its end state.
bool StepPan(BattleState& b);
void PanCameraAnimation(BattleState& b);
void ShakeCameraAnimation(BattleState& b);

/// Unregisters the handler of the effect in progress; the effect keeps its state.
void StopCameraEffect(BattleState& b);
/// Registers the handler of CameraMode again ("Pan" or "Shake"); nothing for "false".
void ResumeCameraEffect(BattleState& b);

}  // namespace bm
