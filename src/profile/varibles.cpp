/*
 * Keeps the player's game data as one table of 64-bit numbers indexed by file position, and gives
 * it named accessors. Getters read through At or ListGet; setters write through Store or ListPut,
 * which apply the position's range. Setters with achievement rules then judge the value as it was
 * kept, not as it was asked for. The daily reset clears its records with Put instead, so it
 * reports nothing. All changes stay in memory until a caller saves.
 */
#include "profile/varibles.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "platform/Runtime.h"
#include "profile/Items.h"
#include "profile/SaveLayout.h"
#include "services/GameService.h"

namespace bm {

using namespace savelayout;

varibles::varibles(Runtime& rt, GameService& service)
    : rt_(rt),
      service_(service),
      settingsFile_(rt, kSettingsFile, "settings file", kSaveFileLimit),
      gameFile_(rt, kGameDataFile, "saved game", kSaveFileLimit) {
    // Fills the table first, because At and Put index it without a check; until a file is loaded,
    // getters answer with the first-run values.
    ResetGameData();
    KeepRoomForSaving();
}

// Only the upper end is held at cap; a low or negative sum is returned as it is. With a cap of
// 1000000000, 999999990 + 25 gives 1000000000.
int64_t varibles::CappedSum(int64_t a, int64_t b, int64_t cap) {
    int64_t sum = 0;
    // Addition overflows only when both terms have the same sign, so the sign of b alone tells
    // which end was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? cap : INT64_MIN;
    return std::min(sum, cap);
}

void varibles::ResetGameData() {
    data_.assign(kGameDataCount, 0);
    // Slots() and data_ share the same order, entry p - 1 for position p, so both are indexed
    // alike.
    for (int p = 1; p <= kGameDataCount; ++p) data_[p - 1] = Slots()[p - 1].firstRun;
}

// The position must be 1..kGameDataCount: nothing is checked here, and position 0 would read
// before the table.
int64_t varibles::At(int position) const { return data_[position - 1]; }
void varibles::Put(int position, int64_t value) { data_[position - 1] = value; }
// Only ranges marked capped are clamped. For the others the value goes in as given, so the caller
// has to keep to the game's rules.
void varibles::Store(int position, int64_t value) {
    const Range r = RangeAt(position);
    Put(position, r.capped ? std::clamp(value, r.low, r.high) : value);
}

// The bound check keeps an index from reaching a neighbouring list. With seven weapons the band
// levels start at 30, so index 7 of 6 would otherwise read position 36, the first sniper award.
int varibles::ListGet(int first, int count, int index) const {
    if (index < 1 || index > count) return 0;
    return static_cast<int>(At(first + index - 1));
}

// The result tells the caller whether anything was stored, so that achievement rules run only
// after a real write.
bool varibles::ListPut(int first, int count, int index, int value) {
    if (index < 1 || index > count) return false;
    Store(first + index - 1, value);
    return true;
}

// ---- scalars

int varibles::GetSelectedLevel() const { return static_cast<int>(At(kSelectedLevel)); }
void varibles::SetSelectedLevel(int value) { Store(kSelectedLevel, value); }
int varibles::GetHighestLevelUnlocked() const { return static_cast<int>(At(kHighestLevelUnlocked)); }
void varibles::SetHighestLevelUnlocked(int value) { Store(kHighestLevelUnlocked, value); }
int varibles::GetDifficulty() const { return static_cast<int>(At(kDifficulty)); }
void varibles::SetDifficulty(int value) { Store(kDifficulty, value); }
int varibles::GetPreviousScore() const { return static_cast<int>(At(kPreviousScore)); }
void varibles::SetPreviousScore(int value) { Store(kPreviousScore, value); }
int varibles::GetPlayerHealthPacks() const { return static_cast<int>(At(kPlayerHealthPacks)); }
void varibles::SetPlayerHealthPacks(int value) { Store(kPlayerHealthPacks, value); }
int varibles::GetPlayerArmor() const { return static_cast<int>(At(kPlayerArmor)); }
void varibles::SetPlayerArmor(int value) { Store(kPlayerArmor, value); }
int varibles::GetPlayerAmmo() const { return static_cast<int>(At(kPlayerAmmo)); }
void varibles::SetPlayerAmmo(int value) { Store(kPlayerAmmo, value); }
int varibles::GetPlayerFuel() const { return static_cast<int>(At(kPlayerFuel)); }
void varibles::SetPlayerFuel(int value) { Store(kPlayerFuel, value); }
// Cash and the high score are returned in full 64 bits; the cash cap of 1000000000000000 would not
// fit an int.
int64_t varibles::GetPlayerCash() const { return At(kPlayerCash); }
void varibles::SetPlayerCash(int64_t value) { Store(kPlayerCash, value); }
int varibles::GetPlayerScoreMod() const { return static_cast<int>(At(kPlayerScoreMod)); }
int64_t varibles::GetPlayerHighScore() const { return At(kPlayerHighScore); }
int varibles::GetLastDate() const { return static_cast<int>(At(kLastDate)); }
void varibles::SetLastDate(int value) { Store(kLastDate, value); }
int varibles::GetRemainingPlayerLife() const { return static_cast<int>(At(kRemainingPlayerLife)); }
void varibles::SetRemainingPlayerLife(int value) { Store(kRemainingPlayerLife, value); }
int varibles::GetRemainingPlayerFuel() const { return static_cast<int>(At(kRemainingPlayerFuel)); }
void varibles::SetRemainingPlayerFuel(int value) { Store(kRemainingPlayerFuel, value); }
int varibles::GetRemainingPlayerAmmo() const { return static_cast<int>(At(kRemainingPlayerAmmo)); }
void varibles::SetRemainingPlayerAmmo(int value) { Store(kRemainingPlayerAmmo, value); }
int varibles::GetSelectedWeapon() const { return static_cast<int>(At(kSelectedWeapon)); }
void varibles::SetSelectedWeapon(int value) { Store(kSelectedWeapon, value); }
int varibles::GetTotalKills() const { return static_cast<int>(At(kTotalKills)); }
int varibles::GetTotalHeadShots() const { return static_cast<int>(At(kTotalHeadShots)); }
int varibles::GetTotalParts() const { return static_cast<int>(At(kTotalParts)); }
void varibles::SetTotalParts(int value) { Store(kTotalParts, value); }
int varibles::GetTotalTags() const { return static_cast<int>(At(kTotalTags)); }
int varibles::GetShakes() const { return static_cast<int>(At(kShakes)); }
void varibles::SetShakes(int value) { Store(kShakes, value); }
int varibles::GetFirstCompletion() const { return static_cast<int>(At(kFirstCompletion)); }

// ---- setters with achievement rules

void varibles::SetTotalKills(int value) {
    Store(kTotalKills, value);
    // Reads the total back, since Store may have clamped it.
    value = GetTotalKills();
    static constexpr struct {
        int atLeast;
        long long id;
    } kRules[] = {{50, 1038532}, {100, 1038542}, {1000, 1038552}, {10000, 1038562}, {100000, 1038572}};
    // No break here: each threshold reached is reported on every call. 1200 kills report the ids
    // for 50, 100 and 1000.
    for (const auto& rule : kRules)
        if (value >= rule.atLeast) service_.UnlockAchievement(rule.id);
}

void varibles::SetTotalHeadShots(int count) {
    // Adds rather than replaces; the total stays at its cap.
    Store(kTotalHeadShots, CappedSum(At(kTotalHeadShots), count, kCountCap));
    // Both rules look at the new total, not at count: a total of 95 raised by 5 reaches 100 and
    // reports both ids.
    const int64_t total = At(kTotalHeadShots);
    if (total >= 1) service_.UnlockAchievement(1038512);
    if (total >= 100) service_.UnlockAchievement(1038522);
}

void varibles::SetTotalTags(int value) {
    Store(kTotalTags, value);
    value = GetTotalTags();
    if (value >= 100) service_.UnlockAchievement(1038702);
}

void varibles::SetFirstCompletion(int value) {
    Store(kFirstCompletion, value);
    value = GetFirstCompletion();
    // Completions 1 and 2 share one achievement; 0 reports nothing.
    if (value == 1 || value == 2)
        service_.UnlockAchievement(1038582);
    else if (value == 3)
        service_.UnlockAchievement(1038592);
    else if (value == 4)
        service_.UnlockAchievement(1038602);
}

void varibles::SetPlayerScoreMod(int value) {
    Store(kPlayerScoreMod, value);
    value = GetPlayerScoreMod();
    // Matches exact values, not thresholds: a modifier of 40 reports nothing, though it is above
    // 30.
    if (value == 50)
        service_.UnlockAchievement(1038822);
    else if (value == 30)
        service_.UnlockAchievement(1038812);
    else if (value == 20)
        service_.UnlockAchievement(1038802);
}

void varibles::SetPlayerHighScore(int64_t value) {
    Store(kPlayerHighScore, value);
    value = GetPlayerHighScore();
    // Highest tier only: one id per call.
    static constexpr struct {
        int64_t atLeast;
        long long id;
    } kTiers[] = {{1000000000, 1038792}, {250000000, 1038782}, {100000000, 1038772}, {25000000, 1038762},
                  {1000000, 1038742},    {100000, 1038732},    {10000, 1038722}};
    // The tiers must stay in descending order, because the first match ends the loop. A score of
    // 30000000 passes over the three higher tiers and reports only 1038762; one below 10000
    // reports nothing.
    for (const auto& tier : kTiers) {
        if (value >= tier.atLeast) {
            service_.UnlockAchievement(tier.id);
            break;
        }
    }
}

// ---- lists

int varibles::GetWeaponsLevelArray(int weapon) const { return ListGet(kWeaponsLevel, kWeaponCount, weapon); }
void varibles::SetWeaponsLevelArray(int weapon, int value) {
    // An index outside the list changes nothing, so the rules are not run for it.
    if (!ListPut(kWeaponsLevel, kWeaponCount, weapon, value)) return;
    ReportWeaponRule(GetWeaponsLevelArray(weapon));
}

// The first three achievements depend on the weakest weapon, value only on the one just set.
// Levels of 10 for six weapons and 50 for the seventh give a lowest of 10, so 1038642 and 1038672
// are reported. One weapon still at 0 holds back the first three.
void varibles::ReportWeaponRule(int value) {
    int lowest = INT_MAX;
    for (int w = 1; w <= kWeaponCount; ++w) lowest = std::min(lowest, GetWeaponsLevelArray(w));
    if (lowest >= 20)
        service_.UnlockAchievement(1038652);
    else if (lowest >= 10)
        service_.UnlockAchievement(1038642);
    else if (lowest >= 1)
        service_.UnlockAchievement(1038612);
    // Any weapon brought to level 50 earns this one, each time it is set there.
    if (value == 50) service_.UnlockAchievement(1038672);
}

int varibles::GetBandLevelArray(int slot) const { return ListGet(kBandLevel, kLevelSlots, slot); }
void varibles::SetBandLevelArray(int slot, int value) { ListPut(kBandLevel, kLevelSlots, slot, value); }

int varibles::GetDailySniperAwardArray(int slot) const { return ListGet(kDailySniper, kLevelSlots, slot); }
// The three award setters each run the merit rule, so the achievement is found whichever award
// comes last.
void varibles::SetDailySniperAwardArray(int slot, int value) {
    if (ListPut(kDailySniper, kLevelSlots, slot, value)) ReportMeritRule();
}
int varibles::GetDailyTimeAwardArray(int slot) const { return ListGet(kDailyTime, kLevelSlots, slot); }
void varibles::SetDailyTimeAwardArray(int slot, int value) {
    if (ListPut(kDailyTime, kLevelSlots, slot, value)) ReportMeritRule();
}
int varibles::GetDailyInvincibleAwardArray(int slot) const {
    return ListGet(kDailyInvincible, kLevelSlots, slot);
}
void varibles::SetDailyInvincibleAwardArray(int slot, int value) {
    if (ListPut(kDailyInvincible, kLevelSlots, slot, value)) ReportMeritRule();
}

void varibles::ReportMeritRule() {
    // Areas 1..5 only; slot 6 never counts.
    int64_t sum = 0;
    for (int area = 1; area <= 5; ++area)
        sum += GetDailySniperAwardArray(area) + GetDailyTimeAwardArray(area) +
               GetDailyInvincibleAwardArray(area);
    // Five areas times three awards make 15 when each entry is 1. The test is for equality, so it
    // relies on entries being 0 or 1.
    if (sum == 15) service_.UnlockAchievement(1038692);
}

int varibles::GetDailyScoreArray(int slot) const { return ListGet(kDailyScore, kLevelSlots, slot); }
void varibles::SetDailyScoreArray(int slot, int value) { ListPut(kDailyScore, kLevelSlots, slot, value); }

// ---- names and run-time fields

const std::vector<std::string>& varibles::WeaponsNameArray() {
    // Built once, on first use, in the row order of kItems, so name i belongs to row i of the item
    // table.
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const ItemRow& item : kItems) names.emplace_back(item.name);
        return names;
    }();
    return kNames;
}

