// The shop and the battle setup screen: item pictures, descriptions, stat bars and supply icons.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "Artgen.h"
#include "Screens.h"
#include "profile/Items.h"

namespace artgen {
namespace {

// The words of each item's description, by the stem of its images (profile/Items.h); they say what
// the game really does with each.
struct ItemWords {
    // Looked up by WordsOf with an exact comparison, so case and spaces must match the art of the
    // item row, as in "Health Pack".
    std::string_view art;
    const char* title;
    const char* text;
};

// The order is free because rows are found by their art, except that the first row is also what
// WordsOf falls back on. Paragraph sets the text in the width of its image, so a longer text takes
// more lines.
const ItemWords kItemWords[] = {
    {"Knife", "KNIFE", "Light and quick. Swipe through zombies to slash them. Costs no stamina."},
    {"Hachet", "HATCHET", "Heavier bite than the knife, still free to swing. Every upgrade adds 10 damage."},
    {"Machette", "MACHETTE", "A long blade for clean cuts. Lop off forearms and the zombie falls."},
    {"Axe", "AXE", "The hardest-hitting blade. Upgrades add 20 damage a level."},
    {"Chainsaw", "CHAINSAW", "Runs while your finger is down and burns fuel all the while. Huge damage."},
    {"Shotgun", "SHOTGUN", "Tap to fire a spread of pellets. Each shot uses one round of 20."},
    {"Rifel", "RIFLE", "Tap to fire. A tight spread and the heaviest hit in the game."},
    {"Armor", "ARMOR",
     "Soaks up blows. Each hit you take uses one armor point; it is full again next battle."},
    {"Health Pack", "HEALTH PACK",
     "Use it from the pause screen to refill your life. Costs the invincible merit."},
    {"Fuel", "FUEL CAN", "Fills the chainsaw's tank to 100, in battle setup or on the pause screen."},
    {"Bullets", "AMMO PACK",
     "Refills the gun's magazine to 20 rounds, in battle setup or on the pause screen."},
    {"Score Modifier", "SCORE MULTIPLIER", "Adds 0.1 to the multiplier of every victory's result."},
};

// A linear search that cannot fail: an item whose art has no row here gets the knife's words, so a
// mistyped stem shows up as a wrong description and not as an error.
const ItemWords& WordsOf(const bm::ItemRow& item) {
    for (const ItemWords& words : kItemWords)
        if (words.art == item.art) return words;
    return kItemWords[0];
}

// The box is inset by half a unit so that its one-unit outline stays inside the image. The
// lettering is fitted to c.w - 6, which leaves 3 units free at each side.
void StatLabel(Canvas& c, const char* text) {
    RoundRect(c.cr, 0.5, 0.5, c.w - 1, c.h - 1, 3);
    FillOutline(c.cr, Hex(0x1a1c20), 1, pal::kRust);
    // Drops any path still current after the box, so that it cannot join what the text drawing
    // adds.
    cairo_new_path(c.cr);
    Text(c.cr, text, c.w / 2, c.h - 4, FitSize(c.cr, text, 10, c.w - 6), pal::kBone, Align::Centre,
         Face::BoldItalic, 1.2);
}

// The item is numbered from 1, as PaintItem expects it. The order matters: tile, then picture,
// then the pale wash over both.
void SupplyIcon(Canvas& c, int item) {
    RoundRect(c.cr, 2, 2, c.w - 4, c.h - 4, 8);
    FillOutline(c.cr, Hex(0xcfc8b4), 2, pal::kInk);
    cairo_new_path(c.cr);
    PaintItem(c.cr, item, 10, 4, c.w - 20, c.h - 8);
    // Washed back a little: the screens letter a black count over the icon.
    RoundRect(c.cr, 4, 4, c.w - 8, c.h - 8, 6);
    // At 0.4 the wash leaves 60 percent of the picture's own colour showing through.
    SetColor(c.cr, Hex(0xe8e2d0), 0.4);
    cairo_fill(c.cr);
}

}  // namespace

// Finds the painter by comparing file names: first the images that exist once per item, then the
// fixed names of the setup screen or of the shop. The result is true once something was painted;
// false means the name is unknown here and the canvas is untouched.
bool PaintShop(const std::string& path, Canvas& c) {
    cairo_t* cr = c.cr;
    // Without a slash, find gives npos and npos + 1 wraps to 0, so the whole path serves as the
    // name.
    const std::string name = path.substr(path.find('/') + 1);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. Some names exist in both folders, so the folder has to be kept apart from the name.
    const bool setup = path.rfind("SetupGraphics/", 0) == 0;
    // The table counts from 0 but the painters number items from 1, hence i + 1 in the calls
    // below.
    for (int i = 0; i < bm::kItemRows; ++i) {
        const bm::ItemRow& it = bm::kItems[i];
        const ItemWords& words = WordsOf(it);
        // Both screens use the same preview name: battle setup gets the bare picture with a margin
        // of 4, the shop gets it on a translucent panel.
        if (name == std::string(it.art) + "Preview.png") {
            if (setup) {
                PaintItem(cr, i + 1, 4, 4, c.w - 8, c.h - 8);
            } else {
                Panel(cr, 2, 2, c.w - 4, c.h - 4, 0.8);
                PaintItem(cr, i + 1, 14, 12, c.w - 28, c.h - 24);
            }
            return true;
        }
        // Here the row's description is the stem of an image file; the words painted into that
        // image come from kItemWords.
        if (!setup && name == std::string(it.description) + ".png") {
            Text(cr, words.title, 4, 16, 15, pal::kRustLight, Align::Left, Face::BoldItalic, 2);
            Paragraph(cr, words.text, 4, 20, c.w - 8, 12.5, pal::kBone, Align::Left, Face::BoldItalic, 1.2);
            return true;
        }
        const std::string icon = "Shop" + std::string(it.name) + "IconButton";
        if (!setup && (name == icon + ".png" || name == icon + "Pressed.png")) {
            // Only two names reach this line, so any name other than the plain one is the pressed
            // tile.
            WeaponTile(c, i + 1, name != icon + ".png", 2);
            return true;
        }
    }
    // This branch ends in its own return, so a setup path never falls through to the shop names
    // below.
    if (setup) {
        if (name == "BattleSetupBG.png") {
            MenuBackdrop(c, 4, "BATTLE SETUP");
            Panel(cr, 14, 70, 220, 200);
            Panel(cr, 246, 70, 220, 200);
            Text(cr, "SUPPLIES", 124, 92, 14, pal::kRustLight, Align::Centre, Face::BoldItalic, 2);
            Text(cr, "WEAPON", 356, 92, 14, pal::kRustLight, Align::Centre, Face::BoldItalic, 2);
            return true;
        }
        if (name == "MedkitIcon.png") {
            SupplyIcon(c, bm::kHealthPackItem);
            return true;
        }
        if (name == "FuelIcon.png") {
            SupplyIcon(c, bm::kFuelItem);
            return true;
        }
        if (name == "AmmoIcon.png") {
            SupplyIcon(c, bm::kBulletsItem);
            return true;
        }
        if (name == "Arrow.png" || name == "ArrowPressed.png") {
            const bool pressed = name == "ArrowPressed.png";
            // The tip is at the left, halfway down, and the upright side is at the right. On a 40
            // x 40 image the corners are (4, 20), (36, 4) and (36, 36).
            Polygon(cr, {{4, c.h / 2}, {c.w - 4, 4}, {c.w - 4, c.h - 4}});
            VerticalGradient(cr, 0, pressed ? pal::kRustLight : Hex(0x5a616c), c.h,
                             pressed ? pal::kRust : Hex(0x22252a));
            // Keeps the path after filling, because the stroke below outlines the same triangle.
            cairo_fill_preserve(cr);
            SetColor(cr, pressed ? pal::kBone : pal::kRust);
            cairo_set_line_width(cr, 2.5);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            return true;
        }
        if (name == "Button.png" || name == "ButtonPressed.png") {
            PlateStyle style;
            style.pressed = name == "ButtonPressed.png";
            Plate(c, "USE", style);
            return true;
        }
        return false;
    }
    if (name == "ShopMenuBG.png") {
        // The banner title is left empty since this screen letters its own "SHOP" further down,
        // after the panel and the rail.
        MenuBackdrop(c, 5, "");
        Panel(cr, 10, 62, 460, 178);
        // Strip rail along the bottom.
        cairo_rectangle(cr, 0, 258, 480, 76);
        // The gradient runs from 258 to 334, the same span as the rectangle, which starts at 258
        // and is 76 high.
        VerticalGradient(cr, 258, Hex(0x202328), 334, Hex(0x0e0f12));
        cairo_fill(cr);
        SetColor(cr, pal::kRust);
        cairo_rectangle(cr, 0, 258, 480, 2);
        // This line covers 332 to 334, so it ends flush with the bottom of the rail. Both lines
        // are filled in one go.
        cairo_rectangle(cr, 0, 332, 480, 2);
        cairo_fill(cr);
        Text(cr, "SHOP", 240, 46, 30, pal::kBone, Align::Centre, Face::BoldItalic, 3.5);
        // Paper tags under the dark-lettered lines: the cash (top right) and the item's name and level.
        Rng rng = Rng::For(path);
        for (const auto& [x, y, w, h] :
             {std::array<double, 4>{392, 24, 84, 24}, std::array<double, 4>{192, 58, 176, 42}}) {
            cairo_save(cr);
            // Moves the origin to the middle of the tag so that the slight turn, about 0.86
            // degrees, pivots there. From here to the restore, coordinates run from -w / 2 to w /
            // 2 and from -h / 2 to h / 2.
            cairo_translate(cr, x + w / 2, y + h / 2);
            cairo_rotate(cr, -0.015);
            RoundRect(cr, -w / 2, -h / 2, w, h, 4);
            VerticalGradient(cr, -h / 2, Hex(0xe6dcbe), h / 2, Hex(0xc9bc98));
            cairo_fill_preserve(cr);
            SetColor(cr, pal::kRust);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            Grime(cr, rng, -w / 2 + 2, -h / 2 + 2, w - 4, h - 4, 40, Hex(0x6a5a3a), 0.35);
            // Undoes the shift and the turn; without this the second tag would be placed relative
            // to the first.
            cairo_restore(cr);
        }
        return true;
    }
    if (name == "CancelText.png" || name == "CancelTextPressed.png" || name == "ConfirmText.png" ||
        name == "ConfirmTextPressed.png") {
        PlateStyle style;
        style.pressed = name.find("Pressed") != std::string::npos;
        const bool confirm = name.rfind("Confirm", 0) == 0;
        // Only CONFIRM gets a rim of its own; CANCEL keeps the default of PlateStyle.
        if (confirm) style.rim = Hex(0x4a7a24);
        Plate(c, confirm ? "CONFIRM" : "CANCEL", style);
        return true;
    }
    if (name == "DamageCover.png") {
        StatLabel(c, "DAMAGE");
        return true;
    }
    if (name == "FuelCover.png") {
        StatLabel(c, "FUEL USE");
        return true;
    }
    if (name == "SplashCover.png") {
        StatLabel(c, "SPLASH");
        return true;
    }
    if (name == "StaminaCover.png") {
        StatLabel(c, "FATIGUE");
        return true;
    }
    if (name == "ShopUnderBar.png") {
        RoundRect(cr, 0.5, 0.5, c.w - 1, c.h - 1, 3);
        FillOutline(cr, Hex(0x0c0d10), 1);
        return true;
    }
    if (name == "ShopOverBar.png") {
        // The inset is half the line width, so the rim lies wholly inside the image. The middle
        // stays transparent, and a bar beneath can be seen through it.
        RoundRect(cr, 0.75, 0.75, c.w - 1.5, c.h - 1.5, 3);
        SetColor(cr, pal::kRust);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        SetColor(cr, pal::kInk, 0.6);
        cairo_set_line_width(cr, 1);
        // Nine ticks mark the tenths: on a bar 100 wide they stand at 10, 20 and so on to 90. The
        // two ends need none because the rim is there.
        for (int i = 1; i < 10; ++i) {
            cairo_move_to(cr, c.w * i / 10, c.h - 4);
            cairo_line_to(cr, c.w * i / 10, c.h - 1.5);
        }
        cairo_stroke(cr);
        return true;
    }
    struct Fill {
        const char* file;
        Rgb top, bottom;
    };
    static const Fill kFills[] = {{"ShopDamageBar.png", Hex(0xe0402a), Hex(0x7a0c08)},
                                  {"ShopStaminaUsageBar.png", Hex(0xc8e05a), Hex(0x5a7a1a)},
                                  {"ShopFuelUsageBar.png", Hex(0xf0a040), Hex(0x8a4a10)},
                                  {"ShopAmmoUsageBar.png", Hex(0xe8d090), Hex(0x8a6a2a)}};
    // Each fill covers its whole image. The pale strip painted on top runs from 10 to 30 percent
    // of the height.
    for (const Fill& f : kFills) {
        if (name == f.file) {
            cairo_rectangle(cr, 0, 0, c.w, c.h);
            VerticalGradient(cr, 0, f.top, c.h, f.bottom);
            cairo_fill(cr);
            SetColor(cr, {1, 1, 1}, 0.25);
            cairo_rectangle(cr, 0, c.h * 0.1, c.w, c.h * 0.2);
            cairo_fill(cr);
            return true;
        }
    }
    if (name == "PurchaseBox.png") {
        // Opaque, so nothing of the shop shows through, and narrower than its square so that the
        // shop's back button in the top left corner stays clear of it.
        constexpr double kInset = 24;
        // With the inset of 24 the panel spans 24 to 277 in the 301-wide image, so its middle is
        // 150.5, where the heading is centred.
        Panel(cr, kInset, 4, 301 - 2 * kInset, 293, 1.0);
        Text(cr, "CONFIRM PURCHASE", 150.5, 36, 18, pal::kRustLight, Align::Centre, Face::BoldItalic, 2);
        SetColor(cr, pal::kRust, 0.8);
        // The rule starts at 44 and is 213 wide, ending at 257, so it is centred like the heading.
        cairo_rectangle(cr, kInset + 20, 46, 301 - 2 * (kInset + 20), 2);
        cairo_fill(cr);
        Text(cr, "PRICE", kInset + 12, 118, 11, pal::kGrey, Align::Left, Face::BoldItalic, 1.2);
        Text(cr, "CASH LEFT", kInset + 12, 158, 11, pal::kGrey, Align::Left, Face::BoldItalic, 1.2);
        return true;
    }
    if (name == "UpgradeBoxBG.png") {
        // Opaque once faded in: the shop behind (the item's description) must not ghost through.
        cairo_set_source_rgba(cr, 0.02, 0.02, 0.03, 1.0);
        cairo_paint(cr);
        return true;
    }
    if (name == "scroll.png") {
        Text(cr, "< SCROLL >", c.w / 2, 12, 11, pal::kBone, Align::Centre, Face::BoldItalic, 1.6);
        return true;
    }
    return false;
}

}  // namespace artgen
