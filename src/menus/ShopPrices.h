#pragma once
// The shop's price and panel rules as plain functions of the profile's levels and stocks, so the
// screen and its tests share one source. Prices are worked out in double precision: the score
// multiplier's grows with a Fibonacci number far past what 64 bits hold.

#include <optional>
#include <string>

#include "profile/Items.h"

namespace bm::menus::shop {

inline constexpr int kWeaponCount = kWeaponItems;
inline constexpr int kItemCount = kItemRows;
inline constexpr int kArmor = kArmorItem, kHealthPack = kHealthPackItem, kFuel = kFuelItem,
                     kBullets = kBulletsItem, kScoreMultiplier = kScoreMultiplierItem;
inline constexpr int kMaxWeaponLevel = 99;
inline constexpr long long kScoreMultiplierAchievement = 1038662;

double Fibonacci(int n);

/// Price of weapon `item` (1..7) at `level`; nullopt when sold out.
std::optional<double> WeaponPrice(int item, int level);
/// Price of supply `item` (8..12) with the given stock; nullopt when sold out.
std::optional<double> SupplyPrice(int item, int stock);

/// Bar values in percent, clamped to 10..100.
double DamageBarValue(int item, int level);
double UsageBarValue(int item, int level);

enum class UsageKind { Stamina, Fuel, Splash };
UsageKind UsageOf(int item);

/// "CURRENT LVL: 3", "Available", "CURRENT QTY: 10", "x 1.0".
std::string LevelLine(int item, int levelOrStock);
/// "Cost: $2700" or "SOLD OUT".
std::string PriceLine(const std::optional<double>& price);
/// The confirmation box's last line.
std::string ActionLine(int item, int levelOrStock);
/// A whole number of dollars as the screen writes it.
std::string Dollars(double amount);

}  // namespace bm::menus::shop
