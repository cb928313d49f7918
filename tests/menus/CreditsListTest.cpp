// The credits roll lists what the player's copy holds: every library the game binary links and
// every file it ships for someone else's work, and nothing it does not carry (a test framework,
// the tools that draw and synthesise its files).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "artgen/Credits.h"

namespace bm {
namespace {

const std::string kGame = std::string(BM_BUILD_DIR) + "/brackenmaw";

// Lines a command prints; the command is this file's own, with a fixed path.
std::vector<std::string> Lines(const std::string& command) {
    std::vector<std::string> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) out.emplace_back(buffer);
    pclose(pipe);
    return out;
}

// The sonames the dynamic loader brings in for the game, its libraries' own included.
std::set<std::string> Loaded() {
    std::set<std::string> names;
    for (const std::string& line : Lines("ldd '" + kGame + "' 2>/dev/null")) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        names.insert(line.substr(start, line.find_first_of(" \t\n", start) - start));
    }
    return names;
}

// The sonames the game binary itself names.
std::set<std::string> Needed() {
    std::set<std::string> names;
    for (const std::string& line : Lines("readelf -d '" + kGame + "' 2>/dev/null")) {
        const size_t open = line.find("Shared library: [");
        if (open == std::string::npos) continue;
        const size_t from = open + 17;
        const std::string name = line.substr(from, line.find(']', from) - from);
        // A sanitizer build's own runtimes: such a build is never shipped.
        if (name.rfind("libasan", 0) == 0 || name.rfind("libubsan", 0) == 0) continue;
        names.insert(name);
    }
    return names;
}

bool Starts(const std::string& name, const std::string& prefix) { return name.rfind(prefix, 0) == 0; }

class CreditsListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kGame)) GTEST_SKIP() << "no game binary at " << kGame;
        loaded_ = Loaded();
        needed_ = Needed();
        ASSERT_FALSE(loaded_.empty()) << "ldd read nothing";
        ASSERT_FALSE(needed_.empty()) << "readelf read nothing";
    }
    std::set<std::string> loaded_, needed_;
};

TEST_F(CreditsListTest, EveryLibraryTheGameLinksIsCredited) {
    for (const std::string& soname : needed_) {
        bool credited = false;
        for (const artgen::CreditedWork& work : artgen::CreditedWorks())
            for (const char* prefix : work.libraries) credited = credited || Starts(soname, prefix);
        EXPECT_TRUE(credited) << soname << " is linked but not credited";
    }
}

TEST_F(CreditsListTest, EveryCreditedWorkIsInThePlayersCopy) {
    for (const artgen::CreditedWork& work : artgen::CreditedWorks()) {
        SCOPED_TRACE(work.name);
        EXPECT_FALSE(work.licence.empty()) << "credited without its licence";
        EXPECT_TRUE(!work.libraries.empty() || !work.files.empty())
            << "credited for nothing the game carries";
        for (const char* prefix : work.libraries) {
            bool found = false;
            for (const std::string& soname : loaded_) found = found || Starts(soname, prefix);
            EXPECT_TRUE(found) << prefix << " is credited but the game does not load it";
        }
        for (const char* file : work.files)
            EXPECT_TRUE(std::filesystem::exists(std::string(BM_ASSETS_DIR) + "/" + file))
                << file << " is credited but not shipped";
    }
}

}  // namespace
}  // namespace bm
