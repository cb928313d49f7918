#pragma once
// What runs when: named callback lists, the per-frame handlers, one-shot timers, and the callback
// nesting that holds back a scene change asked for inside a callback until that callback returns.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/Tween.h"

namespace bm {

/// Who registered a callback: a scene's token, or kRunWide for what outlives every scene.
using OwnerId = uint64_t;
inline constexpr OwnerId kRunWide = 0;

/// Named callbacks in registration order. Entries hold the callable through a shared_ptr so that a
/// callback removing or replacing itself (or another) while running destroys nothing in use; removal
/// during a pass only clears the slot, and the list is compacted once no pass is running.
template <class Fn>
class NamedList {
  public:
    struct Entry {
        std::string name;
        std::shared_ptr<Fn> fn;
        OwnerId owner = kRunWide;
    };

    /// Names are the owner's own: the same name under another owner is another entry.
    void Add(const std::string& name, Fn fn, OwnerId owner) {
        auto holder = std::make_shared<Fn>(std::move(fn));
        for (auto& e : entries_) {
            if (e.fn && e.name == name && e.owner == owner) {
                e.fn = std::move(holder);
                return;
            }
        }
        entries_.push_back(Entry{name, std::move(holder), owner});
    }
    /// Removes the owner's entry of that name, else a run-wide one.
    void Remove(const std::string& name, OwnerId owner) {
        const OwnerId whose = Find(name, owner);
        RemoveIf([&](const Entry& e) { return e.name == name && e.owner == whose; });
    }
    /// Whether the owner, or the run, has an entry of that name.
    bool Has(const std::string& name, OwnerId owner) const {
        const OwnerId whose = Find(name, owner);
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.fn && e.name == name && e.owner == whose; });
    }
    void RemoveOwnedBy(OwnerId owner) {
        RemoveIf([&](const Entry& e) { return e.owner == owner; });
    }
    void Clear() {
        RemoveIf([](const Entry&) { return true; });
    }
    /// Calls visit(fn, owner) for each entry present when the pass began, until it returns true.
    /// Entries added during the pass wait for the next one. Returns whether a visit returned true.
    template <class Visit>
    bool ForEach(Visit&& visit) {
        ++passes_;
        const size_t count = entries_.size();
        bool stopped = false;
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Fn> fn = entries_[i].fn;  // keeps it alive while it runs
            if (!fn) continue;
            if (visit(*fn, entries_[i].owner)) {
                stopped = true;
                break;
            }
        }
        --passes_;
        Compact();
        return stopped;
    }

  private:
    OwnerId Find(const std::string& name, OwnerId owner) const {
        for (const auto& e : entries_) {
            if (e.fn && e.name == name && e.owner == owner) return owner;
        }
        return kRunWide;
    }
    template <class Pred>
    void RemoveIf(Pred&& pred) {
        for (auto& e : entries_) {
            if (e.fn && pred(e)) {
                e.fn.reset();
                dirty_ = true;
            }
        }
        Compact();
    }
    void Compact() {
        if (passes_ > 0 || !dirty_) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
        dirty_ = false;
    }
    std::vector<Entry> entries_;
    int passes_ = 0;
    bool dirty_ = false;
};

class Scheduler {
  public:
    /// Builds and shows a scene; called for each deferred change once no callback is running.
    using SceneStarter = std::function<void(const std::string& name, Transition transition)>;

    Scheduler();

    void SetSceneStarter(SceneStarter starter) { starter_ = std::move(starter); }
    /// A scene whose files are not all there yet waits (the scene before it stays), asked again
    /// at every tick.
    void SetSceneGate(std::function<bool(const std::string& name)> ready) { sceneReady_ = std::move(ready); }

    /// New registrations belong to this owner (the current scene).
    OwnerId Owner() const { return owner_; }
    void SetOwner(OwnerId owner) { owner_ = owner; }

    /// Runs one callback of the current scene. A scene change it asks for waits until the
    /// outermost callback returns.
    template <class F>
    void Invoke(F&& f) {
        Invoke(owner_, std::forward<F>(f));
    }
    /// Runs a callback that the owner registered: what it registers in turn is the owner's too.
    template <class F>
    void Invoke(OwnerId owner, F&& f) {
        const OwnerId outer = owner_;
        owner_ = owner;
        ++depth_;
        f();
        --depth_;
        owner_ = outer;
        if (depth_ == 0) RunPendingScenes();
    }
    /// Holds scene changes back like a callback, without running the deferred ones afterwards.
    void Hold() { ++depth_; }
    void Release() { --depth_; }
    bool InCallback() const { return depth_ > 0; }

    /// Queues a scene change; it runs now when no callback is running.
    void RequestScene(const std::string& name, Transition transition);
    void DropPendingScenes() { pendingScenes_.clear(); }
    /// Runs the queued scene changes if no callback is running.
    void RunPendingScenes();

    // ---- per-frame handlers
    NamedList<std::function<void()>>& FrameHandlers() { return frameHandlers_; }
    const NamedList<std::function<void()>>& FrameHandlers() const { return frameHandlers_; }
    /// Every handler once, in registration order.
    void RunFrameHandlers();

    // ---- timers
    TimerId After(int64_t nowMs, double ms, std::function<void()> action, OwnerId owner);
    void CancelTimer(TimerId id);
    /// Drops the owner's timers unfired.
    void DropTimersOf(OwnerId owner);
    /// Fires the timers due at nowMs, earliest first; timers made while firing wait a tick.
    void FireTimers(int64_t nowMs);
    void ClearTimers() { timers_.clear(); }

  private:
    struct Timer {
        TimerId id = 0;
        double due = 0;
        OwnerId owner = kRunWide;
        std::function<void()> action;
    };
    struct SceneRequest {
        std::string name;
        Transition transition;
    };

    SceneStarter starter_;
    OwnerId owner_ = kRunWide;
    int depth_ = 0;
    std::deque<SceneRequest> pendingScenes_;
    std::function<bool(const std::string&)> sceneReady_;
    bool runningScenes_ = false;
    NamedList<std::function<void()>> frameHandlers_;
    std::vector<Timer> timers_;
    TimerId nextTimerId_ = 1;
};

}  // namespace bm
