// The blood splash a zombie leaves where it dies, taken from the battle's pool. Its fades and
// removals are tweens of its own images, which hold them weakly: a splash taken again cancels
// what its last death left running.

#include <memory>

#include "battle/enemies/Enemy.h"

namespace bm {

std::shared_ptr<DeathSplash> NewSplash(EnemyHost& b) {
    auto splash = std::make_shared<DeathSplash>();
    splash->Reserve(2);
    splash->remains = b.rt.NewImage(nullptr, "ParticleGraphics/BloodRemains.png", 206, 206);
    splash->spatter = b.rt.NewImage(nullptr, "ParticleGraphics/BloodSpatter.png", 213, 213);
    return splash;
}

void DeathEmitter(EnemyHost& b, float x, float y, float scale) {
    Runtime& rt = b.rt;
    std::shared_ptr<DeathSplash> splash = TakeFree(b.Pools.splashes);
    if (!splash) {
        b.Pools.grown += 1;
        b.Pools.splashes.push_back(NewSplash(b));
        splash = b.Pools.splashes.back();
    }
    splash->Clear();
    splash->x = x;
    splash->y = y;
    splash->xScale = scale;
    splash->yScale = scale;
    splash->alpha = 1;
    splash->visible = true;
    b.Layers.GetEnemyLayer()->Add(splash);
    for (const ImageRef& image : {splash->remains, splash->spatter}) {
        rt.CancelTweensOf(image.get());
        image->SetPosition(0, 0);
        image->alpha = 1;
        image->visible = true;
        splash->Add(image);
    }

    // Clock time from the moment of death; they run on while the battle is paused. Each removal
    // is a tween of its own length that ends when the image goes.
    Image* remains = splash->remains.get();
    Image* spatter = splash->spatter.get();
    rt.To(splash->remains, TweenSpec{.time = 1000, .delay = 50, .y = 100 * scale, .alpha = 0.0f});
    rt.To(splash->spatter, TweenSpec{.time = 800, .delay = 200, .alpha = 0.0f},
          [spatter] { spatter->RemoveSelf(); });
    rt.To(splash->remains, TweenSpec{.time = 1400}, [remains] { remains->RemoveSelf(); });
}

}  // namespace bm
