// Making zombies: placement, kind, statistics and rig; and loading the rigs before play.

#include <algorithm>
#include <cmath>

#include "battle/enemies/Enemy.h"
#include "battle/enemies/RigData.h"

namespace bm {

namespace {

// Takes the screen x of a rising zombie from FreeLanes, clearing the lanes it will stand over.
int TakeFrontLane(EnemyHost& b) {
    auto& lanes = b.Stage.FreeLanes;
    if (lanes.empty()) return b.rt.Rng().Int(100, 380);
    if (lanes.size() == 1) {
        const int lane = lanes.front();
        lanes.clear();
        return lane;
    }
    const int drawn = lanes[static_cast<size_t>(b.rt.Rng().Int(1, static_cast<int>(lanes.size())) - 1)];
    std::erase_if(lanes, [drawn](int lane) { return drawn - 100 < lane && lane < drawn + 120; });
    return drawn;
}

}  // namespace

void CreateZombie(EnemyHost& b, PlacementWord placement) {
    if (!b.Layers.GetEnemyLayer()) return;
    b.Stage.EnemiesSpawned += 1;
    auto& rng = b.rt.Rng();
    const double groundSpan = static_cast<double>(b.Stage.GroundY - b.Stage.HorizonY);

    // Placement first: the random draws come in a fixed order, so a seed replays the same battle.
    double x = 0, y = 0;
    int side = 0;
    ActionWord action = action::Walking;
    if (placement == placement::Longs) {
        b.PickLongsPoint();
        const size_t i = static_cast<size_t>(b.Stage.SpawnPointIndex - 1);
        if (i < b.Stage.SpawnXpoint.size() && i < b.Stage.SpawnYpoint.size()) {
            x = b.Stage.SpawnXpoint[i];
            y = b.Stage.SpawnYpoint[i];
        }
    } else if (placement == placement::SidePops) {
        side = b.NextSpawnSide();
        x = side == 1 ? -b.CameraX() - 50 : -b.CameraX() + 530;
        y = rng.Int(190, b.Stage.GroundY - 30);
        action = action::MoveFromSide;
    } else if (placement == placement::FrontPops) {
        x = TakeFrontLane(b) - b.CameraX();
        y = b.Stage.GroundY;  // the first depth scale is taken at the front line; moved below it further on
        action = action::MoveFromBottom;
    } else {  // "CamPops"
        int slot = 1;
        if (!b.Stage.CamSpawnPoints.empty()) {
            const int k = rng.Int(1, static_cast<int>(b.Stage.CamSpawnPoints.size()));
            slot = b.Stage.CamSpawnPoints[static_cast<size_t>(k - 1)];
            b.Stage.CamSpawnPoints.erase(b.Stage.CamSpawnPoints.begin() + (k - 1));
        }
        const int column = slot > 4 ? slot - 4 : slot;
        x = -b.CameraX() + 70 * column + 70;
        y = rng.Int(b.Stage.GroundY - 40, b.Stage.GroundY - 20) - (slot > 4 ? 50 : 0);
    }

    KindId kind = KindId::Basic;
    if (!b.Stage.KindPool.empty()) {
        kind =
            b.Stage.KindPool[static_cast<size_t>(rng.Int(1, static_cast<int>(b.Stage.KindPool.size())) - 1)];
    }
    const double s0 = (y - b.Stage.HorizonY) / groundSpan;

    double introSlidePoint = 0;
    if (side != 0) {
        const int r = rng.Int(15, 30);
        const double d = std::ceil(r * 5 * s0 + 5);
        introSlidePoint = side == 1 ? -b.CameraX() + d : -b.CameraX() + 480 - d;
    }
    if (placement == placement::FrontPops) y = b.Stage.GroundY + 300;

    auto e = TakeEnemy(b, kind);
    e->Action = action;
    e->IntroSlidePoint = introSlidePoint;
    e->x = static_cast<float>(x);
    e->y = static_cast<float>(y);
    e->SetScale = std::min(e->DepthScale(), e->SizeModifier);
    e->ApplyScale();
    b.Layers.GetEnemyLayer()->InsertAt(0, e);
}

void PreloadRigImages(EnemyHost& b) {
    auto fielded = [&b](KindId kind) {
        const size_t k = static_cast<size_t>(kind);
        return k < b.Stage.KindWeights.size() && b.Stage.KindWeights[k] > 0;
    };
    bool throwing = false;
    for (KindId kind : kKindIds) {
        if (!fielded(kind)) continue;
        throwing = throwing || RowOf(kind).behaviour.throws;
        for (const rig::PartImage& image : rig::PreloadImages(rig::RigOf(kind))) {
            b.rt.NewImage(b.Layers.GetPreloadLayer().get(), std::string(image.file));
        }
    }
    // The splash and the crowbar appear during play too; loading them here keeps image loads
    // off the frame.
    b.rt.NewImage(b.Layers.GetPreloadLayer().get(), "ParticleGraphics/BloodRemains.png");
    b.rt.NewImage(b.Layers.GetPreloadLayer().get(), "ParticleGraphics/BloodSpatter.png");
    if (throwing) b.rt.NewImage(b.Layers.GetPreloadLayer().get(), std::string(rig::kCrowbar.file));
}

}  // namespace bm
