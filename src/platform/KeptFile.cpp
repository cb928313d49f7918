/*
 * Stands between the game and one named file, so that a failed read never leads to the file being
 * overwritten. Load sorts the outcome of the read into four cases, and an unreadable file sets a
 * flag that makes each later Save on this object refuse. Load therefore has to come before the
 * first Save for the protection to work. Two more flags, for refusals and for failures, only keep
 * messages from repeating.
 */
#include "platform/KeptFile.h"

#include "platform/Runtime.h"

namespace bm {

KeptFile::KeptFile(Runtime& rt, std::string name, std::string what, uint64_t limit)
    : rt_(rt), name_(std::move(name)), what_(std::move(what)), limit_(limit) {}

std::string KeptFile::Shown(const std::string& content) {
    // A text of 250 characters comes out as its first 200 followed by "... (250 characters)".
    if (content.size() <= kShownChars) return content;
    return content.substr(0, kShownChars) + "... (" + std::to_string(content.size()) + " characters)";
}

KeptFile::Loaded KeptFile::Load() {
    Files& files = rt_.GetFiles();
    FileRead read = files.ReadFile(name_, limit_);
    Loaded out;
    switch (read.status) {
        case FileRead::Status::Ok:
            out.found = Found::Content;
            out.content = std::move(read.content);
            break;
        case FileRead::Status::Missing:
            // Not an error: nothing is logged, and saving stays allowed.
            out.found = Found::Missing;
            break;
        case FileRead::Status::Failed: {
            out.found = Found::Unreadable;
            // Nothing in this class clears the flag, so even a later Load that succeeds leaves
            // saving refused.
            protected_ = true;
            const std::string path = files.Folder() + "/" + name_;
            rt_.Log("Could not read " + path + " (" + read.reason +
                    "); it is kept as it is and nothing is written over it while the game runs");
            rt_.ShowAlert("CANNOT READ SAVE",
                          "Your " + what_ +
                              " could not be read. Nothing will be written over it. The game goes on "
                              "from first-run values, which are not saved until the game is restarted.\n" +
                              path + ": " + read.reason,
                          {"OK"}, [](int) {});
            break;
        }
        case FileRead::Status::TooLarge:
            out.found = Found::TooLarge;
            out.content = std::move(read.content);
            rt_.Log(name_ + " holds " + std::to_string(read.size) + " bytes, more than the " +
                    std::to_string(limit_) + " any " + what_ + " needs; only the first are read");
            // The content handed back is cut at the limit, so the next Save could replace the file
            // with less than it held; the copy is made before the caller can do that.
            KeepDamagedCopy();
            break;
    }
    return out;
}

void KeptFile::KeepDamagedCopy() {
    const std::string copy = name_ + ".damaged";
    // Copies the file itself, not the content in memory, so bytes past the read limit are kept
    // too. A failed copy is only logged, and loading goes on.
    const FileWrite w = rt_.GetFiles().CopyFile(name_, copy);
    if (w.ok)
        rt_.Log("The file as it was is kept as " + copy);
    else
        rt_.Log("Could not keep a copy of " + name_ + " as " + copy + " (" + w.reason + ")");
}

bool KeptFile::Save(const std::string& content) {
    Files& files = rt_.GetFiles();
    if (protected_) {
        if (!refusalLogged_)
            rt_.Log("Not saving " + name_ + ": it could not be read at start-up and is kept as it is");
        refusalLogged_ = true;
        return false;
    }
    const FileWrite w = files.WriteFile(name_, content);
    if (w.ok) {
        if (failing_) rt_.Log("Saved " + name_ + " again");
        failing_ = false;
        return true;
    }
    rt_.Log("Could not save " + name_ + " in " + files.Folder() + " (" + w.reason +
            "); it stays in memory and the next save tries again");
    // Only the first failure of a run shows the alert, and a good save ends the run: fail, fail,
    // succeed, fail shows two alerts but logs three failures.
    if (!failing_)
        rt_.ShowAlert("NOT SAVED",
                      "Your " + what_ + " could not be saved in " + files.Folder() + ": " + w.reason +
                          ". The game goes on and tries again at the next save.",
                      {"OK"}, [](int) {});
    failing_ = true;
    return false;
}

}  // namespace bm
