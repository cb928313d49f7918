#pragma once
// The game's start-up: takes the documents folder, builds the world (world/World.h), loads the
// profile, registers every scene and shows the splash. Owns everything it builds for the whole run;
// a backend (the SDL window or the headless one) drives the runtime afterwards.

#include <memory>
#include <string>

#include "platform/Runtime.h"
#include "world/Game.h"

namespace bm {

class FolderLock;
class World;

class GameApp {
  public:
    /// Keeps the backend; nothing is built until Start. The backend's services must outlive this.
    explicit GameApp(const Backend& backend);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Runs the start-up once; a second call does nothing. Ends with the splash on screen, or,
    /// when another copy of the game holds the documents folder, with only an alert that says so
    /// (its button quits) and nothing read or written.
    void Start();
    bool Started() const { return world_ != nullptr; }
    /// True when another copy of the game holds the documents folder.
    bool Blocked() const { return blocked_; }
    /// Why, when blocked: another copy holds the folder, or it cannot be locked for certain.
    const std::string& BlockedBy() const { return blockedBy_; }

    /// Valid after Start.
    Runtime& rt();
    Game& game();

  private:
    /// Locks the documents folder; false when another copy of the game holds it.
    bool TakeFolder();

    Backend backend_;
    bool blocked_ = false;
    std::string blockedBy_;
    // Held for the whole run: no second copy may write the same saves.
    std::unique_ptr<FolderLock> lock_;
    // Declared first so it goes last: every service keeps a reference to it.
    std::unique_ptr<Runtime> runtime_;
    // Every shared service, made after the folder is taken.
    std::unique_ptr<World> world_;
};

}  // namespace bm
