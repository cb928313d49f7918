/*
 * Shows the screen before a battle, where the player picks a weapon and tops up fuel and
 * ammunition. The battlesetup functions turn the item table and weapon levels into panel text; the
 * scene works these out once on entry, then steps a cursor through the owned weapons. The profile
 * is the shared state: weapon changes and refills are written to it and saved at once, so the Play
 * button passes nothing along. WorkOutWeapons has to run before the panel is built, because
 * ShowWeapon reads the lines, the owned list and the cursor.
 */
#include "menus/BattleSetup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "menus/MenuCommon.h"
#include "menus/Scenes.h"
#include "platform/Runtime.h"
#include "profile/Items.h"
#include "profile/varibles.h"
#include "widgets/movieclip.h"
#include "widgets/ui.h"
#include "world/SceneNames.h"

namespace bm {

namespace battlesetup {

namespace {

bool IsWeapon(int weapon) { return weapon >= 1 && weapon <= kWeaponCount; }
// Weapon numbers start at 1 and the table at 0. There is no range check here, so a number that may
// be out of range goes through IsWeapon first.
const WeaponNumbers& Weapon(int weapon) { return kItems[static_cast<size_t>(weapon - 1)].weapon; }

}  // namespace

// The fraction of the base damage is cut off before the level bonus is added: 12.5 damage with 3
// per level gives 12 + 6 = 18 at level 2. An unknown weapon rates 0.
int DamageRating(int weapon, int level) {
    if (!IsWeapon(weapon)) return 0;
    const WeaponNumbers& w = Weapon(weapon);
    return static_cast<int>(w.damage) + w.ratingPerLevel * level;
}

// Reads weapon 5's entry whichever weapon is on show. Each level cuts the use by 2 percent of what
// remains, and the result is cut, not rounded, to tenths: a base of 0.05 at level 2 gives 48.02,
// floored to 48, shown as 4.8. At level 0 the same base gives 5.0, shown as 5.
std::string FuelUse(int level) {
    // Worked in this order in double precision so the tenths come out as the battle spends them.
    const double use = std::floor(1000 * (Weapon(5).usageBase * std::pow(0.98, level))) * 0.1;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", use);
    std::string text = buffer;
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

// The weapon's usage kind picks the stat. Splash is shown as a quarter of the table value, rounded
// down: 30 plus 5 per level is 40 at level 2, shown as 10. Other kinds, and unknown weapons, show
// zero fatigue. The unit is left off because WeaponPanelLines appends it.
std::string ThirdStatLine(int weapon, int level) {
    if (!IsWeapon(weapon)) return "FATIGUE   : 0";
    const WeaponNumbers& w = Weapon(weapon);
    if (w.usage == usage::Fuel) return "FUEL USE : " + FuelUse(level);
    if (w.usage == usage::Ammo) {
        const double splash = w.shownSplash + w.shownSplashPerLevel * level;
        return "SPLASH    : " + std::to_string(static_cast<long long>(std::floor(splash * 0.25)));
    }
    return "FATIGUE   : 0";
}

WeaponLines WeaponPanelLines(int weapon, int level) {
    std::string name = varibles::GetWeaponsNameArray(weapon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    WeaponLines lines;
    lines.level = "LVL: " + std::to_string(level) + " " + name;
    lines.damage = "DAMAGE   : " + std::to_string(DamageRating(weapon, level)) + " pts.";
    lines.third = ThirdStatLine(weapon, level) + " pts.";
    return lines;
}

// The paths are built on the first call and kept in a static array, so the returned pointers stay
// valid for the rest of the run and callers need not copy them.
const char* WeaponPreviewFile(int weapon) {
    static const std::array<std::string, kWeaponCount> kFiles = [] {
        std::array<std::string, kWeaponCount> files;
        for (int i = 0; i < kWeaponCount; ++i)
            files[static_cast<size_t>(i)] =
                "SetupGraphics/" + std::string(kItems[static_cast<size_t>(i)].art) + "Preview.png";
        return files;
    }();
    return IsWeapon(weapon) ? kFiles[static_cast<size_t>(weapon - 1)].c_str() : "";
}

// A level above 0 is what counts as owning a weapon. Levels 1, 0, 2 give weapons 1 and 3, in
// ascending order; entries beyond kWeaponCount are ignored.
std::vector<int> OwnedWeapons(const std::vector<int>& levelsByWeapon) {
    std::vector<int> owned;
    for (size_t i = 0; i < levelsByWeapon.size() && i < static_cast<size_t>(kWeaponCount); ++i)
        if (levelsByWeapon[i] > 0) owned.push_back(static_cast<int>(i) + 1);
    return owned;
}

}  // namespace battlesetup

namespace {

using namespace battlesetup;

using namespace battlesetup::layout;

constexpr Color kBlack{0, 0, 0};

class BattleSetup : public Scene {
  public:
    explicit BattleSetup(Game& game) : game_(game), rt_(game.rt), profile_(game.profile) {}

    GroupRef New() override {
        profile_.SetCurrentScreen("SetUp");
        WorkOutWeapons();
        // The music is started only if the menu channel is idle, so arriving from a screen where
        // it already plays does not restart it.
        if (!rt_.GetAudio().IsActive(AudioSystem::kMenuChannel) && profile_.GetMusicOn())
            game_.audio.PlayMenuMusic();

        root_ = rt_.NewGroup(nullptr);
        rt_.NewImage(root_.get(), "SetupGraphics/BattleSetupBG.png", 480, 370)->SetPosition(240, 160);
        BuildSupplyRows();
        BuildWeaponPanel();

        auto back = menus::NewMenuButton(game_, root_.get(), "Interface/BackButtonLarge2.png",
                                         "Interface/BackButtonLarge2Pressed.png", kBackX, kBackY, [this] {
                                             rt_.GotoScene(scene::LevelSelection, Transition::CrossFade);
                                             game_.audio.PlayFadeSFX();
                                         });
        back->name = "BackButton";
        auto shop = menus::NewMenuButton(game_, root_.get(), "Interface/ShopButton.png",
                                         "Interface/ShopButtonPressed.png", kShopX, kShopY, [this] {
                                             rt_.GotoScene(scene::Shop, Transition::OverFromRight);
                                             game_.audio.PlaySlideSFX();
                                         });
        shop->name = "ShopButton";
        // The battle's weapon is already in the profile by now: WorkOutWeapons made sure the
        // selection is an owned one, and StepWeapon stores each change.
        auto play = menus::NewMenuButton(game_, root_.get(), "LevelSelectGraphics/PlayButton.png",
                                         "LevelSelectGraphics/PlayButtonPressed.png", kPlayX, kPlayY, [this] {
                                             rt_.GotoScene(scene::ComicPanel, Transition::OverFromRight);
                                             game_.audio.PlayFadeSFX();
                                         });
        play->name = "PlayButton";
        return root_;
    }

    void Clean() override {
        // The root is null until New has run, so an earlier Clean does nothing.
        if (root_) root_->Clear();
    }

  private:
    /// The ratings of every weapon and the owned list with its cursor, once per entry.
    void WorkOutWeapons() {
        std::vector<int> levels;
        for (int weapon = 1; weapon <= varibles::GetWeaponsLevelSize(); ++weapon)
            levels.push_back(profile_.GetWeaponsLevelArray(weapon));
        // The profile may hold fewer levels than the table has weapons; those left over are worked
        // out at level 0, so no entry of lines_ stays blank.
        for (int weapon = 1; weapon <= kWeaponCount; ++weapon)
            lines_[static_cast<size_t>(weapon - 1)] =
                WeaponPanelLines(weapon, weapon <= static_cast<int>(levels.size()) ? levels[weapon - 1] : 0);
        owned_ = OwnedWeapons(levels);
        // The knife is owned from the start; only a hand-edited save owns nothing.
        if (owned_.empty()) owned_.push_back(1);

        const int selected = profile_.GetSelectedWeapon();
        const auto at = std::find(owned_.begin(), owned_.end(), selected);
        if (at != owned_.end()) {
            cursor_ = static_cast<size_t>(at - owned_.begin());
        } else {
            // A weapon in hand that is not owned cannot go into battle: take the first owned one.
            cursor_ = 0;
            profile_.SetSelectedWeapon(owned_[0]);
            profile_.SaveGameData();
        }
    }

    // Needs WorkOutWeapons to have run, which leaves owned_ with at least one entry and cursor_
    // inside it. Within the class this name hides the table lookup also called Weapon.
    int Weapon() const { return owned_[cursor_]; }

    void BuildWeaponPanel() {
        std::vector<std::string> frames;
        // Frames are added in weapon order because ShowWeapon uses the weapon number as the frame
        // number. Unowned weapons keep their frame too; skipping them would shift the ones after.
        for (int weapon = 1; weapon <= kWeaponCount; ++weapon) frames.emplace_back(WeaponPreviewFile(weapon));
        preview_ = movieclip::newAnim(rt_, root_.get(), frames);
        preview_->name = "WeaponPreview";
        preview_->SetPosition(kPreviewX, kPreviewY);
        preview_->rotation = kPreviewRotation;

        levelLine_ =
            menus::NewMenuLabel(game_, root_.get(), "", menus::kBoldFace, 15, kLinesX, kLevelLineY, 0);
        damageLine_ =
            menus::NewMenuLabel(game_, root_.get(), "", menus::kPlainFace, 12, kLinesX, kDamageLineY, 0);
        thirdLine_ =
            menus::NewMenuLabel(game_, root_.get(), "", menus::kPlainFace, 12, kLinesX, kThirdLineY, 0);
        // Comes after the preview and the three labels, since it writes to all of them.
        ShowWeapon();

        auto left = menus::NewMenuButton(game_, root_.get(), "SetupGraphics/Arrow.png",
                                         "SetupGraphics/ArrowPressed.png", kArrowLeftX, kArrowY,
                                         [this] { StepWeapon(-1); });
        left->name = "PreviousWeaponButton";
        auto right = menus::NewMenuButton(game_, root_.get(), "SetupGraphics/Arrow.png",
                                          "SetupGraphics/ArrowPressed.png", kArrowRightX, kArrowY,
                                          [this] { StepWeapon(+1); });
        right->name = "NextWeaponButton";
        // Both arrows use the same picture; a negative scale mirrors this one.
        right->xScale = -1;
    }

    void ShowWeapon() {
        const WeaponLines& lines = lines_[static_cast<size_t>(Weapon() - 1)];
        levelLine_->SetText(lines.level);
        damageLine_->SetText(lines.damage);
        thirdLine_->SetText(lines.third);
        preview_->stopAtFrame(Weapon());
    }

    // Only the sign of step matters. Stepping wraps at both ends; going back adds count - 1
    // instead of subtracting 1, since an unsigned cursor at 0 would underflow: with 3 owned, 0
    // becomes (0 + 2) % 3 = 2. With a single weapon there is nowhere to go, so the error sound
    // plays and nothing is saved.
    void StepWeapon(int step) {
        const size_t count = owned_.size();
        if (count <= 1) {
            game_.audio.PlayErrorSFX();
            return;
        }
        cursor_ = step > 0 ? (cursor_ + 1) % count : (cursor_ + count - 1) % count;
        profile_.SetSelectedWeapon(Weapon());
        ShowWeapon();
        profile_.SaveGameData();
        game_.audio.PlayClickSFX();
    }

    // The labels a row has to change later; its icon and button stay with the root group.
    struct Row {
        TextRef count;
        TextRef gauge;
    };

    // Rows are laid out downwards from kRowTopY by index. Both labels start blank, and the caller
    // fills them once the row is stored.
    Row AddRow(int index, const char* icon, const char* name, std::function<void()> action) {
        const float y = kRowTopY + kRowSpacing * static_cast<float>(index);
        rt_.NewImage(root_.get(), icon, 60, 48)->SetPosition(kIconX, y);
        Row row;
        row.count = menus::NewMenuLabel(game_, root_.get(), "", menus::kBoldFace, 11, kCountRightX,
                                        y + kCountDropY, 1, kBlack);
        row.gauge = menus::NewMenuLabel(game_, root_.get(), "", menus::kBoldFace, 13, kGaugeRightX, y, 1);
        auto button =
            menus::NewMenuButton(game_, root_.get(), "SetupGraphics/Button.png",
                                 "SetupGraphics/ButtonPressed.png", kRowButtonX, y, std::move(action));
        button->name = name;
        return row;
    }

    void BuildSupplyRows() {
        health_ =
            AddRow(0, "SetupGraphics/MedkitIcon.png", "HealthButton", [this] { game_.audio.PlayErrorSFX(); });
        fuel_ = AddRow(1, "SetupGraphics/FuelIcon.png", "FuelButton", [this] { Refuel(); });
        ammo_ = AddRow(2, "SetupGraphics/AmmoIcon.png", "AmmoButton", [this] { Reload(); });
        // Health always starts full; packs are used only from the pause screen.
        health_.count->SetText("x" + std::to_string(profile_.GetPlayerHealthPacks()));
        health_.gauge->SetText("100/100");
        ShowFuel();
        ShowAmmo();
    }

    // The count is the spare cans and the gauge is what is in the tank. Refuel moves both, so they
    // are redrawn together.
    void ShowFuel() {
        fuel_.count->SetText("x" + std::to_string(profile_.GetPlayerFuel()));
        fuel_.gauge->SetText(std::to_string(profile_.GetRemainingPlayerFuel()) + "/" +
                             std::to_string(kTankFull));
    }

    void ShowAmmo() {
        ammo_.count->SetText("x" + std::to_string(profile_.GetPlayerAmmo()));
        ammo_.gauge->SetText(std::to_string(profile_.GetRemainingPlayerAmmo()) + "/" +
                             std::to_string(kMagazineFull));
    }

    /// A can always fills the tank, whatever was left in it.
    void Refuel() {
        // Refused with no can to spend, and also with a full tank, so that a press never wastes a
        // can. With 2 cans and a part-full tank, the first press leaves 1 can and a full tank; the
        // second is refused.
        if (profile_.GetPlayerFuel() <= 0 || profile_.GetRemainingPlayerFuel() >= kTankFull) {
            game_.audio.PlayErrorSFX();
            return;
        }
        profile_.SetPlayerFuel(profile_.GetPlayerFuel() - 1);
        profile_.SetRemainingPlayerFuel(kTankFull);
        ShowFuel();
        profile_.SaveGameData();
        game_.audio.PlayClickSFX();
    }

    /// A pack always fills the magazine shared by the shotgun and the rifle.
    void Reload() {
        if (profile_.GetPlayerAmmo() <= 0 || profile_.GetRemainingPlayerAmmo() >= kMagazineFull) {
            game_.audio.PlayErrorSFX();
            return;
        }
        // Both values change before the save, so the stored profile has the pack spent and the
        // magazine filled together.
        profile_.SetPlayerAmmo(profile_.GetPlayerAmmo() - 1);
        profile_.SetRemainingPlayerAmmo(kMagazineFull);
        ShowAmmo();
        profile_.SaveGameData();
        game_.audio.PlayClickSFX();
    }

    // Held by reference, as are the runtime and profile taken from it, so the Game has to outlive
    // the scene.
    Game& game_;
    Runtime& rt_;
    varibles& profile_;

    // Indexed by weapon number minus 1, for owned and unowned weapons alike.
    std::array<WeaponLines, kWeaponCount> lines_;
    std::vector<int> owned_;
    // A position in owned_, not a weapon number: with weapons 1 and 3 owned, cursor 1 means weapon
    // 3.
    size_t cursor_ = 0;

    GroupRef root_;
    std::shared_ptr<movieclip::Anim> preview_;
    TextRef levelLine_, damageLine_, thirdLine_;
    Row health_, fuel_, ammo_;
};

}  // namespace

std::unique_ptr<Scene> MakeBattleSetup(Game& game) { return std::make_unique<BattleSetup>(game); }

}  // namespace bm
