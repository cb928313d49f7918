#pragma once
// The enemy kinds: one row each with everything that tells them apart: statistics and how they
// grow with the difficulty, size, blow, and how they behave (walk, strike pose, rise, arrival, the
// camera wait, throwing, the look artgen draws). The enemy loop asks the row and never the kind;
// the rig each kind is drawn with is in RigData, keyed by the same KindId. The battle, the enemy
// modules and tools/artgen all read the kinds from here. Plain data, no platform types.
//
// A new kind: a KindId, a row here, its rig in RigData.cpp and its weight in the stages that field
// it (Stage.cpp); artgen draws it from the row and the rig.

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "battle/enemies/Parts.h"
#include "battle/enemies/StateWords.h"

namespace bm {

enum class KindId : int { Basic = 0, Stalker, Tank, Slasher, Thrower };
inline constexpr int kKindCount = 5;

/// Statistics of a kind at a difficulty, before the random part of Speed.
struct KindStats {
    int AttackPower = 0;
    double Life = 0;
    int Score = 0;
    int AttackSpeed = 0;
    int SpeedBase = 0;  // Speed = SpeedBase + random 1 to 6
    double SizeModifier = 1;
};

/// Which forearm decides the strike pose: with it on, the plain strike; without it, the alternate
/// one. None: always the plain strike.
enum class StrikeArm : uint8_t { None, Left, Right };
/// What leaves a zombie unable to fight (it dies at once): both forearms gone, or only the right
/// one (the throwing arm).
enum class Disarm : uint8_t { BothForearms, RightForearm };
/// How artgen ends a forearm: a hand, a fist like a ham, claws, a blade grown in, a crowbar held in
/// the right fist.
enum class Hand : uint8_t { Plain, Ham, Claws, Blade, Crowbar };
/// How artgen builds the rest of the kind (body, head, upper arms).
enum class Build : uint8_t { Shambler, Lean, Hulk, Bladed, Hauler };

/// The swing of the right forearm between walk poses 2 and 3 of a four-pose walk: the forearm's
/// centre `length` points from the elbow, turned `degrees` round.
struct ForearmSwing {
    float elbowX = 0, elbowY = 0;
    float length = 0;
    double degrees = 0;
};

/// How a kind behaves where the kinds differ.
struct KindBehaviour {
    /// Walks through poses 1..4 (walk A, B, A, C) with the forearm swung (`swing`) and side-steps
    /// to the positive side in walk C; otherwise walks A, B and side-steps in walk B.
    bool fourPoseWalk = false;
    ForearmSwing swing{};
    StrikeArm strikeArm = StrikeArm::Right;
    Disarm disarm = Disarm::BothForearms;
    /// Points risen a frame from below the front line: ceil(riseRate x Speed).
    double riseRate = 0.4;
    /// Life on arriving at the front line from below: Life x arrivalLifeFactor, or arrivalLife
    /// when the factor is 0.
    double arrivalLifeFactor = 0.25;
    double arrivalLife = 0;
    /// Holds its raised blow while the camera moves (else strikes through a pan or a shake).
    bool waitsForCamera = false;
    /// Throws crowbars ("AltAttack") while no zombie stands in front of it.
    bool throws = false;
};

/// The colours and build artgen draws a kind with (0xRRGGBB).
struct KindLook {
    uint32_t skin, skinDark, shirt, trousers, eye;
    double outline;
    Build build;
    Hand hand;
    uint32_t sleeve;      ///< the upper arm's sleeve; 0 for bare arms
    double sleeveLength;  ///< share of the upper arm the sleeve covers
};

/// One kind. At difficulty d (1..100):
///   AttackPower = floor(power + d * 0.01 * power)      Life = life + d
///   Score = ceil(score + scoreByDifficulty * d / 100)  AttackSpeed = attackSpeed - floor(d / 20)
/// (worked left to right in double precision, so the rounding lands as tabled).
struct KindRow {
    KindId id;
    std::string_view name;
    int power;
    int life;
    int score;
    int scoreByDifficulty;
    int attackSpeed;
    int speedBase;
    double size;            ///< SizeModifier: the factor on the depth scale
    AttackTypeWord attack;  ///< what its blow is
    KindBehaviour behaviour;
    KindLook look;

