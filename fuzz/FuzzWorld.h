#pragma once
// What every fuzz target shares: a documents folder held in memory (fast, and nothing written to
// disk), and the profile and game service on a headless runtime over it.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/Runtime.h"
#include "platform/headless/Headless.h"
#include "profile/varibles.h"
#include "services/GameService.h"

namespace bm::fuzz {

/// Aborts with a message, so libFuzzer keeps the input that broke a property.
#define FUZZ_CHECK(cond)                                                                   \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

class MemoryFiles : public Files {
  public:
    FileRead ReadFile(const std::string& name, uint64_t limit) const override {
        FileRead r;
        const auto it = files_.find(name);
        if (it == files_.end()) return r;
        r.size = it->second.size();
        if (r.size > limit) {
            r.status = FileRead::Status::TooLarge;
            r.content = it->second.substr(0, limit);
        } else {
            r.status = FileRead::Status::Ok;
            r.content = it->second;
        }
        return r;
    }
    FileWrite WriteFile(const std::string& name, const std::string& content) override {
        files_[name] = content;
        return {true, {}};
    }
    FileWrite CopyFile(const std::string& from, const std::string& to) override {
        const auto it = files_.find(from);
        if (it == files_.end()) return {false, "no such file"};
        files_[to] = it->second;
        return {true, {}};
    }
    std::string Folder() const override { return "/fuzz-documents"; }

    void Put(const std::string& name, std::string content) { files_[name] = std::move(content); }
    std::string Get(const std::string& name) const {
        const auto it = files_.find(name);
        return it == files_.end() ? std::string() : it->second;
    }

  private:
    std::map<std::string, std::string> files_;
};

/// A folder for the headless backend's own files object, made once; the targets never use it.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/bm-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

struct World {
    explicit World(MemoryFiles& files) : hb(ScratchFolder(), ScratchFolder()), rt(MakeBackend(files)) {
        service = std::make_unique<GameService>(rt);
        profile = std::make_unique<varibles>(rt, *service);
    }
    Backend MakeBackend(MemoryFiles& files) {
        Backend b = hb.Get();
        b.files = &files;
        return b;
    }
    HeadlessBackend hb;
    Runtime rt;
    std::unique_ptr<GameService> service;
    std::unique_ptr<varibles> profile;
};

}  // namespace bm::fuzz
