/*
 * Builds the strip at the top of the battle screen and keeps its bars, numbers and sliding weapon
 * panel in step with the battle state. The build runs first and leaves its handles in b.Hud;
 * opening and closing the weapon panel use them without null tests, while the bar and text updates
 * do nothing to a widget that is not there. A blow to the player enters through the hurt routine,
 * which takes life and armour, stains the gore overlay, moves the camera and redraws the life bar.
 * That redraw is also the way to defeat: whenever it finds no life left, it ends the battle.
 */
#include "battle/Hud.h"

#include <cmath>
#include <cstdio>

#include "audio/AudioSystem.h"
#include "battle/BattleEnd.h"
#include "battle/Camera.h"
#include "battle/Handlers.h"
#include "battle/PauseScreen.h"
#include "battle/ScreenWidgets.h"
#include "battle/Weapons.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "widgets/movieclip.h"
#include "widgets/ui.h"

namespace bm {
namespace {

// Layout of the top strip, in screen points. The plate holds one row of icons and bars; the score is
// too wide to sit beside them, so it stands on its own under the plate's right end.
constexpr float kIconX = 25, kIconY = 24;  // weapon icon, the show-items button over it, item panel
constexpr float kBarsLeft = 86;            // left edge of the life bar
constexpr float kLifeY = 14;
constexpr float kUsageLeft = 114, kUsageY = 37;  // left edge of the usage bars
constexpr float kArmorX = 394;                   // armour box, between the bar frame and the pause button
constexpr float kPauseX = 456, kPauseY = 24;
constexpr float kScoreRight = 476, kScoreY = 64;
constexpr float kTabLeft = 324;  // the score's tab, to the right edge
// With its centre at y 20.5, a button 46 high ends at 20.5 + 23 = 43.5, just inside the limit of
// 44 given below. A larger kItemSize therefore needs kItemsY moved too. The spacing of 61 leaves
// 15 points between buttons.
constexpr float kItemSpacing = 61, kItemSize = 46;
// Choosing a weapon hides the panel before the platform delivers the tap, so the panel's own buttons
// cannot keep it from the gun just chosen: the row stays wholly above y 44, where no shot is fired.
constexpr float kItemsY = 20.5f;

// The bars pass anchorX 0, so x is their left edge and a smaller xScale shortens them from the
// right end; everything else is placed by its centre.
ImageRef Place(BattleState& b, Group* parent, const std::string& file, float w, float h, float x, float y,
               float anchorX = 0.5f) {
    ImageRef image = b.rt.NewImage(parent, file, w, h);
    image->anchorX = anchorX;
    image->SetPosition(x, y);
    return image;
}

// A tap on a HUD button is a press of that button only: it must not fall through to the gun in hand.
void KeepTaps(ui::Button& button) {
    button.tapListener = [](const TapEvent&) { return true; };
}

// The usage bars share one rule: hidden while empty, shown again once there is something to show.
void FillBar(Image& bar, double fill) {
    if (fill <= 0) {
        bar.alpha = 0;
    } else if (bar.alpha == 0) {
        // Only an alpha of exactly 0 is raised, so a bar that is partly faded keeps its alpha.
        bar.alpha = 1;
    }
    bar.xScale = static_cast<float>(fill);
}

}  // namespace

// The HUD's own operations: only these build the HUD and slide its item panel (HudHandles.h).
struct HudBuild {
    // Makes one button for each weapon with a level above 0. Weapon numbers start at 1 while the
    // names array starts at 0, hence the i - 1 below. The panel is left hidden at its resting
    // place until Show slides it in.
    static void ItemPanel(BattleState& b) {
        b.Hud.ItemsGroup = b.rt.NewGroup(b.Layers.GetHudLayer().get());
        b.Hud.ItemsGroup->name = "ItemsGroup";
        const auto& names = varibles::WeaponsNameArray();
        int placed = 0;
        for (int i = 1; i <= static_cast<int>(names.size()); ++i) {
            // The size test comes first, so the level of a number beyond the levels array is never
            // asked for.
            if (i > varibles::GetWeaponsLevelSize() || b.game.profile.GetWeaponsLevelArray(i) <= 0) continue;
            ui::ButtonOptions options;
            options.defaultFile = "HUDGraphics/" + names[static_cast<size_t>(i - 1)] + "IconButton.png";
            options.width = kItemSize;
            options.height = kItemSize;
            // Counts buttons placed, not weapon numbers, so weapons not owned leave no gap: with
            // only weapons 1 and 4 owned, the buttons stand at x 25 and 86.
            options.x = kIconX + kItemSpacing * static_cast<float>(placed);
            options.y = kItemsY;
            options.onPress =
                Guarded(b, [](BattleState& s, const TouchEvent&) { s.game.audio.PlayPressedSFX(); });
            // i is captured by value and is the weapon's number, not its place in the row.
            options.onRelease = Guarded(b, [i](BattleState& s, const TouchEvent&) {
                EquipWeapon(s, i);
                HideItems(s);
                s.game.audio.PlayClickSFX();
            });
            b.Hud.ItemButtons.push_back(ui::newButton(b.rt, b.Hud.ItemsGroup.get(), options));
            KeepTaps(*b.Hud.ItemButtons.back());
            ++placed;
        }
        b.Hud.ItemsRestX = 0;
        b.Hud.ItemsGroup->x = b.Hud.ItemsRestX;
        b.Hud.ItemsGroup->visible = false;
    }

