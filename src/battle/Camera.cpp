/*
 * Moves the battle's view by shifting and tilting the world group, one step per frame. A pan or a
 * jolt travels to a far point, overshoots it and settles back; a wobble swings the rotation and
 * dies out at 0. Starting an effect sets the camera mode and registers a frame handler, which goes
 * back to idle and removes itself when done. Progress lives in the camera state, not in the
 * handler, so StopCameraEffect and ResumeCameraEffect can take the handler away and put it back
 * midway.
 */
#include "battle/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/Handlers.h"
#include "battle/gameplay.h"

namespace bm {

// The camera's own operations reach its private state through this.
struct CameraOps {
    // References into the camera, so assigning to a field changes the camera itself; a Fields
    // value must not outlive the BattleCamera it came from.
    struct Fields {
        int& CameraOffset;
        int& CameraSpeed;
        CameraModeWord& CameraMode;
        PanEffect& CameraPan;
        ShakeEffect& CameraShake;
    };
    static Fields Of(BattleCamera& c) {
        return {c.CameraOffset, c.CameraSpeed, c.CameraMode, c.CameraPan, c.CameraShake};
    }
};
namespace {

// Rounded to a whole number because the moves below end on an exact match with their target x.
int WorldX(const BattleState& b) { return static_cast<int>(std::lround(b.Layers.GetWorldGroup()->x)); }
void SetWorldX(BattleState& b, int x) { b.Layers.GetWorldGroup()->x = static_cast<float>(x); }

// Both camera moves end alike: an overshoot past the far point that dies away (CameraStage::Overshoot), then
// a return to the resting x one pixel at a time, a pixel more each frame (CameraStage::Return).
void Overshoot(BattleState& b, int direction, double& ease, CameraStage& state) {
    if (ease > 1) {
        // Starting from an ease of 20, the first frame moves 3 pixels, the second has 0.45 left
        // and moves none, and the third switches to the return with an ease of 1.
        ease *= 0.15;
        SetWorldX(b, WorldX(b) + direction * static_cast<int>(std::floor(ease)));
    } else {
        state = CameraStage::Return;
        ease = 1;
    }
}

void ReturnTo(BattleState& b, int rest, double& ease, CameraStage& state) {
    if (WorldX(b) == rest) {
        state = CameraStage::Done;
        return;
    }
    // The direction is chosen anew for each pixel, so the view cannot jump past its resting x.
    // From 3 pixels away it moves 1, then 2, and the following frame reports Done.
    const int steps = static_cast<int>(std::floor(ease));
    for (int i = 0; i < steps && state == CameraStage::Return; ++i) {
        const int x = WorldX(b);
        if (x != rest) {
            SetWorldX(b, x + (rest < x ? -1 : 1));
        } else {
            state = CameraStage::Done;
        }
    }
    ease += 1;
}

void RegisterPan(BattleState& b) {
    b.rt.AddFrameHandler(kPanCameraAnimation, Guarded(b, PanCameraAnimation));
}
void RegisterShake(BattleState& b) {
    b.rt.AddFrameHandler(kShakeCameraAnimation, Guarded(b, ShakeCameraAnimation));
}

void EndShake(BattleState& b) {
    CameraOps::Of(b.Camera).CameraMode = camera::Idle;
    CameraOps::Of(b.Camera).CameraShake.state = CameraStage::Done;
    b.rt.RemoveFrameHandler(kShakeCameraAnimation);
}

// One frame of the wobble; the rotation only ever takes whole or half degrees, so it meets 0 exactly.
void StepShake(BattleState& b) {
    ShakeEffect& s = CameraOps::Of(b.Camera).CameraShake;
    Group& world = *b.Layers.GetWorldGroup();
    if (s.flipPending) {
        s.flipPending = false;
        s.amplitude = -s.amplitude;
    }
    for (int i = 0; i < s.stepsPerFrame; ++i) {
        if (s.swings <= 0) {
            // With the swings used up, the tilt goes back by half a degree per step, held at 0.
            // The pivot is reset only at 0, because moving it under a tilted view would make the
            // picture jump.
            if (world.rotation > 0) {
                world.rotation = std::max(0.0f, world.rotation - 0.5f);
            } else if (world.rotation < 0) {
                world.rotation = std::min(0.0f, world.rotation + 0.5f);
            }
            if (world.rotation == 0) {
                world.pivotX = 0;
                world.pivotY = 0;
                EndShake(b);
                return;
            }
        } else if (world.rotation < s.amplitude) {
            world.rotation += 1;
        } else if (world.rotation > s.amplitude) {
            world.rotation -= 1;
        } else {
            s.flipPending = true;
            s.amplitude = s.amplitude - 2 + b.rt.Rng().Int(1, 4);
            s.swings -= 1;
        }
    }
}

void StepJolt(BattleState& b) {
    ShakeEffect& s = CameraOps::Of(b.Camera).CameraShake;
    Group& world = *b.Layers.GetWorldGroup();
    switch (s.state) {
        case CameraStage::Travel: {
            const int steps = static_cast<int>(std::floor(s.speed));
            for (int i = 0; i < steps && s.state == CameraStage::Travel; ++i) {
                // Each step also lifts the view by 3, so a longer knock throws it higher; the
                // return stage takes a quarter off that height every frame.
                world.y -= 3;
                const int x = WorldX(b);
                if (x != s.knockTo) {
                    SetWorldX(b, x + s.direction);
                } else {
                    s.state = CameraStage::Overshoot;
                }
            }
            break;
        }
        case CameraStage::Overshoot:
            Overshoot(b, s.direction, s.ease, s.state);
            break;
        case CameraStage::Return:
            world.y *= 0.75f;
            ReturnTo(b, s.origin, s.ease, s.state);
            break;
        default:
            // Reached on the frame after the return has finished, or on the first frame when the
            // offset was 0.
            EndShake(b);
            break;
    }
}

}  // namespace

void BeginPan(BattleState& b, int target) {
    PanEffect& p = CameraOps::Of(b.Camera).CameraPan;
    // The world moves left to show what lies further right, so a positive target is taken as its
    // negative: 512 means x -512.
    if (target > 0) target = -target;
    const int x0 = WorldX(b);
    const double d = std::abs(target - x0);
    p.target = target;
    p.bob = d * 0.5;
    // No distance would mean a division by zero. For 512 pixels the bob covers 256 steps of about
    // 0.02, so y shifts by 5 points over the first half and comes back over the second.
    p.bobStep = d > 0 ? 20.0 / (2.0 * d) : 0;
    p.speed = CameraOps::Of(b.Camera).CameraSpeed * (d / 512.0 + 1.0);
    // The overshoot starts from the travel speed, so a longer and therefore faster pan swings
    // further past its target.
    p.ease = p.speed;
    p.direction = target < x0 ? -1 : 1;
    p.state = target == x0 ? CameraStage::Done : CameraStage::Travel;
}

// Returns true once the pan has settled. Neither this nor BeginPan touches the camera mode or the
// handlers; PanCamera and PanCameraAnimation add that.
bool StepPan(BattleState& b) {
    PanEffect& p = CameraOps::Of(b.Camera).CameraPan;
    Group& world = *b.Layers.GetWorldGroup();
    switch (p.state) {
        case CameraStage::Travel: {
            // Whole pixels per frame: a speed below 1 would give no steps and the pan would never
            // arrive.
            const int steps = static_cast<int>(std::floor(p.speed));
            for (int i = 0; i < steps && p.state == CameraStage::Travel; ++i) {
                if (p.bob > 0) {
                    world.y += static_cast<float>(p.bobStep);
                    p.bob -= 1;
                } else {
                    world.y -= static_cast<float>(p.bobStep);
                }
                const int x = WorldX(b);
                if (x != p.target) {
                    SetWorldX(b, x + p.direction);
                } else {
                    p.state = CameraStage::Overshoot;
                }
            }
            return false;
        }
        case CameraStage::Overshoot:
            Overshoot(b, p.direction, p.ease, p.state);
            return false;
        case CameraStage::Return:
            ReturnTo(b, p.target, p.ease, p.state);
            return false;
        default:
            return true;
    }
}

void PanCamera(BattleState& b, int target) {
    CameraOps::Of(b.Camera).CameraMode = camera::Pan;
    BeginPan(b, target);
    RegisterPan(b);
}

void PanCameraAnimation(BattleState& b) {
    if (StepPan(b)) {
        CameraOps::Of(b.Camera).CameraMode = camera::Idle;
        b.rt.RemoveFrameHandler(kPanCameraAnimation);
    }
}

// The amplitude should be a whole number: the tilt changes by whole degrees and a swing is counted
// only when it equals the amplitude.
void ShakeCamera(BattleState& b, double amplitude, int stepsPerFrame, int swings) {
    ShakeEffect& s = CameraOps::Of(b.Camera).CameraShake;
    // Clears what an earlier shake or jolt left behind, as both share this state.
    s = ShakeEffect{};
    s.jolt = false;
    s.amplitude = amplitude;
    s.stepsPerFrame = stepsPerFrame;
    // Counted per side, so 3 swings become 6 turning points.
    s.swings = 2 * swings;
    s.flipPending = false;
    s.state = CameraStage::Travel;
    CameraOps::Of(b.Camera).CameraMode = camera::Shake;
    b.Layers.GetWorldGroup()->pivotX = static_cast<float>(240 - CameraOps::Of(b.Camera).CameraOffset);
    b.Layers.GetWorldGroup()->pivotY = 160;
    RegisterShake(b);
}

void HitCamera(BattleState& b, int offset) {
    ShakeEffect& s = CameraOps::Of(b.Camera).CameraShake;
    s = ShakeEffect{};
    s.jolt = true;
    CameraOps::Of(b.Camera).CameraMode = camera::Shake;
    s.origin = WorldX(b);
    s.knockTo = s.origin + offset;
    const double d = std::abs(offset);
    s.speed = CameraOps::Of(b.Camera).CameraSpeed * (d / 512.0 + 1.0) * 2.0;
    // The ease is twice the speed, so a jolt overshoots more strongly than a pan of the same
    // speed.
    s.ease = 2.0 * s.speed;
    s.direction = s.knockTo < s.origin ? -1 : 1;
    s.state = s.knockTo == s.origin ? CameraStage::Done : CameraStage::Travel;
    RegisterShake(b);
}

void ShakeCameraAnimation(BattleState& b) {
    if (CameraOps::Of(b.Camera).CameraShake.jolt) {
        StepJolt(b);
    } else {
        StepShake(b);
    }
}

void StopCameraEffect(BattleState& b) {
    // The mode stays as it is, so the camera does not count as idle while stopped and
    // ResumeCameraEffect knows which handler to put back.
    if (CameraOps::Of(b.Camera).CameraMode == camera::Pan) {
        b.rt.RemoveFrameHandler(kPanCameraAnimation);
    } else if (CameraOps::Of(b.Camera).CameraMode == camera::Shake) {
        b.rt.RemoveFrameHandler(kShakeCameraAnimation);
    }
}

void ResumeCameraEffect(BattleState& b) {
    if (CameraOps::Of(b.Camera).CameraMode == camera::Pan) {
        RegisterPan(b);
    } else if (CameraOps::Of(b.Camera).CameraMode == camera::Shake) {
        RegisterShake(b);
    }
}

}  // namespace bm
