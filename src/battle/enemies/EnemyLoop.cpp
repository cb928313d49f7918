// The enemy loop: once per battle frame, every object of EnemyLayer from the front-most back.
// Zombies lose limbs, claim front-line lanes, are kept on screen, look for a way forward and then
// take one frame of their action. Nothing here allocates once the scratch lists have grown.

#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioSystem.h"
#include "battle/enemies/Enemy.h"
#include "battle/enemies/EnemySteps.h"

namespace bm {

namespace {

bool CameraIdle(const EnemyHost& b) { return b.CameraIdle(); }
// The counter moves only while StunSlash is set, so setting the flag has no effect on movement
// until LimbsAndStun has counted once.
bool Stunned(const Enemy& e) { return e.StunCounter != 0; }

// Returns a reference so that Detach can clear the flag through it. Head and body share the
// default, but the callers here ask only about arms.
bool& AttachedFlag(Enemy& e, PartId id) {
    switch (id) {
        case PartId::LeftUpperArm:
            return e.LeftUpperArmAttached;
        case PartId::RightUpperArm:
            return e.RightUpperArmAttached;
        case PartId::LeftLowerArm:
            return e.LeftLowerArmAttached;
        case PartId::RightLowerArm:
            return e.RightLowerArmAttached;
        default:
            return e.HeadAttached;
    }
}

bool IsUpperArm(PartId id) { return id == PartId::LeftUpperArm || id == PartId::RightUpperArm; }
bool IsForearm(PartId id) { return id == PartId::LeftLowerArm || id == PartId::RightLowerArm; }
// Expects a forearm: any id other than the left one is answered for the right side.
bool UpperArmOfSideAttached(const Enemy& e, PartId forearm) {
    return forearm == PartId::LeftLowerArm ? e.LeftUpperArmAttached : e.RightUpperArmAttached;
}

// The sprite is hidden, not removed, so the group keeps its six children for ApplyPose and Revive
// can show the limb again. The rig box must be measured again because hidden parts do not count.
void Detach(Enemy& e, EnemyPart& part) {
    e.battle.game.audio.PlaySeverSFX();
    AttachedFlag(e, part.id) = false;
    part.sprite->visible = false;
    e.RefreshBounds();
}

// Limb detachment, the disarm rule and the stun. Returns false when the zombie died.
bool LimbsAndStun(Enemy& e) {
    bool upperArmLost = false;
    for (size_t i = e.NumChildren(); i-- > 0;) {
        EnemyPart* part = e.PartAtChild(i);
        if (!part) continue;
        const PartId id = part->id;
        if (part->Life < 1) {
            // The attached flag lets a limb come off, with its sound, once per life, although its
            // Life stays below 1 in later frames.
            if ((IsUpperArm(id) || IsForearm(id)) && AttachedFlag(e, id)) {
                Detach(e, *part);
                if (IsUpperArm(id)) upperArmLost = true;
            }
        } else if (IsForearm(id) && AttachedFlag(e, id) && !UpperArmOfSideAttached(e, id)) {
            Detach(e, *part);
        }
    }
    if (upperArmLost) {
        // A forearm visited before its upper arm came off goes with it.
        for (PartId id : {PartId::RightLowerArm, PartId::LeftLowerArm}) {
            EnemyPart& part = e.Part(id);
            // For example, a healthy forearm drawn in front of its upper arm is passed while the
            // arm still holds. The arm then falls, and this drops the forearm in the same frame.
            if (part.Life > 0 && AttachedFlag(e, id) && !UpperArmOfSideAttached(e, id)) Detach(e, part);
        }
    }

    const bool disarmed = e.Row().behaviour.disarm == Disarm::RightForearm
                              ? !e.RightLowerArmAttached
                              : !e.LeftLowerArmAttached && !e.RightLowerArmAttached;
    if (disarmed) {
        // Losing its arms is not instant death: the damage repeats each frame, so a Life of 250
        // goes to 150, 50 and -50 in three frames. No part is named, so it never counts as a
        // headshot.
        e.DealDamage(100);
        if (!e.IsActive()) return false;
    }

    if (e.StunSlash) {
        // The counter reaches 1 on the first frame after a slash and 15 on the fifteenth; the next
        // frame clears it. Setting StunSlash again in between does not lengthen the stun.
        if (e.StunCounter >= 15) {
            e.StunCounter = 0;
            e.StunSlash = false;
        } else {
            e.StunCounter += 1;
        }
    }
    return true;
}

void ClaimLanes(EnemyHost& b, const Enemy& e) {
    // Only a zombie within 5 units of the front line, or past it, takes lanes. Lanes are screen
    // positions, hence the added CameraX. A ProxyWidth of 80 claims those up to 60 away on either
    // side.
    if (e.y >= b.Stage.GroundY - 5) {
        const double screenX = e.x + b.CameraX();
        const double reach = 0.75 * e.ProxyWidth;
        for (size_t k = 0; k < b.Stage.LaneX.size() && k < b.Stage.LaneFree.size(); ++k) {
            if (std::fabs(b.Stage.LaneX[k] - screenX) <= reach) b.Stage.LaneFree[k] = false;
        }
    }
    // The list is rebuilt after each zombie's claim, so the path check that follows sees the
    // claims of this zombie and of those visited before it.
    b.Stage.FreeLanes.clear();
    for (size_t k = 0; k < b.Stage.LaneX.size() && k < b.Stage.LaneFree.size(); ++k) {
        if (b.Stage.LaneFree[k]) b.Stage.FreeLanes.push_back(b.Stage.LaneX[k]);
    }
}

void ScreenClamp(EnemyHost& b, Enemy& e) {
    if (!CameraIdle(b)) return;
    // Zombies coming from the side are left out because they start off screen, and the clamp would
    // snap them to the edge instead of letting them slide in.
    if (e.Action != action::Walking && e.Action != action::Attacking && e.Action != action::MoveFromBottom)
        return;
    const double screenX = e.x + b.CameraX();
    // The margin grows with the zombie: at SetScale 0.5 it stays within 40 to 440, at 1 within 80
    // to 400.
    const double lo = 80 * e.SetScale;
    const double hi = 480 - 80 * e.SetScale;
    if (screenX < lo)
        e.x = static_cast<float>(lo - b.CameraX());
    else if (screenX > hi)
        e.x = static_cast<float>(hi - b.CameraX());
}

// The horizontal window within which `other` stands in front of `z`.
bool InWindow(const Enemy& z, const Enemy& other) {
    // With both rigs 100 wide and the other at SetScale 0.8, the window is (50 + 40) / 2 = 45.
    // Only the other's scale enters, so swapping the arguments can change the answer.
    const double window = (other.RigWidth() / 2 + z.RigWidth() / 2 * other.SetScale) / 2;
    return std::fabs(z.x - other.x) <= window;
}

void SeekSideStep(EnemyHost& b, Enemy& z, const std::vector<Enemy*>& zombies) {
    // The same distance SideStep will move, so the two formulas must stay equal. Speed 20 at
    // SetScale 0.5 gives 30.
    const double step = z.Speed * z.SetScale + z.Speed;
    const double screenX = z.x + b.CameraX();
    bool rightOpen = true, leftOpen = true;
    for (Enemy* n : zombies) {
        // Only zombies at nearly the same depth count as neighbours. The list must hold z itself:
        // it passes this test, closes neither side as a neighbour, and so gets the screen edges
        // checked even when it has no neighbour.
        if (!n->IsActive() || std::fabs(n->SetScale - z.SetScale) >= 0.05) continue;
        if ((n->x > z.x && z.x + step + z.ProxyWidth / 2 * z.SetScale > n->x - n->ProxyWidth / 2) ||
            screenX + step + z.ProxyWidth * z.SetScale >= 460) {
            rightOpen = false;
        }
        if ((n->x < z.x && z.x - step - z.ProxyWidth / 2 * z.SetScale < n->x + n->ProxyWidth / 2) ||
            screenX - step - z.ProxyWidth * z.SetScale <= 0) {
            leftOpen = false;
        }
    }
    if (b.Stage.FreeLanes.empty()) return;

    // The farthest free lane on each open side.
    const double from = std::fabs(screenX);
    // Zero means no lane found. The left side keeps its first match and the right side its last,
    // which are the farthest ones only while LaneX runs from left to right.
    int leftTarget = 0, rightTarget = 0;
    for (int lane : b.Stage.FreeLanes) {
        if (leftOpen && leftTarget == 0 && lane < from) leftTarget = lane;
        if (rightOpen && lane > from) rightTarget = lane;
    }
    int direction = 0;
    if (leftTarget != 0 && rightTarget != 0) {
        // With lanes on both sides, the nearer target wins: from 200, targets 80 and 380 are 120
        // and 180 away, so it goes left. A tie goes right.
        direction = (rightTarget - from) > (from - leftTarget) ? -1 : 1;
    } else if (leftTarget != 0) {
        direction = -1;
    } else if (rightTarget != 0) {
        direction = 1;
    }
    if (direction == 0) return;
    z.Action = direction < 0 ? action::StepNegative : action::StepPositive;
    // These values start SideStep's cycle half charged. With MoveRate 10 and no stun, it waits 10
    // calls, shows walk A, waits 20 more and shifts on call 32.
    z.Position = 2;
    z.NextPosition = 1;
    z.PosTimer = z.MoveRate;
}

void PathCheck(EnemyHost& b, Enemy& z, const std::vector<Enemy*>& zombies) {
    const bool thrower = z.Row().behaviour.throws;
    // Zombies already attacking at the front, entering or stepping aside keep their action; no
    // obstacle interrupts them.
    if (!(z.Action == action::Walking || (thrower && z.Action == action::AltAttack))) return;

    const double foot = z.FootLine();
    bool blocked = false, lineClosed = false;
    for (Enemy* o : zombies) {
        if (o == &z || !o->IsActive()) continue;
        const double otherFoot = o->FootLine();
        // Only a foot line strictly lower on the screen is in front, so two zombies with equal
        // foot lines do not hold each other up.
        if (!(foot < otherFoot) || !InWindow(z, *o)) continue;
        lineClosed = true;
        // The ninth power makes the gap matter mostly near the front: SetScale 0.5 adds about 0.2,
        // 0.8 about 13 and 1 the full 100. A zombie of Speed 15 at 0.8 thus blocks from about 28
        // units.
        if (otherFoot - foot <= o->Speed + 100 * std::pow(o->SetScale, 9)) blocked = true;
        if (blocked) break;
    }

    if (thrower) {
        // A thrower attacks from any depth as soon as no active zombie stands in its window ahead,
        // at whatever distance.
        if (!lineClosed) {
            z.Action = action::AltAttack;
            return;
        }
        if (z.Action == action::AltAttack) {
            z.Action = action::StandStill;
            // The attack cycle leaves a pose number the two-pose walk cannot go on from (1 after 1,
            // or 3): start the walk afresh so that it really walks again.
            if (!(z.Position == 2 && z.NextPosition == 2) &&
                (z.Position == z.NextPosition || z.Position > 2 || z.NextPosition > 2)) {
                z.Position = 1;
                z.NextPosition = 2;
            }
            return;
        }
    }
    if (!blocked) return;
    // Set first as the fallback: SeekSideStep replaces it only when it finds a lane to go to.
    // Otherwise ActionStep turns it back to Walking this frame without moving, and the check
    // repeats on the next.
    z.Action = action::StandStill;
    SeekSideStep(b, z, zombies);
}

void StepForward(Enemy& e, bool fullStep) {
    // The stride uses the scale from before the move; the new scale is taken from the new y. Speed
    // 15 at SetScale 0.6 moves 9, or 4.5 for a half step.
    const double stride = e.Speed * e.SetScale;
    e.y = static_cast<float>(e.y + (fullStep ? stride : stride / 2));
    e.SetScale = e.DepthScale();
    e.ApplyScale();
    e.PosTimer = 0;
}

void Walk(EnemyHost& b, Enemy& e) {
    if (e.y >= b.Stage.GroundY) {
        e.Action = action::Attacking;
        e.Position = 1;
        e.NextPosition = 2;
        return;
    }
    const int m = e.MoveRate;
    // Poses 2 and 4 are due after MoveRate frames, poses 1 and 3 after three times as many. Equal
    // positions mean the pose was just reached and its follow-up is due at once.
    const bool due = ((e.NextPosition == 2 || e.NextPosition == 4) && e.PosTimer >= m) ||
                     e.PosTimer >= 3 * m || e.NextPosition == e.Position;
    if (!due) {
        e.PosTimer += 1;
        return;
    }
    // A stunned zombie whose step is due changes nothing, and its timer stays full, so the step
    // comes as soon as the stun ends.
    const bool stunned = Stunned(e);
    if (e.NextPosition != e.Position && !stunned) {
        StepForward(e, e.NextPosition == 2 || e.NextPosition == 4);
    }

    // Every kind walks through poses 1 and 2; a four-pose walker goes on through 3 and 4, with its
    // forearm swung between them.
    const KindBehaviour& kind = e.Row().behaviour;
    if (e.NextPosition == 1 && e.Position != 1 && !stunned) {
        e.Position = 1;
        e.ApplyPose(Pose::WalkA);
        e.NextPosition = 2;
    } else if (e.NextPosition == 2 && e.Position != 2 && !stunned) {
        // NextPosition stays at 2 on purpose here: the next frame takes the branch for equal
        // positions, which chooses between turning back to pose 1 and going on to 3.
        e.Position = 2;
        e.ApplyPose(Pose::WalkB);
    } else if (e.NextPosition == 2 && e.Position == 2) {
        if (!kind.fourPoseWalk) {
            e.NextPosition = 1;
            return;
        }
        e.NextPosition = 3;
        // The right forearm swings round on its arm from the elbow.
        constexpr double kPi = 3.14159265358979323846;
        const ForearmSwing& swing = kind.swing;
        auto& forearm = *e.Part(PartId::RightLowerArm).sprite;
        // An elbow at (10, 20) with length 30 and 90 degrees puts the forearm at (10, 50). The
        // next ApplyPose puts it back, so the swing lasts until pose 3.
        forearm.x = static_cast<float>(swing.elbowX + swing.length * std::cos(swing.degrees * kPi / 180));
        forearm.y = static_cast<float>(swing.elbowY + swing.length * std::sin(swing.degrees * kPi / 180));
        // The forearm was moved without ApplyPose, so the box has to be measured here.
        e.RefreshBounds();
    } else if (kind.fourPoseWalk) {
        if (e.NextPosition == 3 && e.Position != 3 && !stunned) {
            e.Position = 3;
            e.ApplyPose(Pose::WalkA);
            e.NextPosition = 4;
        } else if (e.NextPosition == 4 && e.Position != 4 && !stunned) {
            e.Position = 4;
            e.ApplyPose(Pose::WalkC);
        } else if (e.NextPosition == 4 && e.Position == 4) {
            // Closes the cycle of walk A, B, A and C. One round makes two full steps and two half
            // steps.
            e.NextPosition = 1;
        }
    }
}

void SideStep(Enemy& e, int direction) {
    const int m = e.MoveRate;
    if (e.PosTimer < 2 * m) {
        e.PosTimer += 1;
        return;
    }
    const bool stunned = Stunned(e);
    if (e.NextPosition == 1 && e.Position != 1 && !stunned) {
        e.PosTimer = 0;
        e.Position = 1;
        e.ApplyPose(Pose::WalkA);
        e.NextPosition = 2;
    } else if (e.NextPosition == 2 && e.Position != 2 && !stunned) {
        e.PosTimer = 0;
        e.Position = 2;
        e.ApplyPose(e.Row().behaviour.fourPoseWalk && direction > 0 ? Pose::WalkC : Pose::WalkB);
        e.NextPosition = 1;
        // The whole sideways move happens in this one frame. The action returns to Walking with
        // pose 1 next, so the next step forward waits three MoveRates.
        e.x = static_cast<float>(e.x + direction * (e.Speed * e.SetScale + e.Speed));
        e.Action = action::Walking;
    }
}

void MoveFromSide(Enemy& e) {
    // A new zombie has positions 1 and 2, so the first unstunned call only raises the arms. Both
    // then hold 2 and later calls go on to the slide.
    if (e.Position != e.NextPosition && !Stunned(e)) {
        e.Position = 2;
        e.NextPosition = 2;
        e.ApplyPose(Pose::Raised);
        return;
    }
    const double target = e.IntroSlidePoint;
    // Up to 20 units a frame: a gap of 100 closes in five frames, and the sixth finds it at 0 and
    // starts the walk.
    for (int i = 0; i < 20; ++i) {
        const double gap = target - e.x;
        if (gap == 0) {
            e.NextPosition = 1;
            // Position 3 with a full timer makes the next Walk due at once: it takes a half step
            // and shows walk A.
            e.Position = 3;
            e.PosTimer = 3 * e.MoveRate;
            e.Action = action::Walking;
            return;
        }
        // Whole steps of 1; a fractional remainder (never made by the placements) is closed at once.
        e.x = static_cast<float>(std::fabs(gap) < 1 ? target : e.x + (gap > 0 ? 1 : -1));
    }
}

void MoveFromBottom(EnemyHost& b, Enemy& e) {
    if (e.Position != e.NextPosition) {
        e.Position = 1;
        e.NextPosition = 1;
        e.ApplyPose(Pose::Raised);
    }
    const KindBehaviour& kind = e.Row().behaviour;
    // A riseRate of 0.5 and Speed 15 give 8 units a frame. From 300 below the front line, that
    // lands the zombie on frame 38.
    const int rise = static_cast<int>(std::ceil(kind.riseRate * e.Speed));
    for (int i = 0; i < rise; ++i) {
        if (e.y > b.Stage.GroundY) {
            e.y -= 1;
            continue;
        }
        e.Action = action::Attacking;
        e.Position = 1;
        e.NextPosition = 2;
        e.PosTimer = 0;
        // A factor of 0 selects the fixed arrivalLife; any other value scales what is left, so 0.5
        // turns 80 into 40. The lives of the parts stay as they are.
        e.Life = kind.arrivalLifeFactor != 0 ? e.Life * kind.arrivalLifeFactor : kind.arrivalLife;
        // Half the wait is already counted, so the first change of attack pose comes sooner: an
        // AttackSpeed of 25 starts the timer at 13.
        e.AttackTimer = static_cast<int>(std::ceil(e.AttackSpeed * 0.5));
        return;
    }
}

Pose StrikePose(const Enemy& e) {
    switch (e.Row().behaviour.strikeArm) {
        case StrikeArm::Left:
            // With the striking forearm gone, the blow is shown with the alternate pose. PoseData
            // falls back to the plain strike for a kind that has none.
            return e.LeftLowerArmAttached ? Pose::Strike : Pose::AltStrike;
        case StrikeArm::Right:
            return e.RightLowerArmAttached ? Pose::Strike : Pose::AltStrike;
        case StrikeArm::None:
            break;
    }
    return Pose::Strike;
}

// One frame of the attack cycle (walk A, raised, strike). `ranged` throws a crowbar at the strike
// instead of landing a blow.
void AttackStep(EnemyHost& b, Enemy& e, bool ranged) {
    const bool idle = CameraIdle(b);
    // While the camera is busy, an attack resting in walk A stands still, timer included; one
    // already past it goes on counting.
    if (!idle && e.NextPosition <= 1) return;

    // A thrower can start attacking in the middle of a four-pose walk with NextPosition 4, which
    // is treated as the first attack pose.
    const int at = e.NextPosition >= 1 && e.NextPosition <= 3 ? e.NextPosition : 1;
    e.ApplyPose(at == 1 ? Pose::WalkA : at == 2 ? Pose::Raised : StrikePose(e));
    e.Position = e.NextPosition;

    // Each pose lasts AttackSpeed + 1 calls, so 25 gives 26, and a whole undisturbed cycle 78. The
    // test is for equality, so the timer must never start above AttackSpeed.
    if (e.AttackTimer != e.AttackSpeed) {
        e.AttackTimer += 1;
        return;
    }
    // Reset before the cases below, so a blow held back for the camera waits a whole further round
    // before it is tried again.
    e.AttackTimer = 0;
    if (at == 1) {
        if (idle) e.NextPosition = 2;
    } else if (at == 2) {
        // A kind that waits for the camera holds its blow while the camera is busy.
        if (idle || !e.Row().behaviour.waitsForCamera) {
            // The blow falls as the raised pose ends; the strike pose is first shown on the next
            // call.
            e.NextPosition = 3;
            if (ranged) {
                b.Events.throws.push_back({e.kind, e.x, e.y});
                CreateProjectile(b, attack::Crowbar, e.x, e.y, e.kind);
            } else {
                const HitDirectionWord from = e.RightLowerArmAttached ? hitfrom::CamLeft : hitfrom::CamRight;
                b.Events.blows.push_back({e.kind, e.AttackPower, from, e.Row().attack});
                b.PlayerStruck(e.AttackPower, from, e.Row().attack);
            }
        }
    } else {
        e.NextPosition = 1;
    }
}

void ActionStep(EnemyHost& b, Enemy& e) {
    // One handler runs per frame. An action it sets starts on the next frame, whereas one set by
    // PathCheck is played in the same frame.
    const ActionWord now = e.Action;
    if (now == action::Walking) {
        Walk(b, e);
    } else if (now == action::StandStill) {
        e.Action = action::Walking;
    } else if (now == action::StepNegative) {
        SideStep(e, -1);
    } else if (now == action::StepPositive) {
        SideStep(e, 1);
    } else if (now == action::MoveFromSide) {
        MoveFromSide(e);
    } else if (now == action::MoveFromBottom) {
        MoveFromBottom(b, e);
    } else if (now == action::Attacking) {
        AttackStep(b, e, false);
    } else if (now == action::AltAttack) {
        AttackStep(b, e, true);
    }
}

void ThrownStep(EnemyHost& b, ThrownObject& t) {
    // The flight is timed by scale alone, not by distance: from 1.5 it takes about five frames to
    // reach 2, and the call after that lands the blow.
    if (t.SetScale < 2) {
        t.SetScale += 0.1;
        t.rotation -= 1;
        t.xScale = static_cast<float>(t.SetScale);
        t.yScale = static_cast<float>(t.SetScale);
        return;
    }
    // The loop's visit list still holds the object, so its Thrower can be read after the removal.
    t.RemoveSelf();
    // A crowbar strikes as hard as the arm that threw it.
    const int power = RowOf(t.Thrower).AttackPowerAt(b.Stage.Difficulty);
    b.Events.blows.push_back({t.Thrower, power, hitfrom::Thrown, attack::Crowbar});
    b.PlayerStruck(power, hitfrom::Thrown, attack::Crowbar);
}

}  // namespace

// Gathers the zombies itself for a caller outside the loop. The list includes z when it is in the
// layer, which the screen edge test needs.
void SeekSideStep(EnemyHost& b, Enemy& z) {
    std::vector<Enemy*> zombies;
    if (b.Layers.GetEnemyLayer()) {
        for (const ObjectRef& child : b.Layers.GetEnemyLayer()->Children()) {
            if (Enemy* e = AsEnemy(child.get())) zombies.push_back(e);
        }
    }
    SeekSideStep(b, z, zombies);
}

void EnemyLoop(EnemyHost& b) {
    if (!b.Layers.GetEnemyLayer()) return;
    const GroupRef layer = b.Layers.GetEnemyLayer();  // the loop finishes even if the battle lets go of it
    EnemyHost::LoopScratch& scratch = b.Scratch;
    // Works on a copy that holds references: removals cannot shift the indexes or free an object
    // during its step, and objects added meanwhile wait for the next frame.
    scratch.visit.assign(layer->Children().begin(), layer->Children().end());
    scratch.zombies.clear();
    for (const ObjectRef& child : scratch.visit) {
        if (Enemy* e = AsEnemy(child.get())) scratch.zombies.push_back(e);
    }
    if (b.Stage.FreeLanes.capacity() < b.Stage.LaneX.size()) b.Stage.FreeLanes.reserve(b.Stage.LaneX.size());
    // Claims last for one frame: all lanes start free, and each zombie near the front line takes
    // its own again.
    for (size_t k = 0; k < b.Stage.LaneFree.size(); ++k) b.Stage.LaneFree[k] = true;

    for (size_t i = scratch.visit.size(); i-- > 0;) {
        DisplayObject* child = scratch.visit[i].get();
        if (child->Parent() != layer.get()) continue;  // removed earlier in this frame
        LayerObject* object = AsLayerObject(child);
        if (!object) continue;
        if (object->Type == layer::Body) {
            // The splash images remove themselves when their tweens end. Taking the empty splash
            // out of the layer is what frees it for the pool.
            if (object->NumChildren() == 0) object->RemoveSelf();
        } else if (ThrownObject* thrown = AsThrown(object)) {
            ThrownStep(b, *thrown);
        } else if (Enemy* e = AsEnemy(object)) {
            if (!e->IsActive()) continue;
            // The order matters: lost limbs and stun settle whether the zombie still acts, lanes
            // are claimed before the path check reads them, and the action it picks is then
            // played.
            if (!LimbsAndStun(*e)) continue;
            ClaimLanes(b, *e);
            ScreenClamp(b, *e);
            PathCheck(b, *e, scratch.zombies);
            ActionStep(b, *e);
        }
    }
    // TakeFree accepts only objects that the pool alone holds, so references left here would keep
    // dead zombies and spent splashes from being used again. The lists keep their capacity.
    scratch.visit.clear();  // let go of what was removed this frame
    scratch.zombies.clear();
}

}  // namespace bm