    static void Build(BattleState& b) {
        Runtime& rt = b.rt;
        b.Layers.SetGoreOverlay(std::make_shared<BloodOverlay>());
        b.Layers.GetGoreOverlay()->name = "GoreOverlay";
        b.Layers.GetOverlayLayer()->Add(b.Layers.GetGoreOverlay());
        // Larger than the screen: 680 wide and centred on x 240, it reaches 100 points past each
        // side of the 480-point width.
        rt.NewImage(b.Layers.GetGoreOverlay().get(), "HUDGraphics/GoreOverlay.png", 680, 560);
        b.Layers.GetGoreOverlay()->SetPosition(240, 160);
        b.Layers.GetGoreOverlay()->Amount = 0;
        b.Layers.GetGoreOverlay()->alpha = 0;

        b.Hud.HudBar = Place(b, b.Layers.GetHudLayer().get(), "HUDGraphics/HUDBar.png", 480, 72, 240, 36);
        // Holds what disappears while the weapon panel is open. The plate and the pause button
        // hang on the HUD layer itself and so stay in view.
        b.Hud.HudPanel = rt.NewGroup(b.Layers.GetHudLayer().get());
        b.Hud.HudPanel->name = "HudPanel";
        Group* panel = b.Hud.HudPanel.get();

        b.Hud.BarFrame = Place(b, panel, "HUDGraphics/HUDUnderBars.png", 268, 45, kBarsLeft - 2, 25, 0);
        b.Hud.ArmorBox = Place(b, panel, "HUDGraphics/ArmorBG.png", 70, 22, kArmorX, kLifeY);
        b.Hud.LifeBar = Place(b, panel, "HUDGraphics/HUDLifeBar.jpg", 264, 20, kBarsLeft, kLifeY, 0);
        b.Hud.HealthIcon = Place(b, panel, "HUDGraphics/HealthIcon.png", 35, 51, kBarsLeft - 20, 24);
        // The three usage bars share one place. SetUsageBarType shows the one for the weapon
        // through visible, while SetUsageBar hides an empty one through alpha, so neither setting
        // undoes the other.
        b.Hud.StaminaBar = Place(b, panel, "HUDGraphics/HUDStaminaBar.png", 170, 16, kUsageLeft, kUsageY, 0);
        b.Hud.StaminaMarker =
            Place(b, panel, "HUDGraphics/HUDStaminaOverlayBar.png", 42.5f, 16, kUsageLeft, kUsageY, 0);
        b.Hud.FuelBar = Place(b, panel, "HUDGraphics/HUDFuelBar.png", 170, 16, kUsageLeft, kUsageY, 0);
        b.Hud.AmmoBar = Place(b, panel, "HUDGraphics/HUDAmmoBar.png", 170, 16, kUsageLeft, kUsageY, 0);
        // The order matters: SetUsageBar picks frame 1 for stamina, 2 for fuel and 3 for ammo.
        b.Hud.UsageIcon = movieclip::newAnim(
            rt, panel,
            {"HUDGraphics/HUDStaminaIcon.png", "HUDGraphics/HUDFuelIcon.png", "HUDGraphics/HUDAmmoIcon.png"});
        b.Hud.UsageIcon->SetPosition(kUsageLeft - 12, kUsageY);

        b.Hud.PauseButton = ScreenButton(b, b.Layers.GetHudLayer().get(), "HUDGraphics/PauseButton.png",
                                         "HUDGraphics/PauseButtonPressed.png", kPauseX, kPauseY,
                                         [](BattleState& s, ui::Button*) { PauseF(s); });
        KeepTaps(*b.Hud.PauseButton);

        // The score's tab under the plate's right end: the digits stand on steel, not on the street. It
        // is part of the panel, so it goes with the score while the weapon panel is open.
        Group* tab = rt.NewGroup(panel).get();
        tab->name = "ScoreTab";
        // The rust line covers y 49 to 75 and the steel one over it 50 to 72, which leaves a rim
        // of 1 point above, 3 below and 2 at the left. Both run to 481, past the screen's edge, so
        // no rim shows at the right.
        rt.NewLine(tab, kTabLeft, kScoreY - 2, 481, kScoreY - 2, 26)->color = {0.66f, 0.31f, 0.12f};
        rt.NewLine(tab, kTabLeft + 2, kScoreY - 3, 481, kScoreY - 3, 22)->color = {0.13f, 0.14f, 0.17f};
        LineRef recess = rt.NewLine(tab, kTabLeft + 8, kScoreY - 2, 476, kScoreY - 2, 16);
        recess->color = {0.03f, 0.035f, 0.045f};

        // Drawn at 55 and 46, shown at half scale.
        b.Hud.ScoreText = ui::NewLabel(rt, panel, ScoreLabel(0), "Helvetica-BoldOblique", 55 / 2.0f);
        // Anchored at its right end, so a longer score grows to the left and stays on the screen.
        b.Hud.ScoreText->anchorX = 1;
        b.Hud.ScoreText->SetPosition(kScoreRight, kScoreY);
        b.Hud.ArmorText =
            ui::NewLabel(rt, panel, std::to_string(b.Vitals.GetArmor()), "Helvetica-BoldOblique", 46 / 2.0f);
        b.Hud.ArmorText->SetPosition(kArmorX + 14, kLifeY);
        // Both change through the battle: their letters are rasterised now, not while playing.
        rt.Metrics().Expect("Helvetica-BoldOblique", 55 / 2.0f, "0123456789 pts");
        rt.Metrics().Expect("Helvetica-BoldOblique", 46 / 2.0f, "0123456789");

        // One frame for each weapon number, owned or not, so that frame n is the icon of weapon n.
        std::vector<std::string> icons;
        for (int i = 1; i <= varibles::GetWeaponsLevelSize(); ++i) {
            icons.push_back("HUDGraphics/" + varibles::GetWeaponsNameArray(i) + "IconButton.png");
        }
        const std::vector<float> iconSizes(icons.size(), kItemSize);
        b.Hud.WeaponIcon = movieclip::newAnim(rt, panel, icons, 1, &iconSizes, &iconSizes);
        b.Hud.WeaponIcon->SetPosition(kIconX, kIconY);

        ui::ButtonOptions show;
        show.defaultFile = "HUDGraphics/ShowItemsButton.png";
        show.x = kIconX;
        show.y = kIconY;
        show.onPress = Guarded(b, [](BattleState& s, const TouchEvent&) { s.game.audio.PlayPressedSFX(); });
        show.onRelease = Guarded(b, [](BattleState& s, const TouchEvent&) { ShowItems(s); });
        b.Hud.ShowItemsButton = ui::newButton(rt, panel, show);
        KeepTaps(*b.Hud.ShowItemsButton);

        ItemPanel(b);
        // Needs the life bar made above, and a player with life left: with none, this call would
        // run Defeat during the build.
        SetLifeBar(b);
        ShowScore(b);
    }

