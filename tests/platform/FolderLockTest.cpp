// The lock that keeps a second copy of the game off a documents folder: it holds only when it can
// be sure, it is checked before every save, and start-up sweeps away only the game's own leftovers.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "CaseName.h"
#include "TestRuntime.h"
#include "app/Startup.h"
#include "platform/FolderFiles.h"
#include "platform/headless/Headless.h"
#include "profile/varibles.h"

namespace bm {
namespace {

namespace fs = std::filesystem;

// The bytes come back unchanged, and a file that is missing or cannot be opened reads as an empty
// string.
std::string ReadDisk(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The effective user decides here, because root passes the permission checks that some cases rely
// on.
bool RunningAsRoot() { return ::geteuid() == 0; }

// ---- what stands at the lock's name

struct LockCase {
    const char* what;
    // Runs before the lock is made, so the lock meets the obstacle on its first try.
    std::function<void(const fs::path& folder)> plant;
    const char* reason;  // in the reason the lock gives
    bool needsNonRoot = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LockCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.what; }

class UnprovableLock : public ::testing::TestWithParam<LockCase> {};

// The same obstacle is met twice, first by a bare FolderLock and then by a whole game on the same
// folder. The reason the lock gives must reach the player in the alert's message.
TEST_P(UnprovableLock, FailsClosedAndTheGameWritesNothing) {
    const LockCase& c = GetParam();
    if (c.needsNonRoot && RunningAsRoot()) GTEST_SKIP() << "permissions do not hold for root";
    test::TempDir dir;
    const fs::path folder = dir.path;
    const fs::path elsewhere = folder / "elsewhere.txt";
    // The link case points at this file, so a lock that followed the link and wrote there would
    // change its content, which is compared at the end.
    std::ofstream(elsewhere) << "not the game's";
    // Opening a FIFO can block until something opens its other end. SIGALRM ends the process by
    // default, so such a wait lasts 20 seconds at most.
    alarm(20);  // a lock that waits fails the test instead of hanging it
    c.plant(folder);

    FolderLock lock(folder.string());
    EXPECT_EQ(lock.GetState(), FolderLock::State::Unavailable);
    EXPECT_NE(lock.Reason().find(c.reason), std::string::npos) << lock.Reason();
    std::string why;
    // A lock that was never had must also refuse the check made before a save, not just report its
    // state.
    EXPECT_FALSE(lock.StillAlone(why));

    // The game says so, reads and writes nothing, and its Quit button quits.
    HeadlessBackend backend(folder.string());
    GameApp app(backend.Get());
    app.Start();
    EXPECT_TRUE(app.Blocked());
    EXPECT_FALSE(app.Started());
    const AlertState* alert = app.rt().CurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "CANNOT LOCK SAVES");
    EXPECT_NE(alert->message.find(c.reason), std::string::npos) << alert->message;
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"Quit"});
    app.rt().AnswerAlert(1);
    // "Quit" is the sole button, so a blocked game offers no way on into play.
    EXPECT_TRUE(backend.device.QuitRequested());
    EXPECT_FALSE(fs::exists(folder / varibles::kGameDataFile));
    EXPECT_FALSE(fs::exists(folder / varibles::kSettingsFile));
    EXPECT_EQ(ReadDisk(elsewhere), "not the game's");
    // Cancels the pending alarm, which would otherwise strike during a later test in the same
    // process.
    alarm(0);
    // Permissions back, so the folder can go.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
}

// The link to nowhere is a case of its own because an open that may create files follows such a
// link and creates its target. The two permission cases set needsNonRoot.
std::vector<LockCase> LockCases() {
    // The lambdas copy this string, since they run long after this function has returned.
    const std::string name = FolderLock::kFileName;
    return {
        {"a folder at the lock's name", [name](const fs::path& f) { fs::create_directory(f / name); },
         "a folder stands in its place"},
        {"a link at the lock's name",
         [name](const fs::path& f) { fs::create_symlink(f / "elsewhere.txt", f / name); },
         "a link stands in its place"},
        {"a link to nowhere at the lock's name",
         [name](const fs::path& f) { fs::create_symlink(f / "nowhere", f / name); },
         "a link stands in its place"},
        {"a FIFO at the lock's name", [name](const fs::path& f) { mkfifo((f / name).c_str(), 0644); },
         "a FIFO stands in its place"},
        {"a lock file the player cannot write",
         [name](const fs::path& f) {
             std::ofstream(f / name) << "";
             // The file must be written first and lose its write permission afterwards. The folder
             // stays writable, so it is the lock file itself that refuses.
             fs::permissions(f / name, fs::perms::owner_read);
         },
         "Permission denied", true},
        {"a read-only folder with no lock file",
         [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec); },
         "Permission denied", true},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, UnprovableLock, ::testing::ValuesIn(LockCases()), bm::PrintedCaseName());

