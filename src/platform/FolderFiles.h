#pragma once
// Files in one real folder (the documents folder of either backend), and the lock that keeps a
// second copy of the game off the same folder.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/Services.h"

namespace bm {

/// The system calls the folder makes. The real ones by default; tests override some to fail.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, size_t count);
    virtual ssize_t Write(int fd, const void* buffer, size_t count);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Fstat(int fd, struct stat* st);
    /// Follows links, as open does.
    virtual int Stat(const char* path, struct stat* st);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual int Mkdir(const char* path, mode_t mode);
};

/// The process's real system calls.
FileSystem& RealFileSystem();

class FolderFiles : public Files {
  public:
    /// The folder is created when missing. makeshift: no documents folder of the system was found
    /// and this one stands in.
    explicit FolderFiles(std::string folder, FileSystem& fs = RealFileSystem(), bool makeshift = false);
    /// Names are plain file names in the folder; a name with a path separator or ".." is refused.
    /// Anything but a regular file at the name (a folder, a FIFO, a device, a socket) is Failed,
    /// found without opening it for good, so nothing can make a read wait.
    FileRead ReadFile(const std::string& name, uint64_t limit = kNoLimit) const override;
    /// Writes a new temporary file of a unique name (never one that exists, never through a
    /// link), flushes it to disk, then renames it over the target, so an interruption at any point
    /// leaves either the old file or the new one. A folder removed while the game runs is made
    /// again. On failure the old file is untouched and the reason says which step failed. With a
    /// guard, nothing is written unless the guard still proves this process alone on the folder.
    FileWrite WriteFile(const std::string& name, const std::string& content) override;
    FileWrite CopyFile(const std::string& from, const std::string& to) override;
    std::string Folder() const override { return folder_; }
    bool Makeshift() const override { return makeshift_; }

    void SetGuard(FolderGuard* guard) override { guard_ = guard; }

    /// Removes temporary files an interrupted save left behind: only names of the form this class
    /// makes, ".<name>.<pid>.<serial>.<salt>.tmp", and only when process pid is gone.
    void RemoveLeftovers() override;
    /// True for a name of that form (whatever the pid); pid is then set.
    static bool IsTemporaryName(const std::string& file, long& pid);

  protected:
    /// Removes the temporary files of that form; with anyProcess, whatever process made them
    /// (where only one copy can ever run, as in a browser, where every page has the same pid).
    void SweepTemporary(bool anyProcess);

  private:
    template <typename Fill>
    FileWrite WriteThrough(const std::string& name, Fill fill);
    bool MakeFolder() const;
    std::string PathOf(const std::string& name) const;
    std::string folder_;
    FileSystem& fs_;
    bool makeshift_;
    uint64_t serial_ = 0;
    FolderGuard* guard_ = nullptr;
    /// The paths of the write under way.
    std::string targetPath_, tempPath_;
};

/// True for a plain file name: not empty, no '/', '\\', no "." or "..".
bool IsPlainFileName(const std::string& name);

/// An exclusive lock on a folder for as long as this object lives: a lock on the folder itself
/// where the file system takes one, and a lock on a regular file in it that is never a link. It
/// fails closed: when it cannot be taken for certain the state says so and the reason why, and
/// once taken it is checked before every save (StillAlone). A lock file removed or replaced while
/// the game runs is made again as long as the folder itself stays locked; a folder removed or
/// replaced is taken again only while the new one holds nothing of another copy's. Otherwise the
/// proof is gone for the rest of the run.
class FolderLock : public FolderGuard {
  public:
    enum class State { Held, HeldElsewhere, Unavailable };
    explicit FolderLock(const std::string& folder);
    ~FolderLock() override;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    State GetState() const { return state_; }
    /// Unavailable, or lost after being held: why.
    const std::string& Reason() const { return reason_; }
    /// Held, and the lock file and the folder are still the ones locked.
    bool StillAlone(std::string& why) override;
    static constexpr const char* kFileName = ".brackenmaw.lock";

  private:
    void Fail(const std::string& why);
    /// Takes the lock again after its file or its folder went: true when held again. newFolder: the
    /// folder at the path is another one, taken only while nothing but a lock file is in it.
    bool Retake(bool newFolder);
    std::string folder_, path_;
    int fd_ = -1;
    int dirFd_ = -1;
    dev_t dev_ = 0, dirDev_ = 0;
    ino_t ino_ = 0, dirIno_ = 0;
    State state_ = State::Unavailable;
    std::string reason_;
};

}  // namespace bm
