#pragma once
// Command-line options of the harness.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Services.h"

namespace bm::sim {

struct Options {
    /// Documents folder; empty: a new empty temporary folder.
    std::string docs;
    std::string assets;
    /// Script file; empty: standard input.
    std::string script;
    LocalDate date;
    int hour = 0, minute = 0, second = 0;
};

/// Parses argv. On a bad option returns nullopt and fills error.
std::optional<Options> ParseOptions(int argc, char** argv, const std::string& defaultAssets,
                                    std::string& error);

/// "YYYY-MM-DD" with a real calendar day.
bool ParseDate(const std::string& text, LocalDate& date);
/// "HH:MM:SS", 24-hour clock.
bool ParseTime(const std::string& text, int& hour, int& minute, int& second);
/// Seconds since the epoch of a date and time of day, read as UTC so that a script gives the same
/// seconds (and so the same seeds) on every machine whatever its time zone.
int64_t WallSecondsOf(const LocalDate& date, int hour, int minute, int second);
/// Whole days since the epoch of wall seconds read the same way (midnight starts the next day).
int64_t DayOf(int64_t wallSeconds);
/// The calendar date of wall seconds read the same way.
LocalDate DateOf(int64_t wallSeconds);

}  // namespace bm::sim
