/*
 * Stores the target before going to sceneLoad, then hands it out once, emptying the slot as it
 * does.
 */
#include "world/preloader.h"

#include <utility>

#include "platform/Runtime.h"

namespace bm {

void preloader::ChangeScene(SceneName target, Transition transition) {
    target_ = target;
    rt_.GotoScene(scene::SceneLoad, transition);
}

std::optional<SceneName> preloader::TakeTarget() { return std::exchange(target_, std::nullopt); }

}  // namespace bm
