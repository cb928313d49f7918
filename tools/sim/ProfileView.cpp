/*
 * Gives the harness its two views of the profile: a JSON snapshot for reading, and a change by
 * property name for writing. The snapshot walks the save layout's slots and lists, then adds the
 * fields kept outside them. A change finds the name in tables of setter pointers, parses the text
 * to the type that setter takes, asks the profile whether loading would mend the value, and only
 * then calls the setter. Save positions count from 1 on both sides.
 */
#include "ProfileView.h"

#include <charconv>
#include <climits>
#include <utility>

#include "profile/SaveLayout.h"
#include "profile/varibles.h"

namespace bm::sim {

using namespace savelayout;

nlohmann::json ProfileJson(const varibles& p) {
    nlohmann::json j = nlohmann::json::object();
    j["MusicOn"] = p.GetMusicOn();
    j["SoundOn"] = p.GetSoundOn();
    j["BloodOn"] = p.GetBloodOn();
    j["VibrationOn"] = p.GetVibrationOn();
    // Positions count from 1 and Slots() from 0, so position 1 reads Slots()[0]. The loop stops
    // before kWeaponsLevel, because list entries go out as arrays below.
    for (int at = 1; at < kWeaponsLevel; ++at) j[Slots()[at - 1].property] = p.NumberAt(at);
    for (const ListInfo& list : Lists()) {
        nlohmann::json arr = nlohmann::json::array();
        // Array elements count from 0 while SetProfileByName takes list indexes from 1, so a
        // script comparing the two must shift by one.
        for (int i = 0; i < list.count; ++i) arr.push_back(p.NumberAt(list.first + i));
        j[list.name] = std::move(arr);
    }
    j["WeaponsNameArray"] = varibles::WeaponsNameArray();
    j["CurrentScreen"] = p.GetCurrentScreen();
    const auto& comicLevel = p.ComicLevelIfSet();
    const auto& comicFrame = p.ComicFrameIfSet();
    const auto& today = p.TodaysDateIfSet();
    // The level is set as an int but written as a string: 3 appears as "3", not 3.
    j["ComicLevel"] = comicLevel ? nlohmann::json(std::to_string(*comicLevel)) : nlohmann::json(nullptr);
    j["ComicFrame"] = comicFrame ? nlohmann::json(*comicFrame) : nlohmann::json(nullptr);
    j["TodaysDate"] = today ? nlohmann::json(*today) : nlohmann::json(nullptr);
    return j;
}

namespace {

// from_chars takes a minus sign but no plus, so one leading plus is stepped over first. The whole
// text must be used up: "12x" stops at the x and fails, and so do an empty text, a lone "+" and a
// number too large for 64 bits.
bool ParseWhole(const std::string& text, int64_t& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && first != last;
}

// Parsing in 64 bits first lets 2147483648 be refused instead of wrapping to a negative int. out
// is left alone on failure.
bool ParseInt(const std::string& text, int& out) {
    int64_t wide = 0;
    if (!ParseWhole(text, wide) || wide < INT_MIN || wide > INT_MAX) return false;
    out = static_cast<int>(wide);
    return true;
}

// The match is exact and in lower case, so "True" and "yes" are refused.
bool ParseSwitch(const std::string& text, bool& out) {
    if (text == "true" || text == "1" || text == "on") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0" || text == "off") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace

namespace {

// The file position a property (and list entry) is saved at; 0 for the run-time fields.
int PositionOf(const std::string& name, std::optional<int> index) {
    // A missing index becomes entry 0, the entry that scalars are matched on. A list name without
    // an index therefore does not find its numbered entries.
    const auto& slots = Slots();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].property == name && slots[i].entry == index.value_or(0)) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

bool SetProfileByName(varibles& p, const std::string& name, std::optional<int> index,
                      const std::string& value) {
    std::string error;
    return SetProfileByName(p, name, index, value, error);
}

bool SetProfileByName(varibles& p, const std::string& name, std::optional<int> index,
                      const std::string& value, std::string& error) {
    // Cleared first because callers read meaning into it: false with an empty error is a bad name,
    // index or text, while a filled error is a value the save rules refuse.
    error.clear();
    // A value no save file can hold is refused, as loading would refuse it: the game never holds one.
    auto saveable = [&](int64_t v) {
        // Position 0 means no slot in the save file, so no loading rule applies and whatever
        // parsed is accepted.
        const int position = PositionOf(name, index);
        if (position == 0) return true;
        // Head shots add to the total, which stops at its cap.
        if (name == "TotalHeadShots") v = varibles::CappedSum(p.GetTotalHeadShots(), v, varibles::kCountCap);
        if (const auto mend = p.WouldMend(position, v)) {
            error = "the game never holds that (" + *mend + ")";
            return false;
        }
        return true;
    };
    using SwitchSetter = void (varibles::*)(bool);
    using IntSetter = void (varibles::*)(int);
    using WideSetter = void (varibles::*)(int64_t);
    using ListSetter = void (varibles::*)(int, int);

    // One table for each setter signature, since pointers to members with different parameters
    // cannot share an array. A new property belongs in the table that matches its setter's
    // argument type.
    static const std::pair<const char*, SwitchSetter> kSwitches[] = {
        {"MusicOn", &varibles::SetMusicOn},
        {"SoundOn", &varibles::SetSoundOn},
        {"BloodOn", &varibles::SetBloodOn},
        {"VibrationOn", &varibles::SetVibrationOn}};
    static const std::pair<const char*, IntSetter> kInts[] = {
        {"SelectedLevel", &varibles::SetSelectedLevel},
        {"HighestLevelUnlocked", &varibles::SetHighestLevelUnlocked},
        {"Difficulty", &varibles::SetDifficulty},
        {"PreviousScore", &varibles::SetPreviousScore},
        {"PlayerHealthPacks", &varibles::SetPlayerHealthPacks},
        {"PlayerArmor", &varibles::SetPlayerArmor},
        {"PlayerAmmo", &varibles::SetPlayerAmmo},
        {"PlayerFuel", &varibles::SetPlayerFuel},
        {"PlayerScoreMod", &varibles::SetPlayerScoreMod},
        {"LastDate", &varibles::SetLastDate},
        {"RemainingPlayerLife", &varibles::SetRemainingPlayerLife},
        {"RemainingPlayerFuel", &varibles::SetRemainingPlayerFuel},
        {"RemainingPlayerAmmo", &varibles::SetRemainingPlayerAmmo},
        {"SelectedWeapon", &varibles::SetSelectedWeapon},
        {"TotalKills", &varibles::SetTotalKills},
        {"TotalHeadShots", &varibles::SetTotalHeadShots},
        {"TotalParts", &varibles::SetTotalParts},
        {"TotalTags", &varibles::SetTotalTags},
        {"Shakes", &varibles::SetShakes},
        {"FirstCompletion", &varibles::SetFirstCompletion},
        {"ComicLevel", &varibles::SetComicLevel}};
    // These two take 64 bits and skip the int range check: 3000000000 parses here but would fail
    // in the table above.
    static const std::pair<const char*, WideSetter> kWides[] = {
        {"PlayerCash", &varibles::SetPlayerCash}, {"PlayerHighScore", &varibles::SetPlayerHighScore}};
    static const std::pair<const char*, ListSetter> kListSetters[] = {
        {"WeaponsLevelArray", &varibles::SetWeaponsLevelArray},
        {"BandLevelArray", &varibles::SetBandLevelArray},
        {"DailySniperAwardArray", &varibles::SetDailySniperAwardArray},
        {"DailyTimeAwardArray", &varibles::SetDailyTimeAwardArray},
        {"DailyInvincibleAwardArray", &varibles::SetDailyInvincibleAwardArray},
        {"DailyScoreArray", &varibles::SetDailyScoreArray}};

    // Once a name matches, the loop body returns either way, so a bad value never falls through to
    // a later table.
    for (const auto& [n, setter] : kSwitches) {
        if (name != n) continue;
        bool on = false;
        if (index || !ParseSwitch(value, on)) return false;
        (p.*setter)(on);
        return true;
    }
    for (const auto& [n, setter] : kInts) {
        if (name != n) continue;
        int v = 0;
        // The order matters: v is only meaningful after ParseInt succeeds, and saveable must see
        // it before the setter changes the profile.
        if (index || !ParseInt(value, v) || !saveable(v)) return false;
        (p.*setter)(v);
        return true;
    }
    for (const auto& [n, setter] : kWides) {
        if (name != n) continue;
        int64_t v = 0;
        if (index || !ParseWhole(value, v) || !saveable(v)) return false;
        (p.*setter)(v);
        return true;
    }
    for (const auto& [n, setter] : kListSetters) {
        if (name != n) continue;
        int v = 0;
        // The weapon list has its own length; the other lists share the level count. Both ends of
        // 1..count are valid, and checking them here keeps the setter from getting an index
        // outside the list.
        const int count = name == "WeaponsLevelArray" ? varibles::kWeaponCount : varibles::kLevelSlots;
        if (!index || *index < 1 || *index > count || !ParseInt(value, v) || !saveable(v)) return false;
        (p.*setter)(*index, v);
        return true;
    }
    // What remains is not a list, so an index is a mistake.
    if (index) return false;
    if (name == "CurrentScreen") {
        // Taken as it comes, with no save check.
        p.SetCurrentScreen(value);
        return true;
    }
    if (name == "ComicFrame") {
        p.SetComicFrame(value);
        return true;
    }
    if (name == "TodaysDate") {
        p.SetTodaysDate();
        return true;
    }
    return false;
}

}  // namespace bm::sim
