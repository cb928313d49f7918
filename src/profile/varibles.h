#pragma once
// The player's one profile: four settings switches, the game data (progress, cash, stock, weapon
// levels, lifetime statistics, the day's records per area) and a few fields that live only while
// the game runs. Filled from the two save files at start-up; written back only when a caller asks
// (no setter saves). Some setters report achievements to the game service.
//
// Indexes are 1-based as the game's rules use them: weapon 1..7, level slot 1..6, item name 1..12.
// A getter asked for an index outside its list returns 0 (or an empty name); a setter ignores it.
// Every setter of the game data keeps its value inside what the loader takes (savelayout::RangeAt):
// a value past it is stored at the nearest end.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeptFile.h"
#include "profile/Items.h"
#include "profile/SaveLayout.h"

namespace bm {

class Runtime;
class GameService;

class varibles {
  public:
    varibles(Runtime& rt, GameService& service);
    varibles(const varibles&) = delete;
    varibles& operator=(const varibles&) = delete;

    static constexpr int kWeaponCount = kWeaponItems;
    static constexpr int kLevelSlots = savelayout::kLevelSlotCount;
    /// Numbers of the game data file the game owns; a longer file keeps the rest after them.
    static constexpr int kGameDataCount = savelayout::kCount;
    static constexpr int kSettingsCount = 4;

    static constexpr const char* kSettingsFile = "ZombieSettingsData.txt";
    static constexpr const char* kGameDataFile = "ZombieGameData.txt";
    /// Words or numbers a file holds after the game's own are kept (and written back) up to this
    /// much text, spaces included; more is cut on loading, as a repair.
    static constexpr uint64_t kKeptExtraLimit = 64 * 1024;
    /// A save file larger than this is damaged. It leaves room above the kept text for the game's
    /// own values at their largest, so every file the game writes reads back unchanged.
    static constexpr uint64_t kSaveFileLimit = kKeptExtraLimit + 2 * 1024;

