/*
 * Brings the game up in a fixed order: runtime, folder lock, world, profile, scenes and last the
 * splash. The lock decides how far it gets: when it is refused, start-up ends with a runtime that
 * shows an alert and with no world behind it. The backend's services are used through its pointers
 * and are not owned here.
 */
#include "app/Startup.h"

#include <cassert>
#include <string>
#include <utility>

#include "app/SceneRegistry.h"
#include "menus/AlertStyle.h"
#include "platform/FolderFiles.h"
#include "world/SceneNames.h"
#include "world/World.h"

namespace bm {

namespace {

constexpr const char* kDisplayName = "Brackenmaw";

}  // namespace

GameApp::GameApp(const Backend& backend) : backend_(backend) {}

// The guard is withdrawn in the body, while the lock it points to still exists. The members follow
// in reverse order: world, runtime, lock.
GameApp::~GameApp() {
    // The lock goes with the game; nothing may write on the strength of it afterwards.
    if (lock_ && backend_.files) backend_.files->SetGuard(nullptr);
}

void GameApp::Start() {
    if (Started()) return;

    backend_.device->SetStatusBarHidden(true);

    runtime_ = std::make_unique<Runtime>(backend_);
    // TakeFolder logs and shows its alerts through the runtime, so the runtime and its alert look
    // must be ready before it.
    runtime_->SetAlertLook(menus::GameAlertLook());
    if (!TakeFolder()) return;
    // Started() reads this pointer: it turns true here and stays false after a refused folder.
    world_ = std::make_unique<World>(*runtime_);
    // After the audio, as the world is made.
    world_->service.InitGameService(kDisplayName);

    // The runtime's stage is the top-level group and already holds the scene view as its first
    // child, under anything drawn over every scene.
    assert(runtime_->Stage().NumChildren() > 0 && runtime_->Stage().ChildAt(0) == &runtime_->SceneView());

    // Before the splash is shown.
    world_->LoadProfile();
    // The factories keep a reference to the world's game, and GotoScene below asks for the splash
    // by name, so registering belongs between the two.
    RegisterScenes(*runtime_, world_->game);

    runtime_->GotoScene(scene::OpeningScreen, Transition::None);
}

// Both refusals record a reason, show an alert with a Quit button and return false. A held lock
// returns true, even in a makeshift folder.
bool GameApp::TakeFolder() {
    Files& files = *backend_.files;
    const std::string folder = files.Folder();
    runtime_->Log("Documents folder: " + folder);
    lock_ = std::make_unique<FolderLock>(folder);
    // A local copy lets the Quit handlers hold the device pointer itself instead of this object.
    Device* device = backend_.device;
    switch (lock_->GetState()) {
        case FolderLock::State::HeldElsewhere:
            blocked_ = true;
            blockedBy_ = "another copy of the game holds " + folder;
            runtime_->Log("Another copy of the game is running on " + folder +
                          "; this one reads and writes nothing and quits");
            runtime_->ShowAlert("ALREADY RUNNING",
                                "Brackenmaw is already running with the same saved game. This copy "
                                "closes so that the two never write over each other.",
                                {"Quit"}, [device](int) { device->RequestQuit(); });
            return false;
        case FolderLock::State::Unavailable:
            // Without the lock nothing proves that no other copy writes the same saves.
            blocked_ = true;
            blockedBy_ = "the game cannot lock " + folder + " (" + lock_->Reason() + ")";
            runtime_->Log("Cannot lock the documents folder " + folder + " (" + lock_->Reason() +
                          "); this copy reads and writes nothing and quits");
            runtime_->ShowAlert("CANNOT LOCK SAVES",
                                "Brackenmaw cannot make sure that no other copy of it uses this saved game, "
                                "so it closes without reading or writing anything.\n" +
                                    lock_->Reason(),
                                {"Quit"}, [device](int) { device->RequestQuit(); });
            return false;
        case FolderLock::State::Held:
            // Only the copy that holds the lock clears leftovers, with the guard already set. The
            // guard is borrowed from lock_.
            files.SetGuard(lock_.get());
            files.RemoveLeftovers();
            break;
    }
    // This is a warning, not a refusal: the OK button does nothing and start-up goes on beneath
    // the alert.
    if (files.Makeshift()) {
        runtime_->Log("No folder for saved games was found on this system; saving in " + folder);
        runtime_->ShowAlert("NO SAVE FOLDER",
                            "No folder for saved games was found on this system (is HOME set?). The game "
                            "saves in " +
                                folder + " instead.",
                            {"OK"}, [](int) {});
    }
    return true;
}

// Works after a refused folder too, as the runtime is made before the lock is tried; main runs it
// so that the alert can be answered.
Runtime& GameApp::rt() {
    assert(runtime_ && "GameApp::rt() before Start(): call Start() first");
    return *runtime_;
}

// Needs the world, so unlike rt() it cannot be used after a refused folder.
Game& GameApp::game() {
    assert(world_ && "GameApp::game() before Start(): call Start() first");
    return world_->game;
}

}  // namespace bm
