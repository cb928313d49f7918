#include "platform/FolderFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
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
int FileSystem::Stat(const char* path, struct stat* st) { return ::stat(path, st); }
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

// What stands at a name instead of a regular file.
std::string NotAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder stands in its place";
    if (S_ISFIFO(mode)) return "a FIFO stands in its place, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device stands in its place, not a file";
    if (S_ISSOCK(mode)) return "a socket stands in its place, not a file";
    return "not a plain file";
}

// Opens a file for reading and checks it is a regular file. -1 with the outcome filled in.
// Anything else is refused before it is opened, and the open itself never waits (a FIFO put in
// between the look and the open is opened without blocking and refused by what fstat says).
int OpenForReading(FileSystem& fs, const std::string& path, FileRead& out, struct stat& st) {
    if (fs.Stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        out.status = FileRead::Status::Failed;
        out.reason = NotAFile(st.st_mode);
        return -1;
    }
    const int fd = fs.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        const int error = errno;
        out.status = error == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
        if (error != ENOENT) out.reason = Reason("open", error);
        return -1;
    }
    if (fs.Fstat(fd, &st) != 0) {
        out.status = FileRead::Status::Failed;
        out.reason = Reason("stat", errno);
        fs.Close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = FileRead::Status::Failed;
        out.reason = NotAFile(st.st_mode);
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
    // Room for the paths of any name the game writes, with a temporary file's ending: no save
    // allocates for them, the first one included.
    constexpr size_t kPathRoom = 128;
    targetPath_.reserve(folder_.size() + kPathRoom);
    tempPath_.reserve(folder_.size() + kPathRoom);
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

template <typename Fill>
FileWrite FolderFiles::WriteThrough(const std::string& name, Fill fill) {
    if (!IsPlainFileName(name)) return {false, "not a plain file name"};
    if (std::string why; guard_ && !guard_->StillAlone(why)) return {false, why};
    static const uint64_t salt = Salt();
    // Both paths are built in kept room, made when the folder is.
    std::string& target = targetPath_;
    target.assign(folder_).append("/").append(name);
    std::string& temp = tempPath_;
    int fd = -1;
    bool madeFolder = false;
    // A fresh name each time, created here and now: an existing file or a planted link of that
    // name makes the open fail instead of being written through.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        char unique[64];
        std::snprintf(unique, sizeof unique, ".%d.%llu.%llx.tmp", static_cast<int>(::getpid()),
                      static_cast<unsigned long long>(++serial_), static_cast<unsigned long long>(salt));
        temp.assign(folder_).append("/.").append(name).append(unique);
        fd = fs_.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) break;
        const int error = errno;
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
    if (fill(fd, failed) && fs_.Fsync(fd) != 0) failed = Reason("flushing to disk", errno);
    if (fs_.Close(fd) != 0 && failed.empty()) failed = Reason("closing", errno);
    if (failed.empty() && fs_.Rename(temp.c_str(), target.c_str()) != 0) failed = Reason("renaming", errno);
    if (!failed.empty()) {
        fs_.Unlink(temp.c_str());
        return {false, failed};
    }
    // Make the rename itself durable.
    const int dir = fs_.Open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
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

bool FolderFiles::IsTemporaryName(const std::string& file, long& pid) {
    // ".<name>.<pid>.<serial>.<salt>.tmp", as WriteThrough makes them.
    if (file.size() < 2 || file[0] != '.' || !file.ends_with(".tmp")) return false;
    const std::string body = file.substr(1, file.size() - 1 - 4);
    size_t end = body.size();
    auto field = [&](bool hex, std::string& out) {
        const size_t dot = body.rfind('.', end - 1);
        if (end == 0 || dot == std::string::npos) return false;
        out = body.substr(dot + 1, end - dot - 1);
        end = dot;
        if (out.empty() || out.size() > 20) return false;
        for (const char c : out)
            if (!(std::isdigit(static_cast<unsigned char>(c)) ||
                  (hex && std::isxdigit(static_cast<unsigned char>(c)))))
                return false;
        return true;
    };
    std::string salt, serial, process;
    if (!field(true, salt) || !field(false, serial) || !field(false, process)) return false;
    if (process.size() > 9 || !IsPlainFileName(body.substr(0, end))) return false;
    pid = std::stol(process);
    return pid > 0;
}

void FolderFiles::RemoveLeftovers() { SweepTemporary(false); }

void FolderFiles::SweepTemporary(bool anyProcess) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string file = entry.path().filename().string();
        long pid = 0;
        if (!IsTemporaryName(file, pid) || !entry.is_regular_file(ec)) continue;
        // A process of that number still running may be the one writing it.
        if (!anyProcess && (pid == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(pid), 0) == 0 ||
                            errno != ESRCH))
            continue;
        fs_.Unlink(entry.path().c_str());
    }
}

