#pragma once
// The enemy kinds: one row each with everything that tells them apart in numbers (statistics and
// how they grow with the difficulty, size, blow) and the rig the kind is drawn with (RigData). The
// battle, the enemy modules and tools/artgen all read the kinds from here.
// Plain data, no platform types.

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "battle/StateWords.h"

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

inline constexpr std::array<KindRow, kKindCount> kKinds{{
    {KindId::Basic, "Basic", 10, 70, 10, 100, 25, 14, 1.0, attack::Slash},
    {KindId::Stalker, "Stalker", 10, 50, 15, 150, 25, 10, 0.75, attack::Slash},
    {KindId::Tank, "Tank", 15, 100, 20, 200, 25, 30, 0.75, attack::Blunt},
    {KindId::Slasher, "Slasher", 20, 85, 25, 250, 30, 30, 0.8, attack::Metalic},
    {KindId::Thrower, "Thrower", 15, 70, 15, 150, 20, 30, 0.9, attack::Crowbar},
}};

constexpr const KindRow& RowOf(KindId id) { return kKinds[static_cast<size_t>(id)]; }
/// nullptr for a name that is no kind.
constexpr const KindRow* KindNamed(std::string_view name) {
    for (const KindRow& row : kKinds)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace bm
