// Hit marks: decal creation, growth, fade and removal, pause and clear, and a frame that
// allocates nothing once the pools are warm.

#include <gtest/gtest.h>

#include <cmath>

#include "effects/Partical.h"
#include "platform/Runtime.h"
#include "platform/TestRuntime.h"
#include "platform/headless/Headless.h"
#include "support/CountingNew.h"

namespace bm {
namespace {

const char* kGunShot = "ParticleGraphics/GunShot.png";

// Members are built from top to bottom, since the backend needs the directory, the runtime needs
// the backend and the particles need the runtime. They go in reverse, so the particles' destructor
// can still take its frame handler off a live runtime.
struct World {
    World() : hb(dir.path), rt(hb.Get()), particles(rt) { layer = rt.NewGroup(&rt.Stage()); }
    /// The gunshot mark of a ranged shot.
    Decal& Shot(float x = 200, float y = 150) {
        // One mark to spawn, angle 0 for a random turn and size, a Lifetime of 8 growth frames,
        // fade-out at alpha 0.1, mask on, gravity off, and a 100 by 100 image. Such a decal lasts
        // 15 updates and goes on the 16th.
        return particles.CreateDecal(layer.get(), kGunShot, 1, x, y, 1, 20, 0, 40, 8, 0.1, true, false, 100,
                                     100);
    }
    void Ticks(int n) {
        // A tick updates the decals just while the particles are resumed; before ResumeParticles,
        // or after a pause, it leaves them as they are.
        for (int i = 0; i < n; ++i) rt.Tick();
    }
    test::TempDir dir;
    HeadlessBackend hb;
    Runtime rt;
    Partical particles;
    GroupRef layer;
};

TEST(HitMarkCreate, PlacesAnEmptyScaledGroupInTheLayer) {
    World w;
    Decal& d = w.particles.CreateDecal(w.layer.get(), kGunShot, 1.5, 120, 80, 2, 20, 0, 40, 8, 0.1, true,
                                       false, 100, 90);
    ASSERT_EQ(w.layer->NumChildren(), 1u);
    EXPECT_EQ(w.layer->ChildAt(0), &d);
    EXPECT_FLOAT_EQ(d.x, 120);
    EXPECT_FLOAT_EQ(d.y, 80);
    EXPECT_FLOAT_EQ(d.xScale, 1.5f);
    EXPECT_FLOAT_EQ(d.yScale, 1.5f);
    EXPECT_EQ(d.SpawnAmount, 2);
    EXPECT_EQ(d.Lifetime, 8);
    EXPECT_DOUBLE_EQ(d.Momentum, 40);
    EXPECT_EQ(d.Texture, kGunShot);
    EXPECT_FLOAT_EQ(d.IntialWidth, 100);
    EXPECT_FLOAT_EQ(d.IntialHeight, 90);
    EXPECT_EQ(d.NumChildren(), 0u) << "no mark until the next update";
    ASSERT_NE(d.GetMask(), nullptr);
    EXPECT_EQ(d.GetMask()->file, "ParticleMask.png");
    EXPECT_EQ(w.particles.Decals().size(), 1u);

    // The same call with the mask flag off, to show that the mask comes from the flag and not from
    // the texture.
    Decal& plain = w.particles.CreateDecal(w.layer.get(), kGunShot, 1, 0, 0, 1, 20, 0, 40, 8, 0.1, false,
                                           false, 100, 100);
    EXPECT_EQ(plain.GetMask(), nullptr);
}

// Follows one mark through its 16 updates: eight that grow it by 5 %, seven that take 0.1 off its
// alpha and grow it by 1 %, and one that removes it.
TEST(HitMarkLife, GunshotSpawnsGrowsFadesAndGoes) {
    World w;
    w.particles.ResumeParticles();
    Decal& d = w.Shot();
    w.Ticks(1);
    ASSERT_EQ(d.NumChildren(), 1u);
    auto* mark = static_cast<Image*>(d.ChildAt(0));
    EXPECT_EQ(mark->file, kGunShot);
    EXPECT_FLOAT_EQ(mark->width, 100);
    EXPECT_FLOAT_EQ(mark->height, 100);
    EXPECT_FLOAT_EQ(mark->alpha, 0.75f);
    EXPECT_FLOAT_EQ(mark->x, 0);
    EXPECT_FLOAT_EQ(mark->y, 0);
    // Angle 0 asks for a random turn, drawn in whole degrees from 1 to 360.
    EXPECT_GE(mark->rotation, 1);
    EXPECT_LE(mark->rotation, 360);
    EXPECT_FLOAT_EQ(mark->rotation, std::round(mark->rotation));
    // Dividing by 1.05 recovers the drawn size, because the update that spawns a mark also grows
    // it. The later checks build on sx: a draw of 0.21 reaches about 0.310 after eight steps.
    const double sx = mark->xScale / 1.05, sy = mark->yScale / 1.05;  // spawned, then grown once
    EXPECT_GE(sx, 0.21 - 1e-6);
    EXPECT_LE(sx, 0.25 + 1e-6);
    EXPECT_GE(sy, 0.21 - 1e-6);
    EXPECT_LE(sy, 0.25 + 1e-6);
    EXPECT_EQ(d.Lifetime, 7);

    w.Ticks(7);  // growth ends after the eighth frame
    EXPECT_EQ(d.Lifetime, 0);
    EXPECT_NEAR(mark->xScale, sx * std::pow(1.05, 8), 1e-4);
    EXPECT_FLOAT_EQ(mark->alpha, 0.75f);

    // The ninth update is the first with Lifetime at 0: alpha drops from 0.75 to 0.65 and growth
    // slows from 5 % to 1 %.
    w.Ticks(1);
    EXPECT_NEAR(mark->alpha, 0.65, 1e-5);
    EXPECT_NEAR(mark->xScale, sx * std::pow(1.05, 8) * 1.01, 1e-4);
    // The fade-out is tested before the step is taken: update 15 starts at 0.15, still above 0.1,
    // so the mark is drawn once more at 0.05.
    w.Ticks(6);  // frame 15: the last fade step leaves about 0.05
    ASSERT_EQ(w.particles.Decals().size(), 1u);
    EXPECT_NEAR(mark->alpha, 0.05, 1e-4);
    // The decal and its image leave the particles here, so d and mark must not be read after this
    // tick.
    w.Ticks(1);  // frame 16: below the fade-out, removed with its decal
    EXPECT_TRUE(w.particles.Decals().empty());
    EXPECT_EQ(w.layer->NumChildren(), 0u);
}

TEST(HitMarkLife, RandomMarksTakeEachAxisOnItsOwnDraw) {
    World w;
    w.particles.ResumeParticles();
    for (int i = 0; i < 60; ++i) w.Shot(static_cast<float>(i), 100);
    w.Ticks(1);
    int differentAxes = 0;
    // Slot 0 counts marks of 21 % and slot 4 those of 25 %. The range checks on px come before the
    // indexing and keep it in bounds.
    std::vector<int> seen(5, 0);
    for (const auto& d : w.particles.Decals()) {
        const DisplayObject& m = *d->ChildAt(0);
        // Rounding matters: a 21 % mark can come back from the float division as 20.9999, which a
        // plain cast would turn into 20.
        const int px = static_cast<int>(std::lround(m.xScale / 1.05 * 100)),
                  py = static_cast<int>(std::lround(m.yScale / 1.05 * 100));
        ASSERT_GE(px, 21);
        ASSERT_LE(px, 25);
        ASSERT_GE(py, 21);
        ASSERT_LE(py, 25);
        ++seen[px - 21];
        differentAxes += px != py ? 1 : 0;
    }
    EXPECT_GT(differentAxes, 0);
    for (int n : seen) EXPECT_GT(n, 0) << "every size from 21 % to 25 % turns up";
}

// Marks spawn at alpha 0.75, already under this fade-out of 0.8. Growth does not test it, so the
// decal lives through its three growth updates and goes on the fourth without a fade step.
TEST(HitMarkLife, FadeOutAboveTheSpawnAlphaGoesTheFrameAfterGrowth) {
    World w;
    w.particles.ResumeParticles();
    w.particles.CreateDecal(w.layer.get(), kGunShot, 1, 0, 0, 1, 20, 0, 40, 3, 0.8, false, false, 100, 100);
    w.Ticks(3);
    EXPECT_EQ(w.particles.Decals().size(), 1u);
    w.Ticks(1);
    EXPECT_TRUE(w.particles.Decals().empty());
}

// With no image and none left to spawn, the decal goes on its first update, although its Lifetime
// of 8 has not run out.
TEST(HitMarkLife, SpawnAmountZeroIsRemovedWithoutAnImage) {
    World w;
    w.particles.ResumeParticles();
    Decal& d = w.particles.CreateDecal(w.layer.get(), kGunShot, 1, 0, 0, 0, 20, 0, 40, 8, 0.1, false, false,
                                       100, 100);
    EXPECT_EQ(d.NumChildren(), 0u);
    w.Ticks(1);
    EXPECT_TRUE(w.particles.Decals().empty());
    EXPECT_EQ(w.layer->NumChildren(), 0u);
}

// An angle other than 0 is used as given and also turns off the random size: the mark starts at
// scale 1 and shows 1.05 after its first growth step.
TEST(HitMarkLife, FixedAngleMarksKeepItAtFullScale) {
    World w;
    w.particles.ResumeParticles();
    Decal& d = w.particles.CreateDecal(w.layer.get(), kGunShot, 1, 0, 0, 1, 20, 35, 40, 8, 0.1, false, false,
                                       60, 60);
    w.Ticks(1);
    ASSERT_EQ(d.NumChildren(), 1u);
    EXPECT_FLOAT_EQ(d.ChildAt(0)->rotation, 35);
    EXPECT_NEAR(d.ChildAt(0)->xScale, 1.05, 1e-6);
    EXPECT_NEAR(d.ChildAt(0)->yScale, 1.05, 1e-6);
}

// Lifetime belongs to the decal, not to each mark, so it falls by one per update however many
// marks have spawned. Three marks therefore appear over three updates, with growth steps of their
// own.
TEST(HitMarkLife, OneMarkPerFrameAndOneLifetimeStepPerFrame) {
    World w;
    w.particles.ResumeParticles();
    Decal& d = w.particles.CreateDecal(w.layer.get(), kGunShot, 1, 0, 0, 3, 20, 10, 40, 5, 0.5, false, false,
                                       50, 50);
    for (int frame = 1; frame <= 3; ++frame) {
        w.Ticks(1);
        EXPECT_EQ(d.NumChildren(), static_cast<size_t>(frame));
        EXPECT_EQ(d.Lifetime, 5 - frame);
        EXPECT_EQ(d.SpawnAmount, 3 - frame);
    }
    // The oldest mark has grown every frame, the newest once.
    EXPECT_NEAR(d.ChildAt(0)->xScale, std::pow(1.05, 3), 1e-5);
    EXPECT_NEAR(d.ChildAt(2)->xScale, 1.05, 1e-5);
}

// Two decals alike but for the gravity flag. With a Lifetime of 2, updates 1 and 2 grow and leave
// y at 0; updates 3 and 4 fade, and each adds kGravity to the mark that has the flag.
TEST(HitMarkLife, GravityOnlyWithTheFlagAndOnlyWhileFading) {
    World w;
    w.particles.ResumeParticles();
    Decal& sinking =
        w.particles.CreateDecal(w.layer.get(), kGunShot, 1, 0, 0, 1, 20, 10, 40, 2, 0.2, false, true, 50, 50);
    Decal& still = w.particles.CreateDecal(w.layer.get(), kGunShot, 1, 0, 0, 1, 20, 10, 40, 2, 0.2, false,
                                           false, 50, 50);
    w.Ticks(2);
    EXPECT_FLOAT_EQ(sinking.ChildAt(0)->y, 0);
    w.Ticks(2);
    EXPECT_NEAR(sinking.ChildAt(0)->y, 2 * Partical::kGravity, 1e-4);
    EXPECT_FLOAT_EQ(still.ChildAt(0)->y, 0);
    EXPECT_FLOAT_EQ(sinking.x, 0) << "decals themselves never move";
}

TEST(HitMarkLife, RemovalDuringTheWalkSkipsNoOtherDecal) {
    World w;
    w.particles.ResumeParticles();
    Decal& older = w.particles.CreateDecal(w.layer.get(), kGunShot, 1, 0, 0, 1, 20, 10, 40, 9, 0.1, false,
                                           false, 50, 50);
    // Lifetime 1 and fade-out 1.0 make this decal grow once and go on its second update, between
    // two neighbours that stay.
    w.particles.CreateDecal(w.layer.get(), kGunShot, 1, 0, 0, 1, 20, 10, 40, 1, 1.0, false, false, 50, 50);
    Decal& newer = w.particles.CreateDecal(w.layer.get(), kGunShot, 1, 0, 0, 1, 20, 10, 40, 9, 0.1, false,
                                           false, 50, 50);
    w.Ticks(2);  // the middle one goes on the second frame
    ASSERT_EQ(w.particles.Decals().size(), 2u);
    EXPECT_EQ(w.particles.Decals()[0].get(), &older);
    EXPECT_EQ(w.particles.Decals()[1].get(), &newer);
    // Two growth steps on both neighbours show that the removal made the walk neither skip the
    // newer decal nor update one twice.
    EXPECT_NEAR(older.ChildAt(0)->xScale, 1.05 * 1.05, 1e-5);
    EXPECT_NEAR(newer.ChildAt(0)->xScale, 1.05 * 1.05, 1e-5);
}

// ---- pause, resume, clear

TEST(HitMarkControl, NothingRunsUntilResumed) {
    World w;
    Decal& d = w.Shot();
    w.Ticks(5);
    EXPECT_EQ(d.NumChildren(), 0u);
    EXPECT_FALSE(w.particles.Running());
    w.particles.ResumeParticles();
    EXPECT_TRUE(w.particles.Running());
    w.Ticks(1);
    EXPECT_EQ(d.NumChildren(), 1u);
}

TEST(HitMarkControl, PauseFreezesAndResumeContinuesWhereItStopped) {
    World w;
    w.particles.ResumeParticles();
    Decal& d = w.Shot();
    // Ten updates are eight of growth and two of fading, so the pause falls in mid-fade at alpha
    // 0.55.
    w.Ticks(10);
    w.particles.PauseParticles();
    const float alpha = d.ChildAt(0)->alpha, scale = d.ChildAt(0)->xScale;
    // Thirty ticks are far more than the six updates left, so a pause that let any through would
    // show.
    w.Ticks(30);
    EXPECT_FLOAT_EQ(d.ChildAt(0)->alpha, alpha);
    EXPECT_FLOAT_EQ(d.ChildAt(0)->xScale, scale);
    EXPECT_TRUE(d.IsShown()) << "frozen on screen";
    w.particles.ResumeParticles();
    w.Ticks(5);
    EXPECT_EQ(w.particles.Decals().size(), 1u);
    w.Ticks(1);
    EXPECT_TRUE(w.particles.Decals().empty()) << "gone after its sixteenth running frame";
}

// Clearing does not resume a paused module. The decal created next must carry nothing over from
// the cleared ones, which had 5 of their 8 growth frames left.
TEST(HitMarkControl, ClearWhilePausedLeavesNothingAndLaterDecalsStartFresh) {
    World w;
    w.particles.ResumeParticles();
    for (int i = 0; i < 4; ++i) w.Shot();
    w.Ticks(3);
    w.particles.PauseParticles();
    w.particles.ClearAllParticles();
    EXPECT_TRUE(w.particles.Decals().empty());
    EXPECT_EQ(w.layer->NumChildren(), 0u);
    EXPECT_FALSE(w.particles.Running());

    Decal& d = w.Shot();
    EXPECT_EQ(d.NumChildren(), 0u);
    EXPECT_EQ(d.Lifetime, 8);
    w.particles.ResumeParticles();
    w.Ticks(1);
    ASSERT_EQ(d.NumChildren(), 1u);
    EXPECT_FLOAT_EQ(d.ChildAt(0)->alpha, 0.75f);
}

TEST(HitMarkControl, ClearDoesNotStopTheUpdate) {
    World w;
    w.particles.ResumeParticles();
    w.Shot();
    w.particles.ClearAllParticles();
    EXPECT_TRUE(w.particles.Running());
}

TEST(HitMarkControl, TheHandlerGoesWithTheModule) {
    test::TempDir dir;
    HeadlessBackend hb(dir.path);
    Runtime rt(hb.Get());
    {
        // The inner scope destroys the particles while the runtime lives on, the reverse of a
        // handler outliving its frame loop.
        Partical p(rt);
        p.ResumeParticles();
        EXPECT_TRUE(rt.HasFrameHandler(Partical::kHandlerName));
    }
    EXPECT_FALSE(rt.HasFrameHandler(Partical::kHandlerName));
    // A handler left behind would be called here on a destroyed object.
    rt.Tick();
}

TEST(HitMarkControl, LayerGoneFirstLeavesNothingDangling) {
    World w;
    w.particles.ResumeParticles();
    for (int i = 0; i < 3; ++i) w.Shot();
    w.Ticks(2);
    // Takes the layer off the stage and then drops the test's own reference, so the updates and
    // the clear that follow run without it.
    w.layer->RemoveSelf();
    w.layer.reset();
    w.Ticks(3);  // decals whose layer is gone still run out without harm
    w.particles.ClearAllParticles();
    // The old reference is empty by now, so the new decal needs a layer of its own.
    GroupRef fresh = w.rt.NewGroup(&w.rt.Stage());
    Decal& d =
        w.particles.CreateDecal(fresh.get(), kGunShot, 1, 5, 5, 1, 20, 0, 40, 8, 0.1, true, false, 100, 100);
    EXPECT_EQ(d.Parent(), fresh.get());
    w.Ticks(1);
    EXPECT_EQ(d.NumChildren(), 1u);
}

// ---- steady state

TEST(HitMarkSteadyState, ARunningFrameAllocatesNothingOnceWarm) {
    // The particles are not resumed: UpdateParticles is called directly, so the count holds their
    // work alone and nothing of the runtime's tick.
    World w;
    auto volley = [&] {
        for (int i = 0; i < 8; ++i) w.Shot(static_cast<float>(40 * i), 160);
    };
    // Warm the pools with one full volley, created and gone.
    volley();
    // Twenty updates outlast the sixteen a gunshot mark needs, so the whole volley is gone before
    // the measured one.
    for (int i = 0; i < 20; ++i) w.particles.UpdateParticles();
    ASSERT_TRUE(w.particles.Decals().empty());

    volley();
    // Taken after the second volley is created, so the count covers spawning, growth, fading and
    // removal but not CreateDecal. Both volleys are of eight, so the second needs no more than the
    // first left warm.
    const long before = test::Allocations();
    for (int i = 0; i < 20; ++i) w.particles.UpdateParticles();
    EXPECT_EQ(test::Allocations() - before, 0);
    EXPECT_TRUE(w.particles.Decals().empty());
}

}  // namespace
}  // namespace bm
