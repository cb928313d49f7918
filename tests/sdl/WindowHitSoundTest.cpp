// Blows heard in the window: mouse swipes through the zombies in a real window play, on the window's
// own mixer, the blade landing for the strokes that land, and the window's output, recorded by
// SDL's disk driver, never reaches full scale.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SdlTestUtil.h"
#include "audio/AudioSystem.h"
#include "battle/BattleState.h"
#include "battle/enemies/Enemy.h"
#include "platform/sdl/Window.h"
#include "support/WindowGame.h"
#include "widgets/movieclip.h"

namespace bm {
namespace {

// The middle of the front-most active zombie's body on the screen, in logical points.
bool FrontZombie(BattleState& b, float& x, float& y) {
    if (!b.Layers.GetEnemyLayer()) return false;
    Group& layer = *b.Layers.GetEnemyLayer();
    for (size_t i = layer.NumChildren(); i-- > 0;) {
        auto* e = dynamic_cast<Enemy*>(layer.ChildAt(i));
        if (!e || !e->IsActive() || e->StunSlash) continue;
        EnemyPart& body = e->Part(PartId::Body);
        if (!body.sprite || !body.sprite->visible) continue;
        const Rect r = body.sprite->ScreenBounds();
        if (r.empty) continue;
        x = (r.x1 + r.x2) / 2;
        y = r.y1 + (r.y2 - r.y1) * 0.3f;
        if (x > 40 && x < 440 && y > 70 && y < 310) return true;
    }
    return false;
}

TEST(WindowHitSound, ABladeLandingInTheWindowIsHeardOnItsMixer) {
    test::ScratchDir dir;
    const std::string raw = dir.File("mix.raw");
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    WindowOptions options;
    options.docs = dir.File("docs");
    options.assets = BM_ASSETS_DIR;
    std::vector<float> pcm;
    int hits = 0, slashes = 0;
    {
        GameWindow window(options);
        ASSERT_TRUE(window.Ok());
        test::RecordingAudio audio(*window.GetBackend().audio);
        Backend backend = window.GetBackend();
        backend.audio = &audio;
        test::WindowGame app(backend);
        app.profile.SetSoundOn(true);
        app.profile.SetSelectedWeapon(1);
        Runtime& rt = app.rt;
        rt.GotoScene("gameplay", Transition::None);
        int waited = 0, stroke = 0;
        rt.AddPersistentFrameHandler("mouse", [&] {
            BattleState* b = BattleOf(rt.CurrentScene());
            if (++waited > 30 * 30 || audio.CountPlayed("Sound/HitBlade") >= 2) {
                test::PushType(SDL_QUIT);
                return;
            }
            if (b == nullptr || b->Stage.GameState != "Gameplay") return;
            // A stroke every six ticks: across the zombie in front, window points twice logical.
            float x, y;
            if (++stroke % 6 != 0 || !FrontZombie(*b, x, y)) return;
            test::PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(2 * (x - 30)), static_cast<int>(2 * y));
            test::PushMouse(SDL_MOUSEMOTION, static_cast<int>(2 * x), static_cast<int>(2 * y));
            test::PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(2 * (x + 30)), static_cast<int>(2 * y));
        });
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        EXPECT_EQ(window.Run(rt), 0);
        hits = audio.CountPlayed("Sound/HitBlade");
        slashes = audio.CountPlayed("Sound/slash");
    }
    EXPECT_GE(hits, 2) << "no blade landing heard in the window";
    EXPECT_GE(slashes, hits) << "the strokes' own whoosh went quiet";
    // The window's whole output as the device got it: stereo floats.
    std::ifstream in(raw, std::ios::binary);
    in.seekg(0, std::ios::end);
    const auto bytes = static_cast<size_t>(in.tellg());
    in.seekg(0);
    pcm.resize(bytes / sizeof(float));
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(float)));
    ASSERT_GT(pcm.size(), 44100u) << "nothing recorded";
    float peak = 0;
    for (float v : pcm) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f) << "the recording is silent";
    EXPECT_LT(peak, 0.9f) << "the master bus let a peak through";
}

}  // namespace
}  // namespace bm
