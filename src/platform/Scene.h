#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Display.h"

namespace bm {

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

}  // namespace bm