const std::string& varibles::GetWeaponsNameArray(int i) {
    // A static empty string, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    const auto& names = WeaponsNameArray();
    if (i < 1 || i > static_cast<int>(names.size())) return kNone;
    return names[i - 1];
}

// The reference points into the profile itself, so a later SetComicFrame changes what a holder
// sees; copy it to keep the old value.
const std::string& varibles::GetComicFrame() const {
    static const std::string kNone;
    return comicFrame_ ? *comicFrame_ : kNone;
}

void varibles::SetTodaysDate() {
    const LocalDate today = rt_.GetDevice().Today();
    const int date = DateNumber(today);
    todaysDate_ = date;
    // Logged before the reset below, which overwrites the last date.
    rt_.Log("Last date is: " + std::to_string(GetLastDate()) + " and today's date is " +
            std::to_string(date));
    if (GetLastDate() != date) {
        rt_.Log("This will only show if the Last Date is not equal to Today's Date");
        // Recording the date makes a second call on the same day skip the reset, so records earned
        // since then stay.
        SetLastDate(date);
        // Clears the four daily lists, slot 6 included. Here slot is a 0-based offset from each
        // list's first position, unlike the 1-based index of the accessors.
        for (int first : {kDailySniper, kDailyTime, kDailyInvincible, kDailyScore})
            for (int slot = 0; slot < kLevelSlots; ++slot) Put(first + slot, 0);
        SetRemainingPlayerLife(100);
    }
}

}  // namespace bm