FolderLock::FolderLock(const std::string& folder) : folder_(folder), path_(folder + "/" + kFileName) {
    // The folder itself first: a lock no file planted in the folder can stand in for. Some file
    // systems (NFS) take no lock on a folder; the lock file alone then decides.
    dirFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (dirFd_ >= 0 && ::fstat(dirFd_, &st) == 0) {
        dirDev_ = st.st_dev;
        dirIno_ = st.st_ino;
        if (::flock(dirFd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                Fail({});
                state_ = State::HeldElsewhere;
                return;
            }
            ::close(dirFd_);
            dirFd_ = -1;
        }
    } else if (dirFd_ >= 0) {
        ::close(dirFd_);
        dirFd_ = -1;
    }

    // Never through a link, never waiting on a FIFO, and only a regular file counts.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        const int error = errno;
        Fail(bm::Reason("opening " + path_, error) + (error == ELOOP    ? " (a link stands in its place)"
                                                      : error == EISDIR ? " (a folder stands in its place)"
                                                                        : ""));
        return;
    }
    if (::fstat(fd_, &st) != 0) {
        Fail(bm::Reason("checking " + path_, errno));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(path_ + ": " + NotAFile(st.st_mode));
        return;
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            Fail({});
            state_ = State::HeldElsewhere;
        } else {
            Fail(bm::Reason("locking " + path_, error));
        }
        return;
    }
    // Locked: but only the file still at the name counts (another copy may have removed it and
    // made a new one between the open and the lock).
    state_ = State::Held;
    std::string why;
    if (!StillAlone(why)) state_ = State::Unavailable;
}

void FolderLock::Fail(const std::string& why) {
    state_ = State::Unavailable;
    reason_ = why;
    if (fd_ >= 0) ::close(fd_);
    if (dirFd_ >= 0) ::close(dirFd_);
    fd_ = dirFd_ = -1;
}

bool FolderLock::StillAlone(std::string& why) {
    if (state_ != State::Held) {
        why = state_ == State::HeldElsewhere ? "another copy of the game holds " + folder_ : reason_;
        return false;
    }
    struct stat st {};
    const bool fileHere = ::lstat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
    const bool folderHere =
        dirFd_ < 0 || (::stat(folder_.c_str(), &st) == 0 && st.st_dev == dirDev_ && st.st_ino == dirIno_);
    if (fileHere && folderHere) return true;
    std::string lost;
    if (folderHere) {
        // The folder itself is still locked, so no other copy can have started on it: the lock
        // file is made again. Where the folder takes no lock, the lock file was the proof.
        if (dirFd_ >= 0 && Retake(false)) return true;
        lost =
            "its lock file " + path_ + (::lstat(path_.c_str(), &st) == 0 ? " was replaced" : " was removed");
    } else {
        // A new folder at the path is taken only while nothing of another copy's is in it.
        if (Retake(true)) return true;
        lost = "the folder was removed or replaced, and another copy of the game may be using the new one";
    }
    // Nothing more is written from this copy. The locks stay held, so a copy that checks the same
    // folder still finds it taken.
    state_ = State::Unavailable;
    reason_ = "the game can no longer be sure it is the only copy using " + folder_ + ": " + lost +
              "; nothing more is saved until it is restarted";
    why = reason_;
    return false;
}

bool FolderLock::Retake(bool newFolder) {
    if (!newFolder) {
        // The same folder, still locked by this copy: only the lock file is made again.
        const int fd =
            ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        struct stat st {
        }, at{};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            ::lstat(path_.c_str(), &at) != 0 || at.st_dev != st.st_dev || at.st_ino != st.st_ino) {
            ::close(fd);
            return false;
        }
        ::close(fd_);
        fd_ = fd;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (entry.path().filename() != kFileName) return false;
    if (ec) return false;
    FolderLock fresh(folder_);
    if (fresh.state_ != State::Held) return false;
    // The old folder's locks go with fresh.
    std::swap(fresh.fd_, fd_);
    std::swap(fresh.dev_, dev_);
    std::swap(fresh.ino_, ino_);
    std::swap(fresh.dirFd_, dirFd_);
    std::swap(fresh.dirDev_, dirDev_);
    std::swap(fresh.dirIno_, dirIno_);
    return true;
}

FolderLock::~FolderLock() {
    // Closing releases the locks; the lock file stays for the next run.
    if (fd_ >= 0) ::close(fd_);
    if (dirFd_ >= 0) ::close(dirFd_);
}

}  // namespace bm
