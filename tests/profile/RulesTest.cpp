// Achievement rules carried by the setters, the daily reset, and the accessors' own behaviour.

#include <gtest/gtest.h>

#include <functional>

#include "CaseName.h"
#include "ProfileWorld.h"
#include "sim/ProfileView.h"

namespace bm::testing {
namespace {

using Ids = std::vector<long long>;

// One achievement scenario. A test builds a fresh first-run world, runs `before` to set the
// starting state, then runs `act`, and compares only the ids that `act` reported with `expected`.
// The setters evaluate the rules themselves, so a case is just setter calls and needs no separate
// step to trigger a check.
struct RuleCase {
    const char* what;
    std::function<void(varibles&)> before;  // may report; not counted
    std::function<void(varibles&)> act;
    // Ids in the order they are reported, repeats included. An empty list means that the step must
    // report nothing.
    Ids expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RuleCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class AchievementRules : public ::testing::TestWithParam<RuleCase> {};

// Runs one scenario from first-run values, since the new folder holds no save file. The comparison
// is on the exact sequence, so an extra id, a missing id or a changed order each fails the case.
TEST_P(AchievementRules, ReportsExactlyTheseIds) {
    const RuleCase& c = GetParam();
    ProfileWorld w;
    w.Load();
    // Many cases pass `{}` here, which makes an empty std::function. Calling an empty one throws
    // std::bad_function_call, hence the test first.
    if (c.before) c.before(w.profile);
    // Taken after `before`, so that ids reported during preparation are skipped. It is a position
    // and not an iterator because the list grows during `act`, and growth could invalidate an
    // iterator.
    const size_t from = w.service.ReportedThisRun().size();
    c.act(w.profile);
    const auto& all = w.service.ReportedThisRun();
    EXPECT_EQ(Ids(all.begin() + static_cast<std::ptrdiff_t>(from), all.end()), c.expected) << c.what;
}

// Sets weapons 1 to 7 one call at a time, so the weapon rules run after each step on a
// half-changed set. Use it in `before`, where the reports from those steps are not counted.
void AllWeapons(varibles& p, int level) {
    for (int weapon = 1; weapon <= 7; ++weapon) p.SetWeaponsLevelArray(weapon, level);
}

// Sets all three merit flags for areas 1 to `areas`, which gives 3 * areas flags. With 4 that is
// 12, and with 5 it is the full 15 that the merit rule wants.
void AllMerits(varibles& p, int areas) {
    for (int area = 1; area <= areas; ++area) {
        p.SetDailySniperAwardArray(area, 1);
        p.SetDailyTimeAwardArray(area, 1);
        p.SetDailyInvincibleAwardArray(area, 1);
    }
}

// Kill tiers add up: one call reports each tier the total has reached, lowest first. 150 therefore
// gives the ids for both 50 and 150, 999 still gives just those two, and 10000 gives four in a
// single call.
INSTANTIATE_TEST_SUITE_P(
    Kills, AchievementRules,
    ::testing::Values(
        RuleCase{"49 kills", {}, [](varibles& p) { p.SetTotalKills(49); }, {}},
        RuleCase{"50 kills", {}, [](varibles& p) { p.SetTotalKills(50); }, {1038532}},
        RuleCase{"150 kills", {}, [](varibles& p) { p.SetTotalKills(150); }, {1038532, 1038542}},
        RuleCase{"999 kills", {}, [](varibles& p) { p.SetTotalKills(999); }, {1038532, 1038542}},
        RuleCase{"10000 kills",
                 {},
                 [](varibles& p) { p.SetTotalKills(10000); },
                 {1038532, 1038542, 1038552, 1038562}},
        RuleCase{"100000 kills",
                 {},
                 [](varibles& p) { p.SetTotalKills(100000); },
                 {1038532, 1038542, 1038552, 1038562, 1038572}}),
    bm::PrintedCaseName());

// The head shot setter adds to the total, and the rule looks at the sum. 99 and then 1 makes 100,
// so the second call reports the first-shot id again along with the one for 100. Adding 0 to 0
// leaves the total at 0 and reports nothing. Tags are replaced instead, with 99 and 100 on either
// side of their limit.
INSTANTIATE_TEST_SUITE_P(
    HeadShotsAndTags, AchievementRules,
    ::testing::Values(RuleCase{"first head shot", {}, [](varibles& p) { p.SetTotalHeadShots(1); }, {1038512}},
                      RuleCase{"zero added to zero", {}, [](varibles& p) { p.SetTotalHeadShots(0); }, {}},
                      RuleCase{"99 then 1 makes 100",
                               [](varibles& p) { p.SetTotalHeadShots(99); },
                               [](varibles& p) { p.SetTotalHeadShots(1); },
                               {1038512, 1038522}},
                      RuleCase{"99 tags", {}, [](varibles& p) { p.SetTotalTags(99); }, {}},
                      RuleCase{"100 tags", {}, [](varibles& p) { p.SetTotalTags(100); }, {1038702}}),
    bm::PrintedCaseName());

// Each completion value maps to a single id and lower ones are not added: 4 gives only its own.
// Values 1 and 2 share an id, and 0 gives none.
INSTANTIATE_TEST_SUITE_P(
    Completion, AchievementRules,
    ::testing::Values(RuleCase{"completion 0", {}, [](varibles& p) { p.SetFirstCompletion(0); }, {}},
                      RuleCase{"completion 1", {}, [](varibles& p) { p.SetFirstCompletion(1); }, {1038582}},
                      RuleCase{"completion 2", {}, [](varibles& p) { p.SetFirstCompletion(2); }, {1038582}},
                      RuleCase{"completion 3", {}, [](varibles& p) { p.SetFirstCompletion(3); }, {1038592}},
                      RuleCase{"completion 4", {}, [](varibles& p) { p.SetFirstCompletion(4); }, {1038602}}),
    bm::PrintedCaseName());

// The score modifier has to equal 20, 30 or 50 exactly. 21 and 51 report nothing although they are
// past a listed value, so this must not be turned into an "at least" rule like the one for kills.
INSTANTIATE_TEST_SUITE_P(
    ScoreMod, AchievementRules,
    ::testing::Values(RuleCase{"mod 21", {}, [](varibles& p) { p.SetPlayerScoreMod(21); }, {}},
                      RuleCase{"mod 20", {}, [](varibles& p) { p.SetPlayerScoreMod(20); }, {1038802}},
                      RuleCase{"mod 30", {}, [](varibles& p) { p.SetPlayerScoreMod(30); }, {1038812}},
                      RuleCase{"mod 50", {}, [](varibles& p) { p.SetPlayerScoreMod(50); }, {1038822}},
                      RuleCase{"mod 51", {}, [](varibles& p) { p.SetPlayerScoreMod(51); }, {}}),
    bm::PrintedCaseName());

// Only the highest tier reached is reported, unlike kills: 100000 gives 1038732 without the
// 1038722 that 10000 gives. The pairs 9999 and 10000, 99999 and 100000, and 249999999 and
// 250000000 hold both sides of a limit. Scores above the last limit stay in the top tier.
INSTANTIATE_TEST_SUITE_P(
    HighScore, AchievementRules,
    ::testing::Values(
        RuleCase{"9999", {}, [](varibles& p) { p.SetPlayerHighScore(9999); }, {}},
        RuleCase{"10000", {}, [](varibles& p) { p.SetPlayerHighScore(10000); }, {1038722}},
        RuleCase{"99999", {}, [](varibles& p) { p.SetPlayerHighScore(99999); }, {1038722}},
        RuleCase{"100000", {}, [](varibles& p) { p.SetPlayerHighScore(100000); }, {1038732}},
        RuleCase{"2000000", {}, [](varibles& p) { p.SetPlayerHighScore(2000000); }, {1038742}},
        RuleCase{"25000000", {}, [](varibles& p) { p.SetPlayerHighScore(25000000); }, {1038762}},
        RuleCase{"100000000", {}, [](varibles& p) { p.SetPlayerHighScore(100000000); }, {1038772}},
        RuleCase{"249999999", {}, [](varibles& p) { p.SetPlayerHighScore(249999999); }, {1038772}},
        RuleCase{"250000000", {}, [](varibles& p) { p.SetPlayerHighScore(250000000); }, {1038782}},
        RuleCase{"1000000000", {}, [](varibles& p) { p.SetPlayerHighScore(1000000000); }, {1038792}},
        RuleCase{"past 32 bits", {}, [](varibles& p) { p.SetPlayerHighScore(6000000000LL); }, {1038792}}),
    bm::PrintedCaseName());

// Two rules run on each weapon change. The lowest of the seven levels picks one tier (1, 10 or
// 20), and any weapon at exactly 50 adds its own id after that. With all at 12 and one raised to
// 50 the lowest is still 12, so both ids appear; with the others at 0, only the second does.
INSTANTIATE_TEST_SUITE_P(
    WeaponLevels, AchievementRules,
    ::testing::Values(
        RuleCase{
            "first-run levels, knife upgraded", {}, [](varibles& p) { p.SetWeaponsLevelArray(1, 2); }, {}},
        RuleCase{"last weapon bought",
                 [](varibles& p) {
                     // Leaves weapon 7 at 0, so the counted call is the one that lifts the lowest
                     // level from 0 to 1.
                     for (int w = 1; w <= 6; ++w) p.SetWeaponsLevelArray(w, 1);
                 },
                 [](varibles& p) { p.SetWeaponsLevelArray(7, 1); },
                 {1038612}},
        RuleCase{"every later upgrade below 10",
                 [](varibles& p) { AllWeapons(p, 5); },
                 [](varibles& p) { p.SetWeaponsLevelArray(3, 6); },
                 {1038612}},
        RuleCase{"lowest reaches 10",
                 [](varibles& p) {
                     // The setter replaces the level and may lower it. Weapon 2 drops from 12 to 9
                     // and becomes the lowest, so raising it to 10 is what crosses the limit.
                     AllWeapons(p, 12);
                     p.SetWeaponsLevelArray(2, 9);
                 },
                 [](varibles& p) { p.SetWeaponsLevelArray(2, 10); },
                 {1038642}},
        RuleCase{"lowest reaches 20: highest tier only",
                 [](varibles& p) {
                     // With the rest at 25, weapon 4 alone decides the lowest level. Going from 19
                     // to 20 reports the tier for 20 and not those for 1 and 10.
                     AllWeapons(p, 25);
                     p.SetWeaponsLevelArray(4, 19);
                 },
                 [](varibles& p) { p.SetWeaponsLevelArray(4, 20); },
                 {1038652}},
        RuleCase{"one weapon at 50, others unowned",
                 {},
                 [](varibles& p) { p.SetWeaponsLevelArray(5, 50); },
                 {1038672}},
        RuleCase{"one weapon at 50, all owned",
                 [](varibles& p) { AllWeapons(p, 12); },
                 [](varibles& p) { p.SetWeaponsLevelArray(6, 50); },
                 {1038642, 1038672}},
        RuleCase{"49 and 51 are not 50",
                 [](varibles& p) { p.SetWeaponsLevelArray(5, 49); },
                 [](varibles& p) { p.SetWeaponsLevelArray(5, 51); },
                 {}},
        RuleCase{"outside 1..7 ignored", {}, [](varibles& p) { p.SetWeaponsLevelArray(8, 50); }, {}}),
    bm::PrintedCaseName());

// The merit rule needs 15 flags: three kinds in each of areas 1 to 5. It is evaluated by each of
// the three merit setters, so setting a flag that is already set reports again while all 15 stand.
INSTANTIATE_TEST_SUITE_P(Merits, AchievementRules,
                         ::testing::Values(RuleCase{"fifteenth flag",
                                                    [](varibles& p) {
                                                        // 4 areas give 12 flags and these two make 14, so
                                                        // the counted call supplies the fifteenth.
                                                        AllMerits(p, 4);
                                                        p.SetDailySniperAwardArray(5, 1);
                                                        p.SetDailyTimeAwardArray(5, 1);
                                                    },
                                                    [](varibles& p) { p.SetDailyInvincibleAwardArray(5, 1); },
                                                    {1038692}},
                                           RuleCase{"fourteen flags",
                                                    [](varibles& p) {
                                                        // 12 flags and this one make 13, so the counted call
                                                        // stops at 14, one short.
                                                        AllMerits(p, 4);
                                                        p.SetDailySniperAwardArray(5, 1);
                                                    },
                                                    [](varibles& p) { p.SetDailyTimeAwardArray(5, 1); },
                                                    {}},
                                           RuleCase{"area 6 never counts",
                                                    [](varibles& p) {
                                                        // 14 flags that count. A further flag in area 6 must
                                                        // not pass for the missing one in area 5.
                                                        AllMerits(p, 4);
                                                        p.SetDailySniperAwardArray(5, 1);
                                                        p.SetDailyTimeAwardArray(5, 1);
                                                    },
                                                    [](varibles& p) { p.SetDailyInvincibleAwardArray(6, 1); },
                                                    {}},
                                           RuleCase{"any merit setter re-checks",
                                                    [](varibles& p) { AllMerits(p, 5); },
                                                    [](varibles& p) { p.SetDailyTimeAwardArray(2, 1); },
                                                    {1038692}}),
                         bm::PrintedCaseName());

// Setters without an achievement rule, given large values. A daily score of 100000 reports
// nothing, although the same number as a high score would.
INSTANTIATE_TEST_SUITE_P(
    NoRule, AchievementRules,
    ::testing::Values(RuleCase{"cash", {}, [](varibles& p) { p.SetPlayerCash(5000000000LL); }, {}},
                      RuleCase{"parts", {}, [](varibles& p) { p.SetTotalParts(100000); }, {}},
                      RuleCase{"daily score", {}, [](varibles& p) { p.SetDailyScoreArray(1, 100000); }, {}}),
    bm::PrintedCaseName());

// Reports are not filtered: the same value set twice gives two entries, even though the
// achievement is already unlocked after the first. Code that reads the report list has to expect
// repeats.
TEST(AchievementRulesRepeat, ReportedAgainEveryTimeTheConditionHolds) {
    ProfileWorld w;
    w.Load();
    w.profile.SetPlayerScoreMod(20);
    w.profile.SetPlayerScoreMod(20);
    EXPECT_EQ(w.service.ReportedThisRun(), (Ids{1038802, 1038802}));
    EXPECT_TRUE(w.service.IsUnlocked(1038802));
}

// Callers pass an increment for head shots but a new total for kills: 3 twice gives 6 for the
// first and 3 for the second. Passing a running total to the head shot setter would count earlier
// shots again.
TEST(ProfileAccessors, HeadShotsAddOtherSettersReplace) {
    ProfileWorld w;
    w.Load();
    w.profile.SetTotalHeadShots(3);
    w.profile.SetTotalHeadShots(3);
    EXPECT_EQ(w.profile.GetTotalHeadShots(), 6);
    w.profile.SetTotalKills(3);
    w.profile.SetTotalKills(3);
    EXPECT_EQ(w.profile.GetTotalKills(), 3);
    w.profile.SetDifficulty(55);
    EXPECT_EQ(w.profile.GetDifficulty(), 55);
}

// Slots are numbered from 1. Slot 6 of the daily scores is real and simply still 0, while 7 and
// weapon slot 0 lie outside their lists and read as 0 too, so a zero does not tell the two apart.
TEST(ProfileAccessors, ListsOutsideTheirRangeReadZeroAndIgnoreWrites) {
    ProfileWorld w;
    w.Load();
    EXPECT_EQ(w.profile.GetDailyScoreArray(6), 0);
    EXPECT_EQ(w.profile.GetDailyScoreArray(7), 0);
    EXPECT_EQ(w.profile.GetWeaponsLevelArray(0), 0);
    w.profile.SetDailyScoreArray(0, 5);
    w.profile.SetBandLevelArray(7, 5);
    // Comparing the whole saved file also catches a stray write that landed in a neighbouring
    // field, which reading back a single list would miss.
    w.profile.SaveGameData();
    EXPECT_EQ(w.Get("ZombieGameData.txt"), kFirstRunGameData);
}

// Item numbers start at 1 while the vector starts at 0, so item 3 is `expected[2]`, "Machette".
// Spelling is part of the expected text. Of the 12 names only the first 7 have a level, so a
// name's number is not always a valid weapon slot.
TEST(ProfileAccessors, ItemNames) {
    const std::vector<std::string> expected = {"Knife",       "Hatchet", "Machette", "Axe",
                                               "Chainsaw",    "Shotgun", "Rifle",    "Armor",
                                               "Health Pack", "Fuel",    "Bullets",  "Score Multiplier"};
    EXPECT_EQ(varibles::WeaponsNameArray(), expected);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(varibles::GetWeaponsNameArray(i), expected[i - 1]);
    EXPECT_EQ(varibles::GetWeaponsNameArray(0), "");
    EXPECT_EQ(varibles::GetWeaponsNameArray(13), "");
    EXPECT_EQ(varibles::GetWeaponsNameSize(), 12);
    EXPECT_EQ(varibles::GetWeaponsLevelSize(), 7);
}

TEST(ProfileAccessors, CashAndHighScoreHoldPast32BitsUpToTheirCap) {
    ProfileWorld w;
    w.Load();
    // One below the cap, so it must come back unchanged. The high score on the next line is past
    // the 32-bit unsigned limit of 4294967295.
    w.profile.SetPlayerCash(999'999'999'999'999LL);
    w.profile.SetPlayerHighScore(5'000'000'000LL);
    EXPECT_EQ(w.profile.GetPlayerCash(), 999'999'999'999'999LL);
    EXPECT_EQ(w.profile.GetPlayerHighScore(), 5'000'000'000LL);
    // A thousand million million at most, which a save file holds and reads back as it is.
    w.profile.SetPlayerCash(INT64_MAX - 1);
    w.profile.SetPlayerHighScore(2'000'000'000'000'000LL);
    EXPECT_EQ(w.profile.GetPlayerCash(), 1'000'000'000'000'000LL);
    EXPECT_EQ(w.profile.GetPlayerHighScore(), 1'000'000'000'000'000LL);
}

// ---- the daily reset

void FillDaily(varibles& p) {
    // Gives slots 1 to 5 of all four daily lists a value other than zero, so a list that the reset
    // skipped would show.
    for (int slot = 1; slot <= 5; ++slot) {
        p.SetDailyScoreArray(slot, 1000 * slot);
        p.SetDailySniperAwardArray(slot, 1);
        p.SetDailyTimeAwardArray(slot, 1);
        p.SetDailyInvincibleAwardArray(slot, 1);
    }
    // Differs from the 100 that a reset restores, so a kept life and a reset life can be told
    // apart.
    p.SetRemainingPlayerLife(40);
}

// True only when all six slots of the four daily lists are zero. Player life is not looked at here
// and needs its own check.
bool DailyCleared(const varibles& p) {
    for (int slot = 1; slot <= 6; ++slot)
        if (p.GetDailyScoreArray(slot) || p.GetDailySniperAwardArray(slot) ||
            p.GetDailyTimeAwardArray(slot) || p.GetDailyInvincibleAwardArray(slot))
            return false;
    return true;
}

// The date is packed as year * 10000 + month * 100 + day, so 5 March 2011 becomes 20110305. The
// first-run last date, 1012011, differs from it, so the call resets, writes both console lines and
// moves the last date to today.
TEST(DailyReset, DateIsYearMonthDayWithLeadingZeros) {
    ProfileWorld w;
    w.Load();
    w.hb.device.SetToday({2011, 3, 5});
    w.profile.SetTodaysDate();
    EXPECT_EQ(w.profile.GetTodaysDate(), 20110305);
    EXPECT_EQ(w.profile.GetLastDate(), 20110305);
    EXPECT_EQ(
        w.hb.console.TakeNew(),
        (std::vector<std::string>{"Last date is: 1012011 and today's date is 20110305",
                                  "This will only show if the Last Date is not equal to Today's Date"}));
}

// A pair of dates: the profile is brought up to date on `lastReset`, filled with records, then
// asked again on `today`. `resets` says whether that second call must clear the records.
struct DayCase {
    const char* what;
    LocalDate lastReset, today;
    bool resets;
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << c.what; }

class DailyResetTable : public ::testing::TestWithParam<DayCase> {};

TEST_P(DailyResetTable, ClearsOnAnyDifferentDate) {
    const DayCase& c = GetParam();
    ProfileWorld w;
    w.Load();
    w.hb.device.SetToday(c.lastReset);
    // Has to come before FillDaily. The first-run last date differs from any date in the table, so
    // this call resets, and later it would wipe the records just filled in.
    w.profile.SetTodaysDate();
    FillDaily(w.profile);
    w.profile.SaveGameData();
    const std::string saved = w.Get("ZombieGameData.txt");
    // Drops the lines written so far, so the count below covers the second date call alone.
    w.hb.console.TakeNew();

    w.hb.device.SetToday(c.today);
    w.profile.SetTodaysDate();
    // Worked out here from the parts, for example 2026, 12, 23 to 20261223, so the packing is
    // checked for each case as well.
    const int today = c.today.year * 10000 + c.today.month * 100 + c.today.day;
    EXPECT_EQ(w.profile.GetTodaysDate(), today);
    EXPECT_EQ(w.profile.GetLastDate(), today);
    EXPECT_EQ(DailyCleared(w.profile), c.resets) << c.what;
    EXPECT_EQ(w.profile.GetRemainingPlayerLife(), c.resets ? 100 : 40) << c.what;
    // The line with both dates is written on each call, and the second line only when they differ.
    EXPECT_EQ(w.hb.console.TakeNew().size(), c.resets ? 2u : 1u) << c.what;
    // The cleared records live in memory until the next SaveGameData, so the file still holds the
    // old day's values at this point.
    EXPECT_EQ(w.Get("ZombieGameData.txt"), saved) << "the reset itself saves nothing";
}

// The reset asks whether the dates differ, not whether today is later, so a clock set back a day
// clears the records too. The last case would fail if the year were left out of the comparison.
INSTANTIATE_TEST_SUITE_P(Cases, DailyResetTable,
                         ::testing::Values(DayCase{"same day", {2026, 12, 23}, {2026, 12, 23}, false},
                                           DayCase{"next day", {2026, 12, 23}, {2026, 12, 24}, true},
                                           DayCase{"one day back", {2026, 12, 23}, {2026, 12, 22}, true},
                                           DayCase{"new year", {2026, 12, 31}, {2027, 1, 1}, true},
                                           DayCase{
                                               "same day a year on", {2026, 12, 23}, {2027, 12, 23}, true}),
                         bm::PrintedCaseName());

TEST(DailyReset, TheDaysRecordsSurviveASaveAndRestartOnTheSameDay) {
    // Declared outside the loop so that the folder outlives both runs. Everything else is rebuilt
    // in each pass, which makes the save file the only link between them.
    Folder shared;
    for (int run = 0; run < 2; ++run) {
        HeadlessBackend hb(shared.path.string());
        hb.device.SetToday({2026, 12, 23});
        Runtime rt(hb.Get());
        GameService service(rt);
        varibles p(rt, service);
        p.LoadSavedSettings();
        p.LoadGameData();
        // Must follow LoadGameData, since it compares today with the loaded last date. In the
        // first run that date is 1012011 and a reset happens before the score is set. In the
        // second it is the saved 20261223, so the score stays.
        p.SetTodaysDate();
        if (run == 0) {
            p.SetDailyScoreArray(2, 5555);
            p.SaveGameData();
        } else {
            EXPECT_EQ(p.GetDailyScoreArray(2), 5555);
        }
    }
}

// ---- the harness view

TEST(ProfileJson, EveryPropertyByName) {
    ProfileWorld w;
    w.Load();
    // Being const matters: reading a key on a const json object cannot insert it, whereas on a
    // non-const one a misspelt name would add a null entry and upset the size check below.
    const nlohmann::json j = sim::ProfileJson(w.profile);
    EXPECT_EQ(j["MusicOn"], true);
    EXPECT_EQ(j["VibrationOn"], false);
    EXPECT_EQ(j["PlayerCash"], 5000);
    EXPECT_EQ(j["LastDate"], 1012011);
    EXPECT_EQ(j["FirstCompletion"], 0);
    EXPECT_EQ(j["WeaponsLevelArray"], nlohmann::json::array({1, 0, 0, 0, 0, 0, 0}));
    for (const char* list : {"BandLevelArray", "DailySniperAwardArray", "DailyTimeAwardArray",
                             "DailyInvincibleAwardArray", "DailyScoreArray"})
        EXPECT_EQ(j[list].size(), 6u) << list;
    EXPECT_EQ(j["CurrentScreen"], "Main");
    // These three have no value until they are set during the run, and show as null rather than as
    // 0 or empty text.
    EXPECT_TRUE(j["ComicLevel"].is_null());
    EXPECT_TRUE(j["ComicFrame"].is_null());
    EXPECT_TRUE(j["TodaysDate"].is_null());
    // The JSON list counts from 0, so this is item 3 of the accessor that counts from 1.
    EXPECT_EQ(j["WeaponsNameArray"][2], "Machette");
    // 4 settings, 22 scalars, 6 lists, the names, 4 run-time fields.
    EXPECT_EQ(j.size(), 37u);

    w.profile.SetComicLevel(3);
    w.profile.SetComicFrame("begin");
    w.hb.device.SetToday({2026, 1, 9});
    w.profile.SetTodaysDate();
    // A new snapshot is needed because `j` is a copy and does not follow the profile. The comic
    // level comes out as the text "3" although it was set as a number.
    const nlohmann::json k = sim::ProfileJson(w.profile);
    EXPECT_EQ(k["ComicLevel"], "3");
    EXPECT_EQ(k["ComicFrame"], "begin");
    EXPECT_EQ(k["TodaysDate"], 20260109);
}

// Values arrive as text, are converted to what the setter takes, and go through that setter, so
// its rules and side effects apply: a high score reports its achievement, and head shots set to 2
// twice give 4.
TEST(ProfileSetByName, CallsTheRealSetter) {
    ProfileWorld w;
    w.Load();
    EXPECT_TRUE(sim::SetProfileByName(w.profile, "PlayerHighScore", std::nullopt, "2000000"));
    EXPECT_EQ(w.profile.GetPlayerHighScore(), 2000000);
    EXPECT_EQ(w.service.ReportedThisRun(), (Ids{1038742}));
    EXPECT_TRUE(sim::SetProfileByName(w.profile, "TotalHeadShots", std::nullopt, "2"));
    EXPECT_TRUE(sim::SetProfileByName(w.profile, "TotalHeadShots", std::nullopt, "2"));
    EXPECT_EQ(w.profile.GetTotalHeadShots(), 4);
    EXPECT_TRUE(sim::SetProfileByName(w.profile, "WeaponsLevelArray", 3, "50"));
    EXPECT_EQ(w.profile.GetWeaponsLevelArray(3), 50);
    // Looks at the last entry only, since the head shot calls above have added reports of their
    // own.
    EXPECT_EQ(w.service.ReportedThisRun().back(), 1038672);
    EXPECT_TRUE(sim::SetProfileByName(w.profile, "SoundOn", std::nullopt, "false"));
    EXPECT_FALSE(w.profile.GetSoundOn());
    // Too large for 32 bits, so the conversion for cash has to be 64 bits wide.
    EXPECT_TRUE(sim::SetProfileByName(w.profile, "PlayerCash", std::nullopt, "9000000000"));
    EXPECT_EQ(w.profile.GetPlayerCash(), 9000000000LL);
    EXPECT_TRUE(sim::SetProfileByName(w.profile, "CurrentScreen", std::nullopt, "SetUp"));
    EXPECT_EQ(w.profile.GetCurrentScreen(), "SetUp");
    EXPECT_TRUE(sim::SetProfileByName(w.profile, "ComicLevel", std::nullopt, "4"));
    EXPECT_EQ(w.profile.GetComicLevel(), 4);
}

// A refusal returns false and leaves the profile untouched. Covered are an unknown name, a list
// without an index, indexes outside 1 to the list's length, an index on a single value, and text
// that does not convert.
TEST(ProfileSetByName, RefusesWhatNoSetterTakes) {
    ProfileWorld w;
    w.Load();
    // Kept to compare at the end, so a call that returned false but still changed a property would
    // be noticed.
    const nlohmann::json before = sim::ProfileJson(w.profile);
    EXPECT_FALSE(sim::SetProfileByName(w.profile, "NoSuchThing", std::nullopt, "1"));
    EXPECT_FALSE(sim::SetProfileByName(w.profile, "WeaponsLevelArray", std::nullopt, "3"));
    EXPECT_FALSE(sim::SetProfileByName(w.profile, "WeaponsLevelArray", 8, "3"));
    EXPECT_FALSE(sim::SetProfileByName(w.profile, "DailyScoreArray", 0, "3"));
    EXPECT_FALSE(sim::SetProfileByName(w.profile, "PlayerArmor", 1, "3"));
    EXPECT_FALSE(sim::SetProfileByName(w.profile, "PlayerArmor", std::nullopt, "ten"));
    // Above the 32-bit signed limit of 2147483647, so armor refuses it instead of storing a
    // wrapped number, while cash takes larger values.
    EXPECT_FALSE(sim::SetProfileByName(w.profile, "PlayerArmor", std::nullopt, "3000000000"));
    EXPECT_FALSE(sim::SetProfileByName(w.profile, "MusicOn", std::nullopt, "maybe"));
    EXPECT_EQ(sim::ProfileJson(w.profile), before);
}

}  // namespace
}  // namespace bm::testing
