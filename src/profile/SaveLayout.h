#pragma once
// The positions of the game data file: one table that the reader, the writer, the mending of bad
// files and the harness dump all walk, so they cannot drift apart.

#include <cstdint>
#include <string>
#include <vector>

#include "profile/Items.h"

namespace bm::savelayout {

// 1-based file positions of the scalars and of the first entry of each list.
inline constexpr int kSelectedLevel = 1;
inline constexpr int kHighestLevelUnlocked = 2;
inline constexpr int kDifficulty = 3;
inline constexpr int kPreviousScore = 4;
inline constexpr int kPlayerHealthPacks = 5;
inline constexpr int kPlayerArmor = 6;
inline constexpr int kPlayerAmmo = 7;
inline constexpr int kPlayerFuel = 8;
inline constexpr int kPlayerCash = 9;
inline constexpr int kPlayerScoreMod = 10;
inline constexpr int kPlayerHighScore = 11;
inline constexpr int kLastDate = 12;
inline constexpr int kRemainingPlayerLife = 13;
inline constexpr int kRemainingPlayerFuel = 14;
inline constexpr int kRemainingPlayerAmmo = 15;
inline constexpr int kSelectedWeapon = 16;
inline constexpr int kTotalKills = 17;
inline constexpr int kTotalHeadShots = 18;
inline constexpr int kTotalParts = 19;
inline constexpr int kTotalTags = 20;
inline constexpr int kShakes = 21;
inline constexpr int kFirstCompletion = 22;
// The lists: one weapon level per weapon of the item table, then one entry per level slot.
inline constexpr int kWeaponsLevelCount = kWeaponItems;
inline constexpr int kLevelSlotCount = 6;
inline constexpr int kWeaponsLevel = 23;
inline constexpr int kBandLevel = kWeaponsLevel + kWeaponsLevelCount;
inline constexpr int kDailySniper = kBandLevel + kLevelSlotCount;
inline constexpr int kDailyTime = kDailySniper + kLevelSlotCount;
inline constexpr int kDailyInvincible = kDailyTime + kLevelSlotCount;
inline constexpr int kDailyScore = kDailyInvincible + kLevelSlotCount;
inline constexpr int kCount = kDailyScore + kLevelSlotCount - 1;
// The file as the game has always written it: 7 weapons, 59 numbers. A weapon added to the item
// table moves these on; then old files need reading with the old layout first.
static_assert(kWeaponItems != 7 || (kBandLevel == 30 && kCount == 59), "the seven-weapon layout");

struct Slot {
    /// The property this position holds ("PlayerCash", "WeaponsLevelArray").
    std::string property;
    /// 1-based entry within a list, 0 for a scalar.
    int entry = 0;
    int64_t firstRun = 0;
    /// 64-bit storage (cash, high score); every other value fits 32 bits.
    bool wide = false;
    /// "WeaponsLevelArray 3" or "PlayerCash", for console lines.
    std::string Label() const { return entry ? property + " " + std::to_string(entry) : property; }
};

struct ListInfo {
    const char* name;
    int first;
    int count;
};

/// Slot of position p is Slots()[p - 1].
const std::vector<Slot>& Slots();
const std::vector<ListInfo>& Lists();

/// What the game can produce at a position of the game data file. The loader mends a value
/// outside it (to the nearest end, or, for values that name something, to the first-run value);
/// the setters keep every value inside it, so that no file the game writes needs mending.
struct Range {
    int64_t low, high;
    bool toFirstRun;
    /// A count, score or sum that play raises without end: its setter stops at the cap (and at 0)
    /// instead of storing a value the file could not hold. The other ranges are the game's rules
    /// (areas, stock, levels), which the screens never step past.
    bool capped = false;
};
Range RangeAt(int position);

}  // namespace bm::savelayout
