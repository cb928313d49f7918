#pragma once
// The battle setup's weapon ratings and the texts of its weapon panel, worked out from a weapon's
// index (1..7) and its level alone.

#include <string>
#include <vector>

namespace bm::battlesetup {

inline constexpr int kWeaponCount = 7;
inline constexpr int kTankFull = 100;
inline constexpr int kMagazineFull = 20;

/// Where the screen puts things, in logical points (centres unless said otherwise), so the
/// background's art can put its plates under them.
namespace layout {
/// The weapon panel on the left: the preview turned 30 degrees between the two arrows, then the
/// three lines, left-aligned at kLinesX.
inline constexpr float kPreviewX = 130, kPreviewY = 120, kPreviewRotation = 30;
inline constexpr float kArrowLeftX = 24, kArrowRightX = 236, kArrowY = 120;
inline constexpr float kLinesX = 24, kLevelLineY = 212, kDamageLineY = 234, kThirdLineY = 254;
/// The supply rows on the right, health, fuel, ammunition from the top: icon, count (black, left
/// edge at kCountX), gauge (white, right edge at kGaugeRightX) and the row's button.
inline constexpr float kRowTopY = 80, kRowSpacing = 56;
inline constexpr float kIconX = 296, kCountX = 332, kGaugeRightX = 402, kRowButtonX = 442;
inline constexpr float kBackX = 52, kBackY = 24;
inline constexpr float kShopX = 292, kShopY = 290;
inline constexpr float kPlayX = 414, kPlayY = 290;
}  // namespace layout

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
