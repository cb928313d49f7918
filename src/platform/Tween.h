#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace bm {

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

}  // namespace bm
