#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bm {

class DisplayObject;
class Scheduler;

enum class Ease { Linear, InQuad, OutQuad };

/// Pure easing: t in 0..1 to progress in 0..1.
double ApplyEase(Ease ease, double t);

/// What to animate and how. Properties left empty are not touched; the start values are read when
/// the tween starts (after its delay). width applies to lines only.
struct TweenSpec {
    double time = 500;  // ms
    double delay = 0;   // ms
    Ease ease = Ease::Linear;
    std::optional<float> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{}, width{};
};

using TimerId = uint64_t;
using TweenId = uint64_t;

/// The running tweens. Each holds its target weakly: a tween whose target is gone does nothing
/// and never completes.
class Tweens {
  public:
    explicit Tweens(Scheduler& scheduler);

    /// owner: the scheduler owner the tween belongs to; its completion runs as that owner's.
    TweenId To(const std::shared_ptr<DisplayObject>& target, const TweenSpec& motion,
               std::function<void()> onComplete, int64_t nowMs, uint64_t owner);
    void Cancel(TweenId id);
    void CancelOf(const DisplayObject* target);
    /// Cancels every tween of the owner.
    void CancelOwnedBy(uint64_t owner);
    /// Moves every tween to nowMs; completions run as callbacks of the scheduler.
    void Advance(int64_t nowMs);
    void Clear() { tweens_.clear(); }

  private:
    struct Running {
        TweenId id = 0;
        std::weak_ptr<DisplayObject> target;
        const DisplayObject* raw = nullptr;
        TweenSpec motion;
        int64_t createdMs = 0;
        uint64_t owner = 0;
        bool started = false;
        bool dead = false;
        float from[7] = {};
        std::function<void()> onComplete;
    };
    static void Start(Running& tw, DisplayObject& target);
    void Kill(Running& tw);
    void Compact();

    Scheduler& scheduler_;
    std::vector<Running> tweens_;
    TweenId nextId_ = 1;
    int passes_ = 0;
    bool dirty_ = false;
};

}  // namespace bm
