// The battle's head-up display, its pause, result and game-over screens, and the blood effects.
#include <cmath>
#include <string>

#include "Artgen.h"
#include "Screens.h"
#include "profile/Items.h"

namespace artgen {
namespace {

// Paints the battle's interface pictures with cairo, picking each one by its file name. PaintHud
// works through a chain of name tests; the first that fits draws on the canvas and returns, so an
// earlier test hides later ones. Several branches hand over to helpers here: BarFill for the
// gauges, WeaponTile for weapon icons, and MeritBox, which in turn calls MeritIcon. The helpers
// scale with the canvas or a radius, while many branches use fixed coordinates and so rely on a
// canvas of the matching size. Ragged or scattered detail takes its numbers from an Rng made for
// the path, so adding or moving a draw shifts the ones after it.
void BarFill(Canvas& c, Rgb top, Rgb bottom, bool segments) {
    cairo_t* cr = c.cr;
    // The half-unit inset centres the 1-wide outline between 0 and 1 at each edge, so the canvas
    // border does not cut it in half.
    RoundRect(cr, 0.5, 0.5, c.w - 1, c.h - 1, c.h * 0.3);
    VerticalGradient(cr, 0, top, c.h, bottom);
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Shine along the top.
    SetColor(cr, {1, 1, 1}, 0.25);
    RoundRect(cr, 2, 1.5, c.w - 4, c.h * 0.3, c.h * 0.15);
    cairo_fill(cr);
    if (segments) {
        SetColor(cr, pal::kInk, 0.55);
        cairo_set_line_width(cr, 1);
        // Starting at 1 and stopping at 19 gives 19 ticks and 20 equal cells; the two ends already
        // have the outline. On a bar 200 wide the ticks fall at 10, 20 and so on up to 190.
        for (int i = 1; i < 20; ++i) {
            const double x = c.w * i / 20.0;
            cairo_move_to(cr, x, 1);
            cairo_line_to(cr, x, c.h - 1);
        }
        cairo_stroke(cr);
    }
}

// Only builds the path; the caller has to fill it. At scale 1 it spans 5 to 17 across and 2 to 20
// down, which centres it on (11, 11), the middle of the round icon that uses it.
void Bolt(cairo_t* cr, double s) {
    Polygon(cr, {{12 * s, 2 * s},
                 {5 * s, 12 * s},
                 {10 * s, 12 * s},
                 {8 * s, 20 * s},
                 {17 * s, 9 * s},
                 {12 * s, 9 * s},
                 {15 * s, 2 * s}});
}

// Each measure is a multiple of r around (cx, cy), so the icon scales as a whole, line width
// included. Values of which other than 1 and 2 fall through to the shield.
void MeritIcon(cairo_t* cr, int which, double cx, double cy, double r, Rgb c) {
    SetColor(cr, c);
    cairo_set_line_width(cr, r * 0.18);
    if (which == 1) {  // time: a stopwatch
        cairo_arc(cr, cx, cy + r * 0.1, r * 0.75, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy + r * 0.1);
        cairo_line_to(cr, cx, cy - r * 0.4);
        cairo_move_to(cr, cx, cy + r * 0.1);
        cairo_line_to(cr, cx + r * 0.35, cy + r * 0.3);
        cairo_stroke(cr);
        // The button sits on the ring. The dial's centre is 0.1 r low, so the ring's outer edge is
        // at 0.1 - 0.75 - 0.09 = -0.74 r, and the button runs from -0.95 r to -0.73 r, just
        // overlapping it.
        cairo_rectangle(cr, cx - r * 0.18, cy - r * 0.95, r * 0.36, r * 0.22);
        cairo_fill(cr);
    } else if (which == 2) {  // sniper: a crosshair on a skull
        cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            // Quarter turns give four ticks. Each runs from 0.35 r to 0.95 r, crossing the ring at
            // 0.72 r and leaving a gap around the centre dot.
            const double a = i * M_PI / 2;
            cairo_move_to(cr, cx + std::cos(a) * r * 0.35, cy + std::sin(a) * r * 0.35);
            cairo_line_to(cr, cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.95);
        }
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r * 0.14, 0, 2 * M_PI);
        cairo_fill(cr);
    } else {  // invincible: a shield with a heart
        // Runs down the right side to the point and back up the left as a mirror image. The last
        // curve stops at the left shoulder, so closing the path is what draws the top left edge.
        cairo_move_to(cr, cx, cy - r * 0.85);
        cairo_line_to(cr, cx + r * 0.7, cy - r * 0.55);
        cairo_curve_to(cr, cx + r * 0.7, cy + r * 0.3, cx + r * 0.3, cy + r * 0.7, cx, cy + r * 0.9);
        cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.7, cx - r * 0.7, cy + r * 0.3, cx - r * 0.7,
                       cy - r * 0.55);
        cairo_close_path(cr);
        cairo_stroke(cr);
        // The heart starts and ends at its lower point, with the two curves meeting at the notch.
        // It is filled separately because the shield around it is only an outline.
        cairo_move_to(cr, cx, cy + r * 0.35);
        cairo_curve_to(cr, cx - r * 0.5, cy - r * 0.05, cx - r * 0.25, cy - r * 0.45, cx, cy - r * 0.18);
        cairo_curve_to(cr, cx + r * 0.25, cy - r * 0.45, cx + r * 0.5, cy - r * 0.05, cx, cy + r * 0.35);
        cairo_fill(cr);
    }
}

}  // namespace

