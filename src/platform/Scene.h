#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Display.h"

namespace bm {

class Scheduler;

enum class Transition { None, Fade, CrossFade, OverFromRight };

const char* TransitionName(Transition transition);

/// One screen of the game. Built afresh on every entry.
class Scene {
  public:
    virtual ~Scene() = default;
    /// Builds everything the screen shows and does; returns its root group.
    virtual GroupRef New() = 0;
    /// Runs when the scene is left, before its root group is destroyed.
    virtual void Clean() {}
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

/// The current scene and the one being left during a transition. Each scene entered gets a fresh
/// token; what is registered while it is current belongs to that token.
class SceneManager {
  public:
    struct Hooks {
        /// A scene change ends every hold on the touch in progress.
        std::function<void()> dropTouch;
        /// Removes everything the left scene's token owns.
        std::function<void(uint64_t token)> dropOwned;
        std::function<void(std::string_view line)> log;
        /// The left scene is gone: what only it drew can be freed.
        std::function<void()> left;
    };

    SceneManager(Group& sceneView, Scheduler& scheduler, Hooks hooks);

    void Register(const std::string& name, SceneFactory factory) { factories_[name] = std::move(factory); }
    bool Has(const std::string& name) const { return factories_.count(name) != 0; }
    /// Builds the named scene now and starts its transition; an unknown name logs and changes nothing.
    void Start(const std::string& name, Transition how, int64_t nowMs);
    /// Moves the running transition to nowMs; at its end the old scene is left.
    void Step(int64_t nowMs);
    const std::string& CurrentName() const { return current_.scene ? current_.name : emptyName_; }
    Scene* Current() const { return current_.scene.get(); }
    bool Transitioning() const { return transitioning_; }
    /// Destroys both scenes without cleaning them (the runtime is going).
    void Shutdown();

  private:
    struct Slot {
        std::string name;
        std::unique_ptr<Scene> scene;
        GroupRef root;
        uint64_t token = 0;
    };
    void Apply(double t);
    void Finish();
    void LeaveOld();

    Group& sceneView_;
    Scheduler& scheduler_;
    Hooks hooks_;
    std::map<std::string, SceneFactory> factories_;
    Slot current_;
    Slot leaving_;
    uint64_t nextToken_ = 1;
    bool transitioning_ = false;
    Transition transition_ = Transition::None;
    int64_t transitionStartMs_ = 0;
    std::string emptyName_;
};

}  // namespace bm
