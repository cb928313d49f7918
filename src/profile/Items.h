#pragma once
// The twelve items of the game, one row each: the seven weapons (1..7) and the five supplies
// (8..12), in the profile's and the shop's order. Every list of items (the profile's names, the
// weapon numbers of the battle, the shop and the battle setup, the save file's weapon levels, the
// images artgen draws for them) is read from this table. A weapon's row says how it is used (class,
// what it spends, gun or blade) and what it sounds like, so nothing compares a weapon's name or
// number. Plain data, no platform types: tools include it.

#include <array>
#include <string_view>

#include "platform/Word.h"

namespace bm {

inline constexpr int kWeaponItems = 7;
inline constexpr int kItemRows = 12;

/// How a weapon attacks: "Melee" with swipes, "Range" with taps.
inline constexpr std::array<std::string_view, 2> kWeaponClassWords{"Melee", "Range"};
using WeaponClassWord = Word<kWeaponClassWords>;
/// What a weapon spends.
inline constexpr std::array<std::string_view, 3> kUsageWords{"Stamina", "Fuel", "Ammo"};
using UsageWord = Word<kUsageWords>;
namespace weaponclass {
inline constexpr WeaponClassWord Melee{"Melee"}, Range{"Range"};
}
namespace usage {
inline constexpr UsageWord Stamina{"Stamina"}, Fuel{"Fuel"}, Ammo{"Ammo"};
}

/// The sounds of a weapon beyond the blades' three swing sounds (files under the assets folder).
struct WeaponSounds {
    std::string_view shot;    ///< guns: every shot
    std::string_view stroke;  ///< the stroke's accent; empty: one of the swing sounds at random
    std::string_view motor;   ///< loops while the weapon runs (the chainsaw's motor)
    std::string_view empty;   ///< a start with too little to run on
};

/// A weapon's numbers at upgrade level L.
struct WeaponNumbers {
    WeaponClassWord weaponClass;  ///< "Melee" (swipes) or "Range" (taps)
    UsageWord usage;              ///< what it spends: "Stamina", "Fuel" or "Ammo"
    bool gun = false;             ///< a gun start survives changes between the guns
    double damage = 0;            ///< WeaponDamage = damage + damagePerLevel * L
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
    WeaponSounds sounds{};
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
    //                                                 class    usage     gun     dmg  +/L rating usage splash  +/L  shown  +/L trail time price  sounds
    {1, "Knife",            "Knife",          "DescripKnife",         {"Melee", "Stamina", false,  20,  5,  1, 0.10,  0,  0,     0,  0,    5,  350, 1500}},
    {2, "Hatchet",          "Hachet",         "DescripHachet",        {"Melee", "Stamina", false,  30, 10,  2, 0.13,  0,  0,     0,  0,    8,  300, 2500}},
    {3, "Machette",         "Machette",       "DecripMachette",       {"Melee", "Stamina", false,  40, 15,  3, 0.16,  0,  0,     0,  0,    6,  350, 3500}},
    {4, "Axe",              "Axe",            "DescripAxe",           {"Melee", "Stamina", false,  50, 20,  4, 0.19,  0,  0,     0,  0,   10,  300, 4500}},
    {5, "Chainsaw",         "Chainsaw",       "DescripChainsaw",      {"Melee", "Fuel",    false,  60, 25,  5, 0.10,  0,  0,     0,  0,   15,  250, 5000,
                                                                       {"", "Sound/ChainsawCut.mp3", "Sound/Chainsaw.mp3", "Sound/ChainsawEmpty.mp3"}}},
    {6, "Shotgun",          "Shotgun",        "DescripShotgun",       {"Range", "Ammo",    true,  120, 60, 12, 0,    30,  0.25, 50,  0.5,  0,    0, 6000, {"Sound/ShotgunShot.mp3", "", "", ""}}},
    {7, "Rifle",            "Rifel",          "DescripRifle",         {"Range", "Ammo",    true,  180, 90, 18, 0,    10,  0.125,25,  0.25, 0,    0, 6500, {"Sound/RifleShot.mp3", "", "", ""}}},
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

/// Weapon 1..7 is a gun; anything else (0: no weapon) is not.
constexpr bool IsGun(int number) {
    const ItemRow* item = ItemAt(number);
    return item && item->IsWeapon() && item->weapon.gun;
}

/// The supplies by what they are, numbered after the weapons in the table's order.
inline constexpr int kArmorItem = kWeaponItems + 1;
inline constexpr int kHealthPackItem = kWeaponItems + 2;
inline constexpr int kFuelItem = kWeaponItems + 3;
inline constexpr int kBulletsItem = kWeaponItems + 4;
inline constexpr int kScoreMultiplierItem = kWeaponItems + 5;
static_assert(kScoreMultiplierItem == kItemRows, "five supplies follow the weapons");

constexpr bool ItemsNumberedInOrder() {
    for (size_t i = 0; i < kItems.size(); ++i) {
        if (kItems[i].number != static_cast<int>(i) + 1) return false;
        const bool weapon = kItems[i].number <= kWeaponItems;
        // A weapon has a class and damage; a supply has none.
        if (weapon != (kItems[i].weapon.damage > 0)) return false;
        if (kItems[i].weapon.gun && kItems[i].weapon.weaponClass != weaponclass::Range) return false;
    }
    return true;
}
static_assert(ItemsNumberedInOrder(), "items 1..kItemRows in order, weapons first");

}  // namespace bm
