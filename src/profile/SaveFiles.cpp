// The two save files: the settings words and the game data numbers. Readers take any separators;
// the writer always writes one line of single-space separated tokens, so what it writes reads back
// exactly. A file that is short, holds numbers too large for their storage or values that would
// make the game read outside its own tables is mended on load, with a console line for each mend.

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
        {"WeaponsLevelArray", kWeaponsLevel, 7},
        {"BandLevelArray", kBandLevel, 6},
        {"DailySniperAwardArray", kDailySniper, 6},
        {"DailyTimeAwardArray", kDailyTime, 6},
        {"DailyInvincibleAwardArray", kDailyInvincible, 6},
        {"DailyScoreArray", kDailyScore, 6},
    };
    return kLists;
}

}  // namespace savelayout

using namespace savelayout;

namespace {

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) out += ' ';
        out += words[i];
    }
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

bool varibles::WriteFile(const char* file, const std::string& content) {
    if (rt_.GetFiles().WriteAtomic(file, content)) return true;
    rt_.Log(std::string("Could not save ") + file +
            "; the profile stays in memory and the next save tries again");
    return false;
}

// ---- settings

void varibles::LoadSavedSettings() {
    settingsWords_.clear();
    if (const std::optional<std::string> content = rt_.GetFiles().Read(kSettingsFile)) {
        settingsWords_ = Runs(*content, IsLetter);
        rt_.Log("Loaded File Contents: " + Join(settingsWords_));
    } else {
        rt_.Log("No file found");
        settingsWords_ = {"true", "true", "true", "false"};
        SaveSettings();
        rt_.Log("New File Contents: " + Join(settingsWords_));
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
    WriteFile(kSettingsFile, Join(settingsWords_));
}

// ---- game data

void varibles::LoadGameData() {
    gameNumbers_.clear();
    if (const std::optional<std::string> content = rt_.GetFiles().Read(kGameDataFile)) {
        rt_.Log("pulling it in now...");
        rt_.Log(*content);
        for (const std::string& run : Runs(*content, IsDigit)) gameNumbers_.push_back(Canonical(run));
        rt_.Log("Loaded File Contents: " + Join(gameNumbers_));
        MendGameData();
    } else {
        rt_.Log("No game data file found");
        ResetGameData();
        SaveGameData();
        rt_.Log("New Game Data File Contents: " + Join(gameNumbers_));
    }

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

void varibles::MendGameData() {
    const auto& slots = Slots();
    const int have = static_cast<int>(gameNumbers_.size());
    if (have < kGameDataCount) {
        rt_.Log("Game data file holds " + std::to_string(have) + " of " + std::to_string(kGameDataCount) +
                " numbers; positions " + std::to_string(have + 1) + " to " + std::to_string(kGameDataCount) +
                " take their first-run values");
        for (int p = have + 1; p <= kGameDataCount; ++p)
            gameNumbers_.push_back(std::to_string(slots[p - 1].firstRun));
    }

    auto mend = [&](int p, const std::string& why) {
        const Slot& slot = slots[p - 1];
        rt_.Log("Game data " + slot.Label() + " " + why + "; using " + std::to_string(slot.firstRun));
        Put(p, slot.firstRun);
    };

    for (int p = 1; p <= kGameDataCount; ++p) {
        int64_t value = 0;
        const bool fits = ToNumber(gameNumbers_[p - 1], value) && (slots[p - 1].wide || value <= INT_MAX);
        if (fits)
            Put(p, value);
        else
            mend(p, "value " + Shortened(gameNumbers_[p - 1]) + " is too large");
    }

    // Values the game uses to index its own tables and lists.
    for (int p : {kSelectedLevel, kHighestLevelUnlocked})
        if (At(p) < 1 || At(p) > kLevelSlots) mend(p, "value " + std::to_string(At(p)) + " is outside 1..6");
    if (At(kFirstCompletion) > 4)
        mend(kFirstCompletion, "value " + std::to_string(At(kFirstCompletion)) + " is above 4");

    bool anyOwned = false;
    for (int w = 1; w <= kWeaponCount; ++w) anyOwned = anyOwned || GetWeaponsLevelArray(w) > 0;
    if (!anyOwned) {
        rt_.Log("Game data owns no weapon; the Knife is owned at level 1");
        Put(kWeaponsLevel, 1);
    }
    const int selected = static_cast<int>(At(kSelectedWeapon));
    if (selected < 1 || selected > kWeaponCount || GetWeaponsLevelArray(selected) <= 0) {
        // The first-run weapon when it is owned, else the first weapon that is.
        int use = 1;
        while (GetWeaponsLevelArray(use) <= 0) ++use;
        rt_.Log("Game data SelectedWeapon value " + std::to_string(selected) +
                " is not an owned weapon; using " + std::to_string(use));
        Put(kSelectedWeapon, use);
    }

    // The in-memory copy holds what is in use from here on.
    for (int p = 1; p <= kGameDataCount; ++p) gameNumbers_[p - 1] = std::to_string(At(p));
}

void varibles::SaveGameData() {
    rt_.Log("Saving game data....");
    if (gameNumbers_.size() < static_cast<size_t>(kGameDataCount)) gameNumbers_.resize(kGameDataCount);
    const auto& slots = Slots();
    for (int p = 1; p <= kGameDataCount; ++p) {
        int64_t value = At(p);
        if (value < 0) {
            // The file holds digits only; a minus sign would read back as a different number.
            rt_.Log("Game data " + slots[p - 1].Label() + " value " + std::to_string(value) +
                    " is negative; saved as 0");
            value = 0;
        }
        gameNumbers_[p - 1] = std::to_string(value);
        if (p >= kDailyScore)
            rt_.Log("Saving Daily Score Max for level " + std::to_string(p - kDailyScore + 1) +
                    " at value: " + std::to_string(value));
    }
    WriteFile(kGameDataFile, Join(gameNumbers_));
    rt_.Log(std::to_string(gameNumbers_.size()));
}

}  // namespace bm
