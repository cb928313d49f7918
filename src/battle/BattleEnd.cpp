/*
 * Runs a battle's ending, from the final blow or cleared wave to the next scene. PrepareEndScreens
 * builds the end screens in a hidden layer while the battle is built, so it has to run before
 * Victory or Defeat, which take their objects from EndScreens. Victory works out merits, result
 * and rewards, saves the profile and starts the count-up. Defeat starts a frame-by-frame fall of
 * the view that ends in ShowGameOver, whose buttons appear after a delay. Two flags in the end
 * state guard the flow: BattleOver lets a single ending through, Leaving a single way out.
 */
#include "battle/BattleEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "audio/AudioSystem.h"
#include "battle/Camera.h"
#include "battle/Handlers.h"
#include "battle/ScreenWidgets.h"
#include "battle/Weapons.h"
#include "battle/gameplay.h"
#include "effects/Partical.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "services/GameService.h"
#include "widgets/movieclip.h"
#include "widgets/ui.h"
#include "world/SceneNames.h"
#include "world/preloader.h"

namespace bm {
namespace {

// Frame handlers are added and removed by these names, so a handler that ends itself has to use
// the constant it was registered with.
constexpr const char* kCountUp = "ResultCountUp";
constexpr const char* kDefeatAnimation = "DefeatAnimation";
constexpr const char* kGameOverButtons = "GameOverButtons";
constexpr double kGameOverDelayMs = 100, kGameOverMs = 500;
// More than any screen over the battle shows at once.
constexpr size_t kResultLayerRoom = 32;
constexpr const char* kBold = "Helvetica-BoldOblique";
constexpr long long kGunsOnlyAchievement = 1038682;
constexpr long long kKnifeOnlyAchievement = 1038712;
// A battle earns the time merit below 25000 ms with pauses taken off; exactly 25000 does not.
constexpr int64_t kTimeMeritMs = 25000;
constexpr float kResultColumnX = 300;
constexpr float kNumberSize = 65, kMultiplierSize = 50;  // drawn; shown at half

// Texts of these screens are sized as drawn; they show at half that.
TextRef ScreenText(BattleState& b, Group* parent, const std::string& text, float drawnSize, float x,
                   float y) {
    TextRef t = ui::NewLabel(b.rt, parent, text, kBold, drawnSize / 2);
    t->color = Color{1, 1, 1};
    t->SetPosition(x, y);
    return t;
}

// Rounds up, so a started unit is kept whole: 0.2 of fuel left is written as 1, and only an empty
// tank is written as 0.
void WriteSupplies(BattleState& b) {
    b.game.profile.SetRemainingPlayerFuel(static_cast<int>(std::ceil(b.Vitals.GetFuel())));
    b.game.profile.SetRemainingPlayerAmmo(static_cast<int>(std::ceil(b.Vitals.GetAmmo())));
}

// The shared start of every way out; false when the battle is already leaving.
bool BeginLeaving(BattleState& b, ui::Button* pressed) {
    // The flag is set before anything else happens, so a second press during the scene transition
    // neither saves nor changes scene again.
    if (b.End.GetLeaving()) return false;
    b.End.SetLeaving(true);
    b.game.audio.PlayFadeSFX();
    // RestartGame passes no button, so null has to be accepted here.
    if (pressed) pressed->Disable();
    // Supplies go into the profile before the save; the other way round, the saved game would hold
    // the old fuel and ammunition.
    WriteSupplies(b);
    b.game.profile.SaveGameData();
    return true;
}

// ---- victory
void CountUp(BattleState& b) {
    // Adds a hundredth of each final value per frame, so a long and a short score both take about
    // 100 frames: 2500 climbs by 25 a frame.
    const double stepScore = b.End.GetBattleScore() / 100.0;
    const double stepResult = b.End.GetResultScore() / 100.0;
    // The score alone decides when the count ends, and the result climbs in step with it. With a
    // score of 0 the test fails on the first frame, and a result earned elsewhere appears at once.
    if (b.End.GetShownScore() + stepScore < b.End.GetBattleScore()) {
        b.End.SetShownScore(b.End.GetShownScore() + stepScore);
        b.End.SetShownResult(b.End.GetShownResult() + stepResult);
    } else {
        // The last step sets the exact totals, so rounding errors from the repeated additions
        // never stay on the screen.
        b.End.SetShownScore(b.End.GetBattleScore());
        b.End.SetShownResult(b.End.GetResultScore());
        b.rt.RemoveFrameHandler(kCountUp);
        if (b.End.GetContinueButton()) b.End.GetContinueButton()->visible = true;
    }
    b.End.GetResultScoreText()->SetText(ResultNumber(b.End.GetShownScore()));
    b.End.GetResultTotalText()->SetText(ResultNumber(b.End.GetShownResult()));
}

// Moves a prepared screen's objects, in their order, onto the result layer (room made at build).
void ShowScreen(BattleState& b, Group& screen) {
    // The loop ends because adding a child to the layer takes it out of its old group. The
    // prepared group is empty afterwards, so a screen can be shown this way once.
    Group& layer = *b.Layers.GetResultLayer();
    while (screen.NumChildren() > 0) layer.Add(screen.ChildRefAt(0));
}

GroupRef ScreenGroup(Runtime& rt, Group* holder, const char* name) {
    GroupRef group = rt.NewGroup(holder);
    group->name = name;
    return group;
}

// Texts start as placeholders. The ones CountUp rewrites each frame, and the continue button it
// reveals, are stored in the end state; what ShowResultScreen fills in once goes into EndScreens.
void BuildResultScreen(BattleState& b, Group* holder, EndScreens& screens) {
    Runtime& rt = b.rt;
    screens.victory = ScreenGroup(rt, holder, "VictoryScreen");
    Group* layer = screens.victory.get();
    ImageRef background = rt.NewImage(layer, "HUDGraphics/VictoryScreenBG.png", 480, 360);
    background->SetPosition(240, 160);
    TakeEveryTouch(*background);
    const float meritY[3] = {120, 182, 244};
    for (int n = 1; n <= 3; ++n) {
        const std::string base = "HUDGraphics/Merit" + std::to_string(n) + "Box";
        const std::vector<float> size{50, 50};
        // Frame 1 is the plain box and frame 2 the earned one; ShowResultScreen picks between them
        // by number, so the order of the two images matters.
        auto box = movieclip::newAnim(rt, layer, {base + ".png", base + "Earned.png"}, 1, &size, &size);
        box->name = "Merit" + std::to_string(n) + "Box";
        box->SetPosition(55, meritY[n - 1]);
        screens.meritBoxes[n - 1] = box;
    }
    b.End.SetResultScoreText(ScreenText(b, layer, ResultNumber(0), kNumberSize, kResultColumnX, 60));
    b.End.GetResultScoreText()->name = "ResultScore";
    screens.merits = ScreenText(b, layer, ResultNumber(0), kNumberSize, kResultColumnX, 105);
    screens.merits->name = "ResultMerits";
    screens.multiplier = ScreenText(b, layer, MultiplierLabel(b.End.GetScoreMultiplier()), kMultiplierSize,
                                    kResultColumnX - 95, 150);
    screens.multiplier->name = "ResultMultiplier";
    b.End.SetResultTotalText(ScreenText(b, layer, ResultNumber(0), kNumberSize, kResultColumnX, 150));
    b.End.GetResultTotalText()->name = "ResultTotal";
    screens.previousBest = ScreenText(b, layer, ResultNumber(0), kNumberSize, kResultColumnX, 200);
    screens.previousBest->name = "ResultPreviousBest";
    screens.cash = ScreenText(b, layer, ResultNumber(0), kNumberSize, kResultColumnX, 245);
    screens.cash->name = "ResultCash";
    b.End.SetContinueButton(
        ScreenButton(b, layer, "HUDGraphics/continue.png", "HUDGraphics/continue.png", 390, 290,
                     [](BattleState& s, ui::Button* self) { ExitGamePlayComic(s, self); }));
    b.End.GetContinueButton()->name = "ContinueButton";
    // Hidden until CountUp has reached the final numbers.
    b.End.GetContinueButton()->visible = false;
}

// The result screen's values, then the screen shown; the continue button waits for the count-up.
void ShowResultScreen(BattleState& b, bool newBest) {
    const EndScreens& screens = b.End.GetEndScreens();
    const int merits[3] = {b.End.GetMeritTime(), b.End.GetMeritHeadshots(), b.End.GetMeritNoHealing()};
    // Each merit is 0 or 1, which both selects the frame and lets the three be added up as a count
    // of merits.
    for (int n = 0; n < 3; ++n) screens.meritBoxes[n]->stopAtFrame(merits[n] ? 2 : 1);
    const int earned = merits[0] + merits[1] + merits[2];
    b.End.GetResultScoreText()->SetText(ResultNumber(0));
    screens.merits->SetText(ResultNumber(50.0 * earned));
    screens.multiplier->SetText(MultiplierLabel(b.End.GetScoreMultiplier()));
    b.End.GetResultTotalText()->SetText(ResultNumber(0));
    screens.previousBest->SetText(ResultNumber(b.End.GetDailyScoreMax()));
    // Shows the gain over the earlier best, the same difference Victory pays out: a result of 6600
    // over 4000 shows 02600. Without a new best nothing is paid, hence the zeros.
    screens.cash->SetText(
        newBest ? ResultNumber(b.End.GetResultScore() - static_cast<double>(b.End.GetDailyScoreMax()))
                : "00000");
    b.End.GetContinueButton()->visible = false;
    ShowScreen(b, *screens.victory);
}

// ---- defeat
void DefeatAnimation(BattleState& b) {
    // The gore overlay starts at 0.1 in Defeat and gains 0.05 a frame, so it is fully opaque after
    // about 18 frames and then stays there.
    BloodOverlay& overlay = *b.Layers.GetGoreOverlay();
    if (overlay.alpha < 1) overlay.alpha = std::min(1.0f, overlay.alpha + 0.05f);
    Group& world = *b.Layers.GetWorldGroup();
    bool finished = false;
    if (b.End.GetDefeatCounter() > 0) {
        // The bars grow during the last 29 counted frames, from a scale of 0.01 to about 2.91.
        // Every child of the result layer is stretched, so nothing but the bars should be on it
        // during the fall.
        if (b.End.GetDefeatCounter() < 30) {
            for (const ObjectRef& bar : b.Layers.GetResultLayer()->Children()) bar->yScale += 0.1f;
        }
        b.End.SetDefeatCounter(b.End.GetDefeatCounter() - 1);
    }
    // Reached on the 65th frame. The battle's frame loop has run on until now and stops here,
    // before the world is emptied below. The flag puts off that emptying until this frame's
    // movement is done.
    if (b.End.GetDefeatCounter() == 0) {
        b.rt.RemoveFrameHandler(kGameAnimation);
        b.game.particles.PauseParticles();
        b.rt.RemoveFrameHandler(kDefeatAnimation);
        finished = true;
    }
    // The view jerks up while tilting, then drops and turns over towards -90 degrees.
    world.pivotX = static_cast<float>(480 - b.Camera.GetCameraOffset());
    // Starting from y 0, the lift runs 0.5, -6.5, -13.5 and so on, and y reaches -102 after six
    // frames with the view tilted to -12 degrees. The next frame moves the pivot and resets the
    // lift for the drop.
    if (!b.End.GetDefeatFalling()) {
        if (world.y > -100) {
            world.y += static_cast<float>(b.End.GetDefeatLift());
            b.End.SetDefeatLift(b.End.GetDefeatLift() - 7);
            world.rotation -= 2;
        } else {
            world.pivotY = 300;
            b.End.SetDefeatLift(2);
            b.End.SetDefeatFalling(true);
        }
        world.xScale -= 0.001f;
        world.yScale -= 0.001f;
    } else if (world.y < -70) {
        world.y += static_cast<float>(b.End.GetDefeatLift());
        b.End.SetDefeatLift(b.End.GetDefeatLift() + 1);
        world.rotation += 1;
    } else if (world.rotation > -90) {
        world.rotation -= static_cast<float>(b.End.GetDefeatTurn());
        b.End.SetDefeatTurn(b.End.GetDefeatTurn() + 0.25);
        if (world.x > 220) world.x -= 10;
    } else if (world.rotation < -90) {
        // Halves the distance to -90 each frame: -91.25 becomes -90.625, then -90.3125. Exactly
        // -90 matches no branch, and the view rests.
        world.rotation = (world.rotation - 90) * 0.5f;
        world.y -= 0.5f;
        world.pivotY += 0.5f;
        world.xScale += 0.001f;
        world.yScale += 0.001f;
    }
    if (finished) {
        world.Clear();
        ShowGameOver(b);
    }
}

// The replay and quit buttons come once the game-over zombie's arm has swung down.
void GameOverButtons(BattleState& b) {
    // Polled every frame until the time set by ShowGameOver; the handler then removes itself, so
    // the buttons are moved once.
    if (b.rt.NowMs() < b.End.GetGameOverButtonsTime()) return;
    b.rt.RemoveFrameHandler(kGameOverButtons);
    ShowScreen(b, *b.End.GetEndScreens().gameOverButtons);
}

}  // namespace

std::string ResultNumber(double value) {
    // The floor comes first because the format alone would round 12.9 up to 13; here it gives
    // 00012. Negative values are shown as zero, and five is a minimum width, so 123456 keeps all
    // its digits.
    const double whole = std::floor(value);
    char text[48];
    std::snprintf(text, sizeof text, "%05.0f", whole < 0 ? 0 : whole);
    return text;
}

std::string MultiplierLabel(double multiplier) {
    char text[32];
    std::snprintf(text, sizeof text, "x%.1f", multiplier);
    return text;
}

int CompletionRank(int difficulty) {
    switch (difficulty) {
        case 1:
            return 1;
        case 34:
            return 2;
        case 67:
            return 3;
        case 100:
            return 4;
        default:
            // Difficulties between the named steps take the rank of the step below: 50 gives 2,
            // anything under 34 gives 1 and anything above 100 gives 4.
            return difficulty >= 100 ? 4 : difficulty >= 67 ? 3 : difficulty >= 34 ? 2 : 1;
    }
}

double ResultOf(int battleScore, int difficulty, int merits, double multiplier) {
    // The merit bonus grows with difficulty, and the multiplier applies to score and bonus
    // together: score 1000, difficulty 34, two merits and 1.5 give (1000 + 3400) * 1.5 = 6600.
    return (battleScore + 50.0 * difficulty * merits) * multiplier;
}

void Victory(BattleState& b) {
    // Defeat tests the same flag, so whichever ending comes first in a battle wins.
    if (b.End.GetBattleOver()) return;
    b.End.SetBattleOver(true);
    varibles& profile = b.game.profile;
    b.game.audio.PlayVictorySFX();
    WriteSupplies(b);
    if (IsGun(b.Weapon.GetStartingWeapon())) b.game.service.UnlockAchievement(kGunsOnlyAchievement);
    if (b.Weapon.GetStartingWeapon() == 1 && b.Stage.Difficulty == 100)
        b.game.service.UnlockAchievement(kKnifeOnlyAchievement);
    b.rt.ReleaseUnusedMemory();
    // Time spent in the pause screen does not count: started at 1000, won at 31000 with 6000
    // paused, the battle took 24000 ms and earns the time merit.
    b.End.SetBattleTime(b.rt.NowMs() - b.End.GetBattleStartTime() - b.Pause.GetPausedTime());
    StopGame(b);

    b.End.SetMeritTime(b.End.GetBattleTime() < kTimeMeritMs ? 1 : 0);
    // Holds when no kill was anything but a headshot; with no kills counted at all, 0 >= 0 earns
    // it too.
    b.End.SetMeritHeadshots(b.Stage.HeadshotKills >= b.Stage.EnemiesKilled ? 1 : 0);
    b.End.SetMeritNoHealing(b.Vitals.GetUntouched() ? 1 : 0);
    const double result =
        ResultOf(b.End.GetBattleScore(), b.Stage.Difficulty,
                 b.End.GetMeritTime() + b.End.GetMeritHeadshots() + b.End.GetMeritNoHealing(),
                 b.End.GetScoreMultiplier());
    // Clamped before the cast, since converting a double outside int's range is undefined
    // behaviour.
    b.End.SetResultScore(
        static_cast<int>(std::clamp(std::floor(result), 0.0, static_cast<double>(varibles::kCountCap))));

    // Kept in a local because the selected level is moved on further down, while the awards belong
    // to the level just played.
    const int level = profile.GetSelectedLevel();
    // An equal result counts as a new best: the awards are then written again, those of this
    // battle replacing the stored ones.
    const bool newBest = result >= profile.GetDailyScoreArray(level);
    if (newBest) {
        profile.SetDailySniperAwardArray(level, b.End.GetMeritHeadshots());
        profile.SetDailyTimeAwardArray(level, b.End.GetMeritTime());
        profile.SetDailyInvincibleAwardArray(level, b.End.GetMeritNoHealing());
        profile.SetDailyScoreArray(level, b.End.GetResultScore());
        // Only the improvement is paid, so replaying a level cannot earn the same points twice:
        // 6600 after a best of 4000 adds 2600 to both cash and high score. The 64-bit type keeps
        // the subtraction from overflowing.
        const int64_t earned = static_cast<int64_t>(b.End.GetResultScore()) - b.End.GetDailyScoreMax();
        profile.SetPlayerCash(varibles::CappedSum(profile.GetPlayerCash(), earned, varibles::kCashCap));
        profile.SetPlayerHighScore(
            varibles::CappedSum(profile.GetPlayerHighScore(), earned, varibles::kCashCap));
    }
    ShowResultScreen(b, newBest);

    if (level < 5) {
        // Raises the unlocked level but never lowers it, so replaying an early level keeps later
        // ones open.
        if (profile.GetHighestLevelUnlocked() < level + 1) profile.SetHighestLevelUnlocked(level + 1);
        profile.SetSelectedLevel(level + 1);
    } else if (level == 5) {
        const int rank = CompletionRank(b.Stage.Difficulty);
        // The completion rank only goes up as well: finishing again at a lower difficulty leaves
        // the better rank in place.
        if (rank > profile.GetFirstCompletion()) profile.SetFirstCompletion(rank);
        profile.SetSelectedLevel(1);
    } else {
        // Only a harness can send a battle to a level past the last area: it completes nothing.
        profile.SetSelectedLevel(1);
    }
    // Saved before the count-up starts, so the rewards do not depend on the continue button being
    // pressed.
    profile.SaveGameData();

    b.End.SetShownScore(0);
    b.End.SetShownResult(0);
    b.rt.AddFrameHandler(kCountUp, Guarded(b, CountUp));
}

void Defeat(BattleState& b) {
    if (b.End.GetBattleOver()) return;
    b.End.SetBattleOver(true);
    b.game.audio.PlayDefeatSFX();
    if (b.Hud.GetPauseButton()) b.Hud.GetPauseButton()->Disable();
    DisableWeapon(b);
    // The weapon panel too: a weapon chosen during the fall would switch the attack input back on.
    if (b.Hud.GetShowItemsButton()) b.Hud.GetShowItemsButton()->Disable();
    for (const auto& item : b.Hud.GetItemButtons()) item->Disable();
    // A chainsaw held at the killing blow stops with it: the frame loop runs on through the fall,
    // and with the attack input gone no lifted finger would ever stop the motor drawing fuel.
    b.Weapon.SetChainsawRunning(false);
    b.Weapon.ClearTrail();
    // A pan or shake still running would go on writing the world's position and rotation and fight
    // with the fall.
    StopCameraEffect(b);
    b.rt.ReleaseUnusedMemory();

    Group& world = *b.Layers.GetWorldGroup();
    // A shake cut short can leave the view tilted, and the fall's angles are counted from 0.
    world.rotation = 0;
    world.pivotX = static_cast<float>(480 - b.Camera.GetCameraOffset());
    world.pivotY = 320;

    ShowScreen(b, *b.End.GetEndScreens().defeatBars);

    b.Layers.GetGoreOverlay()->alpha = 0.1f;
    b.Layers.GetGoreOverlay()->SetScale(2);

    // Start values for DefeatAnimation: frames to run, first vertical step, first turning step,
    // and the rising phase first. They have to be in place before its handler is added.
    b.End.SetDefeatCounter(65);
    b.End.SetDefeatLift(0.5);
    b.End.SetDefeatTurn(1);
    b.End.SetDefeatFalling(false);
    b.rt.AddFrameHandler(kDefeatAnimation, Guarded(b, DefeatAnimation));
}

void ExpectResultTexts(BattleState& b) {
    // Sizes are halved as in ScreenText, so they match the labels really made. Digits are enough
    // for ResultNumber, which shows no sign; the multiplier also needs its x and its point.
    b.rt.Metrics().Expect(kBold, kNumberSize / 2, "0123456789");
    b.rt.Metrics().Expect(kBold, kMultiplierSize / 2, "x0123456789.");
}

void ShowGameOver(BattleState& b) {
    const EndScreens& screens = b.End.GetEndScreens();
    ShowScreen(b, *screens.gameOver);
    Runtime& rt = b.rt;
    // The three tweens share delay and duration, so arm, zombie and text arrive together. The
    // zombie slides from x 500 to 360, while the text shrinks from triple size and fades in.
    rt.To(screens.gameOverArm,
          TweenSpec{.time = kGameOverMs, .delay = kGameOverDelayMs, .ease = Ease::InQuad, .rotation = 45.0f});
    rt.To(screens.gameOverZombie, TweenSpec{.time = kGameOverMs, .delay = kGameOverDelayMs, .x = 360.0f});
    rt.To(screens.gameOverText,
          TweenSpec{
              .time = kGameOverMs, .delay = kGameOverDelayMs, .xScale = 1.0f, .yScale = 1.0f, .alpha = 1.0f});
    // The moment the tweens end, 600 ms from now: shown at 10000, the buttons come at 10600.
    b.End.SetGameOverButtonsTime(rt.NowMs() + static_cast<int64_t>(kGameOverDelayMs + kGameOverMs));
    rt.AddFrameHandler(kGameOverButtons, Guarded(b, GameOverButtons));
}

void PrepareEndScreens(BattleState& b) {
    Runtime& rt = b.rt;
    // In the hidden preload layer: drawn by nothing, touched by nothing, and its textures in use,
    // so no release of unused memory takes them before they show.
    GroupRef holder = rt.NewGroup(b.Layers.GetPreloadLayer().get());
    holder->name = "EndScreens";
    EndScreens screens;
    BuildResultScreen(b, holder.get(), screens);

    // The closing bars grow from the screen's top edge and from a line under the bottom one's centre.
    screens.defeatBars = ScreenGroup(rt, holder.get(), "DefeatBars");
    ImageRef top = rt.NewImage(screens.defeatBars.get(), "HUDGraphics/FadeoutTop.png", 480, 181);
    top->SetPosition(240, 90);
    top->pivotY = -90;
    // Almost flat at first, under two points of the image's 181; DefeatAnimation does the growing.
    top->yScale = 0.01f;
    top->name = "FadeoutTop";
    ImageRef bottom = rt.NewImage(screens.defeatBars.get(), "HUDGraphics/FadeoutBottom.png", 480, 181);
    bottom->SetPosition(240, 270);
    bottom->pivotY = 45;
    bottom->yScale = 0.01f;
    bottom->name = "FadeoutBottom";

    screens.gameOver = ScreenGroup(rt, holder.get(), "GameOverScreen");
    Group* layer = screens.gameOver.get();
    ImageRef background = rt.NewImage(layer, "HUDGraphics/GameOverScreenBG.png", 480, 360);
    background->SetPosition(240, 160);
    TakeEveryTouch(*background);
    screens.gameOverZombie = rt.NewGroup(layer);
    screens.gameOverZombie->name = "GameOverZombie";
    screens.gameOverZombie->SetPosition(500, 160);
    // The arm is a child of the zombie's group, so it slides along with the body while its own
    // tween turns it.
    screens.gameOverArm =
        rt.NewImage(screens.gameOverZombie.get(), "HUDGraphics/GameOverZombieArm.png", 90, 183);
    screens.gameOverArm->SetPosition(-54, 35);
    // Pivots are measured from the image's centre. With a height of 183, -70 lies near the upper
    // end, so the arm swings from there and not about its middle.
    screens.gameOverArm->pivotX = 25;
    screens.gameOverArm->pivotY = -70;
    screens.gameOverArm->name = "GameOverZombieArm";
    rt.NewImage(screens.gameOverZombie.get(), "HUDGraphics/GameOverZombie.png", 254, 320);
    screens.gameOverText = rt.NewImage(layer, "HUDGraphics/GameOverText.png", 181, 83);
    screens.gameOverText->SetPosition(115, 60);
    // Start state of the tween in ShowGameOver: three times the size and invisible.
    screens.gameOverText->SetScale(3);
    screens.gameOverText->alpha = 0;
    screens.gameOverText->name = "GameOverText";

    // Kept apart from the game-over screen because the buttons are moved onto the layer later than
    // the rest.
    screens.gameOverButtons = ScreenGroup(rt, holder.get(), "GameOverButtons");
    ScreenButton(b, screens.gameOverButtons.get(), "HUDGraphics/Replay.png", "HUDGraphics/ReplayPressed.png",
                 100, 155, [](BattleState& s, ui::Button*) { RestartGame(s); })
        ->name = "ReplayButton";
    ScreenButton(b, screens.gameOverButtons.get(), "HUDGraphics/Quit.png", "HUDGraphics/QuitPressed.png", 100,
                 210, [](BattleState& s, ui::Button* self) { ExitGame(s, self); })
        ->name = "QuitButton";

    // Room on the result layer for the largest screen (the pause screen's), so that moving a
    // screen onto it allocates nothing.
    b.Layers.GetResultLayer()->Reserve(kResultLayerRoom);
    // Handed over last, when every handle is filled in; from here on Victory, Defeat and
    // ShowGameOver can use the screens.
    b.End.SetEndScreens(std::move(screens));
}

// ---- ways out: each writes fuel and ammunition and saves before it leaves
void ExitGame(BattleState& b, ui::Button* pressed) {
    if (!BeginLeaving(b, pressed)) return;
    CleanGameplay(b);
    b.rt.GotoScene(scene::MainMenu, Transition::Fade);
}

void ExitGamePlayComic(BattleState& b, ui::Button* pressed) {
    if (!BeginLeaving(b, pressed)) return;
    CleanGameplayKeepSound(b);
    b.game.profile.SetComicFrame("ended");
    b.rt.GotoScene(scene::ComicPanel, Transition::OverFromRight);
}

void RestartGame(BattleState& b) {
    // No button to disable here: the Leaving flag alone stops a second press on replay.
    if (!BeginLeaving(b, nullptr)) return;
    CleanGameplay(b);
    b.game.loader.ChangeScene(scene::BattleSetup, Transition::Fade);
}

}  // namespace bm
