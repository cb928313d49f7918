#pragma once
// Registering battle operations with the runtime. Every callback holds the battle state weakly,
// so a frame handler, timer or listener that outlives the scene does nothing.

#include <functional>
#include <memory>
#include <utility>

#include "battle/BattleState.h"

namespace bm {

/// A callback that runs op(state, args...) while the battle state exists.
template <typename Op>
auto Guarded(BattleState& b, Op op) {
    return [weak = b.weak_from_this(), op](auto&&... args) {
        if (auto state = weak.lock()) op(*state, std::forward<decltype(args)>(args)...);
    };
}

/// Same, for listeners that report whether they handled the event (false once the battle is gone).
template <typename Op>
auto GuardedListener(BattleState& b, Op op) {
    return [weak = b.weak_from_this(), op](const auto& event) -> bool {
        if (auto state = weak.lock()) return op(*state, event);
        return false;
    };
}

}  // namespace bm
