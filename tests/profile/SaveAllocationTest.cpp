// The save at the end of every battle allocates nothing, the first battle's included (the room is
// made at start-up), and still writes, byte for byte, the line the game has always written.

#include <gtest/gtest.h>

#include <optional>

#include "CaseName.h"
#include "ProfileWorld.h"
#include "platform/FolderFiles.h"
#include "support/CountingNew.h"
#include "support/RoomyConsole.h"

namespace bm::testing {
namespace {

/// The profile on a real folder, logging to the roomy console.
struct QuietProfile {
    explicit QuietProfile(const Folder& folder)
        : hb(folder.path.string()), rt(Quiet()), service(rt), profile(rt, service) {}
    bm::Backend Quiet() {
        bm::Backend b = hb.Get();
        b.console = &console;
        return b;
    }
    HeadlessBackend hb;
    test::RoomyConsole console;
    Runtime rt;
    GameService service;
    varibles profile;
};

std::string OnDisk(const Folder& folder, const char* file) {
    std::ifstream in(folder.path / file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// What one battle's end leaves in the profile, by file position: cash (9), high score (11), last
/// date (12), kills (17), the second weapon's level (24) and the day's best of areas 1 and 5 (54, 58).
struct BattleEnd {
    const char* cash;
    const char* highScore;
    const char* lastDate;
    const char* kills;
    const char* weapon2;
    const char* best1;
    const char* best5;
};

void ApplyBattleEnd(varibles& p, const BattleEnd& v) {
    p.SetPlayerCash(std::stoll(v.cash));
    p.SetPlayerHighScore(std::stoll(v.highScore));
    p.SetLastDate(std::stoi(v.lastDate));
    p.SetTotalKills(std::stoi(v.kills));
    p.SetWeaponsLevelArray(2, std::stoi(v.weapon2));
    p.SetDailyScoreArray(1, std::stoi(v.best1));
    p.SetDailyScoreArray(5, std::stoi(v.best5));
}

void ExpectBattleEnd(std::vector<std::string>& numbers, const BattleEnd& v) {
    numbers[9 - 1] = v.cash;
    numbers[11 - 1] = v.highScore;
    numbers[12 - 1] = v.lastDate;
    numbers[17 - 1] = v.kills;
    numbers[24 - 1] = v.weapon2;
    numbers[54 - 1] = v.best1;
    numbers[58 - 1] = v.best5;
}

// Values that grow and shrink in length, up to the cash cap of sixteen digits.
const BattleEnd kBattleEnds[] = {
    {"5120", "40", "20261223", "12", "1", "40", "0"},
    {"98765", "12345", "20261224", "51", "3", "1520", "7"},
    {"999999999999999", "1000000000", "20261231", "1000000000", "12", "1000000000", "300"},
    {"1000000000000000", "1000000000000000", "99991231", "999999999", "99", "5", "1000000000"},
    {"0", "7", "20270101", "3", "0", "0", "0"},
    {"46440", "250000000", "20270102", "100000", "50", "77", "88"},
};

struct SaveAllocationCase {
    const char* name;
    /// The game data file before the game starts; null for a first run.
    const char* file;
    /// Writes first prove the folder is this copy's alone, as they do in the game.
    bool locked = false;
};

void PrintTo(const SaveAllocationCase& c, std::ostream* os) { *os << c.name; }

class SaveAllocations : public ::testing::TestWithParam<SaveAllocationCase> {};

TEST_P(SaveAllocations, NoneInAnySaveAndTheSameBytes) {
    const SaveAllocationCase& c = GetParam();
    Folder folder;
    std::vector<std::string> numbers = Split(c.file ? c.file : kFirstRunGameData);
    if (c.file) std::ofstream(folder.path / varibles::kGameDataFile, std::ios::binary) << c.file;
    std::optional<FolderLock> lock;
    QuietProfile w(folder);
    if (c.locked) {
        lock.emplace(folder.path.string());
        ASSERT_EQ(lock->GetState(), FolderLock::State::Held);
        w.hb.files.SetGuard(&*lock);
    }
    w.profile.LoadSavedSettings();
    w.profile.LoadGameData();
    ASSERT_EQ(OnDisk(folder, varibles::kGameDataFile), Join(numbers));

    for (const BattleEnd& battle : kBattleEnds) {
        SCOPED_TRACE(battle.cash);
        ApplyBattleEnd(w.profile, battle);  // the rules may unlock achievements: not the save's cost
        const size_t mark = w.console.Written();
        const long before = test::Allocations();
        w.profile.SaveGameData();
        const long made = test::Allocations() - before;
        EXPECT_EQ(made, 0) << "allocations in one save";
        ExpectBattleEnd(numbers, battle);
        EXPECT_EQ(OnDisk(folder, varibles::kGameDataFile), Join(numbers));
        std::vector<std::string> lines = {"Saving game data...."};
        for (int slot = 1; slot <= 6; ++slot)
            lines.push_back("Saving Daily Score Max for level " + std::to_string(slot) +
                            " at value: " + numbers[53 + slot - 1]);
        lines.push_back(std::to_string(numbers.size()));
        EXPECT_EQ(w.console.Since(mark), lines);
    }

    // A new start reads the last save as it was written, with nothing to mend.
    QuietProfile again(folder);
    const size_t mark = again.console.Written();
    again.profile.LoadGameData();
    EXPECT_EQ(again.profile.SaveGameDataArray(), numbers);
    EXPECT_FALSE(std::filesystem::exists(folder.path / (std::string(varibles::kGameDataFile) + ".damaged")));
    for (const std::string& line : again.console.Since(mark))
        EXPECT_FALSE(line.starts_with("Game data ")) << line;
}

// The options in the pause screen save the settings from within a battle: each switch turned
// there allocates nothing and leaves the four switches on disk, music, sound, blood, vibration.
TEST(SettingsSaveAllocations, EachSwitchTurnedInBattleAllocatesNothing) {
    Folder folder;
    QuietProfile w(folder);
    w.profile.LoadSavedSettings();
    w.profile.LoadGameData();
    struct Turn {
        void (varibles::*set)(bool);
        bool on;
        const char* onDisk;
    };
    const Turn turns[] = {
        // A first run has every switch on but vibration.
        {&varibles::SetMusicOn, false, "false true true false"},
        {&varibles::SetSoundOn, false, "false false true false"},
        {&varibles::SetBloodOn, false, "false false false false"},
        {&varibles::SetVibrationOn, true, "false false false true"},
        {&varibles::SetMusicOn, true, "true false false true"},
        {&varibles::SetSoundOn, true, "true true false true"},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.onDisk);
        (w.profile.*t.set)(t.on);
        const long before = test::Allocations();
        w.profile.SaveSettings();
        EXPECT_EQ(test::Allocations() - before, 0) << "allocations in one settings save";
        EXPECT_EQ(OnDisk(folder, varibles::kSettingsFile), t.onDisk);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAllocations,
    ::testing::Values(
        SaveAllocationCase{"FirstRun", nullptr}, SaveAllocationCase{"FirstRunInALockedFolder", nullptr, true},
        // Area 3 reached, every weapon owned, and numbers after the game's own that every save keeps.
        SaveAllocationCase{
            "KeptNumbersAfterTheOwn",
            "3 3 34 210 2 40 3 2 9000 19 4000 20261222 80 55 7 6 420 31 77 12 9 2 12 3 1 1 1 1 1 0 0 0 "
            "0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 1520 300 0 0 44 0 "
            "7 123456789012345678901234567890 8"}),
    bm::PrintedCaseName());

}  // namespace
}  // namespace bm::testing
