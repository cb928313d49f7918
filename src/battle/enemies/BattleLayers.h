#pragma once
// The battle's display layers, bottom to top, built by the scene and living as long as it.

#include <memory>

#include "platform/Display.h"

namespace bm {

/// The full-screen blood overlay; its opacity follows Amount, the blood level.
class BloodOverlay : public Group {
  public:
    double Amount = 0;
};

struct BattleLayers {
    GroupRef BattleGroup;
    GroupRef PreloadLayer;   // hidden; one copy of every rig image in use
    GroupRef BackdropLayer;  // fixed far backdrop
    GroupRef WorldGroup;     // moved by the camera: StageLayer, EnemyLayer, DecalLayer
    GroupRef StageLayer;
    GroupRef EnemyLayer;  // children are LayerObjects: "Enemy", "Body" or "Mover"
    GroupRef DecalLayer;
    GroupRef OverlayLayer;  // GoreOverlay
    GroupRef HudLayer;
    GroupRef ResultLayer;                       // pause, options, victory and defeat screens
    std::shared_ptr<BloodOverlay> GoreOverlay;  // in OverlayLayer
    /// Holds the swipe trail's lines, over every battle layer (a child of the runtime's stage,
    /// removed with the scene).
    GroupRef TrailLayer;
};

}  // namespace bm
