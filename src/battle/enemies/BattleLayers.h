#pragma once
// The battle's display layers, bottom to top, built by the scene and living as long as it.

#include <memory>
#include <utility>

#include "platform/Display.h"

namespace bm {

/// The full-screen blood overlay; its opacity follows Amount, the blood level.
class BloodOverlay : public Group {
  public:
    double Amount = 0;
};

/// Set as the scene builds them, read through their accessors.
class BattleLayers {
  public:
    const GroupRef& GetBattleGroup() const { return BattleGroup; }
    void SetBattleGroup(GroupRef value) { BattleGroup = std::move(value); }
    const GroupRef& GetPreloadLayer() const { return PreloadLayer; }
    void SetPreloadLayer(GroupRef value) { PreloadLayer = std::move(value); }
    const GroupRef& GetBackdropLayer() const { return BackdropLayer; }
    void SetBackdropLayer(GroupRef value) { BackdropLayer = std::move(value); }
    const GroupRef& GetWorldGroup() const { return WorldGroup; }
    void SetWorldGroup(GroupRef value) { WorldGroup = std::move(value); }
    const GroupRef& GetStageLayer() const { return StageLayer; }
    void SetStageLayer(GroupRef value) { StageLayer = std::move(value); }
    const GroupRef& GetEnemyLayer() const { return EnemyLayer; }
    void SetEnemyLayer(GroupRef value) { EnemyLayer = std::move(value); }
    const GroupRef& GetDecalLayer() const { return DecalLayer; }
    void SetDecalLayer(GroupRef value) { DecalLayer = std::move(value); }
    const GroupRef& GetOverlayLayer() const { return OverlayLayer; }
    void SetOverlayLayer(GroupRef value) { OverlayLayer = std::move(value); }
    const GroupRef& GetHudLayer() const { return HudLayer; }
    void SetHudLayer(GroupRef value) { HudLayer = std::move(value); }
    const GroupRef& GetResultLayer() const { return ResultLayer; }
    void SetResultLayer(GroupRef value) { ResultLayer = std::move(value); }
    const std::shared_ptr<BloodOverlay>& GetGoreOverlay() const { return GoreOverlay; }
    void SetGoreOverlay(std::shared_ptr<BloodOverlay> value) { GoreOverlay = std::move(value); }
    const GroupRef& GetTrailLayer() const { return TrailLayer; }
    void SetTrailLayer(GroupRef value) { TrailLayer = std::move(value); }

  private:
    GroupRef BattleGroup;
    GroupRef PreloadLayer;   // hidden; one copy of every rig image in use, and the end screens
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
