#include "battle/PauseScreen.h"

namespace bm {

// The pause screen is built by its own module on top of StopGame, ResumePlay and ResumeInput;
// until it lands the button has no action.
void PauseF(BattleState&) {}

}  // namespace bm