    /// The largest count and the largest cash or high score the profile keeps: beyond any play,
    /// and small enough that no sum or product the game makes of them can overflow (the cash cap
    /// is also exact in double precision, in which the shop works).
    static constexpr int64_t kCountCap = 1'000'000'000;
    static constexpr int64_t kCashCap = 1'000'000'000'000'000;
    /// a + b, staying at cap instead of going past it (or past the 64-bit range).
    static int64_t CappedSum(int64_t a, int64_t b, int64_t cap);
    // The game's own numbers, at most 16 digits each, and its own words fit the room left.
    static_assert(kCashCap < 10'000'000'000'000'000 && kGameDataCount * 17 <= 2 * 1024);

    // ---- settings
    bool GetMusicOn() const { return musicOn_; }
    void SetMusicOn(bool on) { musicOn_ = on; }
    bool GetSoundOn() const { return soundOn_; }
    void SetSoundOn(bool on) { soundOn_ = on; }
    bool GetBloodOn() const { return bloodOn_; }
    void SetBloodOn(bool on) { bloodOn_ = on; }
    bool GetVibrationOn() const { return vibrationOn_; }
    void SetVibrationOn(bool on) { vibrationOn_ = on; }

    // ---- game data scalars (file positions 1..22)
    int GetSelectedLevel() const;
    void SetSelectedLevel(int value);
    int GetHighestLevelUnlocked() const;
    void SetHighestLevelUnlocked(int value);
    int GetDifficulty() const;
    void SetDifficulty(int value);
    int GetPreviousScore() const;
    void SetPreviousScore(int value);
    int GetPlayerHealthPacks() const;
    void SetPlayerHealthPacks(int value);
    int GetPlayerArmor() const;
    void SetPlayerArmor(int value);
    int GetPlayerAmmo() const;
    void SetPlayerAmmo(int value);
    int GetPlayerFuel() const;
    void SetPlayerFuel(int value);
    int64_t GetPlayerCash() const;
    void SetPlayerCash(int64_t value);
    /// Score multiplier in tenths (10 means 1.0).
    int GetPlayerScoreMod() const;
    void SetPlayerScoreMod(int value);
    int64_t GetPlayerHighScore() const;
    void SetPlayerHighScore(int64_t value);
    /// Date of the last daily reset as YYYYMMDD.
    int GetLastDate() const;
    void SetLastDate(int value);
    int GetRemainingPlayerLife() const;
    void SetRemainingPlayerLife(int value);
    int GetRemainingPlayerFuel() const;
    void SetRemainingPlayerFuel(int value);
    int GetRemainingPlayerAmmo() const;
    void SetRemainingPlayerAmmo(int value);
    int GetSelectedWeapon() const;
    void SetSelectedWeapon(int value);
    int GetTotalKills() const;
    void SetTotalKills(int value);
    int GetTotalHeadShots() const;
    /// Adds count to the total (it does not replace it).
    void SetTotalHeadShots(int count);
    int GetTotalParts() const;
    void SetTotalParts(int value);
    int GetTotalTags() const;
    void SetTotalTags(int value);
    int GetShakes() const;
    void SetShakes(int value);
    /// 0 none, 1..4 for the difficulties 1, 34, 67, 100 on which area 5 has been won.
    int GetFirstCompletion() const;
    void SetFirstCompletion(int value);

    // ---- lists (file positions 23..59)
    int GetWeaponsLevelArray(int weapon) const;
    void SetWeaponsLevelArray(int weapon, int value);
    int GetBandLevelArray(int slot) const;
    void SetBandLevelArray(int slot, int value);
    int GetDailySniperAwardArray(int slot) const;
    void SetDailySniperAwardArray(int slot, int value);
    int GetDailyTimeAwardArray(int slot) const;
    void SetDailyTimeAwardArray(int slot, int value);
    int GetDailyInvincibleAwardArray(int slot) const;
    void SetDailyInvincibleAwardArray(int slot, int value);
    int GetDailyScoreArray(int slot) const;
    void SetDailyScoreArray(int slot, int value);

    // ---- item names
    static const std::vector<std::string>& WeaponsNameArray();
    /// Name of item i (1..12); empty outside.
    static const std::string& GetWeaponsNameArray(int i);
    static int GetWeaponsNameSize() { return kItemRows; }
    static int GetWeaponsLevelSize() { return kWeaponCount; }

    // ---- run-time fields (never saved)
    /// "Main" or "SetUp": where the Shop's Back button returns.
    const std::string& GetCurrentScreen() const { return currentScreen_; }
    void SetCurrentScreen(const std::string& value) { currentScreen_ = value; }
    /// Area whose comic shows; 0 while unset.
    int GetComicLevel() const { return comicLevel_.value_or(0); }
    void SetComicLevel(int value) { comicLevel_ = value; }
    /// "begin" or "ended"; empty while unset.
    const std::string& GetComicFrame() const;
    void SetComicFrame(const std::string& value) { comicFrame_ = value; }
    /// Today's date as YYYYMMDD from the last SetTodaysDate; 0 while unset.
    int GetTodaysDate() const { return todaysDate_.value_or(0); }
    /// Reads the device's date into TodaysDate and starts a new day's records when it differs
    /// from LastDate (later or earlier). Saves nothing.
    void SetTodaysDate();

    // ---- save files
    void LoadSavedSettings();
    void LoadGameData();
    /// A save that cannot be written logs one line and keeps the profile in memory; the next
    /// save tries again.
    void SaveSettings();
    void SaveGameData();

    /// The last words read or written, in file order.
    const std::vector<std::string>& SaveSettingsInformationArray() const { return settingsWords_; }
    /// The last numbers read or written, in file order, as plain decimal digits (kept as text so
    /// that numbers after the game's own survive exactly, whatever their size).
    const std::vector<std::string>& SaveGameDataArray() const { return gameNumbers_; }

    // ---- for views of the whole profile (the harness)
    /// What loading would mend were position 1..kGameDataCount to hold value (the first console
    /// line of the mend), or nothing when a file with it would load as it is.
    std::optional<std::string> WouldMend(int position, int64_t value) const;
    /// The number at game data file position 1..kGameDataCount (savelayout::Slots() names them).
    int64_t NumberAt(int position) const { return At(position); }
    /// The run-time fields as they are, empty while unset.
    const std::optional<int>& ComicLevelIfSet() const { return comicLevel_; }
    const std::optional<std::string>& ComicFrameIfSet() const { return comicFrame_; }
    const std::optional<int>& TodaysDateIfSet() const { return todaysDate_; }

  private:
    int64_t At(int position) const;
    void Put(int position, int64_t value);
    /// Put, inside the position's range.
    void Store(int position, int64_t value);
    /// Brings data (by position - 1) inside what the game produces; note gets a line per mend.
    static void MendValues(std::vector<int64_t>& data, const std::function<void(const std::string&)>& note);
    /// Cuts the words after the first own so that they take at most limit characters with their
    /// spaces; true when any were cut.
    static bool KeepWithin(std::vector<std::string>& words, size_t own, size_t limit);
    int ListGet(int first, int count, int index) const;
    bool ListPut(int first, int count, int index, int value);
    void ResetGameData();
    /// True when anything was mended.
    bool MendGameData();
    /// Sizes what a save writes into, so that no save allocates, the first one included (at the end
    /// of the first battle).
    void KeepRoomForSaving();
    void ReportWeaponRule(int value);
    void ReportMeritRule();

    Runtime& rt_;
    GameService& service_;

    bool musicOn_ = true, soundOn_ = true, bloodOn_ = true, vibrationOn_ = false;
    /// Game data by file position - 1; 32-bit properties are held in the same wide slots and
    /// range-checked when read from the file.
    std::vector<int64_t> data_;

    std::string currentScreen_ = "Main";
    std::optional<int> comicLevel_;
    std::optional<std::string> comicFrame_;
    std::optional<int> todaysDate_;

    std::vector<std::string> settingsWords_;
    std::vector<std::string> gameNumbers_;
    /// The game data file's text and a console line, kept for their room.
    std::string saveText_;
    std::string saveLine_;
    KeptFile settingsFile_;
    KeptFile gameFile_;
};

}  // namespace bm
