// The two save files: the settings words and the game data numbers. Readers take any separators;
// the writer always writes one line of single-space separated tokens, so what it writes reads back
// exactly. A file that is short, holds numbers too large for their storage or values the game can
// never produce is mended on load, with a console line for each mend, after a copy of the file as
// it was is kept beside it.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

#include "platform/Runtime.h"
#include "profile/SaveLayout.h"
#include "profile/varibles.h"

namespace bm {

namespace savelayout {

const std::vector<Slot>& Slots() {
    static const std::vector<Slot> kSlots = [] {
        std::vector<Slot> s = {
            {"SelectedLevel", 0, 1, false},
            {"HighestLevelUnlocked", 0, 1, false},
            {"Difficulty", 0, 1, false},
            {"PreviousScore", 0, 0, false},
            {"PlayerHealthPacks", 0, 1, false},
            {"PlayerArmor", 0, 10, false},
            {"PlayerAmmo", 0, 0, false},
            {"PlayerFuel", 0, 0, false},
            {"PlayerCash", 0, 5000, true},
            {"PlayerScoreMod", 0, 10, false},
            {"PlayerHighScore", 0, 0, true},
            {"LastDate", 0, 1012011, false},
            {"RemainingPlayerLife", 0, 100, false},
            {"RemainingPlayerFuel", 0, 100, false},
            {"RemainingPlayerAmmo", 0, 20, false},
            {"SelectedWeapon", 0, 1, false},
            {"TotalKills", 0, 0, false},
            {"TotalHeadShots", 0, 0, false},
            {"TotalParts", 0, 0, false},
            {"TotalTags", 0, 0, false},
            {"Shakes", 0, 0, false},
            {"FirstCompletion", 0, 0, false},
        };
        for (const ListInfo& list : Lists())
            for (int i = 1; i <= list.count; ++i)
                s.push_back({list.name, i, (list.first == kWeaponsLevel && i == 1) ? 1 : 0, false});
        return s;
    }();
    return kSlots;
}

const std::vector<ListInfo>& Lists() {
    static const std::vector<ListInfo> kLists = {
        {"WeaponsLevelArray", kWeaponsLevel, kWeaponsLevelCount},
        {"BandLevelArray", kBandLevel, kLevelSlotCount},
        {"DailySniperAwardArray", kDailySniper, kLevelSlotCount},
        {"DailyTimeAwardArray", kDailyTime, kLevelSlotCount},
        {"DailyInvincibleAwardArray", kDailyInvincible, kLevelSlotCount},
        {"DailyScoreArray", kDailyScore, kLevelSlotCount},
    };
    return kLists;
}

Range RangeAt(int p) {
    constexpr int64_t kCount = varibles::kCountCap, kCash = varibles::kCashCap;
    if (p >= kWeaponsLevel && p < kBandLevel) return {0, 99, false};
    if (p >= kBandLevel && p < kDailySniper) return {0, kCount, false, true};
    if (p >= kDailySniper && p < kDailyScore) return {0, 1, false};
    if (p >= kDailyScore) return {0, kCount, false, true};
    switch (p) {
        case kSelectedLevel:
        case kHighestLevelUnlocked:
            return {1, 5, true};  // area 6 is never offered
        case kDifficulty:
            return {1, 100, false};
        case kPlayerHealthPacks:
        case kPlayerAmmo:
        case kPlayerFuel:
            return {0, 99, false};  // the shop sells no more
        case kPlayerArmor:
            return {0, 100, false};
        case kPlayerCash:
        case kPlayerHighScore:
            return {0, kCash, false, true};
        case kPlayerScoreMod:
            return {10, 100, false};
        case kLastDate:
            return {0, 99991231, true};
        case kRemainingPlayerLife:
        case kRemainingPlayerFuel:
            return {0, 100, false};
        case kRemainingPlayerAmmo:
            return {0, 20, false};
        case kSelectedWeapon:
            return {1, varibles::kWeaponCount, true};  // and owned: see below
        case kFirstCompletion:
            return {0, 4, true};
        default:
            return {0, kCount, false, true};
    }
}

}  // namespace savelayout

using namespace savelayout;

namespace {

/// The words with a space between each, into out (its room kept, so a warm save allocates nothing).
void JoinInto(const std::vector<std::string>& words, std::string& out) {
    out.clear();
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) out += ' ';
        out += words[i];
    }
}

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    JoinInto(words, out);
    return out;
}

