// The main menu: what it shows, where each button leads, the music rule, the day's reset and save.

#include <algorithm>

#include "AppFixture.h"
#include "audio/AudioSystem.h"
#include "profile/varibles.h"
#include "services/GameService.h"
#include "support/Find.h"

namespace bm::test {
namespace {

constexpr const char* kMenuMusic = "Sound/MainMenu.mp3";
// This and kSlide differ only in their extension: the .mp3 is expected when a touch begins on a
// button, the .wav when its release changes the scene.
constexpr const char* kPressed = "Sound/Pressed.mp3";
constexpr const char* kSlide = "Sound/Pressed.wav";
constexpr const char* kFade = "Sound/Fade.mp3";

bool Played(const std::vector<std::string>& played, const std::string& file) {
    return std::find(played.begin(), played.end(), file) != played.end();
}

// Music is not among the effects a dump reports; count its starts over the whole run.
long Starts(const HeadlessAudio& audio, const std::string& file) {
    // The two ends come from separate calls, so AllPlayed has to return a reference to one
    // container; two copies would give iterators that do not belong together.
    return std::count(audio.AllPlayed().begin(), audio.AllPlayed().end(), file);
}

// The tests start in another scene and then call Enter, so that whatever they change in the
// profile, the audio or the date is in place before the menu is built.
class MainMenu : public AppTest {
  protected:
    void Enter() {
        rt().GotoScene("mainmenu", Transition::None);
        SettleTransition(rt());
        // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
        // failed but runs on.
        ASSERT_EQ(rt().CurrentSceneName(), "mainmenu");
    }
    const Image& Shown(const std::string& file) {
        const Image* image = FindShownImage(rt(), file);
        EXPECT_NE(image, nullptr) << file;
        // A missing image has already failed the test by here. The empty static one lets the
        // caller go on reading bounds instead of following a null pointer, and being static it
        // outlives the returned reference.
        static Image none;
        return image ? *image : none;
    }
    void Centre(const std::string& file, float& x, float& y) { CentreOf(Shown(file), x, y); }
};

struct MenuButton {
    const char* name;
    const char* image;
    const char* pressed;
    const char* target;
};

// Kept in the order the buttons stand on screen, left to right, because the layout test walks this
// array and expects each x to lie beyond the last. The same rows feed the parameterised tests,
// where the name becomes part of the test's name and so may hold only letters, digits and
// underscores.
const MenuButton kButtons[] = {
    {"Campaign", "Interface/CampaignButton.png", "Interface/CampaignButtonPressed.png", "LevelSelection"},
    {"Shop", "Interface/ShopButton.png", "Interface/ShopButtonPressed.png", "Shop"},
    {"Options", "Interface/OptionsButton.png", "Interface/OptionsButtonPressed.png", "OptionsMenu"},
    {"Credits", "Interface/CreditsButton.png", "Interface/CreditsButtonPressed.png", "CreditsMenu"},
};

TEST_F(MainMenu, ShowsBackdropScoreAndFiveButtons) {
    StartAt("OptionsMenu");
    // Larger than 4294967295, the most an unsigned 32-bit number can hold, so a score cut to 32
    // bits on its way to the screen would show other digits.
    game().profile.SetPlayerHighScore(9876543210LL);
    Enter();
    // The backdrop is 480 x 360 on a screen 320 high, so it reaches 20 past the top and 20 past
    // the bottom.
    const Rect back = Shown("Interface/MainMenuBG.png").ScreenBounds();
    EXPECT_FLOAT_EQ(back.x1, 0);
    EXPECT_FLOAT_EQ(back.y1, -20);
    EXPECT_FLOAT_EQ(back.x2, 480);
    EXPECT_FLOAT_EQ(back.y2, 340);

    const Rect label = Shown("Interface/TotalHighScoreLable.png").ScreenBounds();
    EXPECT_NEAR(label.Width(), 118, 0.01);
    EXPECT_NEAR(label.Height(), 11, 0.01);
    EXPECT_LT(label.x2, 240) << "bottom left";
    EXPECT_GT(label.y1, 240) << "bottom left";

    const auto texts = ShownTexts(rt());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "9876543210"), texts.end());

