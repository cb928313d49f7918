/*
 * Swaps one scene for another, keeping the old one in leaving_ until the transition ends. Start
 * builds the new scene under a fresh owner token, Step moves the transition with the clock, and
 * both end in LeaveOld, which cleans the old scene, drops what its token owns and destroys it.
 */
#include "platform/Scene.h"

#include "platform/Runtime.h"
#include "platform/Scheduler.h"

namespace bm {

namespace {
// Twelve ticks at 30 per second.
constexpr double kTransitionMs = 400;
}  // namespace

const char* TransitionName(Transition transition) {
    switch (transition) {
        case Transition::None:
            return "none";
        case Transition::Fade:
            return "Fade";
        case Transition::CrossFade:
            return "CrossFade";
        case Transition::OverFromRight:
            return "OverFromRight";
    }
    return "none";
}

SceneManager::SceneManager(Group& sceneView, Scheduler& scheduler, Hooks hooks)
    : sceneView_(sceneView), scheduler_(scheduler), hooks_(std::move(hooks)) {}

void SceneManager::Start(const std::string& name, Transition how, int64_t nowMs) {
    auto it = factories_.find(name);
    // A name registered with an empty factory counts as unknown too. Nothing has been changed yet
    // at this point.
    if (it == factories_.end() || !it->second) {
        if (hooks_.log) hooks_.log("Unknown scene: " + name);
        return;
    }
    // There is only one leaving slot, so a transition still running must end first; otherwise its
    // old scene would be overwritten without Clean.
    if (transitioning_) Finish();
    if (hooks_.dropTouch) hooks_.dropTouch();

    leaving_ = std::move(current_);
    current_ = Slot{};
    current_.name = name;
    current_.token = nextToken_++;
    scheduler_.SetOwner(current_.token);
    scheduler_.Hold();  // a change asked for while building waits until the build is done
    current_.scene = it->second();
    if (current_.scene) current_.root = current_.scene->New();
    scheduler_.Release();
    // A missing scene or root gets an empty group, so Apply can use newRoot unchecked.
    if (!current_.root) current_.root = std::make_shared<Group>();
    sceneView_.Add(current_.root);

    transition_ = how;
    if (transition_ == Transition::None) {
        LeaveOld();
    } else {
        transitioning_ = true;
        transitionStartMs_ = nowMs;
        // Puts the new root in its starting state before it can be drawn at full view.
        Apply(0.0);
    }
}

void SceneManager::Apply(double t) {
    Group* newRoot = current_.root.get();
    Group* oldRoot = leaving_.root.get();
    switch (transition_) {
        case Transition::None:
            break;
        case Transition::Fade:
            // Out, then in: each half of the time.
            if (oldRoot) oldRoot->alpha = static_cast<float>(t < 0.5 ? 1.0 - t * 2 : 0.0);
            // At t = 0.25 the old root is at 0.5 and the new at 0; at t = 0.75 they are at 0 and
            // 0.5.
            newRoot->alpha = static_cast<float>(t < 0.5 ? 0.0 : (t - 0.5) * 2);
            break;
        case Transition::CrossFade:
            if (oldRoot) oldRoot->alpha = static_cast<float>(1.0 - t);
            newRoot->alpha = static_cast<float>(t);
            break;
        case Transition::OverFromRight:
            newRoot->x = static_cast<float>(kLogicalWidth * (1.0 - ApplyEase(Ease::OutQuad, t)));
            break;
    }
}

void SceneManager::Step(int64_t nowMs) {
    if (!transitioning_) return;
    const double t = static_cast<double>(nowMs - transitionStartMs_) / kTransitionMs;
    if (t >= 1) {
        Finish();
        scheduler_.RunPendingScenes();
        // A pending scene may have begun its own transition, so the old t must not be applied.
        return;
    }
    Apply(t);
}

void SceneManager::Finish() {
    if (current_.root) {
        // The last Apply ran with t below 1, so the exact end values are set here.
        current_.root->alpha = 1;
        current_.root->x = 0;
    }
    transitioning_ = false;
    LeaveOld();
}

void SceneManager::LeaveOld() {
    if (!leaving_.scene && !leaving_.root) return;
    // Emptying leaving_ before Clean runs means a nested call finds nothing to leave.
    Slot old = std::move(leaving_);
    leaving_ = Slot{};
    // What the old scene does while cleaning up is its own.
    const uint64_t keepOwner = scheduler_.Owner();
    scheduler_.SetOwner(old.token);
    if (old.scene) {
        scheduler_.Hold();
        old.scene->Clean();
        scheduler_.Release();
    }
    scheduler_.SetOwner(keepOwner);
    if (hooks_.dropOwned) hooks_.dropOwned(old.token);
    // Detached before the left hook runs, so the old images no longer count as in use.
    if (old.root) old.root->RemoveSelf();
    old.root.reset();
    old.scene.reset();
    if (hooks_.left) hooks_.left();
}

void SceneManager::Shutdown() {
    leaving_.root.reset();
    leaving_.scene.reset();
    current_.root.reset();
    current_.scene.reset();
}

}  // namespace bm
