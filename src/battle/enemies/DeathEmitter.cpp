// The blood splash a zombie leaves where it dies. Its timers and tweens hold the images weakly:
// once the splash (or the whole battle) is gone they do nothing.

#include <memory>

#include "battle/enemies/Enemy.h"

namespace bm {

void DeathEmitter(EnemyHost& b, float x, float y, float scale) {
    Runtime& rt = b.rt;
    auto splash = std::make_shared<DeathSplash>();
    splash->x = x;
    splash->y = y;
    splash->xScale = scale;
    splash->yScale = scale;
    b.Layers.GetEnemyLayer()->Add(splash);

    std::weak_ptr<Image> remains = rt.NewImage(splash.get(), "ParticleGraphics/BloodRemains.png", 206, 206);
    std::weak_ptr<Image> spatter = rt.NewImage(splash.get(), "ParticleGraphics/BloodSpatter.png", 213, 213);

    // Clock time from the moment of death; they run on while the battle is paused.
    rt.After(50, [&rt, remains, scale] {
        if (auto image = remains.lock()) {
            TweenSpec fade;
            fade.time = 1000;
            fade.y = image->y + 100 * scale;
            fade.alpha = 0;
            rt.To(image, fade);
        }
    });
    rt.After(200, [&rt, spatter] {
        if (auto image = spatter.lock()) {
            TweenSpec fade;
            fade.time = 800;
            fade.alpha = 0;
            rt.To(image, fade);
        }
    });
    rt.After(1000, [spatter] {
        if (auto image = spatter.lock()) image->RemoveSelf();
    });
    rt.After(1400, [remains] {
        if (auto image = remains.lock()) image->RemoveSelf();
    });
}

}  // namespace bm