// All sizes come from the width, so the canvas is expected to be square. Both states share the
// same frame and icon; being earned changes the colours and adds the tick.
void MeritBox(Canvas& c, int which, bool earned) {
    cairo_t* cr = c.cr;
    const double s = c.w;
    RoundRect(cr, 2, 2, s - 4, s - 4, s * 0.16);
    if (earned) {
        VerticalGradient(cr, 0, Hex(0xd8b04a), s, Hex(0x8a5a1a));
    } else {
        VerticalGradient(cr, 0, Hex(0x3a3d42), s, Hex(0x24262a));
    }
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundRect(cr, 5, 5, s - 10, s - 10, s * 0.12);
    SetColor(cr, earned ? Hex(0xf8e8a0) : Hex(0x54575c), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    MeritIcon(cr, which, s / 2, s / 2, s * 0.32, earned ? Hex(0x2a1a06) : Hex(0x6a6d72));
    if (earned) {
        // A tick in the corner.
        cairo_arc(cr, s * 0.78, s * 0.78, s * 0.16, 0, 2 * M_PI);
        Solid(cr, pal::kToxic, 1.4);
        SetColor(cr, pal::kInk);
        cairo_set_line_width(cr, s * 0.05);
        cairo_move_to(cr, s * 0.71, s * 0.78);
        cairo_line_to(cr, s * 0.77, s * 0.84);
        cairo_line_to(cr, s * 0.86, s * 0.71);
        cairo_stroke(cr);
    }
}

// The inset moves only the frame. The item is placed from the full canvas size, so a larger inset
// does not shrink the item with it.
void WeaponTile(Canvas& c, int item, bool pressed, double inset) {
    cairo_t* cr = c.cr;
    RoundRect(cr, inset, inset, c.w - 2 * inset, c.h - 2 * inset, c.w * 0.14);
    if (pressed) {
        VerticalGradient(cr, 0, Hex(0x6a4a24), c.h, Hex(0x3a2410));
    } else {
        VerticalGradient(cr, 0, Hex(0x454a52), c.h, Hex(0x25282d));
    }
    cairo_fill_preserve(cr);
    SetColor(cr, pressed ? pal::kRustLight : pal::kRust);
    cairo_set_line_width(cr, pressed ? 2.6 : 2);
    cairo_stroke(cr);
    const double pad = c.w * 0.14;
    cairo_save(cr);
    // Moving to the centre, turning and moving back makes the item rotate about the middle of the
    // tile instead of its top left corner. The save and restore keep that turn from reaching later
    // drawing.
    cairo_translate(cr, c.w / 2, c.h / 2);
    const bool weapon = item <= bm::kWeaponItems;
    cairo_rotate(cr, weapon ? -0.6 : 0);
    cairo_translate(cr, -c.w / 2, -c.h / 2);
    // Weapons get less side padding, as a tilted long shape needs the width. On a tile 100 wide
    // the pad is 14: a weapon starts at 4.2 and is 91.6 wide, another item starts at 14 and is 72
    // wide. The height is the same for both.
    PaintItem(cr, item, pad * (weapon ? 0.3 : 1), pad, c.w - 2 * pad * (weapon ? 0.3 : 1), c.h - 2 * pad);
    cairo_restore(cr);
}

// Returns true once a picture is painted and false if the name is not one of these. Some tests use
// the whole path and others the part after the first slash, so the folder matters for the particle
// pictures but not for the rest.
bool PaintHud(const std::string& path, Canvas& c) {
    cairo_t* cr = c.cr;
    // Without a slash, find gives npos and adding 1 wraps to 0, so the whole path is kept. Only
    // the first folder is cut off: "a/b/c.png" becomes "b/c.png".
    const std::string name = path.substr(path.find('/') + 1);
    if (path == "ParticleMask.png") {
        // The mask is solid white out to radius 30 and fades to nothing at 46. The arc is filled
        // at that same 46, where the alpha is already zero, so no hard rim shows.
        cairo_pattern_t* p = cairo_pattern_create_radial(50, 50, 30, 50, 50, 46);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 50, 50, 46, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return true;
    }
    if (path == "ParticleGraphics/GunShot.png") {
        // A bullet hole that reads over the dark street and over the red splash alike: every crack and
        // the hole itself carry a pale rim inside a black one.
        Rng rng = Rng::For(path);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        struct Crack {
            double a, l, bx, by;
        };
        Crack cracks[9];
        // The shape is rolled once and stored, since both strokes below must follow the same
        // lines. Braced values are evaluated left to right, so the draws go angle, length, then
        // the two bend offsets.
        for (Crack& k : cracks)
            k = {rng.Uniform(0, 2 * M_PI), rng.Uniform(24, 46), rng.Uniform(-4, 4), rng.Uniform(-4, 4)};
        // Rebuilds the path for each stroke, because cairo_stroke clears it. Each crack bends at a
        // shifted midpoint: angle 0, length 40 and offsets 2 and -3 give (50, 50), (72, 47), (90,
        // 50).
        auto crackPath = [&] {
            for (const Crack& k : cracks) {
                cairo_move_to(cr, 50, 50);
                cairo_line_to(cr, 50 + std::cos(k.a) * k.l * 0.5 + k.bx,
                              50 + std::sin(k.a) * k.l * 0.5 + k.by);
                cairo_line_to(cr, 50 + std::cos(k.a) * k.l, 50 + std::sin(k.a) * k.l);
            }
        };
        crackPath();
        SetColor(cr, Hex(0x050302), 0.85);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // The second pass is narrower, 2.2 against 6, which leaves 1.9 of the dark line showing on
        // either side.
        crackPath();
        SetColor(cr, Hex(0xe8dcc0), 0.75);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(50, 50, 4, 50, 50, 30);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.03, 0.02, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0.2, 0.1, 0.05, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.15, 0.05, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 50, 50, 30, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Black collar, pale torn rim, black hole.
        cairo_arc(cr, 50, 50, 22, 0, 2 * M_PI);
        SetColor(cr, Hex(0x050302), 0.9);
        cairo_fill(cr);
        cairo_arc(cr, 50, 50, 17.5, 0, 2 * M_PI);
        SetColor(cr, Hex(0xf2e6c8));
        cairo_fill(cr);
        // This ring covers 14.25 to 16.75, so the pale disc under it still shows as a thin band
        // outside and another inside. The discs go from largest to smallest, as each covers the
        // middle of the one before.
        cairo_arc(cr, 50, 50, 15.5, 0, 2 * M_PI);
        SetColor(cr, Hex(0xf0c060), 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_arc(cr, 50, 50, 12, 0, 2 * M_PI);
        SetColor(cr, Hex(0x050302));
        cairo_fill(cr);
        return true;
    }
    if (path == "ParticleGraphics/BloodRemains.png") {
        Rng rng = Rng::For(path);
        cairo_save(cr);
        // Squashes both splats into a puddle seen at a slant: a radius of 58 becomes about 75
        // across and 41 down. The restore comes before the chunks so that they keep their own
        // proportions.
        cairo_translate(cr, 103, 118);
        cairo_scale(cr, 1.3, 0.7);
        Splat(cr, rng, 0, 0, 58, Hex(0x4a0606), 0.95);
        Splat(cr, rng, 0, 0, 38, pal::kBlood, 0.95);
        cairo_restore(cr);
        for (int i = 0; i < 7; ++i) {  // chunks
            const double x = rng.Uniform(50, 156), y = rng.Uniform(90, 140);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rng.Uniform(0, 3));
            RoundRect(cr, -7, -4, 14, 8, 3);
            // Pieces 0, 3 and 6 take the skin colour and the other four the dark red.
            Solid(cr, i % 3 == 0 ? pal::kSkinDark : Hex(0x7a1a18), 1.2);
            cairo_restore(cr);
        }
        SetColor(cr, pal::kBone);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 84, 108);
        cairo_line_to(cr, 110, 100);
        cairo_stroke(cr);
        return true;
    }
    if (path == "ParticleGraphics/BloodSpatter.png") {
        Rng rng = Rng::For(path);
        for (int i = 0; i < 40; ++i) {
            const double a = rng.Uniform(0, 2 * M_PI);
            const double d = rng.Uniform(10, 96);
            // Drops shrink the farther they fly. The factor is about 1.11 at distance 10 and 0.33
            // at 96; it would reach zero at 132, so raising the distance limit that far would
            // break the radius.
            const double r = rng.Uniform(2, 9) * (1.2 - d / 110);
            SetColor(cr, i % 3 ? pal::kBloodBright : pal::kBlood, 0.9);
            cairo_arc(cr, 106.5 + std::cos(a) * d, 106.5 + std::sin(a) * d, r, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // Comes last, so that it covers the drops nearest the centre and joins them into one mass.
        Splat(cr, rng, 106.5, 106.5, 36, pal::kBloodBright, 0.9);
        return true;
    }
    if (name == "GoreOverlay.png") {
        // Blood over the eyes. During play the image is shown at full size and flashes on each hit:
        // thick at the edges, a thin veil in the middle. When the player falls it is doubled about its
        // centre, so only the middle 340 x 280 is on screen: that veil then carries the red wash.
        constexpr double kCx = 340, kCy = 280;
        // The stops are fractions of 420: the third lies 252 from the centre. The corner of the
        // middle 340 x 280 is about 220 away, so the doubled view runs from 0.28 alpha to roughly
        // 0.68. The picture's own corners lie about 440 out, past the last stop, and stay fully
        // opaque.
        cairo_pattern_t* p = cairo_pattern_create_radial(kCx, kCy, 0, kCx, kCy, 420);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.50, 0.02, 0.02, 0.28);
        cairo_pattern_add_color_stop_rgba(p, 0.35, 0.52, 0.02, 0.02, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 0.6, 0.48, 0.02, 0.02, 0.78);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0, 0, 1);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        Rng rng = Rng::For(path);
        // Runs of blood down the veil, so the wash is not a flat tint.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 26; ++i) {
            // Runs start at most 130 to either side and drift at most 5 by their lower end, which
            // keeps their centre lines within the 170 still visible when the image is doubled.
            const double x = kCx + rng.Uniform(-130, 130);
            const double y = kCy + rng.Uniform(-100, 40);
            SetColor(cr, pal::kBlood, rng.Uniform(0.25, 0.45));
            cairo_set_line_width(cr, rng.Uniform(2, 6));
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + rng.Uniform(-3, 3), y + 20, x + rng.Uniform(-4, 4), y + 40,
                           x + rng.Uniform(-5, 5), y + rng.Uniform(50, 110));
            cairo_stroke(cr);
        }
        for (int i = 0; i < 10; ++i) {
            Splat(cr, rng, kCx + rng.Uniform(-140, 140), kCy + rng.Uniform(-110, 110), rng.Uniform(10, 22),
                  pal::kBlood, 0.35);
        }
        for (int i = 0; i < 22; ++i) {
            // Thick splats form a loose oval, wider than it is tall like the picture itself. The
            // two reaches are drawn separately, so the splats scatter over a band and do not sit
            // on one curve.
            const double a = rng.Uniform(0, 2 * M_PI);
            const double x = kCx + std::cos(a) * rng.Uniform(230, 330);
            const double y = kCy + std::sin(a) * rng.Uniform(170, 260);
            Splat(cr, rng, x, y, rng.Uniform(20, 50), pal::kBlood, 0.85);
        }
        return true;
    }
    if (name == "HUDBar.png") {
        // A steel strip across the top with a torn lower edge. The score's tab under its right end
        // is drawn with the score (it goes with it when the weapon panel opens), not here.
        Rng rng = Rng::For(path);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 480, 0);
        cairo_line_to(cr, 480, 54);
        // Adds 40 points from x = 474 down to 6, each between 50 and 60 deep, which makes the
        // tear. The gradient below ends at 60 to match the deepest of them.
        for (double x = 480; x > 0; x -= 12) cairo_line_to(cr, x - 6, 50 + rng.Uniform(0, 10));
        cairo_line_to(cr, 0, 52);
        cairo_close_path(cr);
        VerticalGradient(cr, 0, Hex(0x3a3f47), 60, Hex(0x15171b));
        cairo_fill_preserve(cr);
        SetColor(cr, pal::kRust);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        SetColor(cr, Hex(0x5a616c), 0.7);
        cairo_rectangle(cr, 0, 1, 480, 1.5);
        cairo_fill(cr);
        for (double x : {8.0, 472.0}) {
            cairo_arc(cr, x, 40, 2, 0, 2 * M_PI);
            SetColor(cr, Hex(0x6a6e74));
            cairo_fill(cr);
        }
        // Goes on last to dirty the rivets and highlight too, and carries on with the same
        // generator that shaped the torn edge.
        Grime(cr, rng, 0, 0, 480, 55, 300, pal::kInk, 0.5);
        return true;
    }
    if (name == "HUDUnderBars.png") {
        RoundRect(cr, 1, 1, 266, 43, 6);
        Solid(cr, Hex(0x101215), 1.5, pal::kRust);
        RoundRect(cr, 2, 3, 264, 20, 4);
        Solid(cr, Hex(0x2a0808), 1);
        RoundRect(cr, 2, 26, 170, 16, 4);
        Solid(cr, Hex(0x1c1f14), 1);
        return true;
    }
    if (name == "HUDLifeBar.jpg") {
        // A JPEG has no transparency, so the corners outside the rounded bar need a colour of
        // their own; the dark red is laid down first for them.
        cairo_set_source_rgb(cr, 0.1, 0.02, 0.02);
        cairo_paint(cr);
        BarFill(c, Hex(0xe0402a), Hex(0x7a0c08), false);
        return true;
    }
    if (name == "HUDStaminaBar.png") {
        BarFill(c, Hex(0xc8e05a), Hex(0x5a7a1a), false);
        return true;
    }
    if (name == "HUDFuelBar.png") {
        BarFill(c, Hex(0xf0a040), Hex(0x8a4a10), false);
        return true;
    }
    if (name == "HUDAmmoBar.png") {
        BarFill(c, Hex(0xe8d090), Hex(0x8a6a2a), true);
        return true;
    }
    if (name == "HUDStaminaOverlayBar.png") {
        // The first quarter: below it a swipe winds the player.
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        SetColor(cr, pal::kBloodBright, 0.35);
        cairo_fill(cr);
        SetColor(cr, pal::kInk, 0.5);
        cairo_set_line_width(cr, 1.5);
        // The hatching leans right by 16 as it rises, so it has to start at -16: that first line
        // ends at (0, 0) and the ones after it fill the top left corner. Lines running past the
        // right side are cut by the canvas.
        for (double x = -16; x < c.w; x += 6) {
            cairo_move_to(cr, x, c.h);
            cairo_line_to(cr, x + 16, 0);
        }
        cairo_stroke(cr);
        SetColor(cr, pal::kBone);
        // The solid strip on the right edge marks the exact limit of the quarter.
        cairo_rectangle(cr, c.w - 2, 0, 2, c.h);
        cairo_fill(cr);
        return true;
    }
    if (name == "HUDStaminaIcon.png" || name == "HUDFuelIcon.png" || name == "HUDAmmoIcon.png") {
        cairo_arc(cr, 11, 11, 10, 0, 2 * M_PI);
        Solid(cr, Hex(0x202328), 1.5, pal::kRust);
        if (name == "HUDStaminaIcon.png") {
            Bolt(cr, 1.0);
            FillOutline(cr, Hex(0xc8e05a), 1);
        } else if (name == "HUDFuelIcon.png") {
            PaintItem(cr, bm::kFuelItem, 4, 4, 14, 14);
        } else {
            RoundRect(cr, 8, 4, 6, 14, 3);
            FillOutline(cr, Hex(0xe8c070), 1);
        }
        // Drops any path left by the branches above, so that nothing stays pending on the context.
        cairo_new_path(cr);
        return true;
    }
    if (name == "HealthIcon.png") {
        cairo_move_to(cr, 17.5, 44);
        cairo_curve_to(cr, 2, 32, 0, 18, 8, 12);
        cairo_curve_to(cr, 13, 8, 17, 12, 17.5, 16);
        cairo_curve_to(cr, 18, 12, 22, 8, 27, 12);
        cairo_curve_to(cr, 35, 18, 33, 32, 17.5, 44);
        cairo_close_path(cr);
        VerticalGradient(cr, 8, Hex(0xe8402a), 44, Hex(0x7a0a08));
        cairo_fill_preserve(cr);
        SetColor(cr, pal::kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        SetColor(cr, pal::kBone);
        // Both bars of the cross share the centre (17.5, 26.5) and go into one fill. They wind the
        // same way, so their overlap is filled and not cut out.
        cairo_rectangle(cr, 15, 19, 5, 15);
        cairo_rectangle(cr, 10, 24, 15, 5);
        cairo_fill(cr);
        return true;
    }
    if (name == "ArmorBG.png") {
        RoundRect(cr, 1, 1, 68, 20, 5);
        Solid(cr, Hex(0x1a1d21), 1.5, pal::kRust);
        cairo_save(cr);
        cairo_translate(cr, 2, 1);
        // Shrinks the 100 x 80 item to 22 x 20 at the left end, leaving the rest of the panel
        // empty.
        cairo_scale(cr, 0.22, 0.25);
        PaintItem(cr, bm::kArmorItem, 0, 0, 100, 80);
        cairo_restore(cr);
        return true;
    }
    if (name.find("IconButton.png") != std::string::npos) {
        // Builds the expected file name from each weapon's row in the item table, so a weapon
        // added there is matched without a change here. A name with this ending that fits no
        // weapon returns false at once and skips the later tests.
        for (const bm::ItemRow& item : bm::kItems) {
            if (item.IsWeapon() && name == std::string(item.name) + "IconButton.png") {
                WeaponTile(c, item.number, false,
                           4.5);  // drawn clear of the screen's top edge in the item row
                return true;
            }
        }
        return false;
    }
    if (name == "ShowItemsButton.png") {
        // Sits over the weapon icon: a frame and a swap badge, clear in the middle.
        RoundRect(cr, 1.5, 1.5, 43, 43, 7);
        SetColor(cr, pal::kRustLight);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, 37, 37, 8, 0, 2 * M_PI);
        Solid(cr, pal::kRust, 1.4);
        SetColor(cr, pal::kBone);
        Polygon(cr, {{33, 35}, {41, 35}, {37, 41}});
        cairo_fill(cr);
        return true;
    }
    if (name == "PauseButton.png" || name == "PauseButtonPressed.png") {
        const bool pressed = name != "PauseButton.png";
        cairo_arc(cr, 20, 20, 17, 0, 2 * M_PI);
        VerticalGradient(cr, 0, pressed ? Hex(0x6a4a2a) : Hex(0x4a5058), 40,
                         pressed ? Hex(0x3a2410) : Hex(0x1e2125));
        cairo_fill_preserve(cr);
        SetColor(cr, pressed ? pal::kRustLight : pal::kRust);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        SetColor(cr, pressed ? pal::kToxic : pal::kBone);
        // Two bars of 5 x 16, from 13 to 18 and from 22 to 27, lie evenly about the centre at 20.
        cairo_rectangle(cr, 13, 12, 5, 16);
        cairo_rectangle(cr, 22, 12, 5, 16);
        cairo_fill(cr);
        return true;
    }
    // The number in the file name is passed straight on as the icon choice, so 1, 2 and 3 must
    // keep the meaning they have in MeritIcon.
    for (int i = 1; i <= 3; ++i) {
        if (name == "Merit" + std::to_string(i) + "Box.png") {
            MeritBox(c, i, false);
            return true;
        }
        if (name == "Merit" + std::to_string(i) + "BoxEarned.png") {
            MeritBox(c, i, true);
            return true;
        }
    }
    struct Label {
        const char* file;
        const char* text;
    };
    // Pairs the start of a file name with its caption. Each row serves two pictures, the plain one
    // and the one with "Pressed" added. The comparison is case-sensitive, so the lower-case
    // "continue" has to match its file exactly.
    static const Label kButtons[] = {{"Options", "OPTIONS"},
                                     {"Quit", "QUIT"},
                                     {"Replay", "REPLAY"},
                                     {"Resume", "RESUME"},
                                     {"continue", "CONTINUE"}};
    for (const Label& b : kButtons) {
        const std::string base = std::string(b.file);
        if (name == base + ".png" || name == base + "Pressed.png") {
            PlateStyle style;
            style.pressed = name != base + ".png";
            Plate(c, b.text, style);
            return true;
        }
    }
    if (name == "FadeoutTop.png" || name == "FadeoutBottom.png") {
        const bool top = name == "FadeoutTop.png";
        cairo_save(cr);
        if (!top) {
            // The bottom picture is the top one flipped: y becomes c.h - y, so the straight edge
            // lands on the canvas's lower side and the drips point up. Everything up to the
            // restore is drawn through this flip.
            cairo_translate(cr, 0, c.h);
            cairo_scale(cr, 1, -1);
        }
        Rng rng = Rng::For(path);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 480, 0);
        cairo_line_to(cr, 480, 150);
        // Includes x = 0, whose points at -5 and -15 lie off the canvas, so the black reaches the
        // left side without a gap. About three in ten of the first points hang 10 to 30 low as
        // drips; the others stay within 6.
        for (double x = 480; x >= 0; x -= 20) {
            const double drip = rng.Uniform() < 0.3 ? rng.Uniform(10, 30) : rng.Uniform(0, 6);
            cairo_line_to(cr, x - 5, 150 + drip);
            cairo_line_to(cr, x - 15, 150 + rng.Uniform(0, 4));
        }
        cairo_close_path(cr);
        SetColor(cr, Hex(0x060505));
        cairo_fill(cr);
        SetColor(cr, pal::kBlood, 0.9);
        // The stripe covers 140 to 148, just short of the ragged edge that starts at 150, so it
        // stays on the black.
        cairo_rectangle(cr, 0, 140, 480, 8);
        cairo_fill(cr);
        cairo_restore(cr);
        return true;
    }
    if (name == "GameOverText.png") {
        // Pale letters in a black rim: the screen behind is all dark reds, and red on red does not read.
        Text(cr, "GAME", 90.5, 38, 38, Hex(0xf3e7d3), Align::Centre, Face::BoldItalic, 4.5);
        Text(cr, "OVER", 90.5, 76, 38, Hex(0xf3e7d3), Align::Centre, Face::BoldItalic, 4.5);
        Rng rng = Rng::For(path);
        SetColor(cr, pal::kBlood);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Drawn after both words, so the blood lies on top wherever a run crosses a letter.
        for (int i = 0; i < 6; ++i) {
            const double x = rng.Uniform(40, 140);
            cairo_set_line_width(cr, rng.Uniform(1.5, 3));
            cairo_move_to(cr, x, 40);
            cairo_line_to(cr, x, 40 + rng.Uniform(4, 10));
            cairo_stroke(cr);
        }
        return true;
    }
    if (name == "GameOverZombie.png") {
        PaintZombie(cr, "Basic", 127, 640, 620);
        return true;
    }
    if (name == "GameOverZombieArm.png") {
        // Hangs from the shoulder at the top; the screen turns it into a reach.
        PaintGameOverArm(cr);
        return true;
    }
    if (name == "PauseBG.png" || name == "VictoryScreenBG.png" || name == "GameOverScreenBG.png") {
        // The three backgrounds share one painter, which is given the name to tell them apart.
        PaintResultScreen(c, name);
        return true;
    }
    // Nothing has been drawn when this is reached, so the canvas is as the caller passed it.
    return false;
}

}  // namespace artgen
