#pragma once
// A word of a fixed list: a small number that knows its own text. Code names the list's constants,
// so a misspelt word does not compile; a literal is checked against the list when the program is
// compiled, and text known only at run time (a script, a test's table) is looked up with Named.
// Plain data, no platform types: tools may include it.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace bm {

/// One word of the list kNames (a constexpr array of string_view). Default-constructed it is the
/// list's first word.
template <const auto& kNames>
class Word {
  public:
    constexpr Word() = default;
    /// From a literal: a word not in the list stops the compile.
    consteval Word(const char* text) : index_(Find(text)) {}

    /// From text known only at run time (a script, a test's table).
    static constexpr std::optional<Word> Named(std::string_view text) {
        for (size_t i = 0; i < kNames.size(); ++i)
            if (kNames[i] == text) return Word(static_cast<uint8_t>(i));
        return std::nullopt;
    }

    constexpr std::string_view Name() const { return kNames[index_]; }
    std::string Text() const { return std::string(Name()); }
    /// The words are literals, so the text ends in a null as a C string does.
    const char* c_str() const { return Name().data(); }
    operator std::string() const { return Text(); }

    friend constexpr bool operator==(Word a, Word b) { return a.index_ == b.index_; }
    friend bool operator==(Word a, const char* text) { return a.Name() == text; }
    friend bool operator==(Word a, const std::string& text) { return a.Name() == text; }
    friend std::ostream& operator<<(std::ostream& out, Word w) { return out << w.Name(); }

  private:
    constexpr explicit Word(uint8_t index) : index_(index) {}
    static consteval uint8_t Find(std::string_view text) {
        for (size_t i = 0; i < kNames.size(); ++i)
            if (kNames[i] == text) return static_cast<uint8_t>(i);
        throw "not one of this list's words";
    }
    uint8_t index_ = 0;
};

}  // namespace bm
