#include "battle/BattleEnd.h"

#include "battle/Camera.h"
#include "battle/Weapons.h"
#include "battle/gameplay.h"
#include "effects/Partical.h"
#include "platform/Runtime.h"
#include "widgets/ui.h"

namespace bm {

// The result and game-over screens are built on top of these; for now a battle that ends stops.
void Victory(BattleState& b) { StopGame(b); }

void Defeat(BattleState& b) {
    if (b.PauseButton) b.PauseButton->Disable();
    DisableWeapon(b);
    StopCameraEffect(b);
    b.rt.RemoveFrameHandler(kGameAnimation);
    b.game.particles.PauseParticles();
}

}  // namespace bm