/// Every maximal run of characters that pass the test, in order.
template <typename Pred>
std::vector<std::string> Runs(const std::string& content, Pred pass) {
    std::vector<std::string> runs;
    size_t i = 0;
    while (i < content.size()) {
        if (!pass(static_cast<unsigned char>(content[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < content.size() && pass(static_cast<unsigned char>(content[j]))) ++j;
        runs.push_back(content.substr(i, j - i));
        i = j;
    }
    return runs;
}

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

/// A digit run as the writer would write it: no leading zeros.
std::string Canonical(const std::string& digits) {
    const size_t nz = digits.find_first_not_of('0');
    return nz == std::string::npos ? "0" : digits.substr(nz);
}

/// A number for a console line: a run of thousands of digits is cut short.
std::string Shortened(const std::string& digits) {
    constexpr size_t kMax = 24;
    return digits.size() <= kMax
               ? digits
               : digits.substr(0, kMax) + "... (" + std::to_string(digits.size()) + " digits)";
}

bool ToNumber(const std::string& digits, int64_t& out) {
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc() && ptr == digits.data() + digits.size();
}

}  // namespace

// ---- settings

void varibles::LoadSavedSettings() {
    settingsWords_.clear();
    const KeptFile::Loaded file = settingsFile_.Load();
    switch (file.found) {
        case KeptFile::Found::Content:
        case KeptFile::Found::TooLarge: {
            settingsWords_ = Runs(file.content, IsLetter);
            rt_.Log("Loaded File Contents: " + KeptFile::Shown(Join(settingsWords_)));
            // A switch without its own word reads as off and is written back as one: keep the
            // file as it was first.
            bool mended = settingsWords_.size() < kSettingsCount;
            for (size_t i = 0; i < settingsWords_.size() && i < kSettingsCount; ++i)
                mended = mended || (settingsWords_[i] != "true" && settingsWords_[i] != "false");
            if (KeepWithin(settingsWords_, kSettingsCount, kKeptExtraLimit)) {
                mended = true;
                rt_.Log("Settings hold more words after the game's own than any file the game writes; " +
                        std::to_string(settingsWords_.size() - kSettingsCount) + " of them are kept");
            }
            if (mended && file.found == KeptFile::Found::Content) settingsFile_.KeepDamagedCopy();
            break;
        }
        case KeptFile::Found::Missing:
            rt_.Log("No file found");
            settingsWords_ = {"true", "true", "true", "false"};
            SaveSettings();
            rt_.Log("New File Contents: " + Join(settingsWords_));
            break;
        case KeptFile::Found::Unreadable:
            // First-run values in memory only; the file stays as it is.
            settingsWords_ = {"true", "true", "true", "false"};
            break;
    }
    auto word = [this](size_t i) { return i < settingsWords_.size() && settingsWords_[i] == "true"; };
    musicOn_ = word(0);
    soundOn_ = word(1);
    bloodOn_ = word(2);
    vibrationOn_ = word(3);
}

void varibles::SaveSettings() {
    if (settingsWords_.size() < kSettingsCount) settingsWords_.resize(kSettingsCount);
    const bool switches[kSettingsCount] = {musicOn_, soundOn_, bloodOn_, vibrationOn_};
    for (int i = 0; i < kSettingsCount; ++i) settingsWords_[i] = switches[i] ? "true" : "false";
    // The options in the pause screen save from within a battle: into the kept room too.
    JoinInto(settingsWords_, saveText_);
    settingsFile_.Save(saveText_);
}

// ---- game data

void varibles::LoadGameData() {
    gameNumbers_.clear();
    const KeptFile::Loaded file = gameFile_.Load();
    switch (file.found) {
        case KeptFile::Found::Content:
        case KeptFile::Found::TooLarge:
            rt_.Log("pulling it in now...");
            rt_.Log(KeptFile::Shown(file.content));
            for (const std::string& run : Runs(file.content, IsDigit)) gameNumbers_.push_back(Canonical(run));
            rt_.Log("Loaded File Contents: " + KeptFile::Shown(Join(gameNumbers_)));
            // The copy is taken before any save can write the mended values over the file.
            if (MendGameData() && file.found == KeptFile::Found::Content) gameFile_.KeepDamagedCopy();
            break;
        case KeptFile::Found::Missing:
            rt_.Log("No game data file found");
            ResetGameData();
            SaveGameData();
            rt_.Log("New Game Data File Contents: " + Join(gameNumbers_));
            break;
        case KeptFile::Found::Unreadable:
            // Play goes on from the first-run values; no save writes over the unread file.
            ResetGameData();
            gameNumbers_.clear();
            for (int p = 1; p <= kGameDataCount; ++p) gameNumbers_.push_back(std::to_string(At(p)));
            break;
    }

    KeepRoomForSaving();

    rt_.Log("INITIALLY ASSIGNING SAVE DATA...");
    rt_.Log("Game stats are as follows:");
    rt_.Log("Selected Level - " + std::to_string(GetSelectedLevel()) + " High Level: " +
            std::to_string(GetHighestLevelUnlocked()) + " Diff: " + std::to_string(GetDifficulty()) +
            " Prev Score: " + std::to_string(GetPreviousScore()));
    rt_.Log("Health Packs: " + std::to_string(GetPlayerHealthPacks()) +
            " Armor: " + std::to_string(GetPlayerArmor()) + " Ammo: " + std::to_string(GetPlayerAmmo()) +
            " Fuel: " + std::to_string(GetPlayerFuel()) + " Cash: " + std::to_string(GetPlayerCash()));
    rt_.Log("Score Mod: " + std::to_string(GetPlayerScoreMod()) + " High Score: " +
            std::to_string(GetPlayerHighScore()) + " Last Date: " + std::to_string(GetLastDate()));
    for (int slot = 1; slot <= kLevelSlots; ++slot)
        rt_.Log("Assinging a Daily Score Max for level " + std::to_string(slot) +
                " to value: " + std::to_string(GetDailyScoreArray(slot)));
}

void varibles::MendValues(std::vector<int64_t>& data, const std::function<void(const std::string&)>& note) {
    const auto& slots = Slots();
    auto at = [&](int p) { return data[p - 1]; };
    for (int p = 1; p <= kGameDataCount; ++p) {
        if (p == kSelectedWeapon) continue;
        const Range r = RangeAt(p);
        const int64_t value = at(p);
        if (value >= r.low && value <= r.high) continue;
        const int64_t use = r.toFirstRun ? slots[p - 1].firstRun : std::clamp(value, r.low, r.high);
        note("Game data " + slots[p - 1].Label() + " value " + std::to_string(value) + " is outside " +
             std::to_string(r.low) + ".." + std::to_string(r.high) + "; using " + std::to_string(use));
        data[p - 1] = use;
    }

    bool anyOwned = false;
    for (int w = 0; w < kWeaponCount; ++w) anyOwned = anyOwned || at(kWeaponsLevel + w) > 0;
    if (!anyOwned) {
        note("Game data owns no weapon; the Knife is owned at level 1");
        data[kWeaponsLevel - 1] = 1;
    }
    const int64_t selected = at(kSelectedWeapon);
    if (selected < 1 || selected > kWeaponCount || at(kWeaponsLevel + static_cast<int>(selected) - 1) <= 0) {
        // The first-run weapon when it is owned, else the first weapon that is.
        int use = 1;
        while (at(kWeaponsLevel + use - 1) <= 0) ++use;
        note("Game data SelectedWeapon value " + std::to_string(selected) +
             " is not an owned weapon; using " + std::to_string(use));
        data[kSelectedWeapon - 1] = use;
    }
}

std::optional<std::string> varibles::WouldMend(int position, int64_t value) const {
    if (position < 1 || position > kGameDataCount) return "no such position";
    std::vector<int64_t> data = data_;
    data[position - 1] = value;
    std::optional<std::string> first;
    MendValues(data, [&](const std::string& line) {
        if (!first) first = line;
    });
    return first;
}

bool varibles::KeepWithin(std::vector<std::string>& words, size_t own, size_t limit) {
    size_t used = 0, keep = own;
    while (keep < words.size() && used + 1 + words[keep].size() <= limit) used += 1 + words[keep++].size();
    if (keep == words.size()) return false;
    words.resize(keep);
    return true;
}

bool varibles::MendGameData() {
    const auto& slots = Slots();
    bool mended = false;
    const int have = static_cast<int>(gameNumbers_.size());
    if (have < kGameDataCount) {
        mended = true;
        rt_.Log("Game data file holds " + std::to_string(have) + " of " + std::to_string(kGameDataCount) +
                " numbers; positions " + std::to_string(have + 1) + " to " + std::to_string(kGameDataCount) +
                " take their first-run values");
        for (int p = have + 1; p <= kGameDataCount; ++p)
            gameNumbers_.push_back(std::to_string(slots[p - 1].firstRun));
    }

    auto mend = [&](int p, const std::string& why, int64_t use) {
        mended = true;
        rt_.Log("Game data " + slots[p - 1].Label() + " " + why + "; using " + std::to_string(use));
        Put(p, use);
    };

    for (int p = 1; p <= kGameDataCount; ++p) {
        int64_t value = 0;
        const bool fits = ToNumber(gameNumbers_[p - 1], value) && (slots[p - 1].wide || value <= INT_MAX);
        if (fits)
            Put(p, value);
        else
            mend(p, "value " + Shortened(gameNumbers_[p - 1]) + " is too large", slots[p - 1].firstRun);
    }

    MendValues(data_, [&](const std::string& line) {
        mended = true;
        rt_.Log(line);
    });

    // Numbers after the game's own are kept as they are, up to a limit that leaves the file room
    // for the game's own to grow in.
    if (KeepWithin(gameNumbers_, kGameDataCount, kKeptExtraLimit)) {
        mended = true;
        rt_.Log("Game data holds more numbers after the game's own than any file the game writes; " +
                std::to_string(gameNumbers_.size() - kGameDataCount) + " of them are kept");
    }

    // The in-memory copy holds what is in use from here on.
    for (int p = 1; p <= kGameDataCount; ++p) gameNumbers_[p - 1] = std::to_string(At(p));
    return mended;
}

void varibles::KeepRoomForSaving() {
    // Only cash and the high score reach sixteen digits, past what a string holds without room of
    // its own; every other number is at most ten.
    constexpr size_t kLongestNumber = 16;
    const auto& slots = Slots();
    gameNumbers_.reserve(kGameDataCount);
    size_t text = 0;
    for (size_t i = 0; i < gameNumbers_.size(); ++i) {
        if (i < slots.size() && slots[i].wide) gameNumbers_[i].reserve(kLongestNumber);
        text += gameNumbers_[i].size() + 1;
    }
    saveText_.reserve(text + kGameDataCount * (kLongestNumber + 1));
    saveLine_.reserve(64);
}

void varibles::SaveGameData() {
    rt_.Log("Saving game data....");
    if (gameNumbers_.size() < static_cast<size_t>(kGameDataCount)) gameNumbers_.resize(kGameDataCount);
    const auto& slots = Slots();
    // Into room made ahead (KeepRoomForSaving): a save at the end of a battle allocates nothing.
    char digits[24];
    for (int p = 1; p <= kGameDataCount; ++p) {
        int64_t value = At(p);
        if (value < 0) {
            // The file holds digits only; a minus sign would read back as a different number.
            rt_.Log("Game data " + slots[p - 1].Label() + " value " + std::to_string(value) +
                    " is negative; saved as 0");
            value = 0;
        }
        std::string& number = gameNumbers_[p - 1];
        number.assign(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
        if (p >= kDailyScore) {
            saveLine_.assign("Saving Daily Score Max for level ");
            saveLine_.append(digits, std::to_chars(digits, digits + sizeof digits, p - kDailyScore + 1).ptr);
            saveLine_.append(" at value: ").append(number);
            rt_.Log(saveLine_);
        }
    }
    JoinInto(gameNumbers_, saveText_);
    gameFile_.Save(saveText_);
    const char* end = std::to_chars(digits, digits + sizeof digits, gameNumbers_.size()).ptr;
    rt_.Log(std::string_view(digits, static_cast<size_t>(end - digits)));
}

}  // namespace bm
