/*
 * Computes the shop's prices, bar lengths and texts from an item number and its level or stock,
 * without keeping any state. An empty price stands for sold out and travels from the price
 * functions to PriceLine, which puts it into words. Item numbers start at 1, and the weapon table
 * is read through a clamped lookup, so the callers that treat supplies differently test the number
 * themselves.
 */
#include "menus/ShopPrices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "menus/BattleSetup.h"
#include "profile/Items.h"

namespace bm::menus::shop {
namespace {

// A number outside the weapons gets the nearest weapon's row instead of reading past the table.
const WeaponNumbers& Weapon(int item) {
    return kItems[static_cast<size_t>(std::clamp(item, 1, kWeaponCount) - 1)].weapon;
}

double Clamp(double v) { return std::clamp(v, 10.0, 100.0); }

}  // namespace

// Starts from 0 and 1, so n = 0 gives 0, n = 1 and n = 2 give 1, and a negative n gives 0.
double Fibonacci(int n) {
    double a = 0, b = 1;
    for (int i = 0; i < n; ++i) {
        const double next = a + b;
        a = b;
        b = next;
    }
    return a;
}

std::optional<double> WeaponPrice(int item, int level) {
    if (item < 1 || item > kWeaponCount || level >= kMaxWeaponLevel) return std::nullopt;
    const double c = Weapon(item).price + 200.0 * level * level;
    // The first purchase costs three times the base price. Later steps add 200 times the level
    // squared and 1000 per item number: item 2 at level 3 costs its base price + 1800 + 2000.
    if (level <= 0) return 3 * c;
    return c + 1000.0 * item;
}

std::optional<double> SupplyPrice(int item, int stock) {
    const double s = stock;
    switch (item) {
        case kArmor:
            if (stock > 95) return std::nullopt;
            // Integer division keeps the price level within each ten points: 0 to 9 cost 600, 10
            // to 19 cost 700.
            return 500 + 100 * Fibonacci(stock / 10 + 2);
        case kHealthPack:
            if (stock >= 99) return std::nullopt;
            return 2500 + 200 * s * s;
        case kFuel:
        case kBullets:
            if (stock >= 99) return std::nullopt;
            return 1500 + 100 * s * s;
        case kScoreMultiplier:
            if (stock >= 100) return std::nullopt;
            // A stock of 10 gives Fibonacci(12) = 144 and so a price of 46440.
            return 45000 + 10 * Fibonacci(stock + 2);
        default:
            return std::nullopt;
    }
}

UsageKind UsageOf(int item) {
    const WeaponNumbers& w = Weapon(item);
    if (item > kWeaponCount || w.usage == usage::Ammo) return UsageKind::Splash;
    return w.usage == usage::Fuel ? UsageKind::Fuel : UsageKind::Stamina;
}

// Damage comes from the battle setup's rating, so both screens rate a weapon alike.
double DamageBarValue(int item, int level) {
    return Clamp(battlesetup::DamageRating(std::clamp(item, 1, kWeaponCount), level) * 0.35);
}

double UsageBarValue(int item, int level) {
    const WeaponNumbers& w = Weapon(item);
    if (item <= kWeaponCount && w.usage == usage::Ammo)
        return Clamp(w.shownSplash + w.shownSplashPerLevel * level);
    // Usage shrinks by two percent per level and is cut to thousandths. A base of 0.1 at level 10
    // becomes 0.081, and the bar (0.091 / 0.2) * 90 + 10, about 51.
    const double s = std::floor(1000 * (w.usageBase * std::pow(0.98, level))) * 0.001;
    return Clamp((0.01 + s) / 0.2 * 90 + 10);
}

std::string LevelLine(int item, int value) {
    if (item <= kWeaponCount) return value == 0 ? "Available" : "CURRENT LVL: " + std::to_string(value);
    if (item == kScoreMultiplier) {
        char text[32];
        // The value counts tenths, so 23 reads "x 2.3".
        std::snprintf(text, sizeof text, "x %d.%d", value / 10, value % 10);
        return text;
    }
    return "CURRENT QTY: " + std::to_string(value);
}

std::string Dollars(double amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", amount);
    return text;
}

std::string PriceLine(const std::optional<double>& price) {
    return price ? "Cost: $" + Dollars(*price) : "SOLD OUT";
}

std::string ActionLine(int item, int value) {
    if (item <= kWeaponCount)
        return value == 0 ? "PURCHASE WEAPON" : "Upgrade to LVL: " + std::to_string(value + 1);
    if (item == kArmor) return "INCREASE ARMOR BY 10";
    if (item == kScoreMultiplier) {
        const int next = value + 1;
        std::string text = "INCREASE TO " + std::to_string(next / 10);
        // A whole multiplier drops its decimal: 19 leads to "INCREASE TO 2", while 10 leads to
        // "INCREASE TO 1.1".
        if (next % 10 != 0) text += "." + std::to_string(next % 10);
        return text;
    }
    return "INCREASE QTY TO " + std::to_string(value + 1);
}

}  // namespace bm::menus::shop