// ---- a lock taken, then undermined while the game runs

struct LossCase {
    const char* what;
    // Runs while the first lock is held and one save has already been written.
    std::function<void(const fs::path& folder)> undermine;
    /// Another copy takes the folder (or another lock holds the file) before the next save.
    std::function<std::shared_ptr<void>(const fs::path& folder)> other;
    /// The next save goes on (the lock is taken again), else it is refused for the rest of the run.
    bool saves;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.what; }

class LostLock : public ::testing::TestWithParam<LossCase> {};

// The next write decides. If nobody else can have the folder, the lock is taken again and the
// write goes through; if another copy may have it, this write and later ones are refused, even
// once the other copy has gone.
TEST_P(LostLock, IsTakenAgainOnlyWhereNoOtherCopyCanBe) {
    const LossCase& c = GetParam();
    test::TempDir dir;
    // The lock sits on a subfolder so that a case can delete or rename it whole, with the renamed
    // "-old" folder still inside the temporary one.
    const fs::path folder = fs::path(dir.path) / "docs";
    fs::create_directories(folder);
    FolderLock lock(folder.string());
    ASSERT_EQ(lock.GetState(), FolderLock::State::Held);
    FolderFiles files(folder.string());
    // From here a write depends on the lock. The lock is declared before the files object and so
    // is destroyed after it, which keeps this pointer valid.
    files.SetGuard(&lock);
    ASSERT_TRUE(files.WriteFile("save.txt", "first").ok);

    c.undermine(folder);
    // The other holder comes after the damage, since it needs the name that was just freed. It
    // keeps its hold for as long as this pointer lives.
    std::shared_ptr<void> other = c.other ? c.other(folder) : nullptr;
    // Read after the damage and the other copy, so it is what the refused write must leave alone:
    // "first" where only the lock file changed, "another copy's" in the replaced folder, and empty
    // where there is no save.
    const std::string before = fs::exists(folder / "save.txt") ? ReadDisk(folder / "save.txt") : "";
    const FileWrite next = files.WriteFile("save.txt", "second");
    EXPECT_EQ(next.ok, c.saves) << next.reason;
    if (c.saves) {
        EXPECT_EQ(ReadDisk(folder / "save.txt"), "second");
        // Held again: a second copy now is kept out.
        FolderLock second(folder.string());
        // A write that merely skipped the check would leave the folder free, and this second lock
        // would be Held.
        EXPECT_EQ(second.GetState(), FolderLock::State::HeldElsewhere);
        // The failed attempt of the second copy must not have disturbed the lock taken again.
        EXPECT_TRUE(files.WriteFile("save.txt", "third").ok);
        return;
    }
    EXPECT_NE(next.reason.find("only copy"), std::string::npos) << next.reason;
    EXPECT_NE(next.reason.find("nothing more is saved"), std::string::npos) << next.reason;
    // Lets the other copy go, so the folder is free again. The refusal must still stand, because
    // that copy may have saved in the meantime and those saves would be written over.
    other.reset();
    EXPECT_FALSE(files.WriteFile("save.txt", "third").ok) << "the proof is gone for the rest of the run";
    // The refusal covers the folder and not just the file whose write failed.
    EXPECT_FALSE(files.WriteFile("other.txt", "x").ok);
    if (!before.empty()) {
        EXPECT_EQ(ReadDisk(folder / "save.txt"), before) << "what is there is not written over";
    }
}

