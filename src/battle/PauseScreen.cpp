/*
 * Runs a battle's pause from the pause button to the return of input. PauseF records the start of
 * the pause, halts music and play, and has PauseScreen fill ResultLayer; ResumeGame undoes this in
 * turn and gives input back a moment later. The supply buttons go through UseSupply, which moves
 * one item from the profile's stock into the battle's vitals. The options replace the pause screen
 * in the same layer, and their back button builds it anew, so the row texts are looked up by name
 * rather than kept as pointers.
 */
#include "battle/PauseScreen.h"

#include <cmath>
#include <string>

#include "audio/AudioSystem.h"
#include "battle/BattleEnd.h"
#include "battle/Handlers.h"
#include "battle/Hud.h"
#include "battle/ScreenWidgets.h"
#include "battle/gameplay.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "widgets/ui.h"
#include "world/SettingsToggles.h"

namespace bm {
namespace {

constexpr const char* kPlain = "Helvetica-Oblique";
// ExpectPauseTexts announces the font with these same two sizes, so a size changed here changes in
// both places.
constexpr float kCountSize = 13, kLevelSize = 16;
constexpr float kRowY[3] = {110, 170, 230};
constexpr float kIconX = 60, kUseButtonX = 250, kLevelTextX = 175, kRightButtonsX = 400;
// A count stands in its icon's light lower right corner, as on the setup screen, clear of the art.
constexpr float kCountRightInset = 26, kCountDropY = 15;

// The values index kRowY and the name, icon and action tables below, and PauseScreen casts its
// loop counter to this type. Reordering them means reordering those tables.
enum Supply { kHealth = 0, kFuelCan = 1, kAmmoPack = 2 };

// Rounds up so that a small remainder does not read as empty: 0.2 shows as 1. Equally, 99.5 shows
// as 100 while UseSupply still accepts a pack, since it compares the unrounded value.
int Ceil(double v) { return static_cast<int>(std::ceil(v)); }

// The stock comes from the profile, whereas LevelText reads the current battle's vitals.
std::string CountText(BattleState& b, Supply row) {
    varibles& p = b.game.profile;
    const int count = row == kHealth    ? p.GetPlayerHealthPacks()
                      : row == kFuelCan ? p.GetPlayerFuel()
                                        : p.GetPlayerAmmo();
    // Appended rather than "x" + ...: g++ 12 at -O3 warns falsely on that form (-Wrestrict).
    std::string text = "x";
    text += std::to_string(count);
    return text;
}

std::string LevelText(BattleState& b, Supply row) {
    if (row == kHealth) return std::to_string(Ceil(b.Vitals.GetPlayerLife())) + "/100";
    if (row == kFuelCan) return std::to_string(Ceil(b.Vitals.GetFuel())) + "/100";
    // Ammunition is full at 20, the other two at 100; the limits and refills in UseSupply use the
    // same numbers.
    return std::to_string(Ceil(b.Vitals.GetAmmo())) + "/20";
}

// Searches the direct children of ResultLayer, so texts inside the options group are not found.
// The cast is unchecked: a name looked up here must belong to a Text. The pointer is good while
// the layer holds the child; null means that the name is not on screen.
Text* RowText(BattleState& b, const std::string& name) {
    for (const ObjectRef& child : b.Layers.GetResultLayer()->Children()) {
        if (child->name == name) return static_cast<Text*>(child.get());
    }
    return nullptr;
}

// These names must match the ones PauseScreen assigns. A mismatch raises no error, because a text
// that is not found is skipped.
void RefreshRow(BattleState& b, Supply row) {
    static const char* kCount[3] = {"HealthCount", "FuelCount", "AmmoCount"};
    static const char* kLevel[3] = {"HealthLevel", "FuelLevel", "AmmoLevel"};
    if (Text* t = RowText(b, kCount[row])) t->SetText(CountText(b, row));
    if (Text* t = RowText(b, kLevel[row])) t->SetText(LevelText(b, row));
}

// Checks first and spends afterwards, so a refusal plays the error sound and changes nothing. With
// 2 health packs and a life of 37.4, one use leaves 1 pack and a life of 100, and the row then
// reads "x1" and "100/100".
void UseSupply(BattleState& b, Supply row) {
    varibles& p = b.game.profile;
    bool allowed = false;
    switch (row) {
        case kHealth:
            // A pack is refused at full life, so it cannot be spent for no gain; the other two
            // rows apply the same rule.
            allowed = p.GetPlayerHealthPacks() > 0 && b.Vitals.GetPlayerLife() < 100;
            break;
        case kFuelCan:
            allowed = p.GetPlayerFuel() > 0 && b.Vitals.GetFuel() < 100;
            break;
        case kAmmoPack:
            allowed = p.GetPlayerAmmo() > 0 && b.Vitals.GetAmmo() < 20;
            break;
    }
    if (!allowed) {
        b.game.audio.PlayErrorSFX();
        return;
    }
    switch (row) {
        case kHealth:
            p.SetPlayerHealthPacks(p.GetPlayerHealthPacks() - 1);
            b.Vitals.SetPlayerLife(100);
            break;
        case kFuelCan:
            p.SetPlayerFuel(p.GetPlayerFuel() - 1);
            b.Vitals.SetFuel(100);
            break;
        case kAmmoPack:
            p.SetPlayerAmmo(p.GetPlayerAmmo() - 1);
            b.Vitals.SetAmmo(20);
            break;
    }
    // Comes after both changes, since the two texts read the stock and the level back from where
    // they are stored.
    RefreshRow(b, row);
    p.SaveGameData();
    // Life has a bar of its own; fuel and ammunition share the usage bar, which follows the
    // current weapon's type.
    if (row == kHealth)
        SetLifeBar(b);
    else
        SetUsageBar(b);
    b.game.audio.PlayClickSFX();
    // Healing clears this flag, while refilling fuel or ammunition leaves it alone.
    if (row == kHealth) b.Vitals.SetUntouched(false);
}

}  // namespace

void PauseF(BattleState& b) {
    // Without the first test a second press would begin the pause again and stack another screen
    // on the layer.
    if (b.Pause.GetPaused() || b.End.GetBattleOver() || b.End.GetLeaving()) return;
    b.Pause.Begin(b.rt.NowMs());
    Audio& audio = b.rt.GetAudio();
    // A channel that is silent or already paused is left as it is; ResumeGame later uses the
    // paused state to choose between resuming and starting the music.
    if (audio.IsActive(AudioSystem::kLevelChannel) && !audio.IsPaused(AudioSystem::kLevelChannel)) {
        audio.Pause(AudioSystem::kLevelChannel);
    }
    StopGame(b);
    PauseScreen(b);
    b.game.audio.PlayFadeSFX();
}

// Adds to ResultLayer without clearing it, so a caller coming from another screen has to empty the
// layer first, as the options' back button does.
void PauseScreen(BattleState& b) {
    Runtime& rt = b.rt;
    Group* layer = b.Layers.GetResultLayer().get();
    ImageRef background = rt.NewImage(layer, "HUDGraphics/PauseBG.png", 480, 360);
    background->SetPosition(240, 160);
    TakeEveryTouch(*background);
    static const char* kIcons[3] = {"SetupGraphics/MedkitIcon.png", "SetupGraphics/FuelIcon.png",
                                    "SetupGraphics/AmmoIcon.png"};
    static const char* kCount[3] = {"HealthCount", "FuelCount", "AmmoCount"};
    static const char* kLevel[3] = {"HealthLevel", "FuelLevel", "AmmoLevel"};
    // Lambdas without captures convert to the plain function pointer ScreenAction, which is why
    // the battle arrives as an argument.
    static const ScreenAction kUse[3] = {[](BattleState& s, ui::Button*) { UseHealthPack(s); },
                                         [](BattleState& s, ui::Button*) { UseFuelCanister(s); },
                                         [](BattleState& s, ui::Button*) { UseAmmoPack(s); }};
    static const char* kUseNames[3] = {"UseHealthPack", "UseFuelCanister", "UseAmmoPack"};
    for (int row = 0; row < 3; ++row) {
        const float y = kRowY[row];
        rt.NewImage(layer, kIcons[row], 60, 48)->SetPosition(kIconX, y);
        TextRef count = ui::NewLabel(rt, layer, CountText(b, static_cast<Supply>(row)), kPlain, kCountSize);
        count->color = Color{0, 0, 0};
        // Anchored at its right end, the count grows to the left: "x9" and "x10" both end at x =
        // 60 + 26 = 86, inside the icon's corner.
        count->anchorX = 1;
        count->SetPosition(kIconX + kCountRightInset, y + kCountDropY);
        count->name = kCount[row];
        ScreenButton(b, layer, "SetupGraphics/Button.png", "SetupGraphics/ButtonPressed.png", kUseButtonX, y,
                     kUse[row])
            ->name = kUseNames[row];
        TextRef level = ui::NewLabel(rt, layer, LevelText(b, static_cast<Supply>(row)), kPlain, kLevelSize);
        level->color = Color{1, 1, 1};
        level->SetPosition(kLevelTextX, y);
        level->name = kLevel[row];
    }
    ScreenButton(b, layer, "HUDGraphics/Options.png", "HUDGraphics/OptionsPressed.png", kRightButtonsX, 110,
                 [](BattleState& s, ui::Button*) { OpenPauseOptions(s); })
        ->name = "OptionsButton";
    ScreenButton(b, layer, "HUDGraphics/Resume.png", "HUDGraphics/ResumePressed.png", kRightButtonsX, 170,
                 [](BattleState& s, ui::Button*) { ResumeGame(s); })
        ->name = "ResumeButton";
    ScreenButton(b, layer, "HUDGraphics/Quit.png", "HUDGraphics/QuitPressed.png", kRightButtonsX, 230,
                 [](BattleState& s, ui::Button* self) { ExitGame(s, self); })
        ->name = "QuitButton";
}

// The sets cover what CountText and LevelText can compose from counts and levels of zero or more;
// a new character in either format belongs here too.
void ExpectPauseTexts(BattleState& b) {
    b.rt.Metrics().Expect(kPlain, kCountSize, "x0123456789");
    b.rt.Metrics().Expect(kPlain, kLevelSize, "0123456789/");
}

void RemovePauseScreen(BattleState& b) { b.Layers.GetResultLayer()->Clear(); }

void ResumeGame(BattleState& b) {
    // Also makes a second press harmless: once the pause has ended, the call returns here.
    if (!b.Pause.GetPaused() || b.End.GetLeaving()) return;
    // The pause in play adds to the paused time; the clock does not move during this call.
    b.Pause.End(b.rt.NowMs(), b.Stage.GameState == phase::Gameplay);
    // A channel that was silent when the pause began was not paused by PauseF, so if music is on
    // by now it is started rather than resumed. During the intro the channel is left alone.
    if (b.Stage.GameState != phase::Intro && b.game.profile.GetMusicOn()) {
        Audio& audio = b.rt.GetAudio();
        if (audio.IsPaused(AudioSystem::kLevelChannel))
            audio.Resume(AudioSystem::kLevelChannel);
        else
            b.game.audio.StartLevelMusic(b.Stage.Level);
    }
    ResumePlay(b);
    RemovePauseScreen(b);
    // Play is running again before this timer fires, so the state is tested inside the callback
    // and not when the timer is set.
    b.rt.After(10, Guarded(b, [](BattleState& s) {
                   // A battle paused again, ended or left in those 10 ms keeps its input off.
                   if (!s.Pause.GetPaused() && !s.End.GetBattleOver() && !s.End.GetLeaving()) ResumeInput(s);
               }));
    b.game.audio.PlayFadeSFX();
}

// The layer is cleared before the options are built, as clearing it later would remove them too.
// The battle stays paused throughout.
void OpenPauseOptions(BattleState& b) {
    RemovePauseScreen(b);
    b.game.audio.PlayFadeSFX();
    PauseOptionsScreen(b);
}

void PauseOptionsScreen(BattleState& b) {
    Runtime& rt = b.rt;
    GroupRef group = rt.NewGroup(b.Layers.GetResultLayer().get());
    group->name = "PauseOptions";
    ImageRef background = rt.NewImage(group.get(), "Options/OptionsMenuBG.png", 480, 360);
    background->SetPosition(240, 160);
    TakeEveryTouch(*background);
    auto toggles = std::make_shared<menus::SettingsToggles>(
        b.game, group.get(), menus::SettingsToggles::kColumnX, menus::SettingsToggles::kFirstY,
        menus::SettingsToggles::kSpacing,
        /*menuMusicFollows=*/false);
    // The local pointer ends with this function, so b.Pause holds the toggles until the back
    // button takes them.
    b.Pause.OpenOptions(toggles);
    ScreenButton(b, group.get(), "Interface/BackButtonLarge2.png", "Interface/BackButtonLarge2Pressed.png",
                 60, 28,
                 [](BattleState& s, ui::Button*) {
                     s.game.audio.PlayFadeSFX();
                     // The order matters: the toggles are taken and detached while their group
                     // still exists, the local pointer keeps them alive while the layer is
                     // cleared, and the pause screen is built last so that the clearing does not
                     // remove it.
                     std::shared_ptr<menus::SettingsToggles> options = s.Pause.TakeOptions();
                     if (options) options->Detach();
                     RemovePauseScreen(s);
                     options.reset();
                     PauseScreen(s);
                 })
        ->name = "BackButton";
}

void UseHealthPack(BattleState& b) { UseSupply(b, kHealth); }
void UseFuelCanister(BattleState& b) { UseSupply(b, kFuelCan); }
void UseAmmoPack(BattleState& b) { UseSupply(b, kAmmoPack); }

}  // namespace bm
