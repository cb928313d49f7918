/*
 * Hands a scene name to the loading screen through one slot, filled before the change and emptied
 * when read.
 */
#include "app/preloader.h"

#include <utility>

#include "platform/Runtime.h"

namespace bm {

void preloader::ChangeScene(const std::string& target, Transition transition) {
    target_ = target;
    rt_.GotoScene("sceneLoad", transition);
}

std::string preloader::TakeTarget() { return std::exchange(target_, std::string()); }

}  // namespace bm
