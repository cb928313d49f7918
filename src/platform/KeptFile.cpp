/*
 * Stands between the game and one named file so that a failed read, repair or write does not cost
 * the player the old content. Load remembers in original_ what it read, KeepDamagedCopy writes
 * that aside, and Save writes new content and then retries other files whose saves failed, found
 * through a list shared by all instances. The copy has to be made after Load and before Save,
 * because a write that is not refused discards original_. Once protected_ is set nothing here
 * clears it, and every later write is refused.
 */
#include "platform/KeptFile.h"

#include <algorithm>
#include <vector>

#include "platform/Runtime.h"

namespace bm {

namespace {

// Every kept file alive, so that any save can try again those whose last save failed.
std::vector<KeptFile*>& Kept() {
    // Holds plain pointers that it does not own: the constructor adds each object and the
    // destructor takes it out.
    static std::vector<KeptFile*> all;
    return all;
}

}  // namespace

KeptFile::KeptFile(Runtime& rt, std::string name, std::string what, uint64_t limit)
    : rt_(rt), name_(std::move(name)), what_(std::move(what)), limit_(limit) {
    Kept().push_back(this);
}

KeptFile::~KeptFile() { std::erase(Kept(), this); }

std::string KeptFile::Shown(const std::string& content) {
    // Content of 200 is shown whole; content of 250 gives its first 200 followed by "... (250
    // characters)".
    if (content.size() <= kShownChars) return content;
    return content.substr(0, kShownChars) + "... (" + std::to_string(content.size()) + " characters)";
}

KeptFile::Loaded KeptFile::Load() {
    Files& files = rt_.GetFiles();
    FileRead read = files.ReadFile(name_, limit_);
    Loaded out;
    // Cleared first, so a load that finds nothing leaves no earlier content behind for a damaged
    // copy.
    original_.clear();
    originalSize_ = 0;
    switch (read.status) {
        case FileRead::Status::Ok:
            out.found = Found::Content;
            out.content = std::move(read.content);
            // A separate copy, so the caller can repair the returned content while this one stays
            // as it was read.
            original_ = out.content;
            originalSize_ = original_.size();
            break;
        case FileRead::Status::Missing:
            out.found = Found::Missing;
            break;
        case FileRead::Status::Failed: {
            out.found = Found::Unreadable;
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
            original_ = out.content;
            // The size of the whole file, not of the part read; the difference tells
            // KeepDamagedCopy that its copy is cut.
            originalSize_ = read.size;
            rt_.Log(name_ + " holds " + std::to_string(read.size) + " bytes, more than the " +
                    std::to_string(limit_) + " any " + what_ + " needs; only the first are read");
            KeepDamagedCopy();
            break;
    }
    return out;
}

bool KeptFile::KeepDamagedCopy() {
    const std::string copy = name_ + ".damaged";
    // What was read, never more: a huge file must not fill the disk with its copy.
    const FileWrite w = rt_.GetFiles().WriteFile(copy, original_);
    // Worked out before original_ is emptied. With a limit of 1000 and a file of 1500 bytes,
    // original_ holds 1000, so the copy is reported as cut.
    const bool cut = originalSize_ > original_.size();
    // The bytes are used up here whether or not the copy succeeded, so each copy needs a Load of
    // its own before it.
    original_.clear();
    if (w.ok) {
        rt_.Log("The file as it was is kept as " + copy +
                (cut ? " (cut to its first " + std::to_string(limit_) + " of " +
                           std::to_string(originalSize_) + " bytes)"
                     : ""));
        return true;
    }
    // No copy, no repair: the file stays as it is, and the repaired values live in memory only.
    protected_ = true;
    const std::string path = rt_.GetFiles().Folder() + "/" + name_;
    rt_.Log("Could not keep a copy of " + name_ + " as " + copy + " (" + w.reason + "); " + path +
            " is kept as it is and nothing is written over it while the game runs");
    rt_.ShowAlert("SAVE NOT REPAIRED",
                  "Your " + what_ +
                      " needed repair, but a copy of it as it was could not be kept. It is left as it is. "
                      "The game goes on with the repaired values, which are not saved until the game is "
                      "restarted.\n" +
                      path + ": " + w.reason,
                  {"OK"}, [](int) {});
    return false;
}

bool KeptFile::Save(const std::string& content) {
    // The result speaks for this file alone; the others are retried even when this write failed or
    // was refused.
    const bool saved = Write(content);
    RetryOthers();
    return saved;
}

void KeptFile::RetryOthers() {
    Files* files = &rt_.GetFiles();
    auto waiting = [this, files](const KeptFile* other) {
        // Compares the addresses of the Files objects, so only files kept through the same one are
        // retried.
        return other != this && other->unsaved_ && &other->rt_.GetFiles() == files;
    };
    // Almost every save finds none waiting, and then takes no copy of the list.
    if (std::none_of(Kept().begin(), Kept().end(), waiting)) return;
    for (KeptFile* other : std::vector<KeptFile*>(Kept())) {
        if (!waiting(other)) continue;
        // Write resets or replaces unsaved_, so its argument must not refer into it.
        const std::string content = *other->unsaved_;
        // Calls Write and not Save: with two files failing, Save would have each retry the other
        // without end.
        other->Write(content);
    }
}

bool KeptFile::Write(const std::string& content) {
    Files& files = rt_.GetFiles();
    if (protected_) {
        // A refusal is logged once and leaves unsaved_ alone, so it does not by itself put the
        // file among those waiting.
        if (!refusalLogged_)
            rt_.Log("Not saving " + name_ +
                    ": it could not be read or repaired at start-up and is kept as it is");
        refusalLogged_ = true;
        return false;
    }
    original_.clear();
    const FileWrite w = files.WriteFile(name_, content);
    if (w.ok) {
        if (failing_) rt_.Log("Saved " + name_ + " again");
        failing_ = false;
        unsaved_.reset();
        return true;
    }
    // Replaces any earlier failed content, so a retry writes only the newest.
    unsaved_ = content;
    rt_.Log("Could not save " + name_ + " in " + files.Folder() + " (" + w.reason +
            "); it stays in memory and the next save tries again");
    // Failing twice, succeeding, then failing again shows two alerts but logs three failures.
    if (!failing_)
        rt_.ShowAlert("NOT SAVED",
                      "Your " + what_ + " could not be saved in " + files.Folder() + ": " + w.reason +
                          ". The game goes on and tries again at the next save.",
                      {"OK"}, [](int) {});
    failing_ = true;
    return false;
}

}  // namespace bm
