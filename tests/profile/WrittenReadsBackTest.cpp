// What the game writes, it reads back unchanged: setters stop at the caps the loader keeps, dates
// stay within four-digit years, and the size cap leaves room for the game's own numbers to grow.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "CaseName.h"
#include "ProfileWorld.h"
#include "sim/ProfileView.h"

namespace bm::testing {
namespace {

// The round-trip tests work in a fresh folder in two starts: an inner block builds backend,
// runtime, service and profile, loads, changes and saves, then closes before LoadsAsItIs starts
// again on the same folder. Settings are loaded before game data in both starts. Whether a load
// mended something is judged from two sides: AnyMend looks for the loader's wording in the console
// lines, and LoadsAsItIs also looks for .damaged files. The matching is by text, so a reworded
// loader message has to be changed here too, or a mend goes unnoticed. The remaining tests use a
// ProfileWorld, one service, or just DateNumber.
bool AnyMend(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (line.starts_with("Game data ") || line.find("more than the") != std::string::npos ||
            line.find("Settings hold") != std::string::npos)
            return true;
    return false;
}

/// The files in a folder, loaded by a new start: true when nothing had to be mended.
bool LoadsAsItIs(const Folder& folder, std::string* gameData = nullptr) {
    // A new backend means a new console, so the lines checked at the end come from this start
    // alone.
    HeadlessBackend hb(folder.path.string());
    Runtime rt(hb.Get());
    GameService service(rt);
    varibles p(rt, service);
    p.LoadSavedSettings();
    p.LoadGameData();
    // Joined from what the profile holds after loading, not read from the file, so callers can
    // compare it with what was written.
    if (gameData) *gameData = Join(p.SaveGameDataArray());
    // A .damaged file left by an earlier start counts as well, so a test that expects a repair
    // must remove it before calling this.
    const bool damaged = std::filesystem::exists(folder.path / "ZombieGameData.txt.damaged") ||
                         std::filesystem::exists(folder.path / "ZombieSettingsData.txt.damaged");
    return !AnyMend(hb.console.Lines()) && !damaged;
}

// ---- setters at and past the caps (counts to a thousand million, cash and scores to a thousand
// million million)

struct CapCase {
    const char* what;
    // May call several setters, or one setter several times, before the value is read.
    std::function<void(varibles&)> set;
    // Returns int64_t so that int counts and the larger cash and score values fit one table.
    std::function<int64_t(const varibles&)> get;
    int64_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CapCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.what; }

class SetterCaps : public ::testing::TestWithParam<CapCase> {};

TEST_P(SetterCaps, StopAtTheCapAndTheFileLoadsAsItIs) {
    const CapCase& c = GetParam();
    Folder folder;
    {
        // These objects live in their own block so the first start is gone before the second one
        // opens the folder.
        HeadlessBackend hb(folder.path.string());
        Runtime rt(hb.Get());
        GameService service(rt);
        varibles p(rt, service);
        p.LoadSavedSettings();
        p.LoadGameData();
        c.set(p);
        // Read before saving, so a wrong cap in the setter shows here and not as a loading
        // failure.
        EXPECT_EQ(c.get(p), c.expected);
        p.SaveGameData();
    }
    std::string saved;
    // The message is streamed after the condition has run, so on failure it prints the numbers the
    // second start held.
    EXPECT_TRUE(LoadsAsItIs(folder, &saved)) << saved;
}

// Fits an int, but 3 * kCount is 3'000'000'000 and does not, hence the 64-bit type.
constexpr int64_t kCount = 1'000'000'000;
constexpr int64_t kCash = 1'000'000'000'000'000;

std::vector<CapCase> CapCases() {
    return {
        {"TotalKills 1500000000", [](varibles& p) { p.SetTotalKills(1'500'000'000); },
         [](const varibles& p) { return p.GetTotalKills(); }, kCount},
        {"TotalKills INT_MAX", [](varibles& p) { p.SetTotalKills(INT_MAX); },
         [](const varibles& p) { return p.GetTotalKills(); }, kCount},
        {"PreviousScore 2000000000", [](varibles& p) { p.SetPreviousScore(2'000'000'000); },
         [](const varibles& p) { return p.GetPreviousScore(); }, kCount},
        {"BandLevelArray 3 1500000000", [](varibles& p) { p.SetBandLevelArray(3, 1'500'000'000); },
         [](const varibles& p) { return p.GetBandLevelArray(3); }, kCount},
        {"DailyScoreArray 1 INT_MAX", [](varibles& p) { p.SetDailyScoreArray(1, INT_MAX); },
         [](const varibles& p) { return p.GetDailyScoreArray(1); }, kCount},
        {"TotalParts, TotalTags, Shakes at INT_MAX",
         [](varibles& p) {
             // The three are read back as one sum, widened to int64_t before the first addition
             // because three caps together pass INT_MAX.
             p.SetTotalParts(INT_MAX);
             p.SetTotalTags(INT_MAX);
             p.SetShakes(INT_MAX);
         },
         [](const varibles& p) { return int64_t{p.GetTotalParts()} + p.GetTotalTags() + p.GetShakes(); },
         3 * kCount},
        {"PlayerCash 2e15", [](varibles& p) { p.SetPlayerCash(2'000'000'000'000'000); },
         [](const varibles& p) { return p.GetPlayerCash(); }, kCash},
        {"PlayerHighScore INT64_MAX", [](varibles& p) { p.SetPlayerHighScore(INT64_MAX); },
         [](const varibles& p) { return p.GetPlayerHighScore(); }, kCash},
        {"TotalHeadShots adds up to the cap",
         [](varibles& p) {
             // This setter adds to the total: 999'999'998 + 5 would be 1'000'000'003 and stops at
             // the cap, and adding INT_MAX to a full total must neither move it nor wrap round.
             p.SetTotalHeadShots(999'999'998);
             p.SetTotalHeadShots(5);
             p.SetTotalHeadShots(INT_MAX);
         },
         [](const varibles& p) { return p.GetTotalHeadShots(); }, kCount},
        {"TotalHeadShots adds below the cap",
         [](varibles& p) {
             // 3 + 3 gives 6; a setter that replaced the total would leave 3.
             p.SetTotalHeadShots(3);
             p.SetTotalHeadShots(3);
         },
         [](const varibles& p) { return p.GetTotalHeadShots(); }, 6},
        {"a count below 0", [](varibles& p) { p.SetTotalKills(-5); },
         [](const varibles& p) { return p.GetTotalKills(); }, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, SetterCaps, ::testing::ValuesIn(CapCases()), bm::PrintedCaseName());

TEST(SetterCaps, AchievementsFollowTheStoredValue) {
    ProfileWorld w;
    w.Load();
    // Stored as 1'000'000'000, which is still past the hundred thousand kills the achievement
    // needs.
    w.profile.SetTotalKills(INT_MAX);
    const auto& reported = w.service.ReportedThisRun();
    // Exactly one entry: the achievement is neither missed nor reported twice.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), 1038572LL), 1) << "a hundred thousand kills";
}

// ---- dates

TEST(Dates, AClockPastTheYear9999SavesADateTheNextStartKeeps) {
    Folder folder;
    {
        HeadlessBackend hb(folder.path.string());
        // Set before the runtime and profile exist, so the whole start sees this date.
        hb.device.SetToday({10000, 1, 1});
        Runtime rt(hb.Get());
        GameService service(rt);
        varibles p(rt, service);
        p.LoadSavedSettings();
        p.LoadGameData();
        p.SetTodaysDate();
        // Written out plainly, 10000-01-01 would be 100000101, nine digits, so the last day of
        // 9999 is stored instead.
        EXPECT_EQ(p.GetLastDate(), 99991231);
        service.UnlockAchievement(1038512);
        // The service dates its unlocks under the same limit as the profile.
        EXPECT_EQ(service.UnlockDate(1038512), 99991231);
        p.SaveGameData();
    }
    std::string saved;
    EXPECT_TRUE(LoadsAsItIs(folder, &saved)) << saved;
    // Index 11 is LastDate in the saved numbers, so this proves the date itself survived the
    // second start.
    EXPECT_EQ(Split(saved)[11], "99991231");
}

TEST(Dates, DateNumberKeepsEightDigits) {
    // Year * 10000 + month * 100 + day: 20260000 + 300 + 5.
    EXPECT_EQ(DateNumber({2026, 3, 5}), 20260305);
    EXPECT_EQ(DateNumber({9999, 12, 31}), 99991231);
    // From the year 10000 on, month and day no longer count: this date and the next both give the
    // same last day.
    EXPECT_EQ(DateNumber({10000, 1, 1}), 99991231);
    EXPECT_EQ(DateNumber({275760, 9, 13}), 99991231);
}

// ---- the size cap leaves room for what the game writes

/// A valid game data file of exactly `size` bytes: the first-run numbers with LastDate and cash at
/// their shortest, then numbers after the game's own.
std::string ValidFileOfSize(size_t size) {
    std::vector<std::string> n = Split(kFirstRunGameData);
    // One digit each, so that cash and date have the most room to grow when the test sets them.
    n[8] = "0";   // cash
    n[11] = "0";  // LastDate
    // Filled with six-byte pieces first, then two-byte ones, and a last odd byte becomes a digit
    // of the final number. With 5 bytes left that is " 1", " 1" and "0", so the text ends in 10
    // and hits the size exactly.
    std::string out = Join(n);
    while (out.size() + 6 <= size) out += " 12345";
    while (out.size() < size) out += out.size() + 2 <= size ? " 1" : "0";
    return out;
}

TEST(SizeCap, AValidFileNearTheOldCapSavesBackLargerAndStillLoadsAsItIs) {
    Folder folder;
    // Seven bytes below 65'536. LastDate grows from one digit to eight and cash from one to
    // fifteen, 21 bytes more, which takes the file past that mark.
    const std::string original = ValidFileOfSize(65'529);
    ASSERT_EQ(original.size(), 65'529u);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // load; binary mode keeps its size equal to the string's.
    std::ofstream(folder.path / "ZombieGameData.txt", std::ios::binary) << original;
    {
        HeadlessBackend hb(folder.path.string());
        hb.device.SetToday({2026, 12, 24});
        Runtime rt(hb.Get());
        GameService service(rt);
        varibles p(rt, service);
        p.LoadSavedSettings();
        p.LoadGameData();
        // Checked before anything changes, since a file cut at loading would make the later sizes
        // meaningless.
        EXPECT_FALSE(AnyMend(hb.console.Lines())) << "a valid file";
        // The game's own numbers grow: a date, cash, a high score, kills.
        p.SetTodaysDate();
        // One below the cap, so it is stored unchanged with all fifteen digits.
        p.SetPlayerCash(999'999'999'999'999);
        p.SetPlayerHighScore(999'999'999'999'999);
        p.SetTotalKills(999'999'999);
        p.SaveGameData();
    }
    const auto written = std::filesystem::file_size(folder.path / "ZombieGameData.txt");
    EXPECT_GT(written, 65'536u) << "past the old cap";
    std::string saved;
    EXPECT_TRUE(LoadsAsItIs(folder, &saved));
    // Equal lengths mean no trailing number was dropped on the second load.
    EXPECT_EQ(saved.size(), written) << "read back whole, numbers after the game's own included";
}

TEST(SizeCap, NumbersAfterTheOwnPastTheirRoomAreCutAsARepair) {
    Folder folder;
    // Filled to 67'574 or 67'575 bytes, just under 66 KiB (67'584), so it is the room for extra
    // numbers that is exceeded and not that total.
    std::string big = Join(Split(kFirstRunGameData));
    while (big.size() < 66 * 1024 - 10) big += " 7";
    std::ofstream(folder.path / "ZombieGameData.txt", std::ios::binary) << big;
    {
        HeadlessBackend hb(folder.path.string());
        Runtime rt(hb.Get());
        GameService service(rt);
        varibles p(rt, service);
        p.LoadSavedSettings();
        p.LoadGameData();
        // The load itself sets the file aside, before anything is saved.
        EXPECT_TRUE(std::filesystem::exists(folder.path / "ZombieGameData.txt.damaged"));
        p.SaveGameData();
    }
    // LoadsAsItIs would take this old copy for a new repair.
    std::filesystem::remove(folder.path / "ZombieGameData.txt.damaged");
    EXPECT_TRUE(LoadsAsItIs(folder)) << "what the repair wrote loads as it is";
    EXPECT_LE(std::filesystem::file_size(folder.path / "ZombieGameData.txt"), 66u * 1024);
}

TEST(SizeCap, SettingsWithWordsAfterTheOwnGrowAndStillLoadAsTheyAre) {
    Folder folder;
    // 19 bytes; 10'919 times " extra" makes 65'533, and three letters s lengthen the last word to
    // reach 65'536.
    std::string words = "true true true true";
    while (words.size() + 6 <= 65'536) words += " extra";
    while (words.size() < 65'536) words += "s";  // at the old cap: the own words' growth goes past it
    std::ofstream(folder.path / "ZombieSettingsData.txt", std::ios::binary) << words;
    {
        HeadlessBackend hb(folder.path.string());
        Runtime rt(hb.Get());
        GameService service(rt);
        varibles p(rt, service);
        p.LoadSavedSettings();
        p.LoadGameData();
        EXPECT_FALSE(AnyMend(hb.console.Lines()));
        // "false" is one letter longer than "true", so switching off all four adds four bytes.
        p.SetMusicOn(false);
        p.SetSoundOn(false);
        p.SetBloodOn(false);
        p.SetVibrationOn(false);
        p.SaveSettings();
    }
    EXPECT_TRUE(LoadsAsItIs(folder));
}

// ---- the achievements file

TEST(AchievementsFile, AByteOrderMarkIsSkippedAndTheFirstUnlockKept) {
    Folder folder;
    // The mark sits directly before the first word, so unless it is skipped the unlock of 1038512
    // is lost. That id also has a pending line, which must not undo its unlock. The escape ends at
    // the u because u is no hex digit; a word starting with a to f would be swallowed into it.
    std::ofstream(folder.path / GameService::kStateFile, std::ios::binary)
        << "\xEF\xBB\xBFunlocked 1038512 20260101\nunlocked 1038522 20260102\npending 1038512\n";
    HeadlessBackend hb(folder.path.string());
    Runtime rt(hb.Get());
    // No load call follows, so the file has to be in place before the service is built.
    GameService service(rt);
    EXPECT_TRUE(service.IsUnlocked(1038512));
    EXPECT_EQ(service.UnlockDate(1038512), 20260101);
    EXPECT_TRUE(service.IsUnlocked(1038522));
    EXPECT_FALSE(std::filesystem::exists(folder.path / (std::string(GameService::kStateFile) + ".damaged")));
}

// ---- the harness's set goes through the loader's ranges

TEST(ProfileSetByName, RefusesWhatNoSaveFileHolds) {
    ProfileWorld w;
    w.Load();
    // An empty index stands for a value that is not an array; the numbers are given as text.
    const std::tuple<const char*, std::optional<int>, const char*> refused[] = {
        {"WeaponsLevelArray", 2, "2147483647"},
        {"WeaponsLevelArray", 1, "100"},
        {"TotalKills", {}, "1500000000"},
        {"PreviousScore", {}, "1000000001"},
        {"BandLevelArray", 1, "1000000001"},
        {"PlayerCash", {}, "2000000000000000"},
        {"PlayerArmor", {}, "101"},
        {"SelectedLevel", {}, "0"},
        {"SelectedWeapon", {}, "3"},  // not owned
        {"LastDate", {}, "100000101"},
        {"TotalKills", {}, "-1"},
    };
    for (const auto& [name, index, value] : refused) {
        // Fresh for each case, so a reason left from the one before cannot satisfy the check.
        std::string why;
        EXPECT_FALSE(sim::SetProfileByName(w.profile, name, index, value, why)) << name << " " << value;
        // The wording shows the value was refused for its range, not for an unknown name.
        EXPECT_NE(why.find("never holds"), std::string::npos) << why;
    }
    EXPECT_EQ(w.profile.GetWeaponsLevelArray(2), 0) << "nothing refused was stored";
    EXPECT_EQ(w.profile.GetTotalKills(), 0);

    // The highest values accepted, one below several of those refused above. The order matters:
    // weapon 3 gets a level first, which makes it owned, and then it can be selected.
    const std::tuple<const char*, std::optional<int>, const char*> edges[] = {
        {"WeaponsLevelArray", 3, "99"},         {"SelectedWeapon", {}, "3"}, {"TotalKills", {}, "1000000000"},
        {"PlayerCash", {}, "1000000000000000"}, {"PlayerArmor", {}, "100"},  {"LastDate", {}, "99991231"},
    };
    for (const auto& [name, index, value] : edges) {
        std::string why;
        EXPECT_TRUE(sim::SetProfileByName(w.profile, name, index, value, why)) << name << " " << value << why;
    }
}

}  // namespace
}  // namespace bm::testing
