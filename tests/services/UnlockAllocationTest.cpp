// An unlock at the end of a battle allocates nothing, whether the achievement is new or a repeat
// (the room is made at start-up), and the file still holds what it always held.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "platform/Runtime.h"
#include "platform/TestRuntime.h"
#include "platform/headless/Headless.h"
#include "services/GameService.h"
#include "support/CountingNew.h"

namespace bm {
namespace {

// Every achievement the game reports, in the order a long career might earn them.
const std::vector<long long> kEveryAchievement = {
    1038512, 1038522, 1038532, 1038542, 1038552, 1038562, 1038572, 1038582, 1038592, 1038602,
    1038612, 1038642, 1038652, 1038672, 1038692, 1038702, 1038722, 1038732, 1038742, 1038762,
    1038772, 1038782, 1038792, 1038802, 1038812, 1038822, 1038682, 1038712, 1038662};

std::string StateOnDisk(const std::filesystem::path& folder) {
    std::ifstream in(folder / GameService::kStateFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct UnlockCase {
    const char* name;
    /// The achievements file before the game starts; null for a first run.
    const char* file;
    /// Its lines, as the file is always written: every "unlocked ID DATE" line, then every
    /// "pending ID" line.
    std::vector<std::string> unlockedLines, pendingLines;
    std::vector<long long> pendingIds;
};

void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class UnlockAllocations : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockAllocations, NoneForANewUnlockOrARepeatAndTheSameBytes) {
    const UnlockCase& c = GetParam();
    test::TempDir dir;
    const std::filesystem::path folder(dir.path);
    if (c.file) std::ofstream(folder / GameService::kStateFile, std::ios::binary) << c.file;
    HeadlessBackend hb(folder.string());
    Backend backend = hb.Get();
    backend.console = nullptr;  // the console's own copies of lines are not the service's cost
    Runtime rt(backend);
    GameService service(rt);
    service.InitGameService("Brackenmaw");
    std::vector<std::string> unlocked = c.unlockedLines, pending = c.pendingLines;
    auto expected = [&] {
        std::string text;
        for (const std::string& line : unlocked) text += line + "\n";
        for (const std::string& line : pending) text += line + "\n";
        return text;
    };

    // One unlock a day through December, the run's first included.
    auto unlockOn = [&](int day, long long id) {
        hb.device.SetToday({2026, 12, day});
        const long before = test::Allocations();
        service.UnlockAchievement(id);
        const long made = test::Allocations() - before;
        unlocked.push_back("unlocked " + std::to_string(id) + " " + std::to_string(20261200 + day));
        pending.push_back("pending " + std::to_string(id));
        return made;
    };
    const long long first = kEveryAchievement.front();
    for (size_t i = 0; i < kEveryAchievement.size(); ++i) {
        const long long id = kEveryAchievement[i];
        SCOPED_TRACE(id);
        EXPECT_EQ(unlockOn(static_cast<int>(i) + 1, id), 0) << "allocations in a new unlock";
        EXPECT_EQ(StateOnDisk(folder), expected());

        // Repeats, as a rule over its threshold reports at every battle's end.
        const long before = test::Allocations();
        service.UnlockAchievement(first);
        service.UnlockAchievement(id);
        EXPECT_EQ(test::Allocations() - before, 0) << "allocations in a repeat";
    }
    EXPECT_EQ(service.ReportedThisRun().size(), 3 * kEveryAchievement.size());
    EXPECT_EQ(StateOnDisk(folder), expected()) << "a repeat writes nothing new";

    // A new start reads back every unlock with its first date, and the queue in its order.
    GameService again(rt);
    EXPECT_EQ(again.UnlockDate(first), 20261201);
    EXPECT_EQ(again.UnlockDate(1038532), 20261203);
    EXPECT_EQ(again.UnlockDate(1038662), 20261229);
    EXPECT_EQ(again.Unlocks().size(), unlocked.size());
    std::vector<long long> queue = c.pendingIds;
    queue.insert(queue.end(), kEveryAchievement.begin(), kEveryAchievement.end());
    EXPECT_EQ(again.PendingSync(), queue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockAllocations,
    ::testing::Values(UnlockCase{"FirstRun", nullptr, {}, {}, {}},
                      // Unlocks kept from another device's ids, one already sent online.
                      UnlockCase{"KeptUnlocks",
                                 "unlocked 2000001 20250101\nunlocked 2000002 20250309\npending 2000002\n",
                                 {"unlocked 2000001 20250101", "unlocked 2000002 20250309"},
                                 {"pending 2000002"},
                                 {2000002}}),
    bm::PrintedCaseName());

}  // namespace
}  // namespace bm
