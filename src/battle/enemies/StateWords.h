#pragma once
// Every state word of the battle: camera modes, game states, zombie actions, what a child of
// EnemyLayer is, where a zombie comes in, where a blow comes from and what kind of blow it is. Each
// is a Word: a small number that knows its own text. The game uses the named constants below, so a
// misspelt state does not compile; the dump and the tests still see and write the words themselves
// (a literal is checked against the list when the program is compiled).
// Plain data, no platform types: tools may include it.

#include <array>
#include <string_view>

#include "platform/Word.h"

namespace bm {

// ---- the lists

/// What the camera is doing: nothing ("false"), a pan, or a shake or jolt.
inline constexpr std::array<std::string_view, 3> kCameraModeWords{"false", "Pan", "Shake"};
using CameraModeWord = Word<kCameraModeWords>;

/// The battle's phase: the opening pan, then play.
inline constexpr std::array<std::string_view, 2> kGameStateWords{"Intro", "Gameplay"};
using GameStateWord = Word<kGameStateWords>;

/// What a zombie is doing this frame.
inline constexpr std::array<std::string_view, 8> kActionWords{"Walking",
                                                              "Stand Still",
                                                              "StepNegitiveDirection",
                                                              "StepPositiveDirection",
                                                              "MoveFromSide",
                                                              "MoveFromBottom",
                                                              "Attacking",
                                                              "AltAttack"};
using ActionWord = Word<kActionWords>;

/// What a child of EnemyLayer is: a zombie, a death splash or a thrown crowbar.
inline constexpr std::array<std::string_view, 3> kLayerTypeWords{"Enemy", "Body", "Mover"};
using LayerTypeWord = Word<kLayerTypeWords>;

/// Where a new zombie comes in.
inline constexpr std::array<std::string_view, 4> kPlacementWords{"Longs", "SidePops", "FrontPops", "CamPops"};
using PlacementWord = Word<kPlacementWords>;

/// Where a blow on the player comes from (the camera's knock follows it).
inline constexpr std::array<std::string_view, 3> kHitDirectionWords{"HitFromCamLeft", "HitFromCamRight",
                                                                    "ThrownObject"};
using HitDirectionWord = Word<kHitDirectionWords>;

/// What kind of blow it is (its sound and its mark).
inline constexpr std::array<std::string_view, 4> kAttackTypeWords{"Slash", "Blunt", "Metalic", "Crowbar"};
using AttackTypeWord = Word<kAttackTypeWords>;

// ---- the named constants the game uses

namespace camera {
inline constexpr CameraModeWord Idle{"false"}, Pan{"Pan"}, Shake{"Shake"};
}
namespace phase {
inline constexpr GameStateWord Intro{"Intro"}, Gameplay{"Gameplay"};
}
namespace action {
inline constexpr ActionWord Walking{"Walking"}, StandStill{"Stand Still"},
    StepNegative{"StepNegitiveDirection"}, StepPositive{"StepPositiveDirection"},
    MoveFromSide{"MoveFromSide"}, MoveFromBottom{"MoveFromBottom"}, Attacking{"Attacking"},
    AltAttack{"AltAttack"};
}
namespace layer {
inline constexpr LayerTypeWord Enemy{"Enemy"}, Body{"Body"}, Mover{"Mover"};
}
namespace placement {
inline constexpr PlacementWord Longs{"Longs"}, SidePops{"SidePops"}, FrontPops{"FrontPops"},
    CamPops{"CamPops"};
}
namespace hitfrom {
inline constexpr HitDirectionWord CamLeft{"HitFromCamLeft"}, CamRight{"HitFromCamRight"},
    Thrown{"ThrownObject"};
}
namespace attack {
inline constexpr AttackTypeWord Slash{"Slash"}, Blunt{"Blunt"}, Metalic{"Metalic"}, Crowbar{"Crowbar"};
}

}  // namespace bm
