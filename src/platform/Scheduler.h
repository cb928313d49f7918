#pragma once
// What runs when: named callback lists, the per-frame handlers, one-shot timers, and the callback
// nesting that holds back a scene change asked for inside a callback until that callback returns.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Scene.h"
#include "platform/Tween.h"

namespace bm {

/// Who registered a callback: a scene's token, or kRunWide for what outlives every scene.
using OwnerId = uint64_t;
inline constexpr OwnerId kRunWide = 0;

/// A move-only callable held in its own fixed buffer when it fits (the battle's handlers do):
/// making, moving and calling one then never allocates. A larger one is boxed on the heap.
template <class Sig, size_t Size = 48>
class InlineFn;

template <class R, class... Args, size_t Size>
class InlineFn<R(Args...), Size> {
  public:
    InlineFn() = default;
    InlineFn(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFn> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFn(F&& f) {
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(f)) return;  // an empty function stays empty
        }
        if constexpr (Fits<D>()) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &kOps<D>;
        } else {
            ::new (static_cast<void*>(buf_)) Boxed<D>{std::make_unique<D>(std::forward<F>(f))};
            ops_ = &kOps<Boxed<D>>;
        }
    }
    InlineFn(InlineFn&& other) noexcept { Take(other); }
    InlineFn& operator=(InlineFn&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    InlineFn(const InlineFn&) = delete;
    InlineFn& operator=(const InlineFn&) = delete;
    ~InlineFn() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) {
        if (ops_ == nullptr) throw std::bad_function_call();  // as an empty std::function does
        return ops_->call(buf_, std::forward<Args>(args)...);
    }
    void Reset() {
        if (ops_ == nullptr) return;
        const Ops* ops = ops_;
        ops_ = nullptr;
        ops->destroy(buf_);
    }

  private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* to, void* from);
        void (*destroy)(void*);
    };
    template <class D>
    static constexpr bool Fits() {
        return sizeof(D) <= Size && alignof(D) <= alignof(std::max_align_t);
    }
    template <class D>
    struct Boxed {
        std::unique_ptr<D> held;
        R operator()(Args... args) { return std::invoke(*held, std::forward<Args>(args)...); }
    };
    template <class D>
    static constexpr Ops kOps = {
        [](void* p, Args&&... args) -> R {
            return std::invoke(*static_cast<D*>(p), std::forward<Args>(args)...);
        },
        [](void* to, void* from) { ::new (to) D(std::move(*static_cast<D*>(from))); },
        [](void* p) { static_cast<D*>(p)->~D(); },
    };
    void Take(InlineFn& other) {
        if (other.ops_ == nullptr) return;
        other.ops_->move(buf_, other.buf_);
        ops_ = other.ops_;
        other.Reset();
    }

    alignas(std::max_align_t) unsigned char buf_[Size];
    const Ops* ops_ = nullptr;
};

/// Named callbacks in registration order. Each entry lives in a slot of its own that stays put
/// while its callback runs, so a callback removing or replacing itself (or another) destroys
/// nothing in use: removal during a pass only marks the slot, a slot replaced while running is
/// retired until the pass ends, and the list is compacted once no pass is running. Slots, their
/// names' storage and the lists' capacity are kept and reused, so once warmed up adding and
/// removing allocate nothing (with a callable type that does not allocate itself).
template <class Fn>
class NamedList {
  public:
    NamedList() { Reserve(kInitialSlots); }
    NamedList(NamedList&&) = default;
    NamedList& operator=(NamedList&&) = default;

    /// Makes room for this many entries at once.
    void Reserve(size_t slots) {
        Room(slots);
        while (slots_ < slots) {
            free_.push_back(NewSlot());
            ++slots_;
        }
    }

