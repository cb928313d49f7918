#include "battle/BattleState.h"

namespace bm {

int RandomCycle::Next() {
    if (values.empty()) return 0;
    position = (position + 1) % values.size();
    return values[position];
}

}  // namespace bm
