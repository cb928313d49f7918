/*
 * Scene requests, frame handlers and timers meet in one nesting depth. Handlers and timer actions
 * run through Invoke, which drains the scene queue once the depth is back at zero, so a scene
 * change never starts in the middle of a callback.
 */
#include "platform/Scheduler.h"

namespace bm {

namespace {
// Enough for a battle's timers without growing during play.
constexpr size_t kTimerReserve = 64;
}  // namespace

Scheduler::Scheduler() { timers_.reserve(kTimerReserve); }

void Scheduler::RequestScene(const std::string& name, Transition transition) {
    pendingScenes_.push_back(SceneRequest{name, transition});
    if (depth_ == 0) RunPendingScenes();
}

void Scheduler::RunPendingScenes() {
    // The starter may run callbacks whose end calls this again; the flag turns that nested call
    // away, and the outer loop takes whatever they queued.
    if (depth_ > 0 || runningScenes_) return;
    runningScenes_ = true;
    while (!pendingScenes_.empty()) {
        // A scene that is not ready stays at the front and blocks those behind it, keeping request
        // order.
        if (sceneReady_ && !sceneReady_(pendingScenes_.front().name)) break;
        SceneRequest req = std::move(pendingScenes_.front());
        pendingScenes_.pop_front();
        if (starter_) starter_(req.name, req.transition);
    }
    runningScenes_ = false;
}

void Scheduler::RunFrameHandlers() {
    frameHandlers_.ForEach([&](FrameFn& fn, OwnerId owner) {
        Invoke(owner, [&] { fn(); });
        return false;
    });
}

TimerId Scheduler::After(int64_t nowMs, double ms, std::function<void()> action, OwnerId owner) {
    Timer t;
    t.id = nextTimerId_++;
    t.owner = owner;
    t.due = static_cast<double>(nowMs) + (ms > 0 ? ms : 0);
    t.action = std::move(action);
    timers_.push_back(std::move(t));
    return timers_.back().id;
}

void Scheduler::CancelTimer(TimerId id) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it != timers_.end()) timers_.erase(it);
}

void Scheduler::DropTimersOf(OwnerId owner) {
    std::erase_if(timers_, [owner](const Timer& t) { return t.owner == owner; });
}

void Scheduler::FireTimers(int64_t nowMs) {
    // Ids only grow, so a larger one marks a timer made during this call.
    const TimerId lastExisting = nextTimerId_ - 1;
    while (true) {
        size_t best = timers_.size();
        for (size_t i = 0; i < timers_.size(); ++i) {
            const Timer& t = timers_[i];
            if (t.id > lastExisting || t.due > static_cast<double>(nowMs)) continue;
            if (best == timers_.size() || t.due < timers_[best].due ||
                (t.due == timers_[best].due && t.id < timers_[best].id))
                best = i;
        }
        if (best == timers_.size()) break;
        // Taken out before the call, because the action may add or cancel timers and so move the
        // vector's elements; hence also the fresh search each round.
        std::function<void()> action = std::move(timers_[best].action);
        const OwnerId owner = timers_[best].owner;
        timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(best));
        if (action) Invoke(owner, [&] { action(); });
    }
}

}  // namespace bm
