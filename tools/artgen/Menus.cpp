// Menus: splash, main menu, loading tips, level selection, options, credits and the battle's
// pause, result and game-over screens.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Artgen.h"
#include "Credits.h"
#include "Screens.h"

namespace artgen {
namespace {

// Paints the menu, credits, preview and result pictures, along with the button plates and small
// parts that belong to them. PaintMenus compares the requested path with the names it knows, draws
// the match and returns true, or returns false with the canvas untouched. PaintResultScreen and
// PaintGameOverArm are separate entry points. Pictures are built back to front, often as
// MenuBackdrop, then Panel, then lettering, so moving a call changes what covers what. Much of the
// layout is in fixed coordinates for a canvas 480 wide and 360 high, whose top 20 units lie above
// the visible screen.
constexpr const char* kAreaNames[] = {"", "DOWNTOWN", "SEWER", "ROOFTOP", "JUNKYARD", "WAREHOUSE", "FOREST"};

// Darkens what is already on the canvas, so it must follow the scene and precede the lettering. On
// a 480 x 360 canvas the shade starts 126 from the centre and would be full at 360. A corner lies
// 300 away and gets about 74 % of strength.
void Vignette(Canvas& c, double strength) {
    cairo_pattern_t* p = cairo_pattern_create_radial(c.w / 2, c.h / 2, std::min(c.w, c.h) * 0.35, c.w / 2,
                                                     c.h / 2, std::max(c.w, c.h) * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.02, 0.04, strength);
    cairo_set_source(c.cr, p);
    cairo_paint(c.cr);
    cairo_pattern_destroy(p);
}

// The ink copy, shifted 2 right and 3 down, goes first and becomes the shadow of the bone-coloured
// copy.
void Title(cairo_t* cr, const std::string& text, double x, double y, double size) {
    Text(cr, text, x + 2, y + 3, size, pal::kInk, Align::Centre, Face::BoldItalic, size * 0.16);
    Text(cr, text, x, y, size, pal::kBone, Align::Centre, Face::BoldItalic, size * 0.14, Hex(0x3a0606));
}

// The game's name, dripping.
void Logo(cairo_t* cr, double x, double y, double size) {
    Rng rng = Rng::For("logo");
    Text(cr, "BRACKENMAW", x + 3, y + 4, size, pal::kInk, Align::Centre, Face::BoldItalic, size * 0.2);
    Text(cr, "BRACKENMAW", x, y, size, pal::kBloodBright, Align::Centre, Face::BoldItalic, size * 0.12,
         Hex(0x1a0202));
    // The measured width keeps the drips under the lettering: with x 240 and w 300 they fall
    // between x 105 and 375.
    const double w = TextWidth(cr, "BRACKENMAW", size);
    SetColor(cr, pal::kBlood);
    // Nothing restores the round cap afterwards, so it also applies to later strokes on this
    // context.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each pass takes position, length and width from the same generator in that order; an extra
    // draw would move all the drips after it.
    for (int i = 0; i < 11; ++i) {
        const double dx = x - w / 2 + rng.Uniform(0.05, 0.95) * w;
        const double len = rng.Uniform(4, size * 0.5);
        cairo_set_line_width(cr, rng.Uniform(1.5, size * 0.08));
        cairo_move_to(cr, dx, y - 2);
        cairo_line_to(cr, dx, y + len);
        cairo_stroke(cr);
        cairo_arc(cr, dx, y + len, size * 0.035, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void Padlock(cairo_t* cr, double cx, double cy, double s) {
    SetColor(cr, Hex(0x9a9ca0));
    cairo_set_line_width(cr, s * 0.16);
    // Angles from pi to 2 pi give the upper half of the circle, because y grows downwards. The arc
    // ends exactly at the top of the body, which is drawn over its feet.
    cairo_arc(cr, cx, cy - s * 0.15, s * 0.3, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    RoundRect(cr, cx - s * 0.45, cy - s * 0.15, s * 0.9, s * 0.7, s * 0.1);
    Solid(cr, Hex(0x8a8c90), s * 0.07);
    SetColor(cr, pal::kInk);
    cairo_arc(cr, cx, cy + s * 0.15, s * 0.09, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A lit or dark toggle bubble.
void Bubble(Canvas& c, bool on, bool pressed) {
    cairo_t* cr = c.cr;
    // Half the height less the 2-unit margin turns the plate's ends into half circles: a height of
    // 40 gives r 18 for a plate 36 high.
    const double r = c.h / 2 - 2;
    RoundRect(cr, 2, 2, c.w - 4, c.h - 4, r);
    // Pressing swaps the light from the top to the bottom, so the plate looks pushed in.
    VerticalGradient(cr, 0, pressed ? Hex(0x2a2d33) : Hex(0x454a52), c.h,
                     pressed ? Hex(0x454a52) : Hex(0x1e2125));
    cairo_fill_preserve(cr);
    SetColor(cr, pressed ? pal::kRustLight : pal::kRust);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The knob's radius is r - 3, so it stops 5 units short of the plate's end on either side.
    const double kx = on ? c.w - r - 4 : r + 4;
    const Rgb lamp = on ? pal::kToxic : Hex(0xa02418);
    cairo_arc(cr, kx, c.h / 2, r - 3, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(kx - 3, c.h / 2 - 3, 1, kx, c.h / 2, r);
    const Rgb hi = Shade(lamp, pressed ? 1.2 : 1.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lamp.r * 0.6, lamp.g * 0.6, lamp.b * 0.6);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The word goes into the part the knob leaves free. At 100 x 40 that centres ON at x 34, with
    // the knob at 78, and OFF at 66, with the knob at 22.
    Text(cr, on ? "ON" : "OFF", on ? (c.w - 2 * r) / 2 + 2 : c.w - (c.w - 2 * r) / 2 - 2, c.h / 2 + 6, 17,
         pressed ? pal::kToxic : pal::kBone, Align::Centre, Face::BoldItalic, 2);
}

// Takes n from 1 to 8. Entry 0 of the table is blank so that the number in the file name is the
// index, which is not range checked.
void Tip(Canvas& c, int n) {
    static const char* kTips[] = {
        "",
        "SWIPE across a zombie to slash it. The four blades never tire you out, so keep your finger moving!",
        "Cut off both forearms and a zombie is finished. A Thrower drops dead as soon as it loses its right "
        "forearm.",
        "Hits to the HEAD do double damage. Make every kill a headshot to earn the sniper merit.",
        "TAP to fire the shotgun or rifle. Refill the magazine from ammo packs in battle setup or on the "
        "pause screen.",
        "A slashed zombie is stunned for a moment and shields whatever stands behind it. Slash the front "
        "ones first.",
        "Crowbars grow as they fly at you. Hit one twice, with a slash or a shot, to knock it out of the "
        "air.",
        "Battles pay cash only when you beat today's best result on an area: you earn the difference. Replay "
        "to earn more.",
        "Win in under 25 seconds, with only headshots and without a health pack: each merit adds a bonus to "
        "the result.",
    };
    cairo_t* cr = c.cr;
    Panel(cr, 8, 8, c.w - 16, c.h - 16, 0.92);
    // Badge.
    cairo_arc(cr, 110, c.h / 2, 78, 0, 2 * M_PI);
    VerticalGradient(cr, c.h / 2 - 78, pal::kRustLight, c.h / 2 + 78, Hex(0x5a2408));
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Text(cr, "TIP", 110, c.h / 2 + 8, 54, pal::kBone, Align::Centre, Face::BoldItalic, 6);
    Text(cr, std::to_string(n) + " / 8", 110, c.h / 2 + 50, 26, pal::kBone, Align::Centre, Face::BoldItalic,
         4);
    // The largest lettering that fits, centred in the plate.
    double size = 44, height = 0;
    // Tries 44, 42 and so on downwards. Leaving at the first fit keeps size and height from the
    // same pass, and both are needed below.
    for (; size > 20; size -= 2) {
        // Paragraph reports its height only by drawing, so the trial goes to a recording surface
        // without bounds and leaves no mark on the canvas.
        cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* m = cairo_create(scratch);
        height =
            Paragraph(m, kTips[n], 0, 0, c.w - 260, size, pal::kBone, Align::Left, Face::BoldItalic, 1.22);
        cairo_destroy(m);
        cairo_surface_destroy(scratch);
        if (height <= c.h - 64) break;
    }
    // Width, face and line spacing must match the trial above, or the height would no longer be
    // that of this text. A height within c.h - 64 puts the top at 28 or lower.
    Paragraph(cr, kTips[n], 220, (c.h - height) / 2 - 4, c.w - 260, size, pal::kBone, Align::Left,
              Face::BoldItalic, 1.22);
}

// Collects all lines in one list and then walks down it with a running y. The text is not scaled
// to the canvas, so a longer list needs a taller one.
void CreditsText(Canvas& c) {
    cairo_t* cr = c.cr;
    struct Line {
        const char* text;
        // Size of the lettering, or for a gap the number of units to skip.
        double size;
        int kind;  // 0 heading, 1 name, 2 small, 3 gap
    };
    std::vector<Line> lines = {
        {"BRACKENMAW", 54, 0},
        {"a game by the Brackenmaw team", 20, 1},
        {"", 60, 3},
        {"GAME DESIGN", 26, 0},
        {"Brackenmaw team", 22, 1},
        {"", 30, 3},
        {"PROGRAMMING", 26, 0},
        {"Brackenmaw team", 22, 1},
        {"", 30, 3},
        {"ART", 26, 0},
        {"Brackenmaw team", 22, 1},
        {"every picture drawn by our own art tool", 15, 2},
        {"", 30, 3},
        {"SOUND AND MUSIC", 26, 0},
        {"Brackenmaw team", 22, 1},
        {"every sound synthesised by our own sound tool", 15, 2},
        {"", 30, 3},
        {"TESTING", 26, 0},
        {"Brackenmaw team", 22, 1},
        {"", 40, 3},
        {"BUILT WITH", 30, 0},
        {"", 10, 3},
    };
    // What the game ships and links, from the one list the licence test checks against the binary.
    for (const CreditedWork& work : CreditedWorks()) {
        // Line keeps pointers, not copies, so these texts must live until the drawing loop below
        // is done.
        lines.push_back({work.name, 22, 1});
        for (const char* line : work.licence) lines.push_back({line, 15, 2});
        lines.push_back({"", 16, 3});
    }
    // The last entry is a gap in either case: the one after the final work, or the one under BUILT
    // WITH if the list of works is empty. It is widened to set the thanks apart.
    lines.back().size = 40;
    lines.insert(lines.end(), {
                                  {"WITH THANKS TO", 26, 0},
                                  {"everyone who kept swiping", 20, 1},
                                  {"", 30, 3},
                                  {"No zombies were harmed", 18, 2},
                                  {"in the making of this game.", 18, 2},
                                  {"They were already dead.", 18, 2},
                                  {"", 40, 3},
                                  {"THANKS FOR PLAYING", 30, 0},
                              });
    double y = 60;
    for (const Line& l : lines) {
        if (l.kind == 3) {
            y += l.size;
            continue;
        }
        // Text stands on its baseline, so y moves down before the line is drawn. From 60, the
        // first line of size 54 lands at 130.2.
        y += l.size * 1.3;
        const Rgb fill = l.kind == 0 ? pal::kRustLight : l.kind == 1 ? pal::kBone : pal::kGrey;
        const Face face = l.kind == 2 ? Face::Italic : Face::BoldItalic;
        Text(cr, l.text, 240, y, l.size, fill, Align::Centre, face, l.kind == 0 ? 3 : l.kind == 1 ? 2 : 1.2);
        // The short bar is centred on x 240 under the heading, and y takes 8 more so that the next
        // line clears it: after 130.2 a line of size 20 stands at 164.2.
        if (l.kind == 0 && l.size >= 26) {
            SetColor(cr, pal::kBlood, 0.9);
            cairo_rectangle(cr, 200, y + 8, 80, 3);
            cairo_fill(cr);
            y += 8;
        }
    }
    // A last zombie waving goodbye at the end of the roll.
    PaintPose(cr, "Basic", 3, 240, std::min(c.h - 8, y + 230), std::min(200.0, c.h - 8 - y - 30));
}

}  // namespace

void Panel(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    // A fifth of the height, at most 14, keeps low plates from becoming pills: a height of 50
    // gives 10, and from 70 upwards it stays 14.
    RoundRect(cr, x, y, w, h, std::min(14.0, h * 0.2));
    VerticalGradient(cr, y, Hex(0x2e333b), y + h, Hex(0x15171b));
    cairo_save(cr);
    // A plain fill has no alpha setting, so the outline becomes a clip and the gradient is painted
    // through it. The restore lifts the clip, which would otherwise cut off the outer half of the
    // border. The path is not part of the saved state and is still there to stroke.
    cairo_clip_preserve(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    SetColor(cr, pal::kRust);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundRect(cr, x + 4, y + 4, w - 8, h - 8, std::min(11.0, h * 0.16));
    SetColor(cr, pal::kInk, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Paints a strip of the level's scenery, dims it, and adds a title banner if there is a title. The
// banner comes after dimming and vignette so that neither darkens it.
void MenuBackdrop(Canvas& c, int level, const std::string& title, double dim) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    // Fits 360 units of scenery to the canvas height and widens the strip to match: a canvas 960 x
    // 720 gives k 2 and a strip 480 wide.
    const double k = c.h / 360.0;
    cairo_scale(cr, k, k);
    PaintStrip(cr, level, 300, c.w / k, 80, 360);
    cairo_restore(cr);
    SetColor(cr, pal::kNight, dim);
    cairo_paint(cr);
    Vignette(c, 0.85);
    // Callers that bring their own lettering, or want none, pass an empty title. The banner is not
    // scaled by k and expects a canvas 480 wide.
    if (!title.empty()) {
        // A banner plate across the top (the screen's top 20 points overhang).
        Polygon(cr, {{110, 22}, {370, 22}, {355, 58}, {125, 58}});
        VerticalGradient(cr, 22, Hex(0x3a3f47), 58, Hex(0x1a1c20));
        cairo_fill_preserve(cr);
        SetColor(cr, pal::kRust);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Starts from 24 and holds the title to 220, within the plate's lower edge, which is 230
        // wide.
        const double size = FitSize(cr, title, 24, 220);
        Text(cr, title, 240, 49, size, pal::kBone, Align::Centre, Face::BoldItalic, 3);
    }
}

void PaintGameOverArm(cairo_t* cr) {
    // Sleeve at the top, a grasping hand at the bottom.
    const double cx = 45;
    // Each part begins a little above the end of the one before, so no gap shows: sleeve to y 70,
    // forearm from 66 to 140, hand from 132.
    Polygon(cr, {{cx - 20, 4}, {cx + 20, 4}, {cx + 16, 70}, {cx - 16, 70}});
    Solid(cr, Hex(0x6f7f92), 3);
    Polygon(cr, {{cx - 14, 66}, {cx + 14, 66}, {cx + 10, 140}, {cx - 10, 140}});
    Solid(cr, pal::kSkin, 3);
    cairo_arc(cr, cx, 150, 18, 0, 2 * M_PI);
    Solid(cr, pal::kSkin, 3);
    // Four fingers, rooted at cx - 12, -4, +4 and +12 and ending at cx - 16, -6, +4 and +14, so
    // they spread towards the tips.
    for (int i = -2; i <= 1; ++i) {
        cairo_move_to(cr, cx + i * 8 + 4, 158);
        cairo_line_to(cr, cx + i * 10 + 4, 178);
        SetColor(cr, pal::kInk);
        cairo_set_line_width(cr, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The same line is stroked twice, 8 wide in ink and then 5 wide in skin, which leaves an
        // outline of 1.5 on each side.
        cairo_stroke_preserve(cr);
        SetColor(cr, pal::kSkin);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    SetColor(cr, pal::kBlood);
    cairo_arc(cr, cx + 4, 110, 6, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The game-over picture is a full scene of its own and returns early. Every other name gets the
// veil and header, then the pause layout for PauseBG.png or the cleared-area layout for anything
// else.
void PaintResultScreen(Canvas& c, const std::string& name) {
    cairo_t* cr = c.cr;
    if (name == "GameOverScreenBG.png") {
        cairo_pattern_t* p = cairo_pattern_create_radial(240, 180, 40, 240, 180, 320);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.3, 0.03, 0.03);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.04, 0.0, 0.0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        Rng rng = Rng::For(name);
        for (int i = 0; i < 14; ++i)
            Splat(cr, rng, rng.Uniform(0, 480), rng.Uniform(0, 360), rng.Uniform(10, 40), pal::kBlood, 0.5);
        Grime(cr, rng, 0, 0, 480, 360, 1500, pal::kInk, 0.5);
        return;
    }
    const bool pause = name == "PauseBG.png";
    // The battle stays visible under a dark veil.
    cairo_set_source_rgba(cr, 0.03, 0.04, 0.06, 0.72);
    cairo_paint(cr);
    // Adds to the veil, so the battle shows through least at the corners.
    Vignette(c, 0.7);
    // The HUD lies under the header (screen y 0 to 76): cover it whole so none of its texts or bars
    // show through behind the title, then let the veil take over below.
    cairo_pattern_t* header = cairo_pattern_create_linear(0, 0, 0, 120);
    cairo_pattern_add_color_stop_rgba(header, 0, 0.03, 0.04, 0.06, 1);
    // 0.8 of 120 is y 96, which is screen y 76 plus the 20 units above the screen, just where the
    // HUD ends.
    cairo_pattern_add_color_stop_rgba(header, 0.8, 0.03, 0.04, 0.06, 1);
    cairo_pattern_add_color_stop_rgba(header, 1, 0.03, 0.04, 0.06, 0);
    cairo_rectangle(cr, 0, 0, 480, 120);
    cairo_set_source(cr, header);
    cairo_fill(cr);
    cairo_pattern_destroy(header);
    if (pause) {
        // Supply rows on the left, the three buttons on the right (rows at screen y 110, 170, 230).
        Panel(cr, 8, 76, 302, 220, 1);
        Panel(cr, 318, 76, 158, 220, 1);
        Title(cr, "PAUSED", 240, 58, 34);
        // The dividers at y 160 and 220 lie halfway between the rows, which stand at canvas y 130,
        // 190 and 250.
        for (int i = 0; i < 2; ++i) {
            SetColor(cr, pal::kInk, 0.6);
            cairo_rectangle(cr, 20, 160 + i * 60, 278, 1.5);
            cairo_fill(cr);
        }
    } else {
        Panel(cr, 12, 58, 456, 280, 1);
        Rng rng = Rng::For(name);
        Splat(cr, rng, 446, 78, 16, pal::kBlood, 0.85);
        Splat(cr, rng, 30, 320, 12, pal::kBlood, 0.7);
        Title(cr, "AREA CLEARED", 240, 48, 30);
        // Labels of the counted rows; the numbers stand at x 300 (screen y 60, 105, 150, 200, 245).
        static const char* kRows[] = {"SCORE", "MERIT BONUS", "RESULT", "TODAY'S BEST", "CASH EARNED"};
        // Must stay in step with kRows, entry for entry, as one index reads both.
        static const double kRowY[] = {60, 105, 150, 200, 245};
        for (int i = 0; i < 5; ++i) {
            // Adds the 20 units hidden above the screen to turn a screen row into a canvas row.
            const double y = kRowY[i] + 20;
            if (i == 2) {
                SetColor(cr, pal::kRust, 0.8);
                cairo_rectangle(cr, 100, y - 22, 350, 2);
                cairo_rectangle(cr, 100, y + 22, 350, 2);
                cairo_fill(cr);
            }
            Text(cr, kRows[i], 100, y + 5, 14, i == 2 ? pal::kRustLight : pal::kGrey, Align::Left,
                 Face::BoldItalic, 2);
        }
    }
}

// Some tests use the whole path and some only the name behind the folder. A test by name alone
// matches in every folder, so check for a clash before adding one.
bool PaintMenus(const std::string& path, Canvas& c) {
    cairo_t* cr = c.cr;
    // Without a slash, find gives npos, and npos + 1 wraps to 0, so the whole path becomes the
    // name.
    const std::string name = path.substr(path.find('/') + 1);
    if (path == "Splash.png") {
        MenuBackdrop(c, 1, "", 0.35);
        PaintPose(cr, "Tank", 3, 58, 372, 230);
        PaintPose(cr, "Basic", 1, 432, 372, 215, true);
        // A dark band behind the lettering, strongest at y 175 and gone at 110 and 240, so that no
        // edge shows against the scene.
        cairo_pattern_t* band = cairo_pattern_create_linear(0, 110, 0, 240);
        cairo_pattern_add_color_stop_rgba(band, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(band, 0.5, 0, 0, 0, 0.6);
        cairo_pattern_add_color_stop_rgba(band, 1, 0, 0, 0, 0);
        cairo_set_source(cr, band);
        cairo_rectangle(cr, 0, 110, 480, 130);
        cairo_fill(cr);
        cairo_pattern_destroy(band);
        Logo(cr, 240, 170, 54);
        Text(cr, "THE CITY IS DEAD. YOU ARE NOT. YET.", 240, 214, 14, pal::kBone, Align::Centre,
             Face::BoldItalic, 2);
        Text(cr, "the Brackenmaw team", 240, 318, 13, pal::kGrey, Align::Centre, Face::Italic, 1.5);
        return true;
    }
    if (name == "MainMenuBG.png") {
        MenuBackdrop(c, 1, "", 0.4);
        Logo(cr, 240, 96, 56);
        // A horde coming down the street: a far row in the haze, a near row in front.
        const char* far[] = {"Basic", "Thrower", "Stalker", "Basic", "Tank", "Stalker", "Slasher"};
        for (int i = 0; i < 7; ++i) {
            // Remainders of i vary pose, place and size without a table: i 4 gets pose 0 at x 304,
            // y 262 and size 108.
            PaintPose(cr, far[i], i % 3 == 0 ? 3 : 0, 40 + i * 66, 262 + (i % 2) * 6, 100 + (i % 3) * 8,
                      i % 2 == 0);
        }
        // Has to stay between the two loops: it tints the street and the far row, while the near
        // row keeps its full colours.
        cairo_rectangle(cr, 0, 150, 480, 210);
        SetColor(cr, Hex(0x2a2a3a), 0.45);
        cairo_fill(cr);
        const char* near[] = {"Stalker", "Basic", "Slasher", "Thrower"};
        const int poses[] = {0, 3, 0, 1};
        for (int i = 0; i < 4; ++i) {
            PaintPose(cr, near[i], poses[i], 60 + i * 120, 370 + (i % 2) * 10, 190 + (i % 2) * 25,
                      i % 2 == 1);
        }
        // Darken the bottom where the buttons sit.
        VerticalGradient(cr, 230, Hex(0x000000), 360, Hex(0x000000));
        // Above y 220 the gradient keeps its clear end colour, so painting the whole canvas
        // changes only the part below.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 220, 0, 360);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.85);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        return true;
    }
    if (name == "TotalHighScoreLable.png") {
        Text(cr, "TOTAL HIGH SCORE", 0, 10, 11, pal::kRustLight, Align::Left, Face::BoldItalic, 1.5);
        return true;
    }
    if (name == "GameServiceLogo.png") {
        cairo_arc(cr, 24, 24, 21, 0, 2 * M_PI);
        VerticalGradient(cr, 0, Hex(0x4a5058), 48, Hex(0x1e2125));
        cairo_fill_preserve(cr);
        SetColor(cr, pal::kRust);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // A trophy.
        cairo_move_to(cr, 14, 12);
        cairo_line_to(cr, 34, 12);
        // The two curves mirror each other about x 24, the middle of the badge; change them
        // together.
        cairo_curve_to(cr, 34, 26, 28, 30, 24, 30);
        cairo_curve_to(cr, 20, 30, 14, 26, 14, 12);
        cairo_close_path(cr);
        Solid(cr, Hex(0xd8b04a), 1.5);
        cairo_rectangle(cr, 22, 30, 4, 6);
        cairo_rectangle(cr, 17, 36, 14, 4);
        Solid(cr, Hex(0xb08a30), 1.2);
        return true;
    }
    for (int i = 1; i <= 8; ++i) {
        if (name == "Tip" + std::to_string(i) + ".png") {
            Tip(c, i);
            return true;
        }
    }
    if (name == "CreditsBG.png") {
        MenuBackdrop(c, 6, "", 0.6);
        return true;
    }
    if (name == "CreditsOverlay.png") {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 132);
        // Solid down to below the subtitle (its descenders end near y 96), so the rolling names
        // never cross it; the fade takes the last 30 points.
        cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.06, 0.09, 1);
        // Stops are fractions of the gradient's length, hence the division by 132: full cover to y
        // 102, 0.7 at 116 and nothing at 132.
        cairo_pattern_add_color_stop_rgba(p, 102.0 / 132, 0.05, 0.06, 0.09, 1);
        cairo_pattern_add_color_stop_rgba(p, 116.0 / 132, 0.05, 0.06, 0.09, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.06, 0.09, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        Title(cr, "CREDITS", 240, 70, 36);
        Text(cr, "shake for spare change", 240, 92, 12, Hex(0xaeb1aa), Align::Centre, Face::Italic, 1.2);
        return true;
    }
    if (name == "CreditsText.png") {
        CreditsText(c);
        return true;
    }
    if (name == "OptionsMenuBG.png") {
        MenuBackdrop(c, 3, "OPTIONS");
        Panel(cr, 120, 90, 330, 230);
        static const char* kRows[] = {"MUSIC", "SOUND", "VIBRATION", "BLOOD"};
        // Baselines fall at y 137, 189, 241 and 293, inside the panel's 90 to 320.
        for (int i = 0; i < 4; ++i) {
            // Beside the toggle column (x 360, rows 52 apart from y 110 on screen).
            Text(cr, kRows[i], 296, 137 + i * 52, 20, pal::kBone, Align::Right, Face::BoldItalic, 2.5);
        }
        return true;
    }
    if (name == "OnBubble.png" || name == "OnBubblePressed.png" || name == "OffBubble.png" ||
        name == "OffBubblePressed.png") {
        // The state is read from the name. Searching backwards from position 0 is a test for a
        // prefix, so OffBubblePressed.png gives off and pressed.
        Bubble(c, name.rfind("On", 0) == 0, name.find("Pressed") != std::string::npos);
        return true;
    }
    struct Label {
        // Path without its ending, so that one entry serves both the normal and the pressed
        // picture.
        const char* base;
        const char* text;
    };
    static const Label kPlates[] = {
        {"Interface/BackButtonLarge2", "< BACK"},   {"Interface/BuyButton", "BUY"},
        {"Interface/UpgradeButton", "UPGRADE"},     {"Interface/CampaignButton", "CAMPAIGN"},
        {"Interface/ShopButton", "SHOP"},           {"Interface/OptionsButton", "OPTIONS"},
        {"Interface/CreditsButton", "CREDITS"},     {"LevelSelectGraphics/EnterArea", "ENTER AREA"},
        {"LevelSelectGraphics/PlayButton", "PLAY"},
    };
    for (const Label& l : kPlates) {
        const std::string base = l.base;
        if (path == base + ".png" || path == base + "Pressed.png") {
            PlateStyle style;
            // Only two paths get this far, so the one that is not the plain picture is the pressed
            // one.
            style.pressed = path != base + ".png";
            // The search covers the folder as well, so a word added here must not occur in a
            // folder name.
            if (base.find("Campaign") != std::string::npos || base.find("EnterArea") != std::string::npos ||
                base.find("PlayButton") != std::string::npos) {
                style.rim = pal::kBlood;
            }
            Plate(c, l.text, style);
            return true;
        }
    }
    static const char* kDifficulty[] = {"", "ROOKIE", "SURVIVOR", "VETERAN", "NIGHTMARE"};
    for (int i = 1; i <= 4; ++i) {
        const std::string base = "LevelSelectGraphics/DifficultyButton" + std::to_string(i);
        // The locked picture has its word in front of the button's name and no pressed form, so it
        // needs its own comparison.
        const bool disabled =
            path == "LevelSelectGraphics/DisabledDifficultyButton" + std::to_string(i) + ".png";
        if (path == base + ".png" || path == base + "Pressed.png" || disabled) {
            PlateStyle style;
            style.pressed = path == base + "Pressed.png";
            style.locked = disabled;
            // The weight runs 0, 1/3, 2/3, 1 from the easiest to the hardest. Dividing by 3.0
            // matters: whole-number division would give 0, 0, 0, 1.
            style.rim = Mix(pal::kRust, pal::kBlood, (i - 1) / 3.0);
            // Goes with the padlock drawn below at the right edge; move or resize both together.
            if (disabled) style.reserveRight = 7;
            Plate(c, kDifficulty[i], style, 12);
            if (disabled) Padlock(cr, c.w - 8.5, c.h / 2, 9);  // on the rim, leaving the label its room
            return true;
        }
    }
    if (path.rfind("LevelSelectGraphics/Merit", 0) == 0) {
        // Sniper, time, invincible: the daily boxes run in that order.
        static const int kIcon[] = {0, 2, 1, 3};
        // The digit follows the prefix directly: for Merit2, '2' - '0' is 2 and kIcon turns it
        // into 1. Only 0 to 3 fit the table, which is not range checked.
        const int n = path[std::string("LevelSelectGraphics/Merit").size()] - '0';
        MeritBox(c, kIcon[n], path.find("Earned") != std::string::npos);
        return true;
    }
    if (name == "LevelSelectMenuBG.png") {
        // A frame with a window cut out: the panning area preview shows through it.
        cairo_rectangle(cr, 0, 0, 480, 360);
        RoundRect(cr, 22, 62, 436, 176, 10);
        // A point in the window lies inside both outlines, and an even count is left unfilled. The
        // default rule is set again after this fill so that later shapes stay solid.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        VerticalGradient(cr, 0, Hex(0x20242b), 360, Hex(0x0c0d10));
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        Rng rng = Rng::For(path);
        Grime(cr, rng, 0, 0, 480, 360, 900, pal::kInk, 0.5);
        RoundRect(cr, 22, 62, 436, 176, 10);
        SetColor(cr, pal::kRust);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The ink line runs 4 units outside the rust one on all sides, so its numbers follow those
        // of the window.
        RoundRect(cr, 18, 58, 444, 184, 13);
        SetColor(cr, pal::kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Name plate over the window and the difficulty rail below it.
        Panel(cr, 140, 40, 200, 32);
        Panel(cr, 40, 246, 400, 50, 0.85);
        return true;
    }
    // This one preview sits in another folder, so it is matched by its full path and its level is
    // set by hand.
    const bool l6 = path == "Interface/Level6Preview.png";
    if (l6 ||
        (path.rfind("LevelSelectGraphics/Level", 0) == 0 && name.find("Preview") != std::string::npos)) {
        // In a name such as Level3Preview.png the digit is at index 5. It must be 0 to 6, as it
        // indexes the seven entries below unchecked.
        const int level = l6 ? 6 : name[5] - '0';
        // The preview tiles below repeat this table; keep the two the same.
        const double hz = std::array<int, 7>{0, 178, 30, 90, 120, 120, 75}[level] + 40;
        const double k = 200.0 / 320.0;
        // Level 1 gives 218 - 140 = 78, while level 2 gives 70 - 140 and is held at 0. The upper
        // limit keeps top + 320 within 512, as 272 + 240 does for the tiles.
        const double top = std::clamp(hz - 140, 0.0, 192.0);
        cairo_save(cr);
        cairo_scale(cr, k, k);
        PaintStrip(cr, level, 0, 720 / k, top, 320);
        cairo_restore(cr);
        return true;
    }
    if (path.rfind("LevelSelectGraphics/Preview", 0) == 0) {
        // A name such as Preview3b.png holds the level at index 7 and the frame letter at index 8.
        const int level = name[7] - '0';
        const char frame = name[8];
        const double hz = std::array<int, 7>{0, 178, 30, 90, 120, 120, 75}[level] + 40;
        cairo_save(cr);
        RoundRect(cr, 3, 3, 74, 54, 6);
        // Clipping comes before scaling, so the rounded corners are in canvas units. The restore
        // must follow before the frame is stroked, or its outer half would be cut away.
        cairo_clip(cr);
        // A quarter turns the 320 x 240 piece of scenery into 80 x 60, enough to cover the clipped
        // tile.
        cairo_scale(cr, 0.25, 0.25);
        PaintStrip(cr, level, 260 * level, 320, std::clamp(hz - 120, 0.0, 272.0), 240);
        cairo_restore(cr);
        // Frame c is the locked tile: a dark veil and a padlock over the scenery, a grey number
        // and no area name. Frame b gets the bright, thicker rim.
        if (frame == 'c') {
            RoundRect(cr, 3, 3, 74, 54, 6);
            SetColor(cr, Hex(0x202124), 0.78);
            cairo_fill(cr);
            Padlock(cr, 40, 30, 22);
        }
        RoundRect(cr, 3, 3, 74, 54, 6);
        SetColor(cr, frame == 'b' ? pal::kToxic : frame == 'c' ? pal::kLocked : pal::kRust);
        cairo_set_line_width(cr, frame == 'b' ? 4 : 3);
        cairo_stroke(cr);
        Text(cr, std::to_string(level), 14, 52, 16, frame == 'c' ? Hex(0x8a8c90) : pal::kBone, Align::Centre,
             Face::BoldItalic, 2.5);
        if (frame != 'c') {
            // The level selection shows the tile at 80 % and turned 10 degrees, and the next tile covers
            // its right 20 points: the name stands in the part left in view, on a dark band, turned
            // back upright and large enough to read at 1x.
            // Long names keep their height and are drawn narrower.
            constexpr double kNameCentreX = 28, kNameY = 14, kNameWidth = 50, kNameSize = 12.5;
            // Never above 1, so short names are not stretched: a name 80 wide gets 0.625, one 40
            // wide keeps 1.
            const double squeeze =
                std::min(1.0, kNameWidth / TextWidth(cr, kAreaNames[level], kNameSize, Face::NarrowBold));
            cairo_save(cr);
            // Moving first makes the turn pivot on the middle of the name, and lets the band and
            // text below be placed around 0, 0.
            cairo_translate(cr, kNameCentreX, kNameY);
            cairo_rotate(cr, 10 * M_PI / 180);
            RoundRect(cr, -kNameWidth / 2 - 2, -10, kNameWidth + 4, 16, 3);
            SetColor(cr, pal::kInk, 0.8);
            cairo_fill(cr);
            // Comes after the band, which therefore keeps its width of 54 while only the letters
            // are narrowed.
            cairo_scale(cr, squeeze, 1);
            // Entry 0 of the names is blank, so the level number is the index. The baseline lies
            // 4.5 below the centre, which sets the capitals about midway in the band.
            Text(cr, kAreaNames[level], 0, kNameSize * 0.36, kNameSize, pal::kBone, Align::Centre,
                 Face::NarrowBold);
            cairo_restore(cr);
        }
        return true;
    }
    // The folder is tested too, so an Arrow.png elsewhere is not taken for this one.
    if (name == "Arrow.png" && path.rfind("LevelSelectGraphics", 0) == 0) {
        Polygon(cr, {{2, 2}, {21, 2}, {11.5, 9}});
        FillOutline(cr, pal::kToxic, 1.2);
        return true;
    }
    // Reached only if no test matched, and nothing has been drawn by then.
    return false;
}

}  // namespace artgen
