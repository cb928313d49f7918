#pragma once
// The battle setup's weapon ratings and the texts of its weapon panel, worked out from a weapon's
// index (1..7) and its level alone.

#include <string>
#include <vector>

namespace bm::battlesetup {

inline constexpr int kWeaponCount = 7;
inline constexpr int kTankFull = 100;
inline constexpr int kMagazineFull = 20;

/// Damage rating of a weapon at a level; 0 outside 1..7.
int DamageRating(int weapon, int level);
/// The chainsaw's fuel use at a level, with at most one decimal and no trailing zero ("10", "9.8").
std::string FuelUse(int level);
/// The third stat line without its " pts." ending ("FATIGUE   : 0", "SPLASH    : 12").
std::string ThirdStatLine(int weapon, int level);

/// The three weapon lines as shown: "LVL: 1 KNIFE", "DAMAGE   : 21 pts.", "FATIGUE   : 0 pts.".
struct WeaponLines {
    std::string level, damage, third;
};
WeaponLines WeaponPanelLines(int weapon, int level);

/// The preview frame file of a weapon 1..7.
const char* WeaponPreviewFile(int weapon);

/// Indexes 1..7 with a level above 0, ascending.
std::vector<int> OwnedWeapons(const std::vector<int>& levelsByWeapon);

}  // namespace bm::battlesetup
