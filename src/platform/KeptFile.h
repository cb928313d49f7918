#pragma once
// One file the game keeps in the documents folder (a save file, the achievements). It makes sure
// the player's progress is never lost to a bad disk or a bad file:
// - a file that exists but cannot be read is never written over while the game runs, and the
//   player is told once;
// - a file the reader had to repair is first copied, as it was, to "<name>.damaged";
// - a save that fails tells the player once per run of failures, and logs the reason each time.

#include <cstdint>
#include <string>

#include "platform/Services.h"

namespace bm {

class Runtime;

class KeptFile {
  public:
    /// what: the player's name for the content, for messages ("saved game", "settings").
    KeptFile(Runtime& rt, std::string name, std::string what, uint64_t limit);

    enum class Found { Content, Missing, Unreadable, TooLarge };
    struct Loaded {
        Found found = Found::Missing;
        /// Content: the whole file; TooLarge: its first bytes up to the limit.
        std::string content;
    };
    /// Reads the file. Unreadable: logged with the system's reason, the player told, and every
    /// later Save refused. TooLarge: logged and copied aside as damaged.
    Loaded Load();
    /// Copies the file as it is now to "<name>.damaged" (the newest copy replaces an older one).
    void KeepDamagedCopy();
    /// Writes the file whole; false when refused or failed (the old file then stays as it was).
    bool Save(const std::string& content);
    /// True after a load found the file there but unreadable.
    bool Protected() const { return protected_; }
    const std::string& Name() const { return name_; }

    /// Console lines show at most this much of a file's content.
    static constexpr size_t kShownChars = 200;
    /// The first characters of a file's content for a console line.
    static std::string Shown(const std::string& content);

  private:
    Runtime& rt_;
    std::string name_;
    std::string what_;
    uint64_t limit_;
    bool protected_ = false;
    bool refusalLogged_ = false;
    bool failing_ = false;
};

}  // namespace bm
