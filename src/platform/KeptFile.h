#pragma once
// One file the game keeps in the documents folder (a save file, the achievements). It makes sure
// the player's progress is never lost to a bad disk or a bad file:
// - a file that exists but cannot be read is never written over while the game runs, and the
//   player is told once;
// - a file the reader had to repair is first copied, as it was read, to "<name>.damaged"; when
//   that copy cannot be made the file is not repaired on disk at all: it is kept as it is for the
//   run, like an unreadable one, and play goes on with the repaired values in memory;
// - a save that fails tells the player once per run of failures, and logs the reason each time;
//   every later save of any kept file tries it again.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Services.h"

namespace bm {

class Runtime;

class KeptFile {
  public:
    /// what: the player's name for the content, for messages ("saved game", "settings").
    KeptFile(Runtime& rt, std::string name, std::string what, uint64_t limit);
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    enum class Found { Content, Missing, Unreadable, TooLarge };
    struct Loaded {
        Found found = Found::Missing;
        /// Content: the whole file; TooLarge: its first bytes up to the limit.
        std::string content;
    };
    /// Reads the file. Unreadable: logged with the system's reason, the player told, and every
    /// later Save refused. TooLarge: logged and copied aside as damaged.
    Loaded Load();
    /// Copies the file as the last Load read it to "<name>.damaged" (the newest copy replaces an
    /// older one); a file over the limit gives a copy of its first bytes up to the limit, and the
    /// log says the copy is cut. When the copy fails, the file is protected as an unreadable one
    /// is and the player told: false.
    bool KeepDamagedCopy();
    /// Writes the file whole; false when refused or failed (the old file then stays as it was).
    /// Then tries again every other kept file of the same folder whose last save failed.
    bool Save(const std::string& content);
    /// True after a load found the file there but unreadable, or a repair that could not be
    /// copied aside.
    bool Protected() const { return protected_; }
    /// True while the last save failed and waits for the next one.
    bool Unsaved() const { return unsaved_.has_value(); }
    const std::string& Name() const { return name_; }

    /// Console lines show at most this much of a file's content.
    static constexpr size_t kShownChars = 200;
    /// The first characters of a file's content for a console line.
    static std::string Shown(const std::string& content);

  private:
    bool Write(const std::string& content);
    void RetryOthers();

    Runtime& rt_;
    std::string name_;
    std::string what_;
    uint64_t limit_;
    bool protected_ = false;
    bool refusalLogged_ = false;
    bool failing_ = false;
    /// What the last load read (up to the limit) and the file's size, for the damaged copy.
    std::string original_;
    uint64_t originalSize_ = 0;
    /// The content of the last save that failed.
    std::optional<std::string> unsaved_;
};

}  // namespace bm