    // The four scene buttons in a row, left to right in their order; the service button in the
    // bottom right corner; no pressed image shows until touched.
    float previousX = -1, rowY = 0;
    for (const MenuButton& button : kButtons) {
        float x, y;
        Centre(button.image, x, y);
        EXPECT_GT(x, previousX) << button.name;
        // previousX starts at -1, so the first button has no neighbour to be compared with. Each
        // later one has to be level with the button on its left, to within half a unit.
        if (previousX >= 0) {
            EXPECT_NEAR(y, rowY, 0.5) << button.name;
        }
        EXPECT_GT(y, 160) << button.name << " sits in the lower part";
        previousX = x;
        rowY = y;
        EXPECT_EQ(FindShownImage(rt(), button.pressed), nullptr) << button.name;
    }
    const Rect service = Shown("Interface/GameServiceLogo.png").ScreenBounds();
    EXPECT_GT(service.x1, 360);
    EXPECT_GT(service.y1, 240);
    EXPECT_LE(service.x2, 480);
    EXPECT_LE(service.y2, 320);
}

TEST_F(MainMenu, HighScoreLabelSitsAboveTheValue) {
    StartAt("OptionsMenu");
    game().profile.SetPlayerHighScore(42);
    Enter();
    const Rect label = Shown("Interface/TotalHighScoreLable.png").ScreenBounds();
    const Text* value = nullptr;
    for (const Text* text : AllOf<Text>(rt().Stage()))
        if (text->GetText() == "42") value = text;
    ASSERT_NE(value, nullptr);
    const Rect text = value->ScreenBounds();
    // Allows the value to overlap the bottom of the label by up to half a unit.
    EXPECT_GE(text.y1, label.y2 - 0.5);
    EXPECT_LT(text.x1, 120);
    EXPECT_EQ(value->Face(), "Helvetica-BoldOblique");
    EXPECT_FLOAT_EQ(value->color.r, 1);
    EXPECT_FLOAT_EQ(value->color.g, 1);
    EXPECT_FLOAT_EQ(value->color.b, 1);
}

class MenuButtons : public MainMenu, public ::testing::WithParamInterface<MenuButton> {};

TEST_P(MenuButtons, ReleaseSlidesToItsScene) {
    StartAt("OptionsMenu");
    Enter();
    // Empties the record of played files, so that the checks below hear only this touch and not
    // the sounds of getting here.
    backend.audio.TakePlayed();
    float x, y;
    Centre(GetParam().image, x, y);

    rt().HandleTouch(TouchPhase::Began, x, y);
    EXPECT_NE(FindShownImage(rt(), GetParam().pressed), nullptr) << "pressed image while held";
    EXPECT_TRUE(Played(backend.audio.TakePlayed(), kPressed));
    rt().Tick();
    EXPECT_EQ(rt().CurrentSceneName(), "mainmenu") << "nothing happens before the release";
    EXPECT_FALSE(rt().IsTransitioning());

    rt().HandleTouch(TouchPhase::Ended, x, y);
    EXPECT_TRUE(Played(backend.audio.TakePlayed(), kSlide));
    // The change of scene is looked for one tick after the release, not directly on it.
    rt().Tick();
    ASSERT_TRUE(rt().IsTransitioning());
    // Over from the right: the new screen comes in from the right edge while the menu stays put.
    const Image* menuBack = nullptr;
    for (const Image* image : ShownImages(rt()))
        if (image->file == "Interface/MainMenuBG.png") menuBack = image;
    ASSERT_NE(menuBack, nullptr) << "the menu stays under the incoming screen";
    EXPECT_FLOAT_EQ(menuBack->ScreenBounds().x1, 0);
    // One tick into the slide the new screen has not arrived, so some direct child of the scene
    // view must still stand at an x above 0.
    bool incomingRight = false;
    for (size_t i = 0; i < rt().SceneView().NumChildren(); ++i)
        incomingRight |= rt().SceneView().ChildAt(i)->x > 0;
    EXPECT_TRUE(incomingRight);

    SettleTransition(rt());
    EXPECT_EQ(rt().CurrentSceneName(), GetParam().target);
}