    static void Show(BattleState& b) {
        Group& items = *b.Hud.ItemsGroup;
        items.visible = true;
        const Rect bounds = items.LocalBounds();
        // Starts one panel width to the left of the resting place. Three buttons span 2 * 61 + 46
        // = 168 points, so the group slides from x -168 to 0.
        items.x = b.Hud.ItemsRestX - bounds.Width();
        TweenSpec slide;
        slide.time = 500;
        slide.x = b.Hud.ItemsRestX;
        // A slide still running would pull the same x, so it is cancelled first. A handle of 0
        // means that no slide is running; the completion callback sets it back to that.
        if (b.Hud.ItemsSlideTween != 0) b.rt.CancelTween(b.Hud.ItemsSlideTween);
        b.Hud.ItemsSlideTween =
            b.rt.To(b.Hud.ItemsGroup, slide, Guarded(b, [](BattleState& s) { s.Hud.ItemsSlideTween = 0; }));
        b.Hud.HudPanel->alpha = 0;
        // The first weapon button lies over this one, so it stays disabled until Hide enables it
        // again.
        b.Hud.ShowItemsButton->Disable();
        b.Hud.WeaponIcon->visible = false;
        b.game.audio.PlayClickSFX();
    }

    // May be called in the middle of a slide: the tween is cancelled before x is set, or it would
    // go on moving the hidden group. With the panel already closed it only sets the same values
    // again.
    static void Hide(BattleState& b) {
        if (b.Hud.ItemsSlideTween != 0) {
            b.rt.CancelTween(b.Hud.ItemsSlideTween);
            b.Hud.ItemsSlideTween = 0;
        }
        b.Hud.ItemsGroup->visible = false;
        b.Hud.ItemsGroup->x = b.Hud.ItemsRestX;
        b.Hud.HudPanel->alpha = 1;
        b.Hud.ShowItemsButton->Enable();
        b.Hud.WeaponIcon->visible = true;
    }
};

void BuildHud(BattleState& b) { HudBuild::Build(b); }

// Rounds down and pads to six digits: 1234.9 gives "001234 pts". A longer number widens the label
// instead of being cut, and the buffer has room for any long long.
std::string ScoreLabel(double score) {
    const long long shown = static_cast<long long>(std::floor(score));
    char text[32];
    std::snprintf(text, sizeof text, "%06lld pts", shown);
    return text;
}

// Armour below the damage takes off its own value but gives back its square root: damage 20
// against armour 9 costs (20 - 9 + 3) * 0.7 = 9.8 life. Armour equal to the damage or above it
// leaves only the root of the damage: 16 against 25 costs 4 * 0.7 = 2.8. Neither value may be
// negative where its root is taken.
double LifeLoss(int damage, int armor) {
    if (armor < damage) return (damage - armor + std::sqrt(static_cast<double>(armor))) * 0.7;
    return std::sqrt(static_cast<double>(damage)) * 0.7;
}

void HurtPlayer(BattleState& b, int damage, HitDirectionWord direction, AttackTypeWord attackType) {
    // A player already down is not hurt again, so further blows do not reach Defeat from here.
    if (b.Vitals.GetPlayerLife() <= 0) return;
    AudioSystem& audio = b.game.audio;
    if (attackType == attack::Crowbar) {
        audio.PlayEnemyMetalPipeAttackSFX();
    } else if (attackType == attack::Metalic) {
        audio.PlayEnemyMetalAttackSFX();
    } else if (attackType == attack::Slash) {
        audio.PlayEnemySlashAttackSFX();
    } else if (attackType == attack::Blunt) {
        audio.PlayEnemyBluntAttackSFX();
    }
    // Reckoned before LoseArmorPoint below, so the blow meets the armour the player had when it
    // landed.
    b.Vitals.LoseLife(LifeLoss(damage, b.Vitals.GetArmor()));
    if (b.game.profile.GetVibrationOn()) b.rt.GetDevice().Vibrate();
    LoseArmorPoint(b);
    // The limit is tested before the addition, so Amount can end above 150: at 140, a blow of 10
    // adds 80 and makes it 220.
    if (b.Layers.GetGoreOverlay() && b.Layers.GetGoreOverlay()->Amount < 150 && b.game.profile.GetBloodOn()) {
        b.Layers.GetGoreOverlay()->Amount += damage * 8.0;
    }
    // A pan, shake or jolt in progress is left to finish, and a blow that kills moves no camera
    // here. Otherwise the strength follows the damage: a blow of 10 knocks the world by 35 points,
    // to the side the direction gives, or shakes it by 10 degrees when it comes from neither side.
    if (b.Camera.GetCameraMode() == camera::Idle && b.Vitals.GetPlayerLife() > 0) {
        if (direction == hitfrom::CamRight) {
            HitCamera(b, -25 - damage);
        } else if (direction == hitfrom::CamLeft) {
            HitCamera(b, 25 + damage);
        } else {
            ShakeCamera(b, damage, damage, 2);
        }
    }
    // Comes last because it may run Defeat, by which time life, armour and overlay are up to date.
    SetLifeBar(b);
}

void SetLifeBar(BattleState& b) {
    if (b.Vitals.GetPlayerLife() > 0) {
        if (b.Hud.GetLifeBar()) {
            b.Hud.GetLifeBar()->xScale = static_cast<float>(b.Vitals.GetPlayerLife() * 0.01);
            b.Hud.GetLifeBar()->visible = true;
        }
        return;
    }
    if (b.Hud.GetLifeBar()) b.Hud.GetLifeBar()->visible = false;
    // Reached even when there is no life bar, and on each call made without life left.
    Defeat(b);
}

void SetUsageBar(BattleState& b) {
    if (!b.Weapon.GetWeaponUsageType()) return;
    const UsageWord type = *b.Weapon.GetWeaponUsageType();
    if (type == usage::Stamina) {
        if (b.Hud.GetUsageIcon()) b.Hud.GetUsageIcon()->stopAtFrame(1);
        if (b.Hud.GetStaminaBar()) FillBar(*b.Hud.GetStaminaBar(), b.Vitals.GetStamina() * 0.01);
    } else if (type == usage::Fuel) {
        if (b.Hud.GetUsageIcon()) b.Hud.GetUsageIcon()->stopAtFrame(2);
        if (b.Hud.GetFuelBar()) FillBar(*b.Hud.GetFuelBar(), b.Vitals.GetFuel() * 0.01);
    } else if (type == usage::Ammo) {
        if (b.Hud.GetUsageIcon()) b.Hud.GetUsageIcon()->stopAtFrame(3);
        if (!b.Hud.GetAmmoBar()) return;
        // Twenty rounds fill the bar, so 5 rounds give 0.25; stamina and fuel are full at 100
        // instead.
        const double fill = b.Vitals.GetAmmo() * 0.05;
        if (fill <= 0) {
            b.Hud.GetAmmoBar()->alpha = 0;
        } else {
            b.Hud.GetAmmoBar()->xScale = static_cast<float>(fill);
            b.Hud.GetAmmoBar()->alpha = 1;
        }
    }
}

void SetUsageBarType(BattleState& b) {
    // The build makes all the usage bars together, so this one stands for the rest. With no usage
    // type every comparison below is false and all of them are hidden.
    if (!b.Hud.GetStaminaBar()) return;
    const std::optional<UsageWord> type = b.Weapon.GetWeaponUsageType();
    b.Hud.GetStaminaBar()->visible = type == usage::Stamina;
    b.Hud.GetStaminaMarker()->visible = type == usage::Stamina;
    b.Hud.GetFuelBar()->visible = type == usage::Fuel;
    b.Hud.GetAmmoBar()->visible = type == usage::Ammo;
}

void ShowScore(BattleState& b) {
    if (b.Hud.GetScoreText()) b.Hud.GetScoreText()->SetText(ScoreLabel(b.End.GetBattleScore()));
}

void LoseArmorPoint(BattleState& b) {
    b.Vitals.LoseArmorPoint();
    if (b.Hud.GetArmorText()) b.Hud.GetArmorText()->SetText(std::to_string(b.Vitals.GetArmor()));
}

void ShowItems(BattleState& b) { HudBuild::Show(b); }

void HideItems(BattleState& b) { HudBuild::Hide(b); }

}  // namespace bm
