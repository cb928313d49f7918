// A steady battle frame of the enemy loop allocates nothing and loads no image.

#include <chrono>
#include <cstdio>

#include "EnemyFixture.h"
#include "support/CountingNew.h"

namespace bm::testing {
namespace {

TEST_F(EnemyTest, SteadyFramesAllocateNothing) {
    // 40 zombies: 30 walking far back, 10 at the front whose blows never come; 10 splashes.
    const char* kinds[] = {"Basic", "Stalker", "Tank", "Slasher"};
    for (int i = 0; i < 30; ++i) {
        auto e = Place(kinds[i % 4], 60.f + 12 * i, 190.f + (i % 5) * 6, "Walking");
        e->Speed = 11;
    }
    for (int i = 0; i < 10; ++i) {
        auto e = Place(kinds[i % 4], 60.f + 40 * i, 290, "Attacking");
        e->AttackSpeed = 1000000;
    }
    for (int i = 0; i < 10; ++i) {
        auto splash = std::make_shared<DeathSplash>();
        rt().NewImage(splash.get(), "ParticleGraphics/BloodRemains.png", 206, 206);
        layer().Add(splash);
    }
    Frames(5);  // the scratch lists grow once

    const long allocationsBefore = test::Allocations();
    const auto start = std::chrono::steady_clock::now();
    const int frames = 300;
    Frames(frames);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(test::Allocations() - allocationsBefore, 0);
    const double usPerFrame = std::chrono::duration<double, std::micro>(elapsed).count() / frames;
    std::printf("enemy loop, 40 zombies and 10 splashes: %.1f us per frame\n", usPerFrame);
    RecordProperty("enemy_loop_us_per_frame", std::to_string(usPerFrame));
    EXPECT_EQ(ObjectsOf<Enemy>().size(), 40u);
}

}  // namespace
}  // namespace bm::testing
