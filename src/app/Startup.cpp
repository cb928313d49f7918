#include "app/Startup.h"

#include <cassert>
#include <string>
#include <utility>

#include "app/Scenes.h"
#include "audio/AudioSystem.h"
#include "effects/Partical.h"
#include "menus/AlertStyle.h"
#include "platform/FolderFiles.h"
#include "profile/varibles.h"
#include "services/GameService.h"
#include "world/SceneNames.h"
#include "world/preloader.h"

namespace bm {

namespace {

constexpr const char* kDisplayName = "Brackenmaw";

}  // namespace

GameApp::GameApp(const Backend& backend) : backend_(backend) {}

GameApp::~GameApp() {
    // The lock goes with the game; nothing may write on the strength of it afterwards.
    if (lock_ && backend_.files) backend_.files->SetGuard(nullptr);
}

void GameApp::Start() {
    if (Started()) return;

    backend_.device->SetStatusBarHidden(true);

    // The route and the profile keep references to the scene manager and the service, so those
    // objects are made just before them. Neither does anything observable when made: the service
    // starts working when initialised below, after the audio.
    runtime_ = std::make_unique<Runtime>(backend_);
    runtime_->SetAlertLook(menus::GameAlertLook());
    if (!TakeFolder()) return;
    loader_ = std::make_unique<preloader>(*runtime_);
    service_ = std::make_unique<GameService>(*runtime_);
    profile_ = std::make_unique<varibles>(*runtime_, *service_);
    // Reserves the music channels and loads every effect.
    audio_ = std::make_unique<AudioSystem>(*runtime_, *profile_);
    particles_ = std::make_unique<Partical>(*runtime_);

    service_->InitGameService(kDisplayName);

    // The runtime's stage is the top-level group and already holds the scene view as its first
    // child, under anything drawn over every scene.
    assert(runtime_->Stage().NumChildren() > 0 && runtime_->Stage().ChildAt(0) == &runtime_->SceneView());

    // Each load writes its first-run file when there is none, before the splash is shown.
    profile_->LoadSavedSettings();
    profile_->LoadGameData();

    game_ = std::make_unique<Game>(Game{*runtime_, *profile_, *audio_, *particles_, *service_, *loader_});
    RegisterScenes(*runtime_, *game_);

    runtime_->GotoScene(scene::OpeningScreen, Transition::None);
}

bool GameApp::TakeFolder() {
    Files& files = *backend_.files;
    const std::string folder = files.Folder();
    runtime_->Log("Documents folder: " + folder);
    lock_ = std::make_unique<FolderLock>(folder);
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
            files.SetGuard(lock_.get());
            files.RemoveLeftovers();
            break;
    }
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

Runtime& GameApp::rt() {
    assert(runtime_ && "GameApp::rt() before Start(): call Start() first");
    return *runtime_;
}

Game& GameApp::game() {
    assert(game_ && "GameApp::game() before Start(): call Start() first");
    return *game_;
}

}  // namespace bm
