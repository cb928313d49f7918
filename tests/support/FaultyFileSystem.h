#pragma once
// The real system calls, with faults on demand: a call of one kind on a path fails with an error
// (a number of times, or always), writes come back short, or a link is planted where the next
// temporary file is about to be made.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "platform/FolderFiles.h"

namespace bm::test {

class FaultyFileSystem : public FileSystem {
  public:
    enum class Call { Open, Read, Write, Fsync, Close, Rename, Mkdir };

    /// The next `times` calls (-1: every call) of this kind on a path containing `onPath` fail
    /// with `error`. Read, Write and Fsync match the path their descriptor was opened on.
    void Fail(Call call, int error, std::string onPath = "", int times = -1) {
        faults_.push_back({call, error, std::move(onPath), times});
    }
    /// Every write on a path containing onPath writes at most `bytes` and says so.
    void ShortWrites(size_t bytes, std::string onPath = "") {
        shortBytes_ = bytes;
        shortPath_ = std::move(onPath);
    }
    /// The next temporary file made for a path containing onPath finds a link to `target`
    /// already in its place, as if its name had been guessed.
    void PlantLinkAtTemporary(std::string onPath, std::string target) {
        plantOn_ = std::move(onPath);
        plantTarget_ = std::move(target);
    }
    void Clear() {
        faults_.clear();
        shortBytes_ = 0;
        plantOn_.clear();
    }
    int Failures() const { return failures_; }

    int Open(const char* path, int flags, mode_t mode) override {
        if (!plantOn_.empty() && (flags & O_CREAT) && Contains(path, plantOn_)) {
            ::symlink(plantTarget_.c_str(), path);
            plantOn_.clear();
        }
        if (Trip(Call::Open, path)) return -1;
        const int fd = FileSystem::Open(path, flags, mode);
        if (fd >= 0) paths_[fd] = path;
        return fd;
    }
    ssize_t Read(int fd, void* buffer, size_t count) override {
        if (Trip(Call::Read, PathOf(fd))) return -1;
        return FileSystem::Read(fd, buffer, count);
    }
    ssize_t Write(int fd, const void* buffer, size_t count) override {
        if (Trip(Call::Write, PathOf(fd))) return -1;
        if (shortBytes_ > 0 && Contains(PathOf(fd), shortPath_) && count > shortBytes_) count = shortBytes_;
        return FileSystem::Write(fd, buffer, count);
    }
    int Fsync(int fd) override {
        if (Trip(Call::Fsync, PathOf(fd))) return -1;
        return FileSystem::Fsync(fd);
    }
    int Close(int fd) override {
        const std::string path = PathOf(fd);
        paths_.erase(fd);
        const int result = FileSystem::Close(fd);
        if (Trip(Call::Close, path)) return -1;
        return result;
    }
    int Rename(const char* from, const char* to) override {
        if (Trip(Call::Rename, to)) return -1;
        return FileSystem::Rename(from, to);
    }
    int Mkdir(const char* path, mode_t mode) override {
        if (Trip(Call::Mkdir, path)) return -1;
        return FileSystem::Mkdir(path, mode);
    }

  private:
    struct Fault {
        Call call;
        int error;
        std::string onPath;
        int times;
    };
    static bool Contains(const std::string& path, const std::string& part) {
        return path.find(part) != std::string::npos;
    }
    std::string PathOf(int fd) const {
        const auto it = paths_.find(fd);
        return it == paths_.end() ? std::string() : it->second;
    }
    bool Trip(Call call, const std::string& path) {
        for (Fault& f : faults_) {
            if (f.call != call || f.times == 0 || !Contains(path, f.onPath)) continue;
            if (f.times > 0) --f.times;
            ++failures_;
            errno = f.error;
            return true;
        }
        return false;
    }

    std::vector<Fault> faults_;
    std::map<int, std::string> paths_;
    size_t shortBytes_ = 0;
    std::string shortPath_;
    std::string plantOn_, plantTarget_;
    int failures_ = 0;
};

}  // namespace bm::test