// Makes the folder again if it is gone and holds its lock until the returned pointer is reset. The
// shared_ptr<void> still destroys a FolderLock, because make_shared recorded the real type.
std::shared_ptr<void> SecondCopy(const fs::path& folder) {
    fs::create_directories(folder);
    auto second = std::make_shared<FolderLock>(folder.string());
    EXPECT_EQ(second->GetState(), FolderLock::State::Held) << "the second copy got in on the new folder";
    return second;
}

// What separates the outcomes is evidence of another copy. A missing lock file or an empty new
// folder shows none, so saving goes on. A lock held by someone else, or a save this run did not
// write, is enough to stop it.
std::vector<LossCase> LossCases() {
    const std::string name = FolderLock::kFileName;
    return {
        {"the lock file removed", [name](const fs::path& f) { fs::remove(f / name); }, nullptr, true},
        {"the lock file replaced",
         [name](const fs::path& f) {
             fs::remove(f / name);
             // The same name now leads to a different file, so a lock on the old one says nothing
             // about who may hold the new one.
             std::ofstream(f / name) << "";
         },
         nullptr, true},
        {"the folder removed", [](const fs::path& f) { fs::remove_all(f); }, nullptr, true},
        {"the folder replaced by an empty one",
         [](const fs::path& f) {
             // A renamed folder keeps its identity, so a descriptor opened in it still refers to
             // "-old" while the path leads to the new folder.
             fs::rename(f, f.string() + "-old");
             fs::create_directories(f);
         },
         nullptr, true},
        {"the folder removed and a second copy on the new one", [](const fs::path& f) { fs::remove_all(f); },
         SecondCopy, false},
        {"the folder replaced by one with another copy's saves",
         [](const fs::path& f) {
             fs::rename(f, f.string() + "-old");
             fs::create_directories(f);
             // No one holds a lock here. The foreign save alone must cause the refusal, since
             // writing would destroy it.
             std::ofstream(f / "save.txt") << "another copy's";
         },
         nullptr, false},
        {"the lock file replaced by one another program holds",
         [name](const fs::path& f) { fs::remove(f / name); },
         [name](const fs::path& f) {
             // As a copy that locks only the file would.
             const int fd = ::open((f / name).c_str(), O_RDWR | O_CREAT, 0644);
             // A flock belongs to the open file and not to the process, so this separate open
             // conflicts with the game's lock as another program's would. LOCK_NB makes a conflict
             // fail at once instead of waiting.
             EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
             // The deleter runs when the last owner goes, even though the stored pointer is null,
             // and closing the descriptor releases the flock. Testing this pointer for truth would
             // give false although it holds something.
             return std::shared_ptr<void>(static_cast<void*>(nullptr), [fd](void*) { ::close(fd); });
         },
         false},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, LostLock, ::testing::ValuesIn(LossCases()), bm::PrintedCaseName());

// Two locks in one process exclude each other just as two copies of the game do, which is what
// lets the other tests use a second FolderLock as the second copy. Leaving the inner block frees
// the folder.
TEST(FolderLock, HeldOnceAndFreeAgainWhenItGoes) {
    test::TempDir dir;
    {
        FolderLock first(dir.path);
        ASSERT_EQ(first.GetState(), FolderLock::State::Held);
        std::string why;
        EXPECT_TRUE(first.StillAlone(why)) << why;
        FolderLock second(dir.path);
        EXPECT_EQ(second.GetState(), FolderLock::State::HeldElsewhere);
    }
    FolderLock after(dir.path);
    EXPECT_EQ(after.GetState(), FolderLock::State::Held);
}

// Follows one running game through a normal save, a repairable loss and a final one, to show that
// the profile's saves really pass through the lock.
TEST(FolderLock, TheGameSavesUnderItAndStopsWhenItIsLost) {
    test::TempDir dir;
    const fs::path folder = fs::path(dir.path) / "docs";
    fs::create_directories(folder);
    HeadlessBackend backend(folder.string());
    GameApp app(backend.Get());
    app.Start();
    ASSERT_TRUE(app.Started());
    app.game().profile.SetPlayerCash(1234);
    app.game().profile.SaveGameData();
    // The spaces around the number keep it from matching inside a longer one such as 12345.
    EXPECT_NE(ReadDisk(folder / varibles::kGameDataFile).find(" 1234 "), std::string::npos);
    while (app.rt().CurrentAlert()) app.rt().AnswerAlert(1);

    // The lock file removed: made again, and the save goes on.
    fs::remove(folder / FolderLock::kFileName);
    app.game().profile.SetPlayerCash(2345);
    app.game().profile.SaveGameData();
    EXPECT_EQ(app.rt().CurrentAlert(), nullptr);
    EXPECT_NE(ReadDisk(folder / varibles::kGameDataFile).find(" 2345 "), std::string::npos);

    // The folder removed and another copy on the new one: this one stops and says so.
    fs::remove_all(folder);
    fs::create_directories(folder);
    FolderLock second(folder.string());
    ASSERT_EQ(second.GetState(), FolderLock::State::Held);
    // Stands for a save by the second copy; the refused save of 999 must leave it as it is.
    std::ofstream(folder / varibles::kGameDataFile) << "the second copy's";
    app.game().profile.SetPlayerCash(999);
    app.game().profile.SaveGameData();
    const AlertState* alert = app.rt().CurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "NOT SAVED");
    EXPECT_NE(alert->message.find("only copy"), std::string::npos) << alert->message;
    EXPECT_EQ(ReadDisk(folder / varibles::kGameDataFile), "the second copy's");
}

