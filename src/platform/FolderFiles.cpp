/*
 * Reads, writes and copies files by plain name inside one folder, so that a failed write leaves
 * the old target as it was. Writing and copying both pass a fill callback to WriteThrough, which
 * puts the bytes in a fresh temporary file, flushes it and renames it over the target. Reading and
 * copying share OpenForReading, which accepts only regular files. Failures come back as text built
 * from errno, so errno must be taken before another call can change it. FolderLock stands apart:
 * it holds an flock on a file in the folder and calls the system directly.
 */
#include "platform/FolderFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace bm {

int FileSystem::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileSystem::Read(int fd, void* buffer, size_t count) { return ::read(fd, buffer, count); }
ssize_t FileSystem::Write(int fd, const void* buffer, size_t count) { return ::write(fd, buffer, count); }
int FileSystem::Fsync(int fd) { return ::fsync(fd); }
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileSystem::Rename(const char* from, const char* to) { return std::rename(from, to); }
int FileSystem::Unlink(const char* path) { return ::unlink(path); }
int FileSystem::Mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }

FileSystem& RealFileSystem() {
    static FileSystem real;
    return real;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Callers join the name to the folder, so a separator could lead out of it. A NUL would cut
    // the path short at c_str().
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

namespace {

std::string Reason(const std::string& step, int error) { return step + ": " + std::strerror(error); }

constexpr size_t kChunk = 64 * 1024;

// A read of up to count bytes, retried on signals; -1 with errno on failure.
ssize_t ReadSome(FileSystem& fs, int fd, char* buffer, size_t count) {
    for (;;) {
        const ssize_t n = fs.Read(fd, buffer, count);
        // Zero means end of file and is passed on like any other count.
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Writes all of it; a short write goes on from where it stopped. False with errno set.
bool WriteAll(FileSystem& fs, int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = fs.Write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write of nothing sets no errno and would loop for ever, so it is reported as a full
        // disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Opens a file for reading and checks it is a regular file. -1 with the outcome filled in.
int OpenForReading(FileSystem& fs, const std::string& path, FileRead& out, struct stat& st) {
    const int fd = fs.Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        const int error = errno;
        // A missing file gets its own status and no reason; CopyFile supplies the words itself.
        out.status = error == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
        if (error != ENOENT) out.reason = Reason("open", error);
        return -1;
    }
    // Asked of the descriptor, not the path, so the file checked is the one that gets read.
    if (fs.Fstat(fd, &st) != 0) {
        out.status = FileRead::Status::Failed;
        out.reason = Reason("stat", errno);
        fs.Close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = FileRead::Status::Failed;
        out.reason = S_ISDIR(st.st_mode) ? "a folder stands in its place" : "not a plain file";
        fs.Close(fd);
        return -1;
    }
    return fd;
}

uint64_t Salt() {
    std::random_device device;
    // The first draw fills the upper 32 bits, the second the lower: 1 and 2 give 0x100000002.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

FolderFiles::FolderFiles(std::string folder, FileSystem& fs, bool makeshift)
    : folder_(std::move(folder)), fs_(fs), makeshift_(makeshift) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    MakeFolder();
}

std::string FolderFiles::PathOf(const std::string& name) const { return folder_ + "/" + name; }

bool FolderFiles::MakeFolder() const {
    // Each missing folder on the way, outermost first.
    for (size_t at = 1; at <= folder_.size(); ++at) {
        // Starting at 1 skips the empty part before a leading slash. "a/b" makes "a" at 1, then
        // "a/b" at 3.
        if (at < folder_.size() && folder_[at] != '/') continue;
        const std::string part = folder_.substr(0, at);
        if (fs_.Mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Ok gives the whole file, TooLarge its first limit bytes, and a failed read no content at all.
FileRead FolderFiles::ReadFile(const std::string& name, uint64_t limit) const {
    FileRead out;
    if (!IsPlainFileName(name)) {
        out.status = FileRead::Status::Failed;
        out.reason = "not a plain file name";
        return out;
    }
    struct stat st {};
    const int fd = OpenForReading(fs_, PathOf(name), out, st);
    if (fd < 0) return out;
    out.size = static_cast<uint64_t>(st.st_size);
    // Never more than the limit in memory, whatever size the file claims or grows to.
    const uint64_t keep = std::min<uint64_t>(limit, out.size);
    // Reserves at most 1 MiB up front; longer content grows as it is read.
    out.content.reserve(static_cast<size_t>(std::min<uint64_t>(keep, 16 * kChunk)));
    char buffer[kChunk];
    for (;;) {
        const ssize_t n = ReadSome(fs_, fd, buffer, sizeof buffer);
        if (n < 0) {
            // Part of a file is not a short file.
            out.status = FileRead::Status::Failed;
            out.reason = Reason("read", errno);
            out.content.clear();
            fs_.Close(fd);
            return out;
        }
        if (n == 0) break;
        // With a limit of 100000, a first read of 65536 leaves room for 34464; a second full read
        // is cut to that and ends as TooLarge. A file of exactly limit bytes ends with a read of 0
        // and is Ok.
        const uint64_t room = limit - std::min<uint64_t>(limit, out.content.size());
        out.content.append(buffer, static_cast<size_t>(std::min<uint64_t>(room, static_cast<uint64_t>(n))));
        if (static_cast<uint64_t>(n) > room) {
            out.status = FileRead::Status::TooLarge;
            out.size = std::max<uint64_t>(out.size, out.content.size() + 1);
            fs_.Close(fd);
            return out;
        }
    }
    fs_.Close(fd);
    // The count of bytes read replaces the size from Fstat, as the file may have changed since.
    out.size = out.content.size();
    out.status = FileRead::Status::Ok;
    return out;
}

// fill writes everything to fd and returns true, or returns false with failed filled in: the later
// steps look only at that string. It must leave fd open.
template <typename Fill>
FileWrite FolderFiles::WriteThrough(const std::string& name, Fill fill) {
    if (!IsPlainFileName(name)) return {false, "not a plain file name"};
    static const uint64_t salt = Salt();
    const std::string target = PathOf(name);
    std::string temp;
    int fd = -1;
    bool madeFolder = false;
    // A fresh name each time, created here and now: an existing file or a planted link of that
    // name makes the open fail instead of being written through.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        char unique[64];
        std::snprintf(unique, sizeof unique, ".%d.%llu.%llx.tmp", static_cast<int>(::getpid()),
                      static_cast<unsigned long long>(++serial_), static_cast<unsigned long long>(salt));
        // Being in the same folder keeps the rename within one file system. RemoveLeftovers finds
        // these files by the leading dot and ".tmp", so change both together.
        temp = folder_ + "/." + name + unique;
        fd = fs_.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) break;
        const int error = errno;
        // Tried once; a second ENOENT is returned as an error below.
        if (error == ENOENT && !madeFolder) {
            // The folder went while the game ran: make it again.
            madeFolder = true;
            if (!MakeFolder()) return {false, Reason("making the folder", errno)};
            continue;
        }
        if (error != EEXIST && error != ELOOP) return {false, Reason("creating a temporary file", error)};
    }
    if (fd < 0) return {false, "creating a temporary file: every name was taken"};

    std::string failed;
    // The flush comes before the rename, or a crash could leave the target's name on incomplete
    // content.
    if (fill(fd, failed) && fs_.Fsync(fd) != 0) failed = Reason("flushing to disk", errno);
    // Closes even after a failure, but keeps the earlier reason.
    if (fs_.Close(fd) != 0 && failed.empty()) failed = Reason("closing", errno);
    if (failed.empty() && fs_.Rename(temp.c_str(), target.c_str()) != 0) failed = Reason("renaming", errno);
    if (!failed.empty()) {
        fs_.Unlink(temp.c_str());
        return {false, failed};
    }
    // Make the rename itself durable.
    const int dir = fs_.Open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // The new file is already in place, so trouble here does not turn the write into a failure.
    if (dir >= 0) {
        fs_.Fsync(dir);
        fs_.Close(dir);
    }
    return {true, {}};
}

FileWrite FolderFiles::WriteFile(const std::string& name, const std::string& content) {
    return WriteThrough(name, [&](int fd, std::string& failed) {
        if (WriteAll(fs_, fd, content.data(), content.size())) return true;
        failed = Reason("writing", errno);
        return false;
    });
}

FileWrite FolderFiles::CopyFile(const std::string& from, const std::string& to) {
    if (!IsPlainFileName(from)) return {false, "not a plain file name"};
    FileRead opened;
    struct stat st {};
    const int in = OpenForReading(fs_, PathOf(from), opened, st);
    // Nothing has been created yet, so a missing source leaves the target untouched.
    if (in < 0) return {false, opened.status == FileRead::Status::Missing ? "no such file" : opened.reason};
    FileWrite result = WriteThrough(to, [&](int fd, std::string& failed) {
        char buffer[kChunk];
        for (;;) {
            const ssize_t n = ReadSome(fs_, in, buffer, sizeof buffer);
            if (n < 0) {
                failed = Reason("reading", errno);
                return false;
            }
            if (n == 0) return true;
            if (!WriteAll(fs_, fd, buffer, static_cast<size_t>(n))) {
                failed = Reason("writing", errno);
                return false;
            }
        }
    });
    fs_.Close(in);
    return result;
}

// Clears temporary files left by a run that ended before its rename. A write under way uses such a
// name too, so none may be running in this folder.
void FolderFiles::RemoveLeftovers() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > 5 && file[0] == '.' && file.ends_with(".tmp") && entry.is_regular_file(ec))
            fs_.Unlink(entry.path().c_str());
    }
}

FolderLock::FolderLock(const std::string& folder) {
    const std::string path = folder + "/" + kFileName;
    // The file may exist from an earlier run; the lock on it counts, not its presence.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        reason_ = bm::Reason("opening " + path, errno);
        return;
    }
    // LOCK_NB returns at once instead of waiting for the holder.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) {
        state_ = State::HeldElsewhere;
    } else {
        reason_ = bm::Reason("locking " + path, error);
    }
    ::close(fd_);
    // Keeps the destructor from closing a number that may since belong to another file.
    fd_ = -1;
}

FolderLock::~FolderLock() {
    // Closing the file releases the lock; the file stays for the next run.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace bm