    constexpr int Index() const { return static_cast<int>(id); }
    int AttackPowerAt(int difficulty) const {
        return static_cast<int>(std::floor(power + difficulty * 0.01 * power));
    }
    KindStats StatsAt(int difficulty) const {
        const double d = difficulty;
        return {AttackPowerAt(difficulty),
                life + d,
                static_cast<int>(std::ceil(score + scoreByDifficulty * d / 100)),
                attackSpeed - static_cast<int>(std::floor(d / 20)),
                speedBase,
                size};
    }
};

// A Basic: the four-pose walk, rises at its full speed and arrives with one life point left,
// and waits for the camera.
inline constexpr KindBehaviour kShamblerBehaviour{
    true, {-35, -105, 30, 120}, StrikeArm::Right, Disarm::BothForearms, 1.0, 0, 1, true, false};
inline constexpr KindBehaviour kPlainBehaviour{};

// clang-format off
inline constexpr std::array<KindRow, kKindCount> kKinds{{
    {KindId::Basic, "Basic", 10, 70, 10, 100, 25, 14, 1.0, attack::Slash, kShamblerBehaviour,
     {0x7f916b, 0x5b6a4c, 0x6f7f92, 0x3b352f, 0xd6d2a8, 2.2, Build::Shambler, Hand::Plain, 0x6f7f92, 0.6}},
    {KindId::Stalker, "Stalker", 10, 50, 15, 150, 25, 10, 0.75, attack::Slash, kPlainBehaviour,
     {0x9ba58b, 0x6f7a62, 0x5d5446, 0x3b3a35, 0xe8d84a, 1.8, Build::Lean, Hand::Claws, 0, 0}},
    {KindId::Tank, "Tank", 15, 100, 20, 200, 25, 30, 0.75, attack::Blunt,
     {false, {}, StrikeArm::Left},
     {0x5e6d49, 0x44513a, 0x4b5560, 0x2f3640, 0xd23a2a, 3.0, Build::Hulk, Hand::Ham, 0x4b5560, 0.35}},
    {KindId::Slasher, "Slasher", 20, 85, 25, 250, 30, 30, 0.8, attack::Metalic,
     {false, {}, StrikeArm::None},
     {0x7b8276, 0x596055, 0x2d2a2a, 0x25282d, 0xd0d0c0, 2.2, Build::Bladed, Hand::Blade, 0x2d2a2a, 0.6}},
    {KindId::Thrower, "Thrower", 15, 70, 15, 150, 20, 30, 0.9, attack::Crowbar,
     {false, {}, StrikeArm::None, Disarm::RightForearm, 0.4, 0.25, 0, false, true},
     {0x748a5c, 0x56684a, 0xa06228, 0x3d4350, 0xc8c060, 2.3, Build::Hauler, Hand::Crowbar, 0x59606a, 0.6}},
}};
// clang-format on

constexpr bool RowsInKindOrder() {
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].Index() != static_cast<int>(i)) return false;
    return true;
}
static_assert(RowsInKindOrder(), "kKinds lists one row per KindId, in KindId order");

constexpr const KindRow& RowOf(KindId id) { return kKinds[static_cast<size_t>(id)]; }
/// Every KindId, in order.
inline constexpr std::array<KindId, kKindCount> kKindIds = [] {
    std::array<KindId, kKindCount> ids{};
    for (int i = 0; i < kKindCount; ++i) ids[static_cast<size_t>(i)] = static_cast<KindId>(i);
    return ids;
}();
/// nullptr for a name that is no kind (the harness and the tests name kinds).
constexpr const KindRow* KindNamed(std::string_view name) {
    for (const KindRow& row : kKinds)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace bm
