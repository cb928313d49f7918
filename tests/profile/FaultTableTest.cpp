// Every way a disk can fail a read or a save, for both save files and the achievements file: what
// stays on disk, what the player is told, and that nothing the player had is lost.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "CaseName.h"
#include "ProfileWorld.h"
#include "support/FaultyFileSystem.h"

namespace bm::testing {
namespace {

namespace fs = std::filesystem;
using Call = test::FaultyFileSystem::Call;

// The second word is the sound setting, which ChangeAndSave turns off, so a good save reads "false
// false true true". The leading false shows that the old settings were carried over.
const std::string kOldSettings = "false true true true";
// Area 3 unlocked, 9000 cash, the hatchet owned: progress a first-run file would wipe.
const std::string kOldGameData =
    "2 3 34 0 1 10 0 0 9000 10 0 20261201 100 100 20 1 0 0 0 0 0 0 1 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
    "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
// The unlocked line has to survive later writes word for word: ChangeOnDisk looks for it beside
// the new unlock.
const std::string kOldAchievements = "unlocked 1038512 20260101\npending 1038512\n";

enum class File { Settings, GameData, Achievements };

// The program's own file names serve here as paths, as the key that ties a fault to one file, and
// as the text looked for in the console.
const char* NameOf(File f) {
    switch (f) {
        case File::Settings:
            return varibles::kSettingsFile;
        case File::GameData:
            return varibles::kGameDataFile;
        case File::Achievements:
            return GameService::kStateFile;
    }
    return "";
}

const std::string& OldContent(File f) {
    return f == File::Settings ? kOldSettings : f == File::GameData ? kOldGameData : kOldAchievements;
}

// Reads through the standard library and not through FaultWorld's faults, so it shows the true
// contents while a fault is still set. A missing file gives an empty string, which ChangeOnDisk
// takes as not saved.
std::string ReadDisk(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// The game's profile and service on a folder whose system calls can fail.
struct FaultWorld {
    // The order of these members matters. The backend and the file layer need the folder's path,
    // the file layer holds on to the faults, and the runtime's initializer calls MakeBackend,
    // which uses both. They are destroyed in reverse: profile, service and runtime go before the
    // files and the folder they work on.
    Folder folder;
    HeadlessBackend hb{folder.path.string()};
    test::FaultyFileSystem faults;
    FolderFiles files{folder.path.string(), faults};
    Runtime rt{MakeBackend()};
    std::unique_ptr<GameService> service;
    std::unique_ptr<varibles> profile;

    // Takes the headless backend and swaps only its file layer for the one that can fail. The
    // pointer leads into this object, so a FaultWorld has to stay where it was built.
    Backend MakeBackend() {
        Backend b = hb.Get();
        b.files = &files;
        return b;
    }
    fs::path PathOf(File f) const { return folder.path / NameOf(f); }
    // Writes straight to disk, past the faults. It has to come before Start, which does the
    // loading.
    void PutOld() {
        for (File f : {File::Settings, File::GameData, File::Achievements})
            std::ofstream(PathOf(f), std::ios::binary) << OldContent(f);
    }
    /// Start-up's loads, in start-up's order.
    void Start() {
        // The service comes first because the profile is built with it. Faults meant for loading
        // must be set before this runs, and those meant for saving after it, or they would hit the
        // wrong step.
        service = std::make_unique<GameService>(rt);
        profile = std::make_unique<varibles>(rt, *service);
        profile->LoadSavedSettings();
        profile->LoadGameData();
    }
    /// A change the player makes, saved as the game saves it.
    void ChangeAndSave(File f) {
        // Settings and game data set the same value on each call, so a repeat still asks for a
        // save of the same content. Achievements need a fresh id, taken from the list in turn.
        switch (f) {
            case File::Settings:
                profile->SetSoundOn(false);
                profile->SaveSettings();
                break;
            case File::GameData:
                profile->SetPlayerCash(777);
                profile->SaveGameData();
                break;
            case File::Achievements:
                // A new one each time: a repeat only writes after a failed write.
                service->UnlockAchievement(kNewUnlocks[unlocks++ % std::size(kNewUnlocks)]);
                break;
        }
    }
    // The first id is the one ChangeOnDisk looks for. When the first save fails and a later one
    // succeeds, that later call unlocks another id, so finding 1038532 on disk shows that the
    // failed unlock was kept in memory. With six ids, no test here calls often enough to wrap
    // round.
    static constexpr long long kNewUnlocks[] = {1038532, 1038542, 1038552, 1038562, 1038572, 1038702};
    size_t unlocks = 0;
    /// The change is in the file on disk.
    bool ChangeOnDisk(File f) const {
        // A save must hold both the change and the old progress. For game data that means 59
        // words, with the cash in word 8 now 777 and word 2 still the 34 of the old file. A save
        // made from first-run values would fail the second half.
        const std::string now = ReadDisk(PathOf(f));
        switch (f) {
            case File::Settings:
                return now == "false false true true";
            case File::GameData:
                return Split(now).size() == 59 && Split(now)[8] == "777" && Split(now)[2] == "34";
            case File::Achievements:
                return now.find("unlocked 1038512 20260101") != std::string::npos &&
                       now.find("unlocked 1038532") != std::string::npos;
        }
        return false;
    }
    /// The titles of every open alert, each answered.
    std::vector<std::string> TakeAlerts() {
        // The title is copied before the answer, and the alert isn't touched afterwards. Taking
        // the alerts also clears them, so a later call sees only those raised since.
        std::vector<std::string> titles;
        while (const AlertState* a = rt.CurrentAlert()) {
            titles.push_back(a->title);
            rt.AnswerAlert(1);
        }
        return titles;
    }
    bool Logged(const std::string& part) {
        for (const std::string& line : hb.console.Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

// ---- reads that fail

struct ReadCase {
    // One way a file can be unreadable at start-up. The injection runs after the old files are
    // written and before they are loaded.
    const char* what;
    File file;
    std::function<void(FaultWorld&)> inject;
    // Matched right after an opening bracket and with no closing one, so it may be just the
    // beginning of the logged reason.
    const char* reason;  // in the console line
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << NameOf(c.file) << ": " << c.what; }

class UnreadableFile : public ::testing::TestWithParam<ReadCase> {};

// A file that can't be read may still hold the player's progress, so the run must refuse to save
// over it: play starts from first-run values, and writing those would wipe the old ones. The same
// run has to go on saving the other two files.
TEST_P(UnreadableFile, IsNeverWrittenOverAndThePlayerIsTold) {
    const ReadCase& c = GetParam();
    FaultWorld w;
    w.PutOld();
    c.inject(w);
    w.Start();
    // All three files are loaded but one is unreadable, so exactly one alert is expected, not one
    // per attempt or per file.
    EXPECT_EQ(w.TakeAlerts(), std::vector<std::string>{"CANNOT READ SAVE"}) << "told once";
    EXPECT_TRUE(w.Logged(std::string("Could not read ") + w.PathOf(c.file).string() + " (" + c.reason))
        << "one line with the path and the reason";

    // Play goes on from first-run values, and no save of the run touches the file.
    w.ChangeAndSave(c.file);
    w.ChangeAndSave(c.file);
    EXPECT_TRUE(w.TakeAlerts().empty()) << "a refused save tells nothing more";
    w.faults.Clear();
    // The fault is gone by now and a write would succeed. The file must still be left alone, as
    // what is in memory never came from it.
    w.ChangeAndSave(c.file);
    // symlink_status looks at the link itself, not at its target. That keeps ReadDisk away from
    // the device case, where reading /dev/zero would never end, and from the FIFO, where opening
    // would wait for a writer.
    if (fs::is_regular_file(fs::symlink_status(w.PathOf(c.file)))) {
        EXPECT_EQ(ReadDisk(w.PathOf(c.file)), OldContent(c.file));
    } else {
        EXPECT_TRUE(fs::exists(fs::symlink_status(w.PathOf(c.file)))) << "what stood there still does";
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(w.PathOf(c.file))));
    }
    // A ".damaged" copy belongs to a repair of contents that were read. Here there was nothing to
    // repair.
    EXPECT_FALSE(fs::exists(w.PathOf(c.file).string() + ".damaged")) << "nothing was mended";

    // The other files were read and save as ever.
    for (File other : {File::Settings, File::GameData, File::Achievements}) {
        if (other == c.file) continue;
        w.ChangeAndSave(other);
        EXPECT_TRUE(w.ChangeOnDisk(other)) << NameOf(other);
    }
}

// Builds 21 cases: three files times seven faults. The injections copy the name or the File value,
// because they run long after the loop variables are gone.
std::vector<ReadCase> ReadCases() {
    std::vector<ReadCase> cases;
    for (File f : {File::Settings, File::GameData, File::Achievements}) {
        const std::string name = NameOf(f);
        cases.push_back({"open refused", f,
                         [name](FaultWorld& w) { w.faults.Fail(Call::Open, EACCES, name); },
                         "open: Permission denied"});
        cases.push_back({"open I/O error", f, [name](FaultWorld& w) { w.faults.Fail(Call::Open, EIO, name); },
                         "open: Input/output error"});
        cases.push_back({"read fails part-way", f,
                         [name](FaultWorld& w) { w.faults.Fail(Call::Read, EIO, name); },
                         "read: Input/output error"});
        cases.push_back({"a folder in its place", f,
                         [f](FaultWorld& w) {
                             fs::remove(w.PathOf(f));
                             fs::create_directory(w.PathOf(f));
                         },
                         "a folder stands in its place"});
        // Opening a FIFO for reading waits for a writer: start-up must not.
        cases.push_back({"a FIFO in its place", f,
                         [f](FaultWorld& w) {
                             alarm(20);  // a read that waits fails the test instead of hanging it
                             fs::remove(w.PathOf(f));
                             // A failed ASSERT returns only from this lambda, and it compiles here
                             // because the lambda returns void.
                             ASSERT_EQ(mkfifo(w.PathOf(f).c_str(), 0644), 0);
                         },
                         "a FIFO stands in its place"});
        cases.push_back({"a link to a device in its place", f,
                         [f](FaultWorld& w) {
                             fs::remove(w.PathOf(f));
                             // Opening this link works and reading it gives zeros without end, so
                             // neither call reports an error. Only a look at the kind of file can
                             // refuse it.
                             fs::create_symlink("/dev/zero", w.PathOf(f));
                         },
                         "a device stands in its place"});
        cases.push_back({"a socket in its place", f,
                         [f](FaultWorld& w) {
                             fs::remove(w.PathOf(f));
                             // Binding a Unix socket to a path creates a socket node there, which
                             // is the only aim here; nothing ever listens or connects.
                             const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
                             sockaddr_un at{};
                             at.sun_family = AF_UNIX;
                             const std::string path = w.PathOf(f).string();
                             // sun_path is a fixed array, so a long temporary folder could
                             // overflow it. Strictly less leaves room for the terminating zero
                             // that the copy below includes.
                             ASSERT_LT(path.size(), sizeof at.sun_path);
                             std::memcpy(at.sun_path, path.c_str(), path.size() + 1);
                             ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
                             // Closing the descriptor leaves the node on disk, so start-up still
                             // finds a socket in the file's place.
                             close(sock);
                         },
                         "a socket stands in its place"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFile, ::testing::ValuesIn(ReadCases()), bm::PrintedCaseName());

TEST(UnreadableFile, IsReadAsEverOnceReadableAgain) {
    // Lives outside the block so that the file outlasts the first world and can be handed to the
    // second, as after a restart.
    Folder shared;
    {
        FaultWorld w;
        w.PutOld();
        w.faults.Fail(Call::Open, EIO, varibles::kGameDataFile);
        w.Start();
        // If the refusal failed, this would write the first-run values over the file, and the
        // cash, area and weapon level checked below would be gone.
        w.profile->SaveGameData();
        fs::copy_file(w.PathOf(File::GameData), shared.path / varibles::kGameDataFile);
    }
    ProfileWorld next;
    fs::copy_file(shared.path / varibles::kGameDataFile, next.folder.path / varibles::kGameDataFile);
    next.Load();
    EXPECT_EQ(next.profile.GetPlayerCash(), 9000);
    EXPECT_EQ(next.profile.GetHighestLevelUnlocked(), 3);
    EXPECT_EQ(next.profile.GetWeaponsLevelArray(2), 4);
}

// ---- saves that fail

struct SaveCase {
    const char* what;
    File file;
    // Runs after Start, unlike the injection of a ReadCase: the files load well and only the
    // saving goes wrong.
    std::function<void(FaultWorld&)> inject;
    /// The save goes through after all (the fault is one the writer must cope with).
    bool saves;
    const char* reason;  // in the console line and the notice, when the save fails
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << NameOf(c.file) << ": " << c.what; }

class FailingSave : public ::testing::TestWithParam<SaveCase> {};

// Follows one file through a whole failure: the first failed save raises a notice, a second is
// only logged, a good one reports the recovery, and a new failure raises a notice again. Cases the
// writer must cope with leave early, once the save is seen on disk.
TEST_P(FailingSave, KeepsTheOldFileAndTellsThePlayerOncePerStreak) {
    const SaveCase& c = GetParam();
    FaultWorld w;
    w.PutOld();
    w.Start();
    ASSERT_TRUE(w.TakeAlerts().empty());
    c.inject(w);
    w.ChangeAndSave(c.file);
    if (c.saves) {
        EXPECT_TRUE(w.ChangeOnDisk(c.file));
        EXPECT_TRUE(w.TakeAlerts().empty());
        // A link counts as a link here, not as the file it points to, so this fails if the save
        // was written through the link and didn't replace it.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(w.PathOf(c.file))))
            << "the save is a file of its own";
        for (const auto& e : fs::directory_iterator(w.folder.path))
            if (e.path().filename().string().starts_with("victim")) {
                // Only the link cases create a victim file; in the others the loop finds none and
                // checks nothing.
                EXPECT_EQ(ReadDisk(e.path()), "not the game's") << "a link made a save write elsewhere";
            }
        return;
    }
    EXPECT_FALSE(w.ChangeOnDisk(c.file));
    // Some cases take the old file away themselves, by removing its folder or putting a folder in
    // its place. Only where a file still stands is there old content to compare.
    if (fs::is_regular_file(w.PathOf(c.file))) {
        EXPECT_EQ(ReadDisk(w.PathOf(c.file)), OldContent(c.file));
    }
    EXPECT_TRUE(w.Logged(std::string("Could not save ") + NameOf(c.file) + " in " + w.folder.path.string() +
                         " (" + c.reason))
        << "the reason is logged";
    EXPECT_EQ(w.TakeAlerts(), std::vector<std::string>{"NOT SAVED"});

    // The streak goes on: logged again, no second notice.
    w.hb.console.TakeNew();
    w.ChangeAndSave(c.file);
    EXPECT_TRUE(w.TakeAlerts().empty());
    int failures = 0;
    for (const std::string& line : w.hb.console.TakeNew())
        failures += line.find(std::string("Could not save ") + NameOf(c.file)) != std::string::npos ? 1 : 0;
    // At least one line, so a save that logs more than one attempt still passes.
    EXPECT_GE(failures, 1);

    // Once the disk is well again, the next save writes what is in memory: nothing was lost.
    w.faults.Clear();
    // Clearing the faults doesn't undo a real folder standing where the file goes, so the test
    // takes it away. The other cases need only the Clear.
    if (fs::is_directory(w.PathOf(c.file))) fs::remove(w.PathOf(c.file));
    w.ChangeAndSave(c.file);
    EXPECT_TRUE(w.ChangeOnDisk(c.file));
    EXPECT_TRUE(w.Logged(std::string("Saved ") + NameOf(c.file) + " again"));
    for (const auto& e : fs::directory_iterator(w.folder.path))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << "no temporary file is left";

    // And a new streak is told again.
    w.faults.Fail(Call::Rename, EIO, NameOf(c.file));
    // Shows that the good save ended the streak: the notice was held back at the second failure
    // and has to come back here.
    w.ChangeAndSave(c.file);
    EXPECT_EQ(w.TakeAlerts(), std::vector<std::string>{"NOT SAVED"});
}

// Builds 42 cases: three files times fourteen faults. The reasons name the step that failed:
// creating the temporary file, writing, flushing, closing, renaming. The old file is replaced only
// by the rename, so a failure at any of these steps leaves it whole.
std::vector<SaveCase> SaveCases() {
    std::vector<SaveCase> cases;
    for (File f : {File::Settings, File::GameData, File::Achievements}) {
        const std::string name = NameOf(f);
        // Makes an injector for one call and one error, bound to this file's name. It copies what
        // it needs because the cases outlive the loop.
        auto fail = [name](Call call, int error) {
            return [name, call, error](FaultWorld& w) { w.faults.Fail(call, error, name); };
        };
        cases.push_back({"temporary file refused", f, fail(Call::Open, EACCES), false,
                         "creating a temporary file: Permission denied"});
        cases.push_back({"disk full at open", f, fail(Call::Open, ENOSPC), false,
                         "creating a temporary file: No space left on device"});
        cases.push_back({"write I/O error", f, fail(Call::Write, EIO), false, "writing: Input/output error"});
        cases.push_back({"disk full while writing", f, fail(Call::Write, ENOSPC), false,
                         "writing: No space left on device"});
        // A write may take fewer bytes than it was given without that being an error. The writer
        // has to go on from where it stopped, so this save must come out complete.
        cases.push_back(
            {"short writes", f, [name](FaultWorld& w) { w.faults.ShortWrites(3, name); }, true, ""});
        // An error here means the data may not have reached the disk, so the rename must not
        // follow and put a doubtful file in place of a good one.
        cases.push_back(
            {"fsync I/O error", f, fail(Call::Fsync, EIO), false, "flushing to disk: Input/output error"});
        cases.push_back({"close I/O error", f, fail(Call::Close, EIO), false, "closing: Input/output error"});
        // Must be reported as a failed save, not worked round by writing over the old file, which
        // could leave it half written.
        cases.push_back({"rename across devices", f, fail(Call::Rename, EXDEV), false,
                         "renaming: Invalid cross-device link"});
        cases.push_back(
            {"rename refused", f, fail(Call::Rename, EACCES), false, "renaming: Permission denied"});
        // The writer has to make the folder again and save from memory. ChangeOnDisk asks for the
        // old values too, though no file is left to take them from.
        cases.push_back(
            {"folder removed", f, [](FaultWorld& w) { fs::remove_all(w.folder.path); }, true, ""});
        // The fault is tied to the folder's own name, as it is the making of that folder that has
        // to fail.
        cases.push_back({"folder removed and cannot be made", f,
                         [](FaultWorld& w) {
                             fs::remove_all(w.folder.path);
                             w.faults.Fail(Call::Mkdir, EACCES, w.folder.path.filename().string());
                         },
                         false, "making the folder: Permission denied"});
        cases.push_back({"a folder in place of the file", f,
                         [f](FaultWorld& w) {
                             fs::remove(w.PathOf(f));
                             fs::create_directory(w.PathOf(f));
                         },
                         false, "renaming: Is a directory"});
        // Renaming over a link replaces the link and leaves its target alone. So the save
        // succeeds, and the victim must still hold its own text.
        cases.push_back({"a link in place of the file", f,
                         [f](FaultWorld& w) {
                             const fs::path outside = w.folder.path / "victim.txt";
                             std::ofstream(outside) << "not the game's";
                             fs::remove(w.PathOf(f));
                             fs::create_symlink(outside, w.PathOf(f));
                         },
                         true, ""});
        cases.push_back({"a link planted at the temporary name", f,
                         [name](FaultWorld& w) {
                             const fs::path outside = w.folder.path / ("victim-" + name);
                             std::ofstream(outside) << "not the game's";
                             // The dots round the name pick out the temporary file, not the save
                             // itself. The writer must neither follow this link nor give up
                             // because of it.
                             w.faults.PlantLinkAtTemporary("/." + name + ".", outside.string());
                         },
                         true, ""});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingSave, ::testing::ValuesIn(SaveCases()), bm::PrintedCaseName());

// Sets both traps in one save: the link at the temporary name could send the data elsewhere while
// writing, the one at the final name when the file is put in place.
TEST(FailingSave, LinksNeverMakeASaveWriteElsewhere) {
    FaultWorld w;
    w.PutOld();
    w.Start();
    const fs::path victim = w.folder.path / "victim.txt";
    std::ofstream(victim) << "not the game's";
    // A link where the save goes, and one where the next temporary file goes.
    fs::remove(w.PathOf(File::GameData));
    fs::create_symlink(victim, w.PathOf(File::GameData));
    w.faults.PlantLinkAtTemporary(std::string("/.") + varibles::kGameDataFile + ".", victim.string());
    w.ChangeAndSave(File::GameData);
    EXPECT_EQ(ReadDisk(victim), "not the game's");
    // The link is gone and a file of the game's own stands there, which is why the change can be
    // found at this path.
    EXPECT_FALSE(fs::is_symlink(w.PathOf(File::GameData)));
    EXPECT_TRUE(w.ChangeOnDisk(File::GameData));
}

// ---- repairs whose copy cannot be kept

const std::string kDamagedSettings = "false true maybe true";
// Area 3, 9000 cash, and a weapon level past 99 that loading must mend.
const std::string kDamagedGameData =
    "2 3 34 0 1 10 0 0 9000 10 0 20261201 100 100 20 1 0 0 0 0 0 0 1 400 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
    "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
// The first line is good and the second can't be understood. A repair has to keep the unlock and
// drop only the rest.
const std::string kDamagedAchievements = "unlocked 1038512 20260101\nnot an unlock\n";

const std::string& DamagedContent(File f) {
    return f == File::Settings   ? kDamagedSettings
           : f == File::GameData ? kDamagedGameData
                                 : kDamagedAchievements;
}

// No reason is kept here, as the failures of the copy all lead to the same alert and the same
// start of a console line.
struct RepairCase {
    const char* what;
    File file;
    std::function<void(FaultWorld&)> inject;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << NameOf(c.file) << ": " << c.what; }

class RepairWithoutCopy : public ::testing::TestWithParam<RepairCase> {};

// A repair may overwrite the original only once a copy of it is kept. When the copy fails, the
// original is the sole record of what the player had, so the mended values are used in memory and
// not written for the rest of the run.
TEST_P(RepairWithoutCopy, KeepsTheOriginalAndPlaysOnTheMendedValues) {
    const RepairCase& c = GetParam();
    FaultWorld w;
    w.PutOld();
    // Replaces one of the three good files just written, so the other two load without trouble.
    // The fault has to be set before Start, since the copy is attempted while loading.
    std::ofstream(w.PathOf(c.file), std::ios::binary) << DamagedContent(c.file);
    c.inject(w);
    w.Start();
    EXPECT_EQ(w.TakeAlerts(), std::vector<std::string>{"SAVE NOT REPAIRED"});
    EXPECT_TRUE(w.Logged("Could not keep a copy of " + std::string(NameOf(c.file))));

    // The mended values are in play...
    switch (c.file) {
        case File::Settings:
            EXPECT_FALSE(w.profile->GetMusicOn());
            EXPECT_FALSE(w.profile->GetBloodOn()) << "a word other than true reads as off";
            break;
        case File::GameData:
            // The stored level of 400 is brought down to the limit of 99, while the cash in the
            // same file comes through unchanged.
            EXPECT_EQ(w.profile->GetWeaponsLevelArray(2), 99);
            EXPECT_EQ(w.profile->GetPlayerCash(), 9000);
            break;
        case File::Achievements:
            EXPECT_TRUE(w.service->IsUnlocked(1038512));
            break;
    }
    // ...and no save of the run writes them over the original, even once the disk is well.
    w.ChangeAndSave(c.file);
    w.faults.Clear();
    w.ChangeAndSave(c.file);
    // Compares the whole file, so even a write of nothing but the mended part would show. The
    // first save ran with the fault set and the second without it, and neither may touch the
    // original.
    EXPECT_EQ(ReadDisk(w.PathOf(c.file)), DamagedContent(c.file));
    EXPECT_TRUE(w.TakeAlerts().empty());
    for (File other : {File::Settings, File::GameData, File::Achievements}) {
        if (other == c.file) continue;
        w.ChangeAndSave(other);
        EXPECT_TRUE(w.ChangeOnDisk(other)) << NameOf(other);
    }
}

// Builds nine cases. The faults are tied to the ".damaged" name and not to the file's own, so the
// original can still be read and mended and only the copy fails.
std::vector<RepairCase> RepairCases() {
    std::vector<RepairCase> cases;
    for (File f : {File::Settings, File::GameData, File::Achievements}) {
        const std::string copy = std::string(NameOf(f)) + ".damaged";
        cases.push_back({"a folder where the copy goes", f,
                         [copy](FaultWorld& w) { fs::create_directory(w.folder.path / copy); }});
        cases.push_back({"disk full for the copy", f,
                         [copy](FaultWorld& w) { w.faults.Fail(Call::Write, ENOSPC, copy); }});
        cases.push_back(
            {"copy refused", f, [copy](FaultWorld& w) { w.faults.Fail(Call::Open, EACCES, copy); }});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, RepairWithoutCopy, ::testing::ValuesIn(RepairCases()), bm::PrintedCaseName());

// ---- a failed save is tried again by any later save

class RetriedSave : public ::testing::TestWithParam<File> {};

// A failed save must not wait for the player to change the same thing again: once the disk works,
// saving any other file has to write it as well.
TEST_P(RetriedSave, AnySaveAfterTheDiskRecoversWritesIt) {
    const File failed = GetParam();
    FaultWorld w;
    w.PutOld();
    w.Start();
    // Given without a file name, unlike the faults in the tables above, to stand for a disk that
    // is full for everything.
    w.faults.Fail(Call::Write, ENOSPC);  // a full disk
    w.ChangeAndSave(failed);
    EXPECT_EQ(w.TakeAlerts(), std::vector<std::string>{"NOT SAVED"});
    EXPECT_FALSE(w.ChangeOnDisk(failed));
    w.faults.Clear();
    // The next save is of another file: it writes the failed one too.
    for (File other : {File::Settings, File::GameData, File::Achievements}) {
        // Saves just one other file, the first in the list that didn't fail: game data after
        // failed settings, settings otherwise. The failed file is never saved by name again.
        if (other == failed) continue;
        w.ChangeAndSave(other);
        break;
    }
    EXPECT_TRUE(w.ChangeOnDisk(failed)) << "a restart would have lost it";
    EXPECT_TRUE(w.Logged(std::string("Saved ") + NameOf(failed) + " again"));
}

INSTANTIATE_TEST_SUITE_P(EveryFile, RetriedSave,
                         ::testing::Values(File::Settings, File::GameData, File::Achievements),
                         [](const ::testing::TestParamInfo<File>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so they are spelled out here and not taken from the file
                             // names.
                             return std::string(param.param == File::Settings   ? "Settings"
                                                : param.param == File::GameData ? "GameData"
                                                                                : "Achievements");
                         });

}  // namespace
}  // namespace bm::testing
