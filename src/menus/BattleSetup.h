#pragma once
// The battle setup's weapon ratings and the texts of its weapon panel, worked out from a weapon's
// index (1..7) and its level alone.

#include <string>
#include <vector>

#include "profile/Items.h"

namespace bm::battlesetup {

inline constexpr int kWeaponCount = kWeaponItems;
inline constexpr int kTankFull = 100;
inline constexpr int kMagazineFull = 20;

/// Where the screen puts things, in logical points (centres unless said otherwise), matched to
/// the background's art: the supplies panel on the left (x 14..234), the weapon panel on the right
/// (x 246..466), both y 45..245.
namespace layout {
/// The weapon preview turned 30 degrees between the two arrows, then the three lines,
/// left-aligned at kLinesX.
inline constexpr float kPreviewX = 356, kPreviewY = 130, kPreviewRotation = 30;
inline constexpr float kArrowLeftX = 264, kArrowRightX = 448, kArrowY = 130;
inline constexpr float kLinesX = 262, kLevelLineY = 198, kDamageLineY = 215, kThirdLineY = 231;
/// The supply rows, health, fuel, ammunition from the top: the icon, the count in black on the
/// icon's light corner (right edge at kCountRightX), the gauge in white (right edge at
/// kGaugeRightX) and the row's button.
inline constexpr float kRowTopY = 92, kRowSpacing = 54;
inline constexpr float kIconX = 56, kCountRightX = 82, kCountDropY = 15, kGaugeRightX = 156,
                       kRowButtonX = 196;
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
