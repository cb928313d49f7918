#pragma once
// The harness's view of the profile: every property by name as JSON, and the table of setters
// that `set NAME [INDEX] VALUE` calls.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace bm {
class varibles;
}

namespace bm::sim {

/// Every property by name: settings as booleans, scalars as numbers, lists as arrays from the
/// first entry, run-time fields as strings or numbers, null while unset.
nlohmann::json ProfileJson(const varibles& profile);

/// Calls the property's real setter (so its achievement rules apply). Lists need an index;
/// "TodaysDate" runs SetTodaysDate and ignores the value. False for an unknown name, a missing
/// or bad index, or a value that does not parse.
bool SetProfileByName(varibles& profile, const std::string& name, std::optional<int> index,
                      const std::string& value);
/// The same; a value no save file of the game can hold (one that loading would mend, such as a
/// count past its cap or a weapon not owned) is refused too, and error then says why.
bool SetProfileByName(varibles& profile, const std::string& name, std::optional<int> index,
                      const std::string& value, std::string& error);

}  // namespace bm::sim
