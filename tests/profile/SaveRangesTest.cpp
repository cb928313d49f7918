// Every position of the game data file against the range the game can produce there: a value
// past it is mended (and the file kept as it was beside it), the value at its edge is kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CaseName.h"
#include "ProfileWorld.h"

namespace bm::testing {
namespace {

// Checks each of the 59 game data positions at the limit of its range and just past it, then the
// copy kept of a damaged file and the limit on how much is read. Rows supplies one entry per
// position, With puts its value into the first-run line, and the two SaveRanges tests load that
// line and save it again. Loading a bad file leaves the file alone and puts a copy under the same
// name plus ".damaged"; only a later save writes the mended line.
struct RangeRow {
    int position;
    const char* edge;  // the largest value the game produces there: kept
    const char* past;  // a value past it
    const char* mended;
};

// From the game's rules: areas 1..5, difficulty 1..100, stock 0..99 (the shop's sold-out
// points), armor to 100, the multiplier's tenths 10..100, life and fuel 0..100, 20 rounds,
// weapons 1..7 at levels 0..99, merit flags 0 or 1, completion ranks 0..4; counts to a
// thousand million and cash to a thousand million million.
std::vector<RangeRow> Rows() {
    // Amounts come back to their edge, while positions 1, 2, 12, 16 and 22 fall back to their
    // first-run value. Position 16 has the edge 1 although weapons go up to 7, because the
    // first-run line owns only weapon 1 and a higher selection would be mended as not owned.
    std::vector<RangeRow> rows = {
        {1, "5", "6", "1"},
        {2, "5", "6", "1"},
        {3, "100", "101", "100"},
        {4, "1000000000", "1000000001", "1000000000"},
        {5, "99", "100", "99"},
        {6, "100", "110", "100"},
        {7, "99", "100", "99"},
        {8, "99", "100", "99"},
        {9, "1000000000000000", "1000000000000001", "1000000000000000"},
        {10, "100", "101", "100"},
        {11, "1000000000000000", "1000000000000001", "1000000000000000"},
        {12, "99991231", "99991232", "1012011"},
        {13, "100", "101", "100"},
        {14, "100", "101", "100"},
        {15, "20", "21", "20"},
        {16, "1", "8", "1"},
        {22, "4", "5", "0"},
    };
    // The 17 rows above and the 5, 7, 6, 18 and 6 added by these loops make 59, so each position
    // is tested once. A new position in the file needs a row here too.
    for (int p = 17; p <= 21; ++p) rows.push_back({p, "1000000000", "1000000001", "1000000000"});
    for (int p = 23; p <= 29; ++p) rows.push_back({p, "99", "100", "99"});
    for (int p = 30; p <= 35; ++p) rows.push_back({p, "1000000000", "1000000001", "1000000000"});
    for (int p = 36; p <= 53; ++p) rows.push_back({p, "1", "2", "1"});
    for (int p = 54; p <= 59; ++p) rows.push_back({p, "1000000000", "1000000001", "1000000000"});
    return rows;
}

void PrintTo(const RangeRow& r, std::ostream* os) { *os << "position " << r.position; }

class SaveRanges : public ::testing::TestWithParam<RangeRow> {};

std::vector<std::string> With(int position, const std::string& value) {
    std::vector<std::string> n = Split(kFirstRunGameData);
    n[position - 1] = value;
    return n;
}

// The mended value is checked in memory first and then in the saved file. Comparing the whole line
// also shows that mending one position left the other 58 as they were.
TEST_P(SaveRanges, PastTheEdgeIsMendedAndTheFileKept) {
    const RangeRow& r = GetParam();
    ProfileWorld w;
    const std::string original = Join(With(r.position, r.past));
    w.Put("ZombieGameData.txt", original);
    w.profile.LoadGameData();
    EXPECT_EQ(w.profile.SaveGameDataArray()[r.position - 1], r.mended);
    bool logged = false;
    for (const std::string& line : w.hb.console.TakeNew()) logged = logged || line.starts_with("Game data ");
    EXPECT_TRUE(logged);
    EXPECT_EQ(w.Get("ZombieGameData.txt.damaged"), original);
    w.profile.SaveGameData();
    EXPECT_EQ(w.Get("ZombieGameData.txt"), Join(With(r.position, r.mended)));
}

// The counterpart of the test above: a limit set one too low would pass there but produce a
// mending line or a copy here.
TEST_P(SaveRanges, TheEdgeIsKept) {
    const RangeRow& r = GetParam();
    ProfileWorld w;
    std::vector<std::string> n = With(r.position, r.edge);
    if (r.position == 16) n[22] = "1";  // the knife owned
    w.Put("ZombieGameData.txt", Join(n));
    w.profile.LoadGameData();
    for (const std::string& line : w.hb.console.TakeNew())
        EXPECT_FALSE(line.starts_with("Game data ")) << line;
    EXPECT_FALSE(w.Exists("ZombieGameData.txt.damaged"));
    w.profile.SaveGameData();
    EXPECT_EQ(w.Get("ZombieGameData.txt"), Join(n)) << "a valid file saves back unchanged";
}

INSTANTIATE_TEST_SUITE_P(EveryPosition, SaveRanges, ::testing::ValuesIn(Rows()), bm::PrintedCaseName());

// Position 10 counts tenths, so its lowest value is 10 and not 1.
TEST(SaveRanges, LowEdges) {
    // Positions whose lowest value is above 0.
    const std::pair<int, const char*> low[] = {{1, "1"}, {2, "1"}, {3, "1"}, {10, "10"}};
    for (const auto& [position, mended] : low) {
        ProfileWorld w;
        w.Put("ZombieGameData.txt", Join(With(position, "0")));
        w.Load();
        EXPECT_EQ(w.profile.SaveGameDataArray()[position - 1], mended) << position;
    }
}

// ---- the copy of a repaired file

TEST(DamagedCopy, EveryRepairKeepsTheFileAsItWas) {
    // Too few numbers, no number at all, an empty file, and a short line that also selects weapon
    // 9: each needs repair for its own reason, and even the empty file gets a copy.
    const std::string cases[] = {"3 4 34", "garbage only", "",
                                 "1 1 1 0 1 10 0 0 5000 10 0 1012011 100 100 20 9"};
    for (const std::string& content : cases) {
        ProfileWorld w;
        w.Put("ZombieGameData.txt", content);
        w.Load();
        EXPECT_EQ(w.Get("ZombieGameData.txt.damaged"), content);
        EXPECT_EQ(w.Get("ZombieGameData.txt"), content) << "loading writes nothing over the file";
    }
}

TEST(DamagedCopy, TheNewestCopyReplacesAnOlderOne) {
    ProfileWorld w;
    w.Put("ZombieGameData.txt.damaged", "older");
    w.Put("ZombieGameData.txt", "7 7");
    w.Load();
    EXPECT_EQ(w.Get("ZombieGameData.txt.damaged"), "7 7");
}

// An extra word or a 60th number belongs to the tail that saves carry along, so it does not count
// as damage.
TEST(DamagedCopy, ValidFilesMakeNone) {
    ProfileWorld w;
    w.Put("ZombieSettingsData.txt", "true false false true kept");
    w.Put("ZombieGameData.txt", kFirstRunGameData + " 61");
    w.Load();
    EXPECT_FALSE(w.Exists("ZombieGameData.txt.damaged"));
    EXPECT_FALSE(w.Exists("ZombieSettingsData.txt.damaged"));
}

TEST(DamagedCopy, SettingsWithABadWord) {
    // A wrong word, too few words and a wrongly cased word. All of them still load, with false in
    // the bad places, so the copy is the only place the original text survives a later save.
    const std::string cases[] = {"true yes true false", "true true", "TRUE true true true"};
    for (const std::string& content : cases) {
        ProfileWorld w;
        w.Put("ZombieSettingsData.txt", content);
        w.profile.LoadSavedSettings();
        EXPECT_EQ(w.Get("ZombieSettingsData.txt.damaged"), content);
    }
}

// ---- sizes

TEST(SaveSizes, AFileOverTheLimitIsDamagedAndOnlyItsStartRead) {
    ProfileWorld w;
    // A valid line, then far more than any save holds.
    std::string big = kFirstRunGameData;
    big.replace(big.find("5000"), 4, "7000");
    big += std::string(200 * 1024, ' ') + "9";
    w.Put("ZombieGameData.txt", big);
    w.profile.LoadGameData();
    const auto lines = w.hb.console.TakeNew();
    EXPECT_EQ(w.profile.GetPlayerCash(), 7000);
    EXPECT_EQ(w.profile.SaveGameDataArray().size(), 59u) << "nothing past the limit is read";
    // The copy holds what was read: the first 66 KB, not the whole file, and the log says so.
    EXPECT_EQ(w.Get("ZombieGameData.txt.damaged"), big.substr(0, 66 * 1024));
    const std::string cut = "kept as ZombieGameData.txt.damaged (cut to its first 67584 of " +
                            std::to_string(big.size()) + " bytes)";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(cut) != std::string::npos;
    })) << cut;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 300u) << "at most 200 characters of content";
}

TEST(SaveSizes, SettingsOverTheLimit) {
    ProfileWorld w;
    // Music off and vibration on are the reverse of the first-run values, so they can come only
    // from the start of this file. The x's would be just a fifth word, which is allowed, so again
    // it is the size that causes the copy.
    const std::string big = "false true true true " + std::string(70 * 1024, 'x');
    w.Put("ZombieSettingsData.txt", big);
    w.profile.LoadSavedSettings();
    EXPECT_FALSE(w.profile.GetMusicOn());
    EXPECT_TRUE(w.profile.GetVibrationOn());
    EXPECT_TRUE(w.Exists("ZombieSettingsData.txt.damaged"));
    for (const std::string& line : w.hb.console.TakeNew()) EXPECT_LE(line.size(), 300u);
}

}  // namespace
}  // namespace bm::testing
