#pragma once
// The parts of a zombie and the attitudes its rig is posed in: one enum each, shared by the enemy
// code, the rig table (RigData.h) and tools/artgen. Plain data, no platform types.

#include <cstddef>

namespace bm {

/// The six body parts, in the order their sprites are built (and preloaded).
enum class PartId : int { RightUpperArm = 0, LeftUpperArm, Body, Head, RightLowerArm, LeftLowerArm };
inline constexpr size_t kPartCount = 6;

/// The attitudes a rig can be posed in. A kind's row says which it has (KindRow::walkC and
/// KindRow::strike; the rig table holds the rest).
enum class Pose : int { WalkA = 0, WalkB, WalkC, Raised, Strike, AltStrike };
inline constexpr size_t kPoseCount = 6;

}  // namespace bm
