/*
 * Runs the shop screen: a touch on the icon strip selects an item, the panel shows its level or
 * stock and its price, and a confirmation box completes the sale. SetTextFields is the hub: it
 * reads the profile, redraws the panel and stores currentPrice_, which Purchase and Confirm then
 * use. Purchase opens the box, Confirm pays, raises the level or stock and saves, and CloseBox
 * gives the panel its buttons back. Items are numbered from 1, with the weapons first and the
 * supplies after them, and selected_ must be set before the panel is refreshed.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "audio/AudioSystem.h"
#include "menus/MenuCommon.h"
#include "menus/Scenes.h"
#include "menus/ShopPrices.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "services/GameService.h"
#include "widgets/movieclip.h"
#include "widgets/ui.h"
#include "world/SceneNames.h"

namespace bm {
namespace {

using namespace menus::shop;
using menus::kBoldFace;
using menus::kPlainFace;

constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{1, 1, 1};

// Weapons, upgrades and supplies: a scrolling strip of icons chooses the item the panel shows.
class Shop : public Scene {
  public:
    // The strip: icons 68 apart, the first 34 from its left end, dragged inside a band of the screen.
    static constexpr float kIconSpacing = 68, kFirstIcon = 34, kStripY = 282;
    // Both edges are exclusive, and the strip's own height of 282 lies between them. A drag whose
    // y leaves this range lets go of the strip.
    static constexpr float kBandTop = 240, kBandBottom = 310;
    static constexpr float kUnselectedScale = 0.8f;
    static constexpr double kTweenMs = 250;

    explicit Shop(Game& game) : game_(game) {}

    // The order of the builders is also the stacking order, so the box covers the panel and the
    // strip. SetTextFields comes last because it writes to the labels, rows and fills that
    // BuildPanel creates.
    GroupRef New() override {
        Runtime& rt = game_.rt;
        root_ = rt.NewGroup(nullptr);
        rt.NewImage(root_.get(), "ShopGraphics/ShopMenuBG.png", 480, 360)->SetPosition(240, 160);
        BuildStrip();
        BuildPanel();
        BuildBox();
        SetTextFields(selected_);
        return root_;
    }

    // The strip takes the focus when it is touched, so the focus is released before the objects
    // are cleared, in case the scene is left in the middle of a drag.
    void Clean() override {
        game_.rt.SetFocus(nullptr);
        root_->Clear();
    }

  private:
    // ---- building
    void BuildStrip() {
        Runtime& rt = game_.rt;
        strip_ = rt.NewGroup(root_.get());
        strip_->name = "ShopStrip";
        // Item numbers start at 1 and icons_ at 0, hence the i - 1 below. The third icon, for
        // example, stands at 34 + 68 * 2 = 170 within the strip.
        for (int i = 1; i <= kItemCount; ++i) {
            const std::string name = varibles::GetWeaponsNameArray(i);
            // Frame 1 is the normal picture and frame 2 the pressed one; ItemBoxF switches between
            // them to mark the selection.
            auto icon = movieclip::newAnim(rt, strip_.get(),
                                           {"ShopGraphics/Shop" + name + "IconButton.png",
                                            "ShopGraphics/Shop" + name + "IconButtonPressed.png"});
            icon->SetPosition(kFirstIcon + kIconSpacing * static_cast<float>(i - 1), kStripY);
            icon->SetScale(i == selected_ ? 1.0f : kUnselectedScale);
            icon->name = "Icon" + std::to_string(i);
            icons_[i - 1] = icon;
        }
        // One listener on the group handles taps and drags alike, so a press on an icon can still
        // turn into a drag of the whole strip.
        strip_->touchListener = [this](const TouchEvent& e) { return Touche(e); };
    }

    void BuildPanel() {
        Runtime& rt = game_.rt;
        Group* panel = rt.NewGroup(root_.get()).get();

        std::vector<std::string> previews, descriptions;
        // Frames are added in the order of kItems, so frame n belongs to item n. ItemBoxF relies
        // on this when it passes the item number straight to stopAtFrame.
        for (const ItemRow& item : kItems) {
            previews.push_back("ShopGraphics/" + std::string(item.art) + "Preview.png");
            descriptions.push_back("ShopGraphics/" + std::string(item.description) + ".png");
        }
        preview_ = movieclip::newAnim(rt, panel, previews);
        preview_->name = "PreviewGraphic";
        preview_->SetPosition(105, 130);
        description_ = movieclip::newAnim(rt, panel, descriptions);
        description_->name = "Description";
        description_->SetPosition(345, 125);

        cash_ = menus::NewMenuLabel(game_, panel, "", kBoldFace, 14, 470, 16, 1.0f, kBlack);
        name_ = menus::NewMenuLabel(game_, panel, "", kBoldFace, 16, 200, 50, 0.0f, kBlack);
        level_ = menus::NewMenuLabel(game_, panel, "", kPlainFace, 11, 200, 68, 0.0f, kBlack);
        price_ = menus::NewMenuLabel(game_, panel, "", kBoldFace, 14, 200, 226, 0.0f, kWhite);
        cash_->name = "CashText";
        price_->name = "PriceText";

        // Two stat rows: label, empty bar, the fill, and the frame over both.
        for (int row = 0; row < 2; ++row) {
            const float y = row == 0 ? kBarRow1 : kBarRow2;
            auto group = rt.NewGroup(panel);
            group->name = row == 0 ? "DamageRow" : "UsageRow";
            rows_[row] = group;
            if (row == 0) {
                labels_[0] = rt.NewImage(group.get(), "ShopGraphics/DamageCover.png", 75, 15);
                labels_[0]->SetPosition(kBarLabelX, y);
            } else {
                // The three covers lie on the same spot, and SetTextFields shows one of them. This
                // order, and that of the fills below, must match UsageKind, whose value is used as
                // the index.
                static const char* kCovers[3] = {"ShopGraphics/StaminaCover.png",
                                                 "ShopGraphics/FuelCover.png",
                                                 "ShopGraphics/SplashCover.png"};
                for (int k = 0; k < 3; ++k) {
                    labels_[1 + k] = rt.NewImage(group.get(), kCovers[k], 75, 15);
                    labels_[1 + k]->SetPosition(kBarLabelX, y);
                }
            }
            rt.NewImage(group.get(), "ShopGraphics/ShopUnderBar.png", 92, 15)->SetPosition(kBarX, y);
            if (row == 0) {
                fills_[0] = NewFill(group.get(), "ShopGraphics/ShopDamageBar.png", y);
                fills_[0]->name = "DamageFill";
            } else {
                static const char* kFills[3] = {"ShopGraphics/ShopStaminaUsageBar.png",
                                                "ShopGraphics/ShopFuelUsageBar.png",
                                                "ShopGraphics/ShopAmmoUsageBar.png"};
                static const char* kNames[3] = {"StaminaFill", "FuelFill", "SplashFill"};
                for (int k = 0; k < 3; ++k) {
                    fills_[1 + k] = NewFill(group.get(), kFills[k], y);
                    fills_[1 + k]->name = kNames[k];
                }
            }
            rt.NewImage(group.get(), "ShopGraphics/ShopOverBar.png", 92, 15)->SetPosition(kBarX, y);
        }

        rt.NewImage(panel, "ShopGraphics/scroll.png", 95, 16)->SetPosition(240, 244);

        // Buy and Upgrade share one position and one action. Which of them is visible depends on
        // whether the selected weapon is owned; supplies show Buy.
        buy_ = menus::NewMenuButton(game_, panel, "Interface/BuyButton.png", "Interface/BuyButtonPressed.png",
                                    415, 226, [this] { Purchase(); });
        buy_->name = "BuyButton";
        upgrade_ =
            menus::NewMenuButton(game_, panel, "Interface/UpgradeButton.png",
                                 "Interface/UpgradeButtonPressed.png", 415, 226, [this] { Purchase(); });
        upgrade_->name = "UpgradeButton";
    }

    // A fill bar grows from the left end of the empty bar it sits in.
    ImageRef NewFill(Group* parent, const std::string& file, float y) {
        // The empty bar is 92 wide and centred on kBarX, so its left end is at 330 - 46 = 284.
        // With the anchor on the left edge, a change of xScale moves the right end alone.
        ImageRef fill = game_.rt.NewImage(parent, file);
        fill->anchorX = 0;
        fill->SetPosition(kBarX - 46, y);
        return fill;
    }

    void BuildBox() {
        Runtime& rt = game_.rt;
        box_ = rt.NewGroup(root_.get());
        box_->name = "ConfirmationBox";
        boxBackdrop_ = rt.NewImage(box_.get(), "ShopGraphics/UpgradeBoxBG.png", 480, 360);
        boxBackdrop_->SetPosition(240, 160);
        // The backdrop swallows touches so nothing under the box reacts; the back button stays on top.
        boxBackdrop_->touchListener = [](const TouchEvent&) { return true; };
        rt.NewImage(box_.get(), "ShopGraphics/PurchaseBox.png", 301, 301)->SetPosition(240, 160);
        // Name, price, cash left and the action, the middle two beside the box's own labels.
        static constexpr float kLineY[4] = {78, 123, 164, 204};
        // The lines start empty; Purchase fills them each time the box opens, because they depend
        // on the item and the cash at that moment.
        for (int i = 0; i < 4; ++i)
            boxLines_[i] =
                menus::NewMenuLabel(game_, box_.get(), "", kBoldFace, 14, 250, kLineY[i], 0.5f, kWhite);
        cancel_ = menus::NewMenuButton(game_, box_.get(), "ShopGraphics/CancelText.png",
                                       "ShopGraphics/CancelTextPressed.png", 170, 250, [this] {
                                           game_.audio.PlayFadeSFX();
                                           CloseBox();
                                       });
        confirm_ =
            menus::NewMenuButton(game_, box_.get(), "ShopGraphics/ConfirmText.png",
                                 "ShopGraphics/ConfirmTextPressed.png", 310, 250, [this] { Confirm(); });
        cancel_->name = "CancelButton";
        confirm_->name = "ConfirmButton";
        // The box is built once and then shown or hidden, so opening it creates no new objects.
        box_->visible = false;

        // Over the box: the back button stays reachable while the box is open.
        back_ = menus::NewMenuButton(game_, root_.get(), "Interface/BackButtonLarge2.png",
                                     "Interface/BackButtonLarge2Pressed.png", 60, 28, [this] {
                                         // Disabled first, so that a second tap during the
                                         // cross-fade does not request another scene change. The
                                         // lambda reads back_ through this when it runs, by which
                                         // time the member has been assigned.
                                         back_->Disable();
                                         // The profile's current screen decides where the button
                                         // leads: "Main" goes to the main menu and every other
                                         // value to the battle setup.
                                         game_.rt.GotoScene(game_.profile.GetCurrentScreen() == "Main"
                                                                ? scene::MainMenu
                                                                : scene::BattleSetup,
                                                            Transition::CrossFade);
                                         game_.audio.PlayFadeSFX();
                                     });
        back_->name = "BackButton";
    }

    // ---- the panel
    int LevelOrStock(int item) const {
        // Gives one number for every kind of item: the level for a weapon, the amount held for a
        // supply. Numbers without a case of their own fall through to the score multiplier.
        varibles& p = game_.profile;
        if (item <= kWeaponCount) return p.GetWeaponsLevelArray(item);
        switch (item) {
            case kArmor:
                return p.GetPlayerArmor();
            case kHealthPack:
                return p.GetPlayerHealthPacks();
            case kFuel:
                return p.GetPlayerFuel();
            case kBullets:
                return p.GetPlayerAmmo();
            default:
                return p.GetPlayerScoreMod();
        }
    }

    // An empty result means sold out. Weapons and supplies follow separate price rules, but both
    // start from the value LevelOrStock returns.
    std::optional<double> PriceOf(int item) const {
        const int value = LevelOrStock(item);
        return item <= kWeaponCount ? WeaponPrice(item, value) : SupplyPrice(item, value);
    }

    // Looks at selected_ rather than at an argument, so selected_ must already hold the item being
    // shown. A level of 0 means the weapon is not owned yet.
    void SwitchUpgradeBuyState() {
        const bool owned = game_.profile.GetWeaponsLevelArray(selected_) > 0;
        buy_->visible = !owned;
        upgrade_->visible = owned;
    }

    // Must run after each change of selection, level, stock or cash, since nothing else refreshes
    // the panel or the stored price.
    void SetTextFields(int item) {
        const int value = LevelOrStock(item);
        if (item <= kWeaponCount) {
            SwitchUpgradeBuyState();
            rows_[0]->visible = rows_[1]->visible = true;
            SetFill(*fills_[0], DamageBarValue(item, value));
            // Turns the kind into an index from 0 to 2. Slot 0 of labels_ and fills_ belongs to
            // damage, so the usage pictures start at slot 1.
            const int kind = static_cast<int>(UsageOf(item));
            for (int k = 0; k < 3; ++k) {
                labels_[1 + k]->visible = fills_[1 + k]->visible = k == kind;
            }
            SetFill(*fills_[1 + kind], UsageBarValue(item, value));
        } else {
            // Supplies have no level to upgrade and no damage or usage to rate, so they show Buy
            // and hide both stat rows.
            buy_->visible = true;
            upgrade_->visible = false;
            rows_[0]->visible = rows_[1]->visible = false;
        }
        level_->SetText(LevelLine(item, value));
        // Stored as well as displayed, so that the amount checked and charged later is the one the
        // player saw.
        currentPrice_ = PriceOf(item);
        price_->SetText(PriceLine(currentPrice_));
        FitWidth(*price_, kPriceWidth);
        cash_->SetText("$" + std::to_string(game_.profile.GetPlayerCash()));
        FitWidth(*cash_, kCashWidth);
        name_->SetText(varibles::GetWeaponsNameArray(item));
    }

    // Long sums (the multiplier's price grows past twenty digits) shrink to stay in their place.
    static void FitWidth(Text& text, float maxWidth) {
        // Text is normally drawn at half scale, so the raw width is halved before the comparison.
        // With a raw width of 200 and room for 68, shown is 100 and the scale becomes 0.5 * 68 /
        // 100 = 0.34, which gives 68 again. Starting from 0.5 every time lets a shorter text
        // return to its usual size.
        const float shown = text.Width() * 0.5f;
        text.SetScale(shown > maxWidth ? 0.5f * maxWidth / shown : 0.5f);
    }

    // Takes a percentage: 40 gives an xScale of 0.4. The values passed in are clamped to at least
    // 10, so a bar never vanishes completely.
    static void SetFill(Image& fill, double value) {
        fill.xScale = static_cast<float>(value / 100.0);
        fill.yScale = 0.3f;
    }

    // ---- choosing an item
    void ItemBoxF(int item) {
        // The selection chosen again (the knife at entry too) only shows itself chosen.
        if (item != selected_) {
            auto& previous = icons_[selected_ - 1];
            previous->stopAtFrame(1);
            game_.rt.To(previous,
                        TweenSpec{.time = kTweenMs, .xScale = kUnselectedScale, .yScale = kUnselectedScale});
        }
        auto& touched = icons_[item - 1];
        touched->stopAtFrame(2);
        game_.rt.To(touched, TweenSpec{.time = kTweenMs, .xScale = 1.0f, .yScale = 1.0f});
        // Set before SetTextFields, which reaches SwitchUpgradeBuyState and through it reads
        // selected_.
        selected_ = item;
        preview_->stopAtFrame(item);
        description_->stopAtFrame(item);
        SetTextFields(item);
    }

    // Returns the item number under a screen point, or 0 when there is none. Screen bounds are
    // used because the icons' own positions do not include how far the strip has been dragged.
    int IconAt(float x, float y) const {
        for (int i = 0; i < kItemCount; ++i) {
            if (icons_[i]->ScreenBounds().Contains(x, y)) return i + 1;
        }
        return 0;
    }

    // ---- dragging the strip
    bool Touche(const TouchEvent& e) {
        // While the box is open the strip ignores the touch and reports it as not handled, so the
        // selection cannot change under a pending purchase.
        if (boxOpen_) return false;
        const float offset = strip_->x;
        switch (e.phase) {
            case TouchPhase::Began:
                // Stops a snap still in progress; otherwise it would go on moving the strip away
                // from the offset recorded as the anchor.
                game_.rt.CancelTweensOf(strip_.get());
                anchor_ = offset;
                dragging_ = true;
                taken_ = false;
                farthest_ = 0;
                // With the focus, the strip keeps receiving the touch even when the finger slides
                // off it.
                game_.rt.SetFocus(strip_.get());
                return true;
            case TouchPhase::Moved:
                // Keeps the greatest distance, not the current one, so a finger that wandered off
                // and came back near its start does not regain the tap tolerance.
                farthest_ = std::max(farthest_, std::hypot(e.x - e.xStart, e.y - e.yStart));
                if (!dragging_) {
                    // A finger that left the band and came back: follow on from here, without a jump,
                    // and without the snap that leaving started pulling the strip away again.
                    game_.rt.CancelTweensOf(strip_.get());
                    // Chosen so that the drag formula below yields the present offset. With the
                    // strip at -100, a start at 300 and the finger now at 250, the anchor is -50;
                    // a move on to 240 then gives -50 - 60 = -110, ten units for ten units.
                    anchor_ = offset + (e.xStart - e.x);
                    dragging_ = true;
                    game_.rt.SetFocus(strip_.get());
                    return true;
                }
                // A finger never holds still: until it has wandered farther than a tap may, the
                // press stays a press and the icon under it is still chosen when it lifts.
                if (!taken_ && farthest_ <= kTapTolerance) return true;
                if (e.y > kBandTop && e.y < kBandBottom) {
                    // From here on the touch counts as a drag, so lifting the finger will not
                    // choose an icon.
                    taken_ = true;
                    // The strip follows the total travel since the touch began: with an anchor of
                    // -68, a finger going from 200 to 150 puts it at -118.
                    strip_->x = anchor_ - (e.xStart - e.x);
                } else {
                    dragging_ = false;
                    Snap();
                }
                return true;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled: {
                // Both flags are copied before they are reset, because the decisions below depend
                // on how the touch stood when it ended.
                const bool wasDragging = dragging_;
                const bool taken = taken_;
                dragging_ = false;
                taken_ = false;
                // A finger that had already left the band has had its snap started, so it is not
                // started again.
                if (wasDragging) Snap();
                // A cancelled touch settles the strip like a lifted one but does not select
                // anything.
                if (e.phase == TouchPhase::Ended && !taken) {
                    const int item = IconAt(e.x, e.y);
                    if (item != 0) ItemBoxF(item);
                }
                return true;
            }
        }
        return false;
    }

    // Rounds an offset to a whole number of icons, with fixed stops for both ends. At -100, n is
    // about -1.47 and its floor -2; the difference of about 0.53 is above one half, so the ceiling
    // wins and the strip settles at -68. An exact half goes to the floor, the more negative stop.
    static float SnapTarget(float x) {
        if (x > 0) return 0;
        if (x < -328) return -338;
        const double n = x / kIconSpacing;
        const double whole = n - std::floor(n) > 0.5 ? std::ceil(n) : std::floor(n);
        return static_cast<float>(kIconSpacing * whole);
    }

    void Snap() {
        game_.rt.To(strip_, TweenSpec{.time = kTweenMs, .x = SnapTarget(strip_->x)});
        // Releases the focus only if the strip holds it, so that another object's focus is left
        // alone.
        if (game_.rt.Focus() == strip_.get()) game_.rt.SetFocus(nullptr);
    }

    // ---- buying
    void Purchase() {
        if (boxOpen_) return;
        const double cash = static_cast<double>(game_.profile.GetPlayerCash());
        // The empty price is tested first because the subtraction dereferences it. Cash equal to
        // the price is enough; a sold-out item and too little cash both end in the error sound.
        if (!currentPrice_ || cash - *currentPrice_ < 0) {
            game_.audio.PlayErrorSFX();
            return;
        }
        boxOpen_ = true;
        // Both panel buttons are disabled while the box is open; CloseBox must enable them again
        // on every way out.
        buy_->Disable();
        upgrade_->Disable();
        const int item = selected_;
        boxLines_[0]->SetText(varibles::GetWeaponsNameArray(item));
        boxLines_[1]->SetText("$" + Dollars(*currentPrice_));
        boxLines_[2]->SetText("$" + Dollars(cash - *currentPrice_));
        boxLines_[3]->SetText(ActionLine(item, LevelOrStock(item)));
        box_->visible = true;
        confirm_->Enable();
        cancel_->Enable();
        // Starts nearly transparent and fades to full over half a second, each time the box opens.
        boxBackdrop_->alpha = 0.2f;
        game_.rt.To(boxBackdrop_, TweenSpec{.time = 500, .alpha = 1.0f});
    }

    void Confirm() {
        // Without an open box there is nothing to confirm, and the price must be present before it
        // is dereferenced below.
        if (!boxOpen_ || !currentPrice_) return;
        varibles& p = game_.profile;
        // The balance is worked out again from the profile rather than taken from the box, whose
        // lines are plain text.
        const double left = static_cast<double>(p.GetPlayerCash()) - *currentPrice_;
        if (left < 0) {
            game_.audio.PlayErrorSFX();
            CloseBox();
            return;
        }
        p.SetPlayerCash(static_cast<int64_t>(left));
        const int item = selected_;
        // Read before any setter runs, so that each branch adds to the old level or stock.
        const int value = LevelOrStock(item);
        if (item <= kWeaponCount) {
            p.SetWeaponsLevelArray(item, value + 1);
        } else {
            switch (item) {
                case kArmor:
                    // Armor rises by ten per purchase; the other supplies and the weapon levels
                    // rise by one.
                    p.SetPlayerArmor(value + 10);
                    break;
                case kHealthPack:
                    p.SetPlayerHealthPacks(value + 1);
                    break;
                case kFuel:
                    p.SetPlayerFuel(value + 1);
                    break;
                case kBullets:
                    p.SetPlayerAmmo(value + 1);
                    break;
                default:
                    // The multiplier is stored in tenths, as LevelLine shows it, so one step takes
                    // 1.0 to 1.1. The unlock call is repeated with every such purchase.
                    p.SetPlayerScoreMod(value + 1);
                    game_.service.UnlockAchievement(kScoreMultiplierAchievement);
                    break;
            }
        }
        // Refreshes the cash and the level and replaces currentPrice_ with the price of the next
        // step, ready for another purchase.
        SetTextFields(item);
        // Saved after both the cash and the item have changed, so the saved profile holds the
        // payment together with what it bought.
        p.SaveGameData();
        game_.audio.PlayChaChingSFX();
        CloseBox();
    }

    // Shared by Cancel, a completed purchase and a failed one. It reverses what Purchase set;
    // enabling both panel buttons is fine because their visibility still decides which one is
    // shown.
    void CloseBox() {
        boxOpen_ = false;
        box_->visible = false;
        confirm_->Disable();
        cancel_->Disable();
        buy_->Enable();
        upgrade_->Enable();
    }

    static constexpr float kBarLabelX = 240, kBarX = 330, kBarRow1 = 178, kBarRow2 = 198;
    // Room for the cash on its label (right-aligned at 470) and for the price left of Buy.
    static constexpr float kCashWidth = 68, kPriceWidth = 140;

    Game& game_;
    GroupRef root_, strip_, box_;
    std::array<std::shared_ptr<movieclip::Anim>, kItemCount> icons_;
    std::shared_ptr<movieclip::Anim> preview_, description_;
    TextRef cash_, name_, level_, price_;
    std::array<TextRef, 4> boxLines_;
    std::array<GroupRef, 2> rows_;
    std::array<ImageRef, 4> labels_, fills_;  // damage, then stamina / fuel / splash
    ImageRef boxBackdrop_;
    std::shared_ptr<ui::Button> buy_, upgrade_, back_, confirm_, cancel_;
    // Counts from 1 and must never be 0, since it is used as selected_ - 1 to index icons_.
    int selected_ = 1;
    // Price of the next step for the selected item, empty when it is sold out. SetTextFields is
    // its one writer.
    std::optional<double> currentPrice_;
    // The strip's x that matches zero finger travel; corrected when a finger returns to the band.
    float anchor_ = 0;
    // True while the finger holds the strip; cleared when it leaves the band or lifts.
    bool dragging_ = false;
    // True once the current touch has actually moved the strip, which rules out a tap.
    bool taken_ = false;
    float farthest_ = 0;  // how far the current touch has wandered from where it began
    bool boxOpen_ = false;
};

}  // namespace

std::unique_ptr<Scene> MakeShop(Game& game) { return std::make_unique<Shop>(game); }

}  // namespace bm
