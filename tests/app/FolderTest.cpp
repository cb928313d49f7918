// The documents folder at start-up: one copy of the game at a time, where the saves go said out
// loud, and a stand-in folder said to the player.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "platform/FolderFiles.h"
#include "profile/varibles.h"

namespace bm::test {
namespace {

// Matches part anywhere within one console line; a text spread over two lines is not found.
bool Logged(HeadlessBackend& b, const std::string& part) {
    for (const std::string& line : b.console.Lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(AppTest, StartUpLogsTheDocumentsFolder) {
    StartGame();
    EXPECT_TRUE(Logged(backend, "Documents folder: " + docs.Path()));
    EXPECT_EQ(rt().CurrentAlert(), nullptr);
}

TEST_F(AppTest, ASecondCopyOnTheSameFolderSaysSoTouchesNothingAndQuits) {
    const std::string saved = "1 3 1 0 1 10 0 0 9000 10 0 1012011 100 100 20 1 0 0 0 0 0 0 1";
    // The stream in the braces below is a temporary, so the save is written out and closed before
    // the game starts.
    std::filesystem::path folder = docs.Path();
    { std::ofstream(folder / varibles::kGameDataFile) << saved; }
    FolderLock first(docs.Path());  // the copy already running
    ASSERT_EQ(first.GetState(), FolderLock::State::Held);

    StartGame();
    EXPECT_TRUE(app->Blocked());
    EXPECT_FALSE(app->Started());
    const AlertState* alert = rt().CurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "ALREADY RUNNING");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"Quit"});
    for (int i = 0; i < 30; ++i) rt().Tick();
    EXPECT_FALSE(backend.device.QuitRequested()) << "the player reads the alert first";
    // Button 1 is Quit, the only one the alert offers.
    rt().AnswerAlert(1);
    EXPECT_TRUE(backend.device.QuitRequested());

    // Nothing read, nothing written: the running copy's files are as they were.
    EXPECT_EQ(docs.Read(varibles::kGameDataFile).value_or(""), saved);
    EXPECT_FALSE(docs.Read(varibles::kSettingsFile).has_value());
    EXPECT_FALSE(Logged(backend, "pulling it in now"));
}

TEST_F(AppTest, TheLockGoesWithTheGame) {
    StartGame();
    {
        // The inner scope ends this refused lock before the game is dropped, so the later attempt
        // meets only what the game itself left behind.
        FolderLock other(docs.Path());
        EXPECT_EQ(other.GetState(), FolderLock::State::HeldElsewhere);
    }
    app.reset();
    FolderLock after(docs.Path());
    EXPECT_EQ(after.GetState(), FolderLock::State::Held);
}

TEST_F(AppTest, LeftoverTemporaryFilesAreRemovedAtStartUp) {
    // Left by a copy that was killed: its process is gone.
    const pid_t gone = fork();
    // _exit ends the child at once, without running the test program's exit handlers or flushing
    // its copied buffers.
    if (gone == 0) _exit(0);
    // Reaps the child, so that its process number no longer belongs even to a zombie when the game
    // starts.
    waitpid(gone, nullptr, 0);
    // The child's process number is part of the name: process 4321 would give
    // .ZombieGameData.txt.4321.1.ab.tmp.
    const std::filesystem::path stale =
        std::filesystem::path(docs.Path()) / (".ZombieGameData.txt." + std::to_string(gone) + ".1.ab.tmp");
    { std::ofstream(stale) << "half"; }
    StartGame();
    EXPECT_FALSE(std::filesystem::exists(stale));
}

// Built by hand rather than on AppTest, because the files entry has to be swapped before GameApp
// is constructed. The order of the locals matters too: app goes first, then the files and the
// backend it uses, and the folder last.
TEST(MakeshiftFolder, ThePlayerIsToldWhereTheSavesGo) {
    TempFolder docs;
    HeadlessBackend backend(docs.Path());
    FolderFiles makeshift(docs.Path(), RealFileSystem(), true);
    Backend b = backend.Get();
    // Only the files are replaced; the console is still the headless one, so Logged can read what
    // the game printed.
    b.files = &makeshift;
    GameApp app(b);
    app.Start();
    ASSERT_TRUE(app.Started()) << "the game stays playable";
    const AlertState* alert = app.rt().CurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "NO SAVE FOLDER");
    EXPECT_NE(alert->message.find(docs.Path()), std::string::npos);
    EXPECT_TRUE(
        Logged(backend, "No folder for saved games was found on this system; saving in " + docs.Path()));
    app.rt().AnswerAlert(1);
    EXPECT_TRUE(docs.Read(varibles::kGameDataFile).has_value());
}

}  // namespace
}  // namespace bm::test
