#pragma once
// The twelve items of the game, one row each: the seven weapons (1..7) and the five supplies
// (8..12), in the profile's and the shop's order. Every list of items (the profile's names, the
// weapon numbers of the battle, the shop and the battle setup, the images artgen draws for them)
// is read from this table. Plain data, no platform types: tools include it.

#include <array>
#include <string_view>

namespace bm {

inline constexpr int kWeaponItems = 7;
inline constexpr int kItemRows = 12;

/// A weapon's numbers at upgrade level L.
struct WeaponNumbers {
    std::string_view weaponClass;  ///< "Melee" (swipes) or "Range" (taps)
    std::string_view usage;        ///< what it spends: "Stamina", "Fuel" or "Ammo"
    double damage = 0;             ///< WeaponDamage = damage + damagePerLevel * L
    double damagePerLevel = 0;
    int ratingPerLevel = 0;  ///< the damage rating the menus show: damage + ratingPerLevel * L
    double usageBase = 0;    ///< stamina or fuel used before the level's saving (shop bar, chainsaw cost)
    double splash = 0;       ///< guns: WeaponSplash = splash + splashPerLevel * L
    double splashPerLevel = 0;
    double shownSplash = 0;  ///< guns: the splash the menus rate, shownSplash + shownSplashPerLevel * L
    double shownSplashPerLevel = 0;
    double trailWidth = 0;  ///< blades: the swipe trail
    int trailTime = 0;
    double price = 0;  ///< the shop's base price
};

struct ItemRow {
    int number;                    ///< 1..12
    std::string_view name;         ///< as the profile lists it and the screens write it
    std::string_view art;          ///< stem of its preview images ("Hachet", "Rifel": the files' spelling)
    std::string_view description;  ///< its description image in the shop
    WeaponNumbers weapon{};        ///< weapons only

    constexpr bool IsWeapon() const { return number <= kWeaponItems; }
};

// clang-format off
inline constexpr std::array<ItemRow, kItemRows> kItems{{
    //                                                 class    usage      dmg  +/L rating usage splash  +/L  shown  +/L trail time price
    {1, "Knife",            "Knife",          "DescripKnife",         {"Melee", "Stamina",  20,  5,  1, 0.10,  0,  0,     0,  0,    5,  350, 1500}},
    {2, "Hatchet",          "Hachet",         "DescripHachet",        {"Melee", "Stamina",  30, 10,  2, 0.13,  0,  0,     0,  0,    8,  300, 2500}},
    {3, "Machette",         "Machette",       "DecripMachette",       {"Melee", "Stamina",  40, 15,  3, 0.16,  0,  0,     0,  0,    6,  350, 3500}},
    {4, "Axe",              "Axe",            "DescripAxe",           {"Melee", "Stamina",  50, 20,  4, 0.19,  0,  0,     0,  0,   10,  300, 4500}},
    {5, "Chainsaw",         "Chainsaw",       "DescripChainsaw",      {"Melee", "Fuel",     60, 25,  5, 0.10,  0,  0,     0,  0,   15,  250, 5000}},
    {6, "Shotgun",          "Shotgun",        "DescripShotgun",       {"Range", "Ammo",    120, 60, 12, 0,    30,  0.25, 50,  0.5,  0,    0, 6000}},
    {7, "Rifle",            "Rifel",          "DescripRifle",         {"Range", "Ammo",    180, 90, 18, 0,    10,  0.125,25,  0.25, 0,    0, 6500}},
    {8, "Armor",            "Armor",          "DescripArmor"},
    {9, "Health Pack",      "Health Pack",    "DescripHealthPack"},
    {10, "Fuel",            "Fuel",           "DescripFuel"},
    {11, "Bullets",         "Bullets",        "DescripBullets"},
    {12, "Score Multiplier", "Score Modifier", "DescripScoreModifier"},
}};
// clang-format on

/// Item 1..12; nullptr outside.
constexpr const ItemRow* ItemAt(int number) {
    return number >= 1 && number <= kItemRows ? &kItems[static_cast<size_t>(number - 1)] : nullptr;
}

}  // namespace bm
