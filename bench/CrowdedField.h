#pragma once
// The fixed crowded battle every battle benchmark plays: 40 zombies of mixed kinds across the depth
// of the street, 10 death splashes, 20 gunshot marks, a camera effect running.

#include <algorithm>
#include <memory>

#include "battle/BattleState.h"
#include "battle/Camera.h"
#include "battle/enemies/Enemy.h"
#include "effects/Partical.h"

namespace bm::bench {

inline void MakeDecals(BattleState& b, int count) {
    for (int i = 0; i < count; ++i) {
        b.game.particles.CreateDecal(b.Layers.GetDecalLayer().get(), "ParticleGraphics/GunShot.png", 1,
                                     60 + 19 * i, 120 + 7 * i, 1, 20, 0, 40, 8, 0.1, true, false, 100, 100);
    }
}

// The wave is "full" (the quota is reached) so the scheduler spawns nothing more while they are alive.
inline void FillField(BattleState& b) {
    b.Layers.GetEnemyLayer()->Clear();
    const KindId kinds[] = {KindId::Basic, KindId::Stalker, KindId::Tank};
    for (int i = 0; i < 40; ++i) {
        auto e = NewEnemy(b, kinds[i % 3]);
        e->SetPosition(30.0f + 11.0f * i, 190.0f + 2.5f * i);
        e->Action = "Walking";
        e->SetScale = std::min(e->DepthScale(), e->SizeModifier);
        e->ApplyScale();
        b.Layers.GetEnemyLayer()->Add(e);
    }
    for (int i = 0; i < 10; ++i) {
        auto splash = std::make_shared<DeathSplash>();
        splash->SetPosition(40.0f + 40 * i, 220);
        b.rt.NewImage(splash.get(), "ParticleGraphics/BloodRemains.png", 206, 206);
        b.rt.NewImage(splash.get(), "ParticleGraphics/BloodSpatter.png", 213, 213);
        b.Layers.GetEnemyLayer()->Add(splash);
    }
    b.Stage.EnemiesSpawned = 40;
    b.Stage.EnemiesKilled = 0;
    b.Stage.SpawnQuota = 40;
    b.Stage.WavePhase = 1;
    MakeDecals(b, 20);
}

// Keeps the crowded field crowded: life topped up, a camera effect always running, the marks
// renewed as they fade (the hit marks recycle their groups and images).
inline void KeepBusy(BattleState& b, int frame) {
    b.Vitals.SetPlayerLife(100);
    if (b.Camera.GetCameraMode() == "false") ShakeCamera(b, 6, 2, 2);
    if (frame % 14 == 0) {
        b.game.particles.ClearAllParticles();
        MakeDecals(b, 20);
    }
}

}  // namespace bm::bench
