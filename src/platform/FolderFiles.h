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
    FileRead ReadFile(const std::string& name, uint64_t limit = kNoLimit) const override;
    /// Writes a new temporary file of a unique name (never one that exists, never through a
    /// link), flushes it to disk, then renames it over the target, so an interruption at any point
    /// leaves either the old file or the new one. A folder removed while the game runs is made
    /// again. On failure the old file is untouched and the reason says which step failed.
    FileWrite WriteFile(const std::string& name, const std::string& content) override;
    FileWrite CopyFile(const std::string& from, const std::string& to) override;
    std::string Folder() const override { return folder_; }
    bool Makeshift() const override { return makeshift_; }

    /// Removes temporary files an interrupted save left behind.
    void RemoveLeftovers() override;

  private:
    template <typename Fill>
    FileWrite WriteThrough(const std::string& name, Fill fill);
    bool MakeFolder() const;
    std::string PathOf(const std::string& name) const;
    std::string folder_;
    FileSystem& fs_;
    bool makeshift_;
    uint64_t serial_ = 0;
};

/// True for a plain file name: not empty, no '/', '\\', no "." or "..".
bool IsPlainFileName(const std::string& name);

/// An exclusive lock on a folder, held through a lock file for as long as this object lives.
class FolderLock {
  public:
    enum class State { Held, HeldElsewhere, Unavailable };
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    State GetState() const { return state_; }
    /// Unavailable: why the lock file could not be made.
    const std::string& Reason() const { return reason_; }
    static constexpr const char* kFileName = ".brackenmaw.lock";

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string reason_;
};

}  // namespace bm
