// A whole battle drawn as the window draws it: once the frame that builds it has rasterised the
// letters the battle said it will show, no later frame rasterises text, through the first battle's
// hint, a changing score and armour, the pause screen and its counts, and the result screen's
// count-up.

#include <gtest/gtest.h>

#include <string>

#include "../battle/ScriptedPlayer.h"
#include "SdlBattle.h"
#include "SdlTestUtil.h"
#include "battle/BattleState.h"
#include "battle/FirstBattleHint.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "support/Find.h"
#include "widgets/ui.h"

namespace bm {
namespace {

TEST(BattleTextTest, NoFrameOfABattleRasterisesTextAfterItsBuild) {
    constexpr int kWidth = 480, kHeight = 320;
    auto target = test::OpenRenderTarget(false, kWidth, kHeight);
    ASSERT_NE(target->renderer, nullptr);
    test::ScratchDir docs;
    SdlImageStore images(target->renderer, BM_ASSETS_DIR, 1);
    SdlText text(BM_ASSETS_DIR);
    ASSERT_TRUE(text.Ready());
    SdlRenderer drawer(target->renderer, images, text);
    test::SdlBattle world(docs.Path(), images, &text);
    world.profile.SetSoundOn(false);
    BattleState& b = world.Build(4, 10, 1);
    drawer.Draw(world.rt.Stage(), kWidth, kHeight);
    EXPECT_GT(drawer.LastStats().glyphRenders, 0) << "the build's frame rasterises what the battle said";

    battletest::ScriptedPlayer player(world.rt, 8);
    int frames = 0, rasterising = 0, scoreChanges = 0;
    bool hintSeen = false, paused = false, resumed = false, result = false;
    std::string lastScore;
    auto frame = [&] {
        world.rt.Tick();
        drawer.Draw(world.rt.Stage(), kWidth, kHeight);
        const SdlRenderer::Stats& s = drawer.LastStats();
        if (s.glyphRenders + s.textRenders > 0) {
            ++rasterising;
            ADD_FAILURE() << "frame " << frames << " rasterised " << s.glyphRenders << " letters and "
                          << s.textRenders << " strings";
        }
        hintSeen = hintSeen || test::Named(world.rt.Stage(), kFirstBattleHint) != nullptr;
        if (b.Hud.GetScoreText() && b.Hud.GetScoreText()->GetText() != lastScore) {
            lastScore = b.Hud.GetScoreText()->GetText();
            ++scoreChanges;
        }
        ++frames;
    };
    for (; frames < 9000 && !result;) {
        player.Act(b);
        frame();
        // Paused once the street is busy, resumed a second later.
        if (!paused && frames == 300) {
            world.rt.HandleTouch(TouchPhase::Began, 456, 24);
            world.rt.HandleTouch(TouchPhase::Ended, 456, 24);
            for (int i = 0; i < 30; ++i) frame();
            paused = b.Pause.GetPaused();
            world.rt.HandleTouch(TouchPhase::Began, 400, 170);
            world.rt.HandleTouch(TouchPhase::Ended, 400, 170);
            for (int i = 0; i < 30; ++i) frame();
            resumed = !b.Pause.GetPaused();
        }
        // The result screen, made with the battle, shows on the result layer once it is won.
        if (b.End.GetBattleOver() && b.End.GetContinueButton()->Parent() == b.Layers.GetResultLayer().get()) {
            for (int i = 0; i < 300; ++i) frame();  // the count-up and its pause
            result = true;
        }
    }
    EXPECT_TRUE(hintSeen) << "a new player's first battle shows its hint";
    EXPECT_TRUE(paused);
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(result) << "the battle was won and its result shown";
    EXPECT_GT(scoreChanges, 5);
    EXPECT_EQ(rasterising, 0) << "of " << frames << " frames";
}

}  // namespace
}  // namespace bm
