#pragma once
// The loading-screen route: every way into a freshly built battle (or back to the setup after a
// defeat) passes through `sceneLoad`, which stays for a fixed time before the target is built.

#include <optional>

#include "platform/Scene.h"
#include "world/SceneNames.h"

namespace bm {

class Runtime;

class preloader {
  public:
    /// How long the loading screen stays, in clock milliseconds; it cannot be cut short.
    static constexpr double kLoadingMs = 4000;

    explicit preloader(Runtime& rt) : rt_(rt) {}

    /// Shows the loading screen with the transition, then after kLoadingMs changes to the target
    /// with no transition. The target is built only then.
    void ChangeScene(SceneName target, Transition transition);
    /// For the loading screen as it is built: the target to change to, once (none if it was
    /// entered some other way). Its timer is the loading screen's own, so it dies with it.
    std::optional<SceneName> TakeTarget();

  private:
    Runtime& rt_;
    std::optional<SceneName> target_;
};

}  // namespace bm
