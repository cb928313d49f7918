#include "app/preloader.h"

#include "platform/Runtime.h"

namespace bm {

void preloader::ChangeScene(const std::string& target, Transition transition) {
    rt_.GotoScene("sceneLoad", transition);
    // The runtime outlives every timer it holds, so the reference is safe; the timer is never
    // cancelled, whatever the loading screen's fate.
    Runtime& rt = rt_;
    rt_.After(kLoadingMs, [&rt, target] { rt.GotoScene(target, Transition::None); });
}

}  // namespace bm
