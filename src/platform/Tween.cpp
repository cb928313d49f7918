/*
 * Moves numeric properties of display objects towards target values over time, driven by the clock
 * value the caller passes in. To queues an entry, Advance interpolates the live ones and runs
 * completions through the scheduler, and the cancel methods only mark entries dead. Dead entries
 * are erased in Compact, which waits until no Advance is running, because a completion may add or
 * cancel tweens while the vector is being walked.
 */
#include "platform/Tween.h"

#include "platform/Display.h"
#include "platform/Scheduler.h"

namespace bm {

namespace {

// Enough for a battle's tweens without growing during play.
constexpr size_t kTweenReserve = 64;

// These values index Running::from, so kPropCount must not exceed that array's size of 7.
enum Prop { kX, kY, kXScale, kYScale, kRotation, kAlpha, kWidth, kPropCount };

const std::optional<float>& TargetOf(const TweenSpec& s, int p) {
    switch (p) {
        case kX:
            return s.x;
        case kY:
            return s.y;
        case kXScale:
            return s.xScale;
        case kYScale:
            return s.yScale;
        case kRotation:
            return s.rotation;
        case kAlpha:
            return s.alpha;
        default:
            return s.width;
    }
}

// Null means the object has no such property, as with width on anything but a Line. Callers skip
// it.
float* ObjectProp(DisplayObject& o, int p) {
    switch (p) {
        case kX:
            return &o.x;
        case kY:
            return &o.y;
        case kXScale:
            return &o.xScale;
        case kYScale:
            return &o.yScale;
        case kRotation:
            return &o.rotation;
        case kAlpha:
            return &o.alpha;
        default:
            if (o.GetKind() == DisplayObject::Kind::Line) return &static_cast<Line&>(o).width;
            return nullptr;
    }
}

}  // namespace

// Input outside 0..1 is clamped first. At t = 0.5, InQuad gives 0.25 and OutQuad gives 0.5 * 1.5 =
// 0.75.
double ApplyEase(Ease ease, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
    }
    return t;
}

Tweens::Tweens(Scheduler& scheduler) : scheduler_(scheduler) { tweens_.reserve(kTweenReserve); }

void Tweens::Start(Running& tw, DisplayObject& target) {
    for (int p = 0; p < kPropCount; ++p) {
        if (!TargetOf(tw.motion, p)) continue;
        if (float* v = ObjectProp(target, p)) tw.from[p] = *v;
    }
    tw.started = true;
}

TweenId Tweens::To(const std::shared_ptr<DisplayObject>& target, const TweenSpec& motion,
                   std::function<void()> onComplete, int64_t nowMs, uint64_t owner) {
    // Ids start at 1, so 0 never names a tween.
    if (!target) return 0;
    Running tw;
    tw.id = nextId_++;
    tw.target = target;
    tw.raw = target.get();
    tw.motion = motion;
    tw.createdMs = nowMs;
    tw.owner = owner;
    tw.onComplete = std::move(onComplete);
    // A delayed tween reads its start values in Advance instead, and so picks up changes made
    // during the delay.
    if (motion.delay <= 0) Start(tw, *target);
    tweens_.push_back(std::move(tw));
    return tweens_.back().id;
}

void Tweens::Kill(Running& tw) {
    tw.dead = true;
    tw.onComplete = nullptr;
    dirty_ = true;
}

void Tweens::Cancel(TweenId id) {
    for (auto& tw : tweens_) {
        if (tw.id == id && !tw.dead) Kill(tw);
    }
    Compact();
}

void Tweens::CancelOf(const DisplayObject* target) {
    for (auto& tw : tweens_) {
        // The address alone is not enough: once the old target is gone, a new object may occupy
        // the same address.
        if (!tw.dead && tw.raw == target && !tw.target.expired()) Kill(tw);
    }
    Compact();
}

void Tweens::CancelOwnedBy(uint64_t owner) {
    for (auto& tw : tweens_) {
        if (!tw.dead && tw.owner == owner) Kill(tw);
    }
    Compact();
}

void Tweens::Advance(int64_t nowMs) {
    ++passes_;
    // Tweens added by completions land past count and wait for the next call. Indexes are used
    // because such an addition can reallocate the vector.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        if (tweens_[i].dead) continue;
        std::shared_ptr<DisplayObject> target = tweens_[i].target.lock();
        if (!target) {
            Kill(tweens_[i]);
            continue;
        }
        Running& tw = tweens_[i];
        const double elapsed = static_cast<double>(nowMs - tw.createdMs);
        if (elapsed < tw.motion.delay) continue;
        if (!tw.started) Start(tw, *target);
        // With delay 100 and time 500, an elapsed 350 gives t = 0.5. A time of zero finishes at
        // once.
        double t = tw.motion.time > 0 ? (elapsed - tw.motion.delay) / tw.motion.time : 1.0;
        if (t > 1) t = 1;
        const double k = ApplyEase(tw.motion.ease, t);
        for (int p = 0; p < kPropCount; ++p) {
            const auto& to = TargetOf(tw.motion, p);
            if (!to) continue;
            float* v = ObjectProp(*target, p);
            if (v == nullptr) continue;
            *v = t >= 1 ? *to : static_cast<float>(tw.from[p] + (*to - tw.from[p]) * k);
        }
        if (t >= 1) {
            // Moved out before Kill clears it. Killing first means a completion that cancels its
            // own id finds nothing to do.
            std::function<void()> done = std::move(tw.onComplete);
            const uint64_t owner = tw.owner;
            Kill(tw);
            if (done) scheduler_.Invoke(owner, [&] { done(); });  // may add tweens: tw is not used after this
        }
    }
    --passes_;
    Compact();
}

void Tweens::Compact() {
    // passes_ is a count, so a nested Advance cannot erase entries under the outer loop.
    if (passes_ > 0 || !dirty_) return;
    std::erase_if(tweens_, [](const Running& t) { return t.dead; });
    dirty_ = false;
}

}  // namespace bm
