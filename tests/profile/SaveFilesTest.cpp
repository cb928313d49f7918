// The two save files: first run, readers' tolerance, round trips, and the files the game mends.

#include <gtest/gtest.h>

#include "CaseName.h"
#include "ProfileWorld.h"
#include "sim/ProfileView.h"

namespace bm::testing {
namespace {

// Index i of the result is file position i + 1, so the checks below that read [8] look at position
// 9, the cash.
std::vector<std::string> Numbers(const std::string& content) { return Split(content); }

/// A valid game data line with every position distinct from its first-run value.
std::vector<std::string> ValidNumbers() {
    // Starting from the first-run line keeps the count at 59, so a file built from this has no
    // missing and no extra numbers.
    std::vector<std::string> n = Split(kFirstRunGameData);
    // The values have to agree with one another or a load would mend them: the selected weapon 6
    // at position 16 counts as owned only because position 28, the level of weapon 6, is above 0.
    // Cash at 9000000000 and high score at 4000000000 are past signed 32 bits, so a narrower store
    // would show up in any test using this line.
    const std::vector<std::pair<int, std::string>> changes = {
        {1, "3"},     {2, "5"},    {3, "67"},         {4, "12"},  {5, "4"},           {6, "40"},
        {7, "3"},     {8, "2"},    {9, "9000000000"}, {10, "19"}, {11, "4000000000"}, {12, "20261222"},
        {13, "80"},   {14, "55"},  {15, "7"},         {16, "6"},  {17, "420"},        {18, "31"},
        {19, "77"},   {20, "12"},  {21, "9"},         {22, "2"},  {23, "12"},         {24, "3"},
        {27, "1"},    {28, "8"},   {31, "2"},         {36, "1"},  {43, "1"},          {49, "1"},
        {54, "1520"}, {55, "300"}, {58, "44"}};
    // Positions are counted from 1 as in the file's own order, the vector from 0.
    for (const auto& [pos, value] : changes) n[pos - 1] = value;
    return n;
}

TEST(SaveFilesFirstRun, WritesBothFilesExactly) {
    ProfileWorld w;
    // The folder is empty, so both loads take the first-run path, where loading itself writes the
    // file.
    w.profile.LoadSavedSettings();
    w.profile.LoadGameData();
    EXPECT_EQ(w.Get("ZombieSettingsData.txt"), kFirstRunSettings);
    EXPECT_EQ(w.Get("ZombieGameData.txt"), kFirstRunGameData);
    EXPECT_TRUE(w.service.ReportedThisRun().empty()) << "loading reports no achievement";
    EXPECT_EQ(w.profile.GetWeaponsLevelArray(1), 1);
    // Level 0 is how the file says a weapon is not owned; a first run owns weapon 1 alone.
    for (int weapon = 2; weapon <= 7; ++weapon) EXPECT_EQ(w.profile.GetWeaponsLevelArray(weapon), 0);
    EXPECT_EQ(w.profile.GetPlayerCash(), 5000);
    EXPECT_EQ(w.profile.GetLastDate(), 1012011);
    EXPECT_EQ(w.profile.GetCurrentScreen(), "Main");
    // The arrays are what the profile would save now. Comparing them with the same constants as
    // the files shows that memory and disk agree after a first run, with no value held that
    // differs from the one written.
    EXPECT_EQ(w.profile.SaveGameDataArray(), Split(kFirstRunGameData));
    EXPECT_EQ(w.profile.SaveSettingsInformationArray(), Split(kFirstRunSettings));
}

TEST(SaveFilesFirstRun, ConsoleLinesWordForWord) {
    ProfileWorld w;
    w.profile.LoadSavedSettings();
    // TakeNew hands over the lines logged since it was last called, so this check also clears the
    // settings lines away before the game data is loaded. Comparing whole vectors fixes the order
    // and allows no extra line.
    EXPECT_EQ(w.hb.console.TakeNew(),
              (std::vector<std::string>{"No file found", "New File Contents: true true true false"}));
    w.profile.LoadGameData();
    // On a first run the defaults are saved before they are assigned: the save's own lines come
    // first, closed by the count of numbers written, then the new content, then the same report
    // that an existing file gets.
    std::vector<std::string> expected = {"No game data file found", "Saving game data...."};
    for (int n = 1; n <= 6; ++n)
        expected.push_back("Saving Daily Score Max for level " + std::to_string(n) + " at value: 0");
    expected.push_back("59");
    expected.push_back("New Game Data File Contents: " + kFirstRunGameData);
    expected.push_back("INITIALLY ASSIGNING SAVE DATA...");
    expected.push_back("Game stats are as follows:");
    expected.push_back("Selected Level - 1 High Level: 1 Diff: 1 Prev Score: 0");
    expected.push_back("Health Packs: 1 Armor: 10 Ammo: 0 Fuel: 0 Cash: 5000");
    expected.push_back("Score Mod: 10 High Score: 0 Last Date: 1012011");
    // The text is compared letter for letter, so a change to the wording in the profile has to be
    // made here as well.
    for (int n = 1; n <= 6; ++n)
        expected.push_back("Assinging a Daily Score Max for level " + std::to_string(n) + " to value: 0");
    EXPECT_EQ(w.hb.console.TakeNew(), expected);
}

// No load is called, so these values can come only from construction. Vibration is the one switch
// that starts off, the same state as the first-run settings file holds.
TEST(SaveFilesFirstRun, DefaultsHeldBeforeAnyLoad) {
    ProfileWorld w;
    EXPECT_TRUE(w.profile.GetMusicOn());
    EXPECT_TRUE(w.profile.GetSoundOn());
    EXPECT_TRUE(w.profile.GetBloodOn());
    EXPECT_FALSE(w.profile.GetVibrationOn());
    EXPECT_FALSE(w.Exists("ZombieSettingsData.txt")) << "creating the store writes nothing";
}

TEST(SaveFilesExisting, LoadingLogsWhatTheFileHeld) {
    ProfileWorld w;
    // The line break between the words is deliberate: the log line checked below shows the four
    // words joined by single spaces, which proves it prints the words as read and not the raw
    // text.
    w.Put("ZombieSettingsData.txt", "false true\ntrue false");
    const std::string data = Join(ValidNumbers());
    w.Put("ZombieGameData.txt", data);
    w.profile.LoadSavedSettings();
    w.profile.LoadGameData();
    const auto lines = w.hb.console.TakeNew();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Loaded File Contents: false true true false");
    EXPECT_EQ(lines[1], "pulling it in now...");
    EXPECT_EQ(lines[2], data);
    EXPECT_EQ(lines[3], "Loaded File Contents: " + data);
    EXPECT_EQ(lines[4], "INITIALLY ASSIGNING SAVE DATA...");
    EXPECT_EQ(lines[6], "Selected Level - 3 High Level: 5 Diff: 67 Prev Score: 12");
    EXPECT_EQ(lines[7], "Health Packs: 4 Armor: 40 Ammo: 3 Fuel: 2 Cash: 9000000000");
    EXPECT_EQ(lines[8], "Score Mod: 19 High Score: 4000000000 Last Date: 20261222");
    EXPECT_EQ(lines[9], "Assinging a Daily Score Max for level 1 to value: 1520");
    // One line for the settings, three for reading the game data, two headings, three lines of
    // stats and six daily scores make 15. A mending line would make it 16, so a new log line in
    // either load has to be counted here.
    EXPECT_EQ(lines.size(), 15u) << "a valid file is loaded without any mending line";
}

// One settings file as found, the four switches it should load as, and the exact text the next
// save should leave.
struct SettingsCase {
    const char* content;
    bool music, sound, blood, vibration;
    const char* savedBack;
};

// GoogleTest finds this by argument-dependent lookup and prints the case through it; without it a
// plain struct is shown as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << '"' << c.content << '"'; }

class SettingsReader : public ::testing::TestWithParam<SettingsCase> {};

// Saving straight after loading, with no setter between, shows what the reader kept: the four
// switches in fixed order, joined by single spaces, plus any words after them.
TEST_P(SettingsReader, ReadsWordsAndWritesAllFour) {
    const SettingsCase& c = GetParam();
    ProfileWorld w;
    w.Put("ZombieSettingsData.txt", c.content);
    w.profile.LoadSavedSettings();
    EXPECT_EQ(w.profile.GetMusicOn(), c.music);
    EXPECT_EQ(w.profile.GetSoundOn(), c.sound);
    EXPECT_EQ(w.profile.GetBloodOn(), c.blood);
    EXPECT_EQ(w.profile.GetVibrationOn(), c.vibration);
    w.profile.SaveSettings();
    EXPECT_EQ(w.Get("ZombieSettingsData.txt"), c.savedBack);
}

// Anything that is not a letter separates words, digits included, so "true1true2true3true" is four
// words. Only the exact lower-case "true" switches on; "TRUE" and "yes" read as off but still use
// up their place, so the words after them do not shift. Missing words also read as off, not as the
// first-run value: "true false" leaves blood off although a first run has it on. An empty file
// therefore gives four times false, unlike a file that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReader,
    ::testing::Values(SettingsCase{"true true true false", true, true, true, false, "true true true false"},
                      SettingsCase{"true false", true, false, false, false, "true false false false"},
                      SettingsCase{"false\r\nfalse\ttrue,,true\n", false, false, true, true,
                                   "false false true true"},
                      SettingsCase{"TRUE true yes true", false, true, false, true, "false true false true"},
                      SettingsCase{"", false, false, false, false, "false false false false"},
                      SettingsCase{"true1true2true3true", true, true, true, true, "true true true true"},
                      SettingsCase{"true true true false kept words", true, true, true, false,
                                   "true true true false kept words"}),
    bm::PrintedCaseName());

TEST(GameDataReader, LineBreaksReadLikeSpacesAndSaveAsOneLine) {
    ProfileWorld oneLine, broken;
    // Both worlds get the same numbers and differ only in what stands between them.
    const std::vector<std::string> n = ValidNumbers();
    oneLine.Put("ZombieGameData.txt", Join(n));
    std::string withBreaks;
    // The separators take turns by index: CRLF, an empty line, then spaces with a tab. The last
    // number has index 58, and 58 % 3 is 1, so the file also ends in two line breaks, which must
    // not count as a further number.
    for (size_t i = 0; i < n.size(); ++i)
        withBreaks += n[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n\n" : "  \t");
    broken.Put("ZombieGameData.txt", withBreaks);
    oneLine.Load();
    broken.Load();
    // Comparing the whole profile as JSON covers the fields together, so a number read into the
    // wrong place shows without a getter check for it.
    EXPECT_EQ(sim::ProfileJson(broken.profile), sim::ProfileJson(oneLine.profile));
    broken.profile.SaveGameData();
    EXPECT_EQ(broken.Get("ZombieGameData.txt"), Join(n));
}

TEST(GameDataReader, SignsPointsAndLeadingZerosOnlySeparate) {
    ProfileWorld w;
    // The three odd entries sit next to each other before the cash. "2.5" puts 2 at position 8 and
    // 5 at position 9, which pushes the first-run cash of 5000 on to position 10.
    std::vector<std::string> n = Split(kFirstRunGameData);
    n[5] = "0040";  // armor, leading zeros dropped
    n[6] = "-3";    // ammo: the minus sign separates, 3 is read
    n[7] = "2.5";   // fuel: two numbers, 2 and 5
    w.Put("ZombieGameData.txt", Join(n));
    w.Load();
    EXPECT_EQ(w.profile.GetPlayerArmor(), 40);
    EXPECT_EQ(w.profile.GetPlayerAmmo(), 3);
    EXPECT_EQ(w.profile.GetPlayerFuel(), 2);
    EXPECT_EQ(w.profile.GetPlayerCash(), 5) << "the decimal point shifts every later number by one";
    // 59 entries were written and the point split one of them in two, so 60 numbers were read. The
    // last falls after the game's own 59 and is kept like any other extra number.
    EXPECT_EQ(w.profile.SaveGameDataArray().size(), 60u);
}

TEST(GameDataRoundTrip, ValidFileSavesBackUnchanged) {
    ProfileWorld w;
    // The line is already in the form a save writes, single spaces and no leading zeros, so
    // equality by bytes is a fair demand.
    const std::string data = Join(ValidNumbers());
    w.Put("ZombieGameData.txt", data);
    w.Load();
    w.profile.SaveGameData();
    EXPECT_EQ(w.Get("ZombieGameData.txt"), data);
}

TEST(GameDataRoundTrip, SavingTwiceWritesIdenticalContent) {
    ProfileWorld w;
    w.Load();
    // A value past 32 bits, so the digits checked at the end also show that the writer does not
    // cut the cash short.
    w.profile.SetPlayerCash(123456789012LL);
    w.profile.SaveGameData();
    const std::string first = w.Get("ZombieGameData.txt");
    w.profile.SaveGameData();
    EXPECT_EQ(w.Get("ZombieGameData.txt"), first);
    EXPECT_EQ(Numbers(first)[8], "123456789012");
}

TEST(GameDataRoundTrip, NumbersAfterTheOwnSurviveEverySave) {
    ProfileWorld w;
    std::vector<std::string> n = Split(kFirstRunGameData);
    n.push_back("777");
    n.push_back("123456789012345678901234567890");  // past any storage: kept as written
    w.Put("ZombieGameData.txt", Join(n));
    w.Load();
    w.profile.SetPlayerCash(42);
    w.profile.SaveGameData();
    // Daily score 6 is position 59, the last of the game's own numbers and the direct neighbour of
    // the first kept one. Changing it before the second save shows that the kept numbers stay
    // behind it and are neither overwritten nor added twice.
    w.profile.SetDailyScoreArray(6, 9);
    w.profile.SaveGameData();
    const auto saved = Numbers(w.Get("ZombieGameData.txt"));
    ASSERT_EQ(saved.size(), 61u);
    EXPECT_EQ(saved[8], "42");
    EXPECT_EQ(saved[58], "9");
    EXPECT_EQ(saved[59], "777");
    EXPECT_EQ(saved[60], "123456789012345678901234567890");
    // The count that ends a save's log covers the kept numbers too: 59 + 2.
    EXPECT_EQ(w.hb.console.Lines().back(), "61");
}

TEST(GameDataRoundTrip, SetterValuesReadBackAfterRestart) {
    Folder shared;
    {
        // Each object is built on the one before it, so the order of declaration matters. The
        // closing brace destroys all four, and the second set below can know the values only from
        // the shared folder.
        HeadlessBackend hb(shared.path.string());
        Runtime rt(hb.Get());
        GameService service(rt);
        varibles p(rt, service);
        p.LoadSavedSettings();
        p.LoadGameData();
        // The values set here differ from the first-run ones, so a load that fell back to defaults
        // could not pass. The high score is past 32 bits and 99 is the top weapon level, which a
        // load keeps without mending.
        p.SetSoundOn(false);
        p.SetVibrationOn(true);
        p.SetPlayerHighScore(7000000000LL);
        p.SetWeaponsLevelArray(7, 99);
        p.SetDailyInvincibleAwardArray(5, 1);
        p.SaveSettings();
        p.SaveGameData();
    }
    HeadlessBackend hb(shared.path.string());
    Runtime rt(hb.Get());
    GameService service(rt);
    varibles p(rt, service);
    p.LoadSavedSettings();
    p.LoadGameData();
    EXPECT_FALSE(p.GetSoundOn());
    EXPECT_TRUE(p.GetVibrationOn());
    EXPECT_EQ(p.GetPlayerHighScore(), 7000000000LL);
    EXPECT_EQ(p.GetWeaponsLevelArray(7), 99);
    EXPECT_EQ(p.GetDailyInvincibleAwardArray(5), 1);
}

// ---- mended files

int CountLines(const std::vector<std::string>& lines, const std::string& part) {
    // This counts lines, not occurrences: a line that holds the part twice still adds one. The
    // failed-save checks rely on it to count attempts that logged.
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
}

bool Logged(const std::vector<std::string>& lines, const std::string& part) {
    return CountLines(lines, part) > 0;
}

TEST(GameDataMend, ShortFileTakesFirstRunValuesAndNextSaveWritesAll) {
    ProfileWorld w;
    // Five numbers fill positions 1 to 5 and the other 54 come from the first run. Position 4 is 0
    // in both, which is why the expected line further down replaces only four entries.
    w.Put("ZombieGameData.txt", "3 4 34 0 7");
    w.profile.LoadGameData();
    const auto lines = w.hb.console.TakeNew();
    EXPECT_TRUE(Logged(lines, "holds 5 of 59 numbers")) << "the console says the file was short";
    EXPECT_EQ(w.profile.GetSelectedLevel(), 3);
    EXPECT_EQ(w.profile.GetHighestLevelUnlocked(), 4);
    EXPECT_EQ(w.profile.GetDifficulty(), 34);
    EXPECT_EQ(w.profile.GetPlayerHealthPacks(), 7);
    EXPECT_EQ(w.profile.GetPlayerArmor(), 10);
    EXPECT_EQ(w.profile.GetPlayerCash(), 5000);
    EXPECT_EQ(w.profile.GetWeaponsLevelArray(1), 1);
    EXPECT_EQ(w.profile.GetSelectedWeapon(), 1);
    w.profile.SaveGameData();
    std::vector<std::string> expected = Split(kFirstRunGameData);
    expected[0] = "3";
    expected[1] = "4";
    expected[2] = "34";
    expected[4] = "7";
    EXPECT_EQ(w.Get("ZombieGameData.txt"), Join(expected));
}

TEST(GameDataMend, EmptyFileIsAllFirstRunValues) {
    ProfileWorld w;
    // The file exists but holds no number. That is a short file with 0 of 59, not a first run, yet
    // it has to end in the same values.
    w.Put("ZombieGameData.txt", "\n");
    w.Load();
    w.profile.SaveGameData();
    EXPECT_EQ(w.Get("ZombieGameData.txt"), kFirstRunGameData);
}

// One table row: the entries to change in the first-run line, what the console should say, and a
// check on the loaded profile. Keeping the rest at first-run values means that a mending line can
// come only from the changed entries.
struct MendCase {
    const char* what;
    std::vector<std::pair<int, std::string>> put;  // 1-based position, value
    const char* mention;                           // part of the console line, empty: no mending line
    std::function<bool(const varibles&)> holds;
};

void PrintTo(const MendCase& c, std::ostream* os) { *os << c.what; }

class GameDataMendTable : public ::testing::TestWithParam<MendCase> {};

TEST_P(GameDataMendTable, MendsOnlyWhatIsBad) {
    const MendCase& c = GetParam();
    ProfileWorld w;
    std::vector<std::string> n = Split(kFirstRunGameData);
    for (const auto& [pos, value] : c.put) n[pos - 1] = value;
    w.Put("ZombieGameData.txt", Join(n));
    w.profile.LoadGameData();
    const auto lines = w.hb.console.TakeNew();
    // The search is case-sensitive, and ordinary lines such as "Loaded File Contents" do not
    // contain "Game data ", so a match means that a value was mended.
    if (*c.mention)
        EXPECT_TRUE(Logged(lines, c.mention)) << c.what;
    else
        EXPECT_FALSE(Logged(lines, "Game data ")) << c.what << ": nothing to mend";
    EXPECT_TRUE(c.holds(w.profile)) << c.what;
}

// Twenty nines are also past the unsigned 64-bit top of 18446744073709551615, so the value fits no
// integer type the reader could try.
const std::string kHuge = "99999999999999999999";  // past 64 bits

// Three outcomes are told apart. A number too large for its storage gives the first-run value:
// armor 2147483648 becomes 10. One that fits but lies outside its range goes to the nearest end:
// armor 2147483647 becomes 100. Fields that name a choice, such as level, completion, weapon or
// date, fall back to a set value instead: level 6 becomes 1, not 5. The selected weapon is judged
// against the levels at positions 23 to 29, so weapon 4 needs position 26 above 0; with the knife
// unowned, the choice falls to the weapon that is owned.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDataMendTable,
    ::testing::Values(
        MendCase{"cash past 64 bits",
                 {{9, kHuge}},
                 "PlayerCash value 99999999999999999999 is too large",
                 [](const varibles& p) { return p.GetPlayerCash() == 5000; }},
        MendCase{"cash past 32 bits is fine",
                 {{9, "999999999999999"}},
                 "",
                 [](const varibles& p) { return p.GetPlayerCash() == 999999999999999; }},
        MendCase{"cash at the 64-bit top stays at the cap",
                 {{9, "9223372036854775807"}},
                 "PlayerCash value 9223372036854775807 is outside 0..1000000000000000",
                 [](const varibles& p) { return p.GetPlayerCash() == 1000000000000000; }},
        MendCase{"high score past 64 bits",
                 {{11, "9223372036854775808"}},
                 "PlayerHighScore value",
                 [](const varibles& p) { return p.GetPlayerHighScore() == 0; }},
        MendCase{"armor past 32 bits",
                 {{6, "2147483648"}},
                 "PlayerArmor value 2147483648 is too large",
                 [](const varibles& p) { return p.GetPlayerArmor() == 10; }},
        MendCase{"armor at the 32-bit top is more than the shop sells",
                 {{6, "2147483647"}},
                 "PlayerArmor value 2147483647 is outside 0..100",
                 [](const varibles& p) { return p.GetPlayerArmor() == 100; }},
        MendCase{
            "armor at 100", {{6, "100"}}, "", [](const varibles& p) { return p.GetPlayerArmor() == 100; }},
        MendCase{"weapon level past 32 bits",
                 {{25, "3000000000"}},
                 "WeaponsLevelArray 3 value",
                 [](const varibles& p) { return p.GetWeaponsLevelArray(3) == 0; }},
        MendCase{"daily score past 32 bits",
                 {{59, kHuge}},
                 "DailyScoreArray 6 value",
                 [](const varibles& p) { return p.GetDailyScoreArray(6) == 0; }},
        MendCase{"selected level 0",
                 {{1, "0"}},
                 "SelectedLevel value 0 is outside 1..5",
                 [](const varibles& p) { return p.GetSelectedLevel() == 1; }},
        MendCase{"selected level 7",
                 {{1, "7"}},
                 "SelectedLevel value 7",
                 [](const varibles& p) { return p.GetSelectedLevel() == 1; }},
        MendCase{"selected level 6 is never offered",
                 {{1, "6"}},
                 "SelectedLevel value 6 is outside 1..5; using 1",
                 [](const varibles& p) { return p.GetSelectedLevel() == 1; }},
        MendCase{"highest level 6 is never offered",
                 {{2, "6"}},
                 "HighestLevelUnlocked value 6 is outside 1..5; using 1",
                 [](const varibles& p) { return p.GetHighestLevelUnlocked() == 1; }},
        MendCase{
            "area 5 selected and unlocked",
            {{1, "5"}, {2, "5"}},
            "",
            [](const varibles& p) { return p.GetSelectedLevel() == 5 && p.GetHighestLevelUnlocked() == 5; }},
        MendCase{"highest level 0",
                 {{2, "0"}},
                 "HighestLevelUnlocked value 0",
                 [](const varibles& p) { return p.GetHighestLevelUnlocked() == 1; }},
        MendCase{"highest level 12",
                 {{2, "12"}},
                 "HighestLevelUnlocked value 12",
                 [](const varibles& p) { return p.GetHighestLevelUnlocked() == 1; }},
        MendCase{"first completion 5",
                 {{22, "5"}},
                 "FirstCompletion value 5 is outside 0..4",
                 [](const varibles& p) { return p.GetFirstCompletion() == 0; }},
        MendCase{"first completion 4",
                 {{22, "4"}},
                 "",
                 [](const varibles& p) { return p.GetFirstCompletion() == 4; }},
        MendCase{"selected weapon 0",
                 {{16, "0"}},
                 "SelectedWeapon value 0 is not an owned weapon; using 1",
                 [](const varibles& p) { return p.GetSelectedWeapon() == 1; }},
        MendCase{"selected weapon 8",
                 {{16, "8"}},
                 "SelectedWeapon value 8",
                 [](const varibles& p) { return p.GetSelectedWeapon() == 1; }},
        MendCase{"selected weapon not owned",
                 {{16, "6"}},
                 "SelectedWeapon value 6",
                 [](const varibles& p) { return p.GetSelectedWeapon() == 1; }},
        MendCase{
            "selected weapon owned",
            {{16, "6"}, {28, "3"}},
            "",
            [](const varibles& p) { return p.GetSelectedWeapon() == 6 && p.GetWeaponsLevelArray(6) == 3; }},
        MendCase{
            "no weapon owned",
            {{23, "0"}},
            "owns no weapon; the Knife is owned at level 1",
            [](const varibles& p) { return p.GetWeaponsLevelArray(1) == 1 && p.GetSelectedWeapon() == 1; }},
        MendCase{
            "knife not owned, axe selected",
            {{23, "0"}, {26, "5"}, {16, "4"}},
            "",
            [](const varibles& p) { return p.GetSelectedWeapon() == 4 && p.GetWeaponsLevelArray(1) == 0; }},
        MendCase{"knife not owned, knife selected",
                 {{23, "0"}, {26, "5"}},
                 "SelectedWeapon value 1 is not an owned weapon; using 4",
                 [](const varibles& p) { return p.GetSelectedWeapon() == 4; }},
        MendCase{"odd values inside their ranges taken as they are",
                 {{3, "50"}, {14, "90"}, {29, "98"}, {37, "1"}, {12, "20991231"}, {31, "3"}},
                 "",
                 [](const varibles& p) {
                     // Array entries sit at a base plus their slot: weapon 7 is position 29,
                     // sniper award 2 is 37 and band 2 is 31.
                     return p.GetDifficulty() == 50 && p.GetRemainingPlayerFuel() == 90 &&
                            p.GetWeaponsLevelArray(7) == 98 && p.GetDailySniperAwardArray(2) == 1 &&
                            p.GetLastDate() == 20991231 && p.GetBandLevelArray(2) == 3;
                 }},
        MendCase{"values past their ranges come to the nearest end",
                 {{3, "150"}, {14, "900"}, {29, "150"}, {37, "7"}},
                 "RemainingPlayerFuel value 900 is outside 0..100; using 100",
                 [](const varibles& p) {
                     // All four values are mended, 150 to 100, 900 to 100, 150 to 99 and 7 to 1,
                     // but the row's text matches just the fuel line, so the other three are shown
                     // by their values alone.
                     return p.GetDifficulty() == 100 && p.GetRemainingPlayerFuel() == 100 &&
                            p.GetWeaponsLevelArray(7) == 99 && p.GetDailySniperAwardArray(2) == 1;
                 }},
        MendCase{"a date past any date",
                 {{12, "99999999"}},
                 "LastDate value 99999999 is outside 0..99991231; using 1012011",
                 [](const varibles& p) { return p.GetLastDate() == 1012011; }}),
    bm::PrintedCaseName());

TEST(GameDataMend, MendedValuesAreWhatTheNextSaveWrites) {
    ProfileWorld w;
    std::vector<std::string> n = Split(kFirstRunGameData);
    // Level 9 is outside its range and the cash does not fit its storage, so the two kinds of
    // mending meet in one file. Both end at first-run values, 1 and 5000, which leaves the
    // first-run line plus the kept 5 as the expected save.
    n[0] = "9";
    n[8] = kHuge;
    n.push_back("5");
    w.Put("ZombieGameData.txt", Join(n));
    w.Load();
    w.profile.SaveGameData();
    std::vector<std::string> expected = Split(kFirstRunGameData);
    expected.push_back("5");
    EXPECT_EQ(w.Get("ZombieGameData.txt"), Join(expected));
}

TEST(GameDataWriter, ANegativeCountIsHeldAndWrittenAsZero) {
    ProfileWorld w;
    w.Load();
    // The setter itself stops at 0, so the game never shows a count that a save would change. The
    // reader takes a minus sign as a separator, so a written -30 would come back as 30.
    w.profile.SetPlayerCash(-30);
    EXPECT_EQ(w.profile.GetPlayerCash(), 0) << "no file holds a minus sign";
    w.profile.SaveGameData();
    EXPECT_EQ(Numbers(w.Get("ZombieGameData.txt"))[8], "0");
}

// ---- a documents folder that cannot be written

TEST(UnwritableFolder, FirstRunGoesOnInMemory) {
    ProfileWorld w;
    // Set before the first load, so the saves that a first run makes are the ones that fail.
    w.files.failWrites = true;
    w.profile.LoadSavedSettings();
    w.profile.LoadGameData();
    const auto lines = w.hb.console.TakeNew();
    // The settings' first-run save, then again with the game data's (every save retries them).
    EXPECT_EQ(CountLines(lines, "Could not save ZombieSettingsData.txt"), 2);
    EXPECT_EQ(CountLines(lines, "Could not save ZombieGameData.txt"), 1);
    // The defaults are in memory although neither file could be written, so the game can be played
    // on.
    EXPECT_TRUE(w.profile.GetMusicOn());
    EXPECT_EQ(w.profile.GetPlayerCash(), 5000);
    EXPECT_FALSE(w.Exists("ZombieGameData.txt"));
}

TEST(UnwritableFolder, EachFailedSaveLogsOnceAndTheNextSaveTriesAgain) {
    ProfileWorld w;
    w.Load();
    // Writes start to fail only after a load has put good files in the folder, which gives the
    // failed saves something they could spoil.
    w.files.failWrites = true;
    w.profile.SetPlayerCash(777);
    w.profile.SaveGameData();
    w.profile.SaveGameData();
    // The settings are saved last on purpose. The two saves before it had no failed settings to
    // retry, so the settings fail once, while the game data fails twice on its own and once more
    // as the retry here.
    w.profile.SaveSettings();
    auto lines = w.hb.console.TakeNew();
    // The third save retried the game data too.
    EXPECT_EQ(CountLines(lines, "Could not save ZombieGameData.txt"), 3);
    EXPECT_EQ(CountLines(lines, "Could not save ZombieSettingsData.txt"), 1);
    EXPECT_EQ(w.Get("ZombieGameData.txt"), kFirstRunGameData) << "the old file is untouched";
    EXPECT_EQ(w.profile.GetPlayerCash(), 777);

    w.files.failWrites = false;
    // Counting from here leaves out the failed attempts above, so the difference belongs to the
    // one save that follows.
    const int before = w.files.attempts;
    w.profile.SaveGameData();
    EXPECT_EQ(w.files.attempts, before + 2) << "the game data, then the settings that failed before";
    EXPECT_EQ(Numbers(w.Get("ZombieGameData.txt"))[8], "777");
    // Both files went through this time, the retried settings included, so no failure is logged
    // after writes work again.
    EXPECT_EQ(CountLines(w.hb.console.TakeNew(), "Could not save"), 0);
}

}  // namespace
}  // namespace bm::testing