    /// Names are the owner's own: the same name under another owner is another entry.
    void Add(std::string_view name, Fn fn, OwnerId owner) {
        // By index: taking a slot may grow entries_, which would leave a reference into it dangling.
        for (size_t i = 0; i < entries_.size(); ++i) {
            Slot& s = *entries_[i];
            if (!s.live || s.owner != owner || s.name != name) continue;
            if (s.running == 0) {
                s.fn = std::move(fn);
                return;
            }
            // Replacing itself while running: the running one stays alive until the pass ends.
            std::unique_ptr<Slot> fresh = TakeSlot(name, std::move(fn), owner);
            s.live = false;
            retired_.push_back(std::move(entries_[i]));
            entries_[i] = std::move(fresh);
            dirty_ = true;
            return;
        }
        entries_.push_back(TakeSlot(name, std::move(fn), owner));
    }
    /// Removes the owner's entry of that name, else a run-wide one.
    void Remove(std::string_view name, OwnerId owner) {
        const OwnerId whose = Find(name, owner);
        RemoveIf([&](const Slot& s) { return s.name == name && s.owner == whose; });
    }
    /// Whether the owner, or the run, has an entry of that name.
    bool Has(std::string_view name, OwnerId owner) const {
        const OwnerId whose = Find(name, owner);
        return std::any_of(entries_.begin(), entries_.end(), [&](const std::unique_ptr<Slot>& s) {
            return s->live && s->name == name && s->owner == whose;
        });
    }
    void RemoveOwnedBy(OwnerId owner) {
        RemoveIf([&](const Slot& s) { return s.owner == owner; });
    }
    void Clear() {
        RemoveIf([](const Slot&) { return true; });
    }
    /// Calls visit(fn, owner) for each entry present when the pass began, until it returns true.
    /// Entries added during the pass wait for the next one. Returns whether a visit returned true.
    template <class Visit>
    bool ForEach(Visit&& visit) {
        ++passes_;
        const size_t count = entries_.size();
        bool stopped = false;
        for (size_t i = 0; i < count; ++i) {
            Slot* s = entries_[i].get();  // stays valid even if the entry is replaced while it runs
            if (!s->live) continue;
            ++s->running;
            const bool stop = visit(s->fn, s->owner);
            --s->running;
            if (stop) {
                stopped = true;
                break;
            }
        }
        --passes_;
        Compact();
        return stopped;
    }

  private:
    static constexpr size_t kInitialSlots = 32;
    static constexpr size_t kNameReserve = 32;

    struct Slot {
        std::string name;
        Fn fn;
        OwnerId owner = kRunWide;
        bool live = false;
        int running = 0;
    };

    static std::unique_ptr<Slot> NewSlot() {
        auto slot = std::make_unique<Slot>();
        slot->name.reserve(kNameReserve);
        return slot;
    }
    /// Keeps the three lists able to hold every slot, so moving slots between them never grows one.
    void Room(size_t slots) {
        if (entries_.capacity() < slots) entries_.reserve(slots);
        if (free_.capacity() < slots) free_.reserve(slots);
        if (retired_.capacity() < slots) retired_.reserve(slots);
    }
    std::unique_ptr<Slot> TakeSlot(std::string_view name, Fn fn, OwnerId owner) {
        std::unique_ptr<Slot> slot;
        if (free_.empty()) {
            Room(slots_ * 2 + 1);
            slot = NewSlot();
            ++slots_;
        } else {
            slot = std::move(free_.back());
            free_.pop_back();
        }
        slot->name.assign(name);
        slot->fn = std::move(fn);
        slot->owner = owner;
        slot->live = true;
        slot->running = 0;
        return slot;
    }
    OwnerId Find(std::string_view name, OwnerId owner) const {
        for (const auto& s : entries_) {
            if (s->live && s->name == name && s->owner == owner) return owner;
        }
        return kRunWide;
    }
    template <class Pred>
    void RemoveIf(Pred&& pred) {
        for (auto& slot : entries_) {
            Slot& s = *slot;
            if (s.live && pred(s)) {
                s.live = false;
                if (s.running == 0) s.fn = Fn{};
                dirty_ = true;
            }
        }
        Compact();
    }
    void Compact() {
        if (passes_ > 0 || !dirty_) return;
        dirty_ = false;
        for (auto& slot : retired_) Release(std::move(slot));
        retired_.clear();
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i]->live) {
                Release(std::move(entries_[i]));
            } else {
                if (kept != i) entries_[kept] = std::move(entries_[i]);
                ++kept;
            }
        }
        entries_.resize(kept);
    }
    void Release(std::unique_ptr<Slot> slot) {
        slot->fn = Fn{};
        free_.push_back(std::move(slot));
    }

    std::vector<std::unique_ptr<Slot>> entries_;  // registration order
    std::vector<std::unique_ptr<Slot>> retired_;  // replaced while running, freed when the pass ends
    std::vector<std::unique_ptr<Slot>> free_;
    size_t slots_ = 0;
    int passes_ = 0;
    bool dirty_ = false;
};

/// A per-frame handler: small captures only, so that adding one in play allocates nothing.
using FrameFn = InlineFn<void()>;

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
    NamedList<FrameFn>& FrameHandlers() { return frameHandlers_; }
    const NamedList<FrameFn>& FrameHandlers() const { return frameHandlers_; }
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
    NamedList<FrameFn> frameHandlers_;
    std::vector<Timer> timers_;
    TimerId nextTimerId_ = 1;
};

}  // namespace bm
