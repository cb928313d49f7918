/*
 * Reads the harness's command line and converts between calendar dates and seconds. ParseOptions
 * fills in the machine's local date and time first, then lets arguments replace them, passing date
 * and time text to ParseDate and ParseTime. WallSecondsOf and DateOf are inverse conversions built
 * on the same 400-year cycle arithmetic, and DayOf supplies the day number that DateOf starts
 * from.
 */
#include "Options.h"

#include <cstdio>
#include <ctime>

namespace bm::sim {

namespace {

// Does not check the length, so the caller must first make sure that from + count fits. Signs and
// spaces fail.
bool AllDigits(const std::string& text, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Needs text that passed AllDigits. Four digits at most are asked for here, so int cannot
// overflow.
int Number(const std::string& text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1..12, as it indexes the table. February 2000 gives 29, February 1900 gives 28.
int DaysIn(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date (proleptic Gregorian).
int64_t DaysFromEpoch(int year, int month, int day) {
    // The year is counted from March, which puts the leap day last; January and February belong to
    // the year before.
    year -= month <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
    // negative years.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: April, m = 1,
    // gives 31.
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. For that date era is 4 and
    // doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

}  // namespace

bool ParseDate(const std::string& text, LocalDate& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    if (!AllDigits(text, 0, 4) || !AllDigits(text, 5, 2) || !AllDigits(text, 8, 2)) return false;
    const int year = Number(text, 0, 4), month = Number(text, 5, 2), day = Number(text, 8, 2);
    // The month is checked before DaysIn uses it. date is written only after every check has
    // passed.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return false;
    date = LocalDate{year, month, day};
    return true;
}

bool ParseTime(const std::string& text, int& hour, int& minute, int& second) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    if (!AllDigits(text, 0, 2) || !AllDigits(text, 3, 2) || !AllDigits(text, 6, 2)) return false;
    // Held in locals so that a failed parse leaves the caller's values alone. A leap second, :60,
    // is refused.
    const int h = Number(text, 0, 2), m = Number(text, 3, 2), s = Number(text, 6, 2);
    if (h > 23 || m > 59 || s > 59) return false;
    hour = h;
    minute = m;
    second = s;
    return true;
}

// The day count is 64-bit, so the product is too. 1970-01-02 01:00:00 gives 86400 + 3600 = 90000.
int64_t WallSecondsOf(const LocalDate& date, int hour, int minute, int second) {
    return DaysFromEpoch(date.year, date.month, date.day) * 86400 + hour * 3600 + minute * 60 + second;
}

// Division truncates toward zero, so a negative remainder needs one day less: -1 gives 0 - 1 = -1,
// while -86400 gives exactly -1.
int64_t DayOf(int64_t wallSeconds) { return wallSeconds / 86400 - (wallSeconds % 86400 < 0 ? 1 : 0); }

LocalDate DateOf(int64_t wallSeconds) {
    const int64_t days = DayOf(wallSeconds) + 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // The corrections take out the leap days before dividing by 365. For second 0, doe is 135080
    // and yoe (135080 - 92 + 3 - 0) / 365 = 369.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Undoes the month formula of DaysFromEpoch: doy 306 gives mp 10, which is January, day 1, and
    // the year then goes up by one to 1970.
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    return LocalDate{year, month, day};
}

std::optional<Options> ParseOptions(int argc, char** argv, const std::string& defaultAssets,
                                    std::string& error) {
    Options options;
    options.assets = defaultAssets;

    // Defaults: the machine's local date and time now.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0. Date and time are replaced separately, so --date
    // alone keeps the current time of day.
    options.date = LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    options.hour = local.tm_hour;
    options.minute = local.tm_min;
    options.second = local.tm_sec;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--docs" || arg == "--date" || arg == "--time" || arg == "--assets") {
            if (!hasValue) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // Whatever follows is taken as the value, even if it starts with a dash. A repeated
            // option overwrites the earlier one.
            const std::string value = argv[++i];
            if (arg == "--docs") {
                options.docs = value;
            } else if (arg == "--assets") {
                options.assets = value;
            } else if (arg == "--date") {
                if (!ParseDate(value, options.date)) {
                    error = "--date wants YYYY-MM-DD, got '" + value + "'";
                    return std::nullopt;
                }
            } else if (!ParseTime(value, options.hour, options.minute, options.second)) {
                error = "--time wants HH:MM:SS, got '" + value + "'";
                return std::nullopt;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (options.script.empty()) {
            options.script = arg;
        } else {
            error = "only one script file, got a second: " + arg;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace bm::sim
