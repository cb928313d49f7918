#pragma once
// A headless runtime over a fresh documents folder, with the profile and the game service on it.
// Writes can be made to fail, as on a folder that is not writable.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Runtime.h"
#include "platform/TestRuntime.h"
#include "platform/headless/Headless.h"
#include "profile/varibles.h"
#include "services/GameService.h"

namespace bm::testing {

/// The real folder, with a switch that makes every write fail and leave the old file alone.
class SwitchableFiles : public Files {
  public:
    explicit SwitchableFiles(Files& inner) : inner_(inner) {}
    FileRead ReadFile(const std::string& name, uint64_t limit) const override {
        return inner_.ReadFile(name, limit);
    }
    FileWrite WriteFile(const std::string& name, const std::string& content) override {
        ++attempts;
        if (failWrites) return {false, "writing: No space left on device"};
        return inner_.WriteFile(name, content);
    }
    FileWrite CopyFile(const std::string& from, const std::string& to) override {
        if (failWrites) return {false, "writing: No space left on device"};
        return inner_.CopyFile(from, to);
    }
    std::string Folder() const override { return inner_.Folder(); }
    bool failWrites = false;
    int attempts = 0;

  private:
    Files& inner_;
};

struct Folder {
    test::TempDir dir;
    std::filesystem::path path{dir.path};
};

struct ProfileWorld {
    ProfileWorld()
        : hb(folder.path.string()), files(hb.files), rt(MakeBackend()), service(rt), profile(rt, service) {}

    Backend MakeBackend() {
        Backend b = hb.Get();
        b.files = &files;
        return b;
    }

    /// A file written straight into the documents folder, as another program would.
    void Put(const std::string& name, const std::string& content) {
        std::ofstream out(folder.path / name, std::ios::binary);
        out << content;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(folder.path / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder.path / name); }

    /// Loads both files as start-up does and forgets the console lines it wrote.
    void Load() {
        profile.LoadSavedSettings();
        profile.LoadGameData();
        hb.console.TakeNew();
    }

    Folder folder;
    HeadlessBackend hb;
    SwitchableFiles files;
    Runtime rt;
    GameService service;
    varibles profile;
};

inline const std::string kFirstRunSettings = "true true true false";
inline const std::string kFirstRunGameData =
    "1 1 1 0 1 10 0 0 5000 10 0 1012011 100 100 20 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
    "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";

inline std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

inline std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

}  // namespace bm::testing