TEST_P(MenuButtons, SlidingOffBeforeReleaseGoesNowhere) {
    StartAt("OptionsMenu");
    Enter();
    float x, y;
    Centre(GetParam().image, x, y);
    rt().HandleTouch(TouchPhase::Began, x, y);
    // Keeps the x and moves up to y 20, well clear of the button row, which the layout test places
    // below y 160. The release then happens at the same far point.
    rt().HandleTouch(TouchPhase::Moved, x, 20);
    rt().HandleTouch(TouchPhase::Ended, x, 20);
    backend.audio.TakePlayed();
    // Thirty ticks are about a second, enough for a scene change started by mistake to show
    // itself.
    for (int i = 0; i < 30; ++i) rt().Tick();
    EXPECT_EQ(rt().CurrentSceneName(), "mainmenu");
    EXPECT_FALSE(rt().IsTransitioning());
    EXPECT_FALSE(Played(backend.audio.TakePlayed(), kSlide));
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuButtons, ::testing::ValuesIn(kButtons),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The achievements open over the menu without a scene change, so the scene name stays the same
// both while they are open and after they close, and the backdrop is still found behind them.
TEST_F(MainMenu, ServiceButtonOpensAchievementsAndTheMenuStays) {
    StartAt("OptionsMenu");
    Enter();
    backend.audio.TakePlayed();
    ASSERT_FALSE(game().service.DashboardOpen());
    float x, y;
    Centre("Interface/GameServiceLogo.png", x, y);
    Tap(rt(), x, y);
    // Runs on for about a second, so that the checks describe a settled state and not just the
    // moment after the tap.
    for (int i = 0; i < 30; ++i) rt().Tick();
    EXPECT_TRUE(game().service.DashboardOpen());
    EXPECT_TRUE(Played(backend.audio.TakePlayed(), kFade));
    EXPECT_EQ(rt().CurrentSceneName(), "mainmenu");
    EXPECT_FALSE(rt().IsTransitioning());
    EXPECT_NE(FindShownImage(rt(), "Interface/MainMenuBG.png"), nullptr);
    game().service.CloseDashboard();
    EXPECT_EQ(rt().CurrentSceneName(), "mainmenu");
}

// The second tap of a double tap lands where the first did: it must not close what the first opened.
TEST_F(MainMenu, ADoubleTapOnTheServiceButtonLeavesTheAchievementsOpen) {
    StartAt("OptionsMenu");
    Enter();
    float x, y;
    Centre("Interface/GameServiceLogo.png", x, y);
    // Copied while the menu is still uncovered, to be compared with the close button once the
    // achievements are open.
    const Rect service = FindShownImage(rt(), "Interface/GameServiceLogo.png")->ScreenBounds();
    Tap(rt(), x, y);
    for (int i = 0; i < 4; ++i) rt().Tick();  // about 130 ms between the taps
    ASSERT_TRUE(game().service.DashboardOpen());
    Tap(rt(), x, y);
    for (int i = 0; i < 30; ++i) rt().Tick();
    EXPECT_TRUE(game().service.DashboardOpen());

    // The close button lies clear of every point of the service button, and still closes.
    const Image* close = FindShownImage(rt(), "Interface/BackButtonLarge2.png");
    ASSERT_NE(close, nullptr);
    const Rect box = close->ScreenBounds();
    // Two boxes are apart when one lies wholly to the left, right, above or below the other, so
    // one true comparison is enough. The comparisons are strict: boxes that share an edge count as
    // overlapping.
    EXPECT_TRUE(box.x2 < service.x1 || box.x1 > service.x2 || box.y2 < service.y1 || box.y1 > service.y2);
    Tap(rt(), (box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    for (int i = 0; i < 2; ++i) rt().Tick();
    EXPECT_FALSE(game().service.DashboardOpen());
}

TEST_F(MainMenu, MarksTheCurrentScreenMain) {
    StartAt("OptionsMenu");
    // StartAt has already been through the menu once, so the mark is set to something else first;
    // otherwise a leftover "Main" would pass the check.
    game().profile.SetCurrentScreen("SetUp");
    Enter();
    EXPECT_EQ(game().profile.GetCurrentScreen(), "Main");
}

TEST_F(MainMenu, MusicStartsWhenOnAndSilent) {
    StartAt("OptionsMenu");
    // The menu that follows the splash may have started the music already. Stopping it here makes
    // the start counted below the work of this Enter.
    game().audio.StopMenuMusic();
    // Starts counts over the whole run, so the tests compare the number before and after instead
    // of expecting exactly one.
    const long before = Starts(backend.audio, kMenuMusic);
    Enter();
    EXPECT_EQ(Starts(backend.audio, kMenuMusic), before + 1);
    EXPECT_TRUE(rt().GetAudio().IsActive(1));
    EXPECT_EQ(rt().GetAudio().FileOn(1), kMenuMusic);
}

TEST_F(MainMenu, ComingBackFromAMenuDoesNotRestartTheMusic) {
    StartAt("OptionsMenu");
    Enter();
    ASSERT_TRUE(rt().GetAudio().IsActive(1));
    for (const char* scene : {"OptionsMenu", "CreditsMenu", "LevelSelection", "Shop"}) {
        rt().GotoScene(scene, Transition::None);
        SettleTransition(rt());
        if (!rt().GetAudio().IsActive(1)) continue;  // a screen that stops the music is not this case
        // Counted after the visited screen has settled, so a start made by that screen is not
        // blamed on the menu.
        const long before = Starts(backend.audio, kMenuMusic);
        Enter();
        EXPECT_EQ(Starts(backend.audio, kMenuMusic), before) << "from " << scene;
        EXPECT_TRUE(rt().GetAudio().IsActive(1));
    }
}

TEST_F(MainMenu, ComingBackFromBattleStartsTheMusicAgain) {
    StartAt("OptionsMenu");
    Enter();
    rt().GotoScene("gameplay", Transition::None);
    SettleTransition(rt());
    game().audio.StopMenuMusic();  // the comic stops it on the way into a battle
    ASSERT_FALSE(rt().GetAudio().IsActive(1));
    Enter();
    EXPECT_TRUE(rt().GetAudio().IsActive(1));
    EXPECT_EQ(rt().GetAudio().FileOn(1), kMenuMusic);
}

TEST_F(MainMenu, NoMusicWhenMusicIsOff) {
    StartAt("OptionsMenu");
    // Silences the channel before the switch goes off, so the test does not depend on the switch
    // itself stopping music that is already playing.
    game().audio.StopMenuMusic();
    game().profile.SetMusicOn(false);
    const long before = Starts(backend.audio, kMenuMusic);
    Enter();
    EXPECT_FALSE(rt().GetAudio().IsActive(1));
    EXPECT_EQ(Starts(backend.audio, kMenuMusic), before);
}

TEST_F(MainMenu, EffectsFollowTheSoundSwitch) {
    StartAt("OptionsMenu");
    game().profile.SetSoundOn(false);
    Enter();
    backend.audio.TakePlayed();
    float x, y;
    Centre("Interface/OptionsButton.png", x, y);
    Tap(rt(), x, y);
    // The list has to be empty, not merely lack one file: Tap covers both the touch and the
    // release, and with sound on each of them plays an effect.
    EXPECT_TRUE(backend.audio.TakePlayed().empty());
    SettleTransition(rt());
    EXPECT_EQ(rt().CurrentSceneName(), "OptionsMenu") << "the button still works in silence";
}

TEST_F(MainMenu, NewDayClearsTheDailyRecordsAndSavesThem) {
    StartAt("OptionsMenu");
    Enter();  // today's records start
    // Set only after the menu has been entered on this date, because the first entry on a new date
    // clears the records and would wipe the 777.
    game().profile.SetDailyScoreArray(2, 777);
    game().profile.SaveGameData();
    // Leaves the menu so that the next Enter is a real return to it, which is when the date is
    // compared.
    rt().GotoScene("OptionsMenu", Transition::None);
    SettleTransition(rt());

    // Same day: the records stay.
    Enter();
    EXPECT_EQ(game().profile.GetDailyScoreArray(2), 777);

    // The day changes while the menu is still up; the reset is expected at the next entry.
    backend.device.SetToday(LocalDate{2026, 12, 24});
    rt().GotoScene("OptionsMenu", Transition::None);
    SettleTransition(rt());
    Enter();
    EXPECT_EQ(game().profile.GetDailyScoreArray(2), 0);
    // The date is kept as one number, year * 10000 + month * 100 + day: 20260000 + 1200 + 24 =
    // 20261224.
    EXPECT_EQ(game().profile.GetLastDate(), 20261224);

    // Saved at once: a fresh start from the same folder sees the cleared day.
    app.reset();
    // Builds a second game over the same documents folder. It stops at the splash, before the menu
    // is entered, so a reset by the menu cannot supply the values checked below: they have to come
    // from the save file.
    StartGame();
    EXPECT_EQ(game().profile.GetDailyScoreArray(2), 0);
    EXPECT_EQ(game().profile.GetLastDate(), 20261224);
}

}  // namespace
}  // namespace bm::test
