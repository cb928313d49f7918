// The loading route and the loading screen: fixed time, no transition into the target, the tip.

#include <functional>
#include <set>

#include "AppFixture.h"
#include "platform/Random.h"
#include "profile/varibles.h"
#include "support/Find.h"
#include "world/preloader.h"

namespace bm::test {
namespace {

struct RouteCase {
    const char* name;
    Transition in;
    SceneName target;
};

class LoadingRoute : public AppTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(LoadingRoute, StaysExactly4000msThenShowsTargetAtOnce) {
    StartAt("mainmenu");
    Runtime& r = rt();
    const int64_t began = r.NowMs();
    game().loader.ChangeScene(GetParam().target, GetParam().in);

    int64_t arrived = -1;
    for (int tick = 0; tick < 300 && arrived < 0; ++tick) {
        r.Tick();
        if (r.CurrentSceneName() == GetParam().target) {
            arrived = r.NowMs();
            EXPECT_FALSE(r.IsTransitioning()) << "the target comes with no transition";
        } else if (!r.IsTransitioning()) {
            EXPECT_EQ(r.CurrentSceneName(), "sceneLoad");
        }
    }
    EXPECT_EQ(arrived - began, 4000);
}

INSTANTIATE_TEST_SUITE_P(Routes, LoadingRoute,
                         ::testing::Values(RouteCase{"FadeToBattle", Transition::Fade, "gameplay"},
                                           RouteCase{"FadeToSetup", Transition::Fade, "BattleSetup"},
                                           RouteCase{"CrossFadeToShop", Transition::CrossFade, "Shop"},
                                           RouteCase{"NoneToCredits", Transition::None, "CreditsMenu"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The route's timer belongs to the loading screen: once that screen is left, the target never comes.
TEST_F(AppTest, LeavingTheLoadingScreenEndsTheRoute) {
    StartAt("mainmenu");
    const int64_t began = rt().NowMs();
    game().loader.ChangeScene("BattleSetup", Transition::None);
    TickUntil(rt(), [&] { return rt().NowMs() - began >= 1000; });
    rt().GotoScene("OptionsMenu", Transition::None);
    SettleTransition(rt());
    ASSERT_EQ(rt().CurrentSceneName(), "OptionsMenu");
    TickUntil(rt(), [&] { return rt().NowMs() - began >= 6000; });
    EXPECT_EQ(rt().CurrentSceneName(), "OptionsMenu");
}

TEST_F(AppTest, LoadingScreenLeadsOnAfterItsTime) {
    StartAt("mainmenu");
    const int64_t began = rt().NowMs();
    game().loader.ChangeScene("BattleSetup", Transition::Fade);
    TickUntil(rt(), [&] { return rt().CurrentSceneName() == "BattleSetup" || rt().NowMs() - began > 6000; });
    EXPECT_EQ(rt().CurrentSceneName(), "BattleSetup");
    EXPECT_EQ(rt().NowMs() - began, 4000);
}

// Entered some other way, the loading screen has no target and stays.
TEST_F(AppTest, LoadingScreenEnteredDirectlyStays) {
    StartAt("mainmenu");
    rt().GotoScene("sceneLoad", Transition::None);
    for (int tick = 0; tick < 200; ++tick) rt().Tick();
    EXPECT_EQ(rt().CurrentSceneName(), "sceneLoad");
}

TEST_F(AppTest, TargetIsBuiltOnlyWhenTheLoadingScreenEnds) {
    StartAt("mainmenu");
    game().profile.SetCurrentScreen("Main");
    game().loader.ChangeScene("BattleSetup", Transition::None);
    SettleTransition(rt());
    // The setup marks the current screen when built; nothing of it may run early.
    for (int tick = 0; tick < 100; ++tick) rt().Tick();
    EXPECT_EQ(rt().CurrentSceneName(), "sceneLoad");
    EXPECT_EQ(game().profile.GetCurrentScreen(), "Main");
}

class LoadingScreen : public AppTest {
  protected:
    /// Enters the loading screen with the wall clock at the given second; returns the tip shown.
    std::string TipAt(int64_t wallSeconds) {
        backend.device.SetWallSeconds(wallSeconds);
        rt().GotoScene("sceneLoad", Transition::None);
        SettleTransition(rt());
        for (const Image* image : ShownImages(rt()))
            if (image->file.rfind("Interface/Tip", 0) == 0) return image->file;
        return {};
    }
};

TEST_F(LoadingScreen, ShowsBackdropAndOneTipInPlace) {
    StartAt("mainmenu");
    const std::string tip = TipAt(1'800'000'000);
    ASSERT_FALSE(tip.empty());
    int tips = 0;
    for (const Image* image : ShownImages(rt())) tips += image->file.rfind("Interface/Tip", 0) == 0;
    EXPECT_EQ(tips, 1);

    const Rect back = FindShownImage(rt(), "Interface/MainMenuBG.png")->ScreenBounds();
    EXPECT_FLOAT_EQ(back.x1, 0);
    EXPECT_FLOAT_EQ(back.y1, -20);
    EXPECT_FLOAT_EQ(back.x2, 480);
    EXPECT_FLOAT_EQ(back.y2, 340);

    // Asked for at 960 x 252 and halved: 480 x 126 centred at (240, 320 / 1.2).
    const Image* image = FindShownImage(rt(), tip);
    EXPECT_FLOAT_EQ(image->width, 960);
    EXPECT_FLOAT_EQ(image->height, 252);
    const Rect bounds = image->ScreenBounds();
    EXPECT_NEAR(bounds.Width(), 480, 0.01);
    EXPECT_NEAR(bounds.Height(), 126, 0.01);
    EXPECT_NEAR((bounds.x1 + bounds.x2) / 2, 240, 0.01);
    EXPECT_NEAR((bounds.y1 + bounds.y2) / 2, 320 / 1.2, 0.01);
}

// The wait must show that something is happening: the cue's dots light one after another, and the
// cue draws nothing from the random generator that picked the tip.
TEST_F(LoadingScreen, TheLoadingCueMovesAndLeavesTheRandomNumbersAlone) {
    StartAt("mainmenu");
    const int64_t seconds = 1'798'000'005;
    TipAt(seconds);
    std::set<int> litCounts;
    for (int tick = 0; tick < 45; ++tick) {
        int lit = 0;
        for (int i = 1; i <= 3; ++i) {
            DisplayObject* dot = Named(rt().Stage(), "LoadingDot" + std::to_string(i));
            ASSERT_NE(dot, nullptr);
            ASSERT_TRUE(dot->IsShown());
            lit += dot->alpha > 0.5f;
        }
        litCounts.insert(lit);
        rt().Tick();
    }
    EXPECT_EQ(litCounts, (std::set<int>{0, 1, 2, 3}))
        << "over a second and a half every step of the cue shows";
    Random expected(static_cast<uint32_t>(seconds));
    expected.Int(1, 8);  // the tip
    EXPECT_EQ(rt().Rng().Int(1, 1'000'000), expected.Int(1, 1'000'000));
}

TEST_F(LoadingScreen, TipIsTheFirstDrawAfterSeedingWithWholeSeconds) {
    StartAt("mainmenu");
    for (int64_t seconds : {1'798'000'000LL, 1'798'000'001LL, 1'798'000'017LL, 86'400LL}) {
        Random expected(static_cast<uint32_t>(seconds));
        EXPECT_EQ(TipAt(seconds), "Interface/Tip" + std::to_string(expected.Int(1, 8)) + ".png") << seconds;
    }
}

TEST_F(LoadingScreen, SameSecondSameTip) {
    StartAt("mainmenu");
    const std::string first = TipAt(1'798'000'123);
    // Draws in between (a battle, a menu) must not change what the next loading screen shows.
    for (int i = 0; i < 7; ++i) rt().Rng().Int(1, 100);
    EXPECT_EQ(TipAt(1'798'000'123), first);
}

TEST_F(LoadingScreen, EveryTipTurnsUpOverTime) {
    StartAt("mainmenu");
    std::set<std::string> seen;
    for (int64_t second = 0; second < 200; ++second) seen.insert(TipAt(1'798'000'000 + second));
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_TRUE(seen.count("Interface/Tip1.png"));
    EXPECT_TRUE(seen.count("Interface/Tip8.png"));
}

}  // namespace
}  // namespace bm::test