// ---- the sweep of leftovers

pid_t GonePid() {
    // The child ends at once, and _exit keeps it from running the exit handlers and flushing the
    // buffers it shares with the test.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child still occupies its process number and would look
    // alive.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(Leftovers, OnlyTheGamesOwnOfAProcessThatIsGoneAreRemoved) {
    test::TempDir dir;
    const fs::path folder = dir.path;
    const std::string gone = std::to_string(GonePid());
    // The parent process is still there while the test runs and is not the test itself, so its
    // number stands for another living writer.
    const std::string alive = std::to_string(::getppid());
    const std::vector<std::string> removed = {
        ".ZombieGameData.txt." + gone + ".1.3fa9c0de11.tmp",
        ".ZombieSettingsData.txt." + gone + ".17.0.tmp",
        ".GameServiceAchievements.txt." + gone + ".2.abcdef.tmp",
    };
    // After the first, each name breaks the pattern of dot, file name, process number, counter,
    // hexadecimal part and ".tmp" in some way: parts missing, "x" as the counter, an empty file
    // name or no leading dot.
    const std::vector<std::string> kept = {
        ".ZombieGameData.txt." + alive + ".1.3fa9c0de11.tmp",  // its process may be writing it
        ".notes.tmp",                                          // not the game's
        ".editor-swap.tmp",
        ".ZombieGameData.txt.tmp",
        ".ZombieGameData.txt." + gone + ".x.1.tmp",
        ".." + gone + ".1.1.tmp",
        "ZombieGameData.txt." + gone + ".1.1.tmp",
    };
    for (const auto& name : removed) std::ofstream(folder / name) << "half";
    for (const auto& name : kept) std::ofstream(folder / name) << "someone's";
    FolderFiles files(folder.string());
    files.RemoveLeftovers();
    for (const auto& name : removed) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

TEST(Leftovers, AWriteNamesItsTemporaryFileSoTheSweepKnowsIt) {
    long pid = 0;
    // Read from the end, the name gives "ff", then 4, then the process number 123, so the dot
    // inside "ZombieGameData.txt" does no harm.
    EXPECT_TRUE(FolderFiles::IsTemporaryName(".ZombieGameData.txt.123.4.ff.tmp", pid));
    EXPECT_EQ(pid, 123);
    // With one part too few the name is not taken as the game's, so the sweep leaves such a file
    // alone.
    EXPECT_FALSE(FolderFiles::IsTemporaryName(".ZombieGameData.txt.123.4.tmp", pid));
    // Zero is no process of its own; kill, for one, takes it to mean the caller's whole process
    // group.
    EXPECT_FALSE(FolderFiles::IsTemporaryName(".a.0.4.ff.tmp", pid));
}

}  // namespace
}  // namespace bm
