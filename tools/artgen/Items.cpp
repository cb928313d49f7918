// The twelve items of the shop (weapons 1..7, supplies 8..12), drawn to fit any box.
#include "profile/Items.h"

#include <algorithm>
#include <cmath>

#include "Artgen.h"

namespace artgen {
namespace {

// Draws every shop item as cairo vector art and scales it into whatever rectangle the caller
// gives. PaintItem looks up the item's row, finds the entry in kPainters with the same art name
// and calls its drawing function. Those functions work in fixed box units and know nothing of the
// final size. Each one builds a path and then hands it to Steel, Wood or Solid, or fills and
// strokes it directly, so the order of calls decides which part covers which. The cairo context is
// their only shared state, and PaintItem saves it before its changes and restores it after them.
void Steel(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.86, 0.88, 0.9);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.6, 0.63, 0.66);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.37, 0.4);
    cairo_set_source(cr, p);
    // Keeps the path so that the ink stroke below can follow the same outline; that stroke then
    // clears it.
    cairo_fill_preserve(cr);
    // The context holds its own reference to a source pattern, so ours can go as soon as it has
    // been set.
    cairo_pattern_destroy(p);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Needs the path built beforehand, like Steel, but lays on one flat colour; callers pass their own
// shade where the default brown does not suit.
void Wood(cairo_t* cr, Rgb c = Hex(0x6b4526)) { Solid(cr, c, 2); }

// Each drawing lives in a 100 x 50 box (weapons) or 100 x 80 box (supplies).
void Knife(cairo_t* cr) {
    RoundRect(cr, 8, 20, 30, 11, 3);
    Wood(cr, Hex(0x2b2b2e));
    cairo_move_to(cr, 38, 19);
    cairo_line_to(cr, 88, 21);
    cairo_curve_to(cr, 94, 22, 96, 26, 92, 29);
    cairo_line_to(cr, 38, 31);
    cairo_close_path(cr);
    // Both ends of the gradient share x 40, so the shading runs straight down, from bright at the
    // blade's back to dark at its lower edge.
    Steel(cr, 40, 18, 40, 32);
    cairo_new_path(cr);
    // Drawn last, because it hides the joint at x 38 where handle and blade meet.
    cairo_rectangle(cr, 36, 16, 4, 18);
    Solid(cr, Hex(0x8a8a80), 1.4);
}

void Hatchet(cairo_t* cr) {
    RoundRect(cr, 6, 29, 80, 8, 3);
    Wood(cr);
    // A short, deep head: the poll over the handle, the bit sweeping up to a sharp edge.
    cairo_move_to(cr, 66, 40);
    cairo_line_to(cr, 66, 24);
    cairo_line_to(cr, 74, 22);
    cairo_curve_to(cr, 80, 18, 84, 10, 86, 4);
    cairo_curve_to(cr, 94, 10, 97, 24, 94, 36);
    cairo_curve_to(cr, 88, 32, 82, 32, 78, 34);
    cairo_line_to(cr, 78, 40);
    cairo_close_path(cr);
    Steel(cr, 66, 4, 96, 40);
    cairo_new_path(cr);
    // A half-transparent white line just inside the cutting edge reads as a glint; it must follow
    // the edge curve if that changes.
    SetColor(cr, {1, 1, 1}, 0.5);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 87, 7);
    cairo_curve_to(cr, 93, 13, 95, 24, 93, 33);
    cairo_stroke(cr);
}

void Machete(cairo_t* cr) {
    RoundRect(cr, 4, 22, 24, 10, 3);
    Wood(cr, Hex(0x3a2a1e));
    cairo_move_to(cr, 28, 20);
    cairo_line_to(cr, 84, 16);
    cairo_curve_to(cr, 96, 15, 98, 24, 92, 30);
    cairo_line_to(cr, 28, 33);
    cairo_close_path(cr);
    Steel(cr, 30, 14, 30, 34);
    cairo_new_path(cr);
    SetColor(cr, pal::kBloodBright, 0.8);
    cairo_arc(cr, 84, 24, 3, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Axe(cairo_t* cr) {
    RoundRect(cr, 4, 26, 84, 9, 4);
    Wood(cr);
    cairo_move_to(cr, 66, 20);
    cairo_curve_to(cr, 78, 16, 86, 4, 86, 2);
    // The curve bulges to x 95, not 98: halfway along it, a quarter of 86 plus three quarters of
    // 98 is 95.
    cairo_curve_to(cr, 98, 14, 98, 38, 86, 48);
    cairo_curve_to(cr, 86, 44, 78, 38, 66, 38);
    cairo_close_path(cr);
    Steel(cr, 66, 2, 98, 48);
    cairo_new_path(cr);
    // The collar covers x 58 to 68, over the flat back of the head at x 66.
    cairo_rectangle(cr, 58, 22, 10, 16);
    Solid(cr, Hex(0x4a4c50), 1.6);
}

void Chainsaw(cairo_t* cr) {
    // Bar with teeth.
    RoundRect(cr, 44, 20, 54, 12, 6);
    Steel(cr, 44, 20, 44, 32);
    cairo_new_path(cr);
    SetColor(cr, pal::kInk);
    // Ten teeth on each side, at x 48, 53 and so on to 93; the last ends at 98, level with the tip
    // of the bar. All gather in one path, which is filled once after the loop.
    for (double x = 48; x < 96; x += 5) {
        cairo_move_to(cr, x, 20);
        cairo_line_to(cr, x + 2.5, 17);
        cairo_line_to(cr, x + 5, 20);
        cairo_move_to(cr, x, 32);
        cairo_line_to(cr, x + 2.5, 35);
        cairo_line_to(cr, x + 5, 32);
    }
    cairo_fill(cr);
    // Motor body.
    RoundRect(cr, 8, 12, 42, 30, 6);
    Solid(cr, Hex(0xb0562a), 2);
    RoundRect(cr, 14, 18, 22, 12, 3);
    Solid(cr, Hex(0x2a2a2e), 1.4);
    // Handle.
    cairo_move_to(cr, 18, 12);
    cairo_curve_to(cr, 20, 2, 40, 2, 44, 12);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void Shotgun(cairo_t* cr) {
    Polygon(cr, {{4, 30}, {30, 24}, {36, 24}, {36, 34}, {12, 42}, {4, 40}});
    Wood(cr);
    cairo_rectangle(cr, 34, 20, 62, 5);
    Steel(cr, 34, 20, 34, 25);
    cairo_new_path(cr);
    cairo_rectangle(cr, 34, 25, 56, 4);
    Steel(cr, 34, 25, 34, 29);
    cairo_new_path(cr);
    RoundRect(cr, 54, 27, 22, 7, 2);
    Wood(cr, Hex(0x5a3820));
    // Comes last to hide the place where the stock ends at x 36 and both tubes begin at x 34.
    cairo_rectangle(cr, 34, 22, 12, 10);
    Solid(cr, Hex(0x3a3c40), 1.6);
}

void Rifle(cairo_t* cr) {
    Polygon(cr, {{2, 30}, {26, 25}, {40, 25}, {40, 32}, {14, 38}, {2, 38}});
    Wood(cr, Hex(0x5a3a22));
    cairo_rectangle(cr, 40, 24, 58, 4);
    Steel(cr, 40, 24, 40, 28);
    cairo_new_path(cr);
    RoundRect(cr, 38, 23, 30, 8, 2);
    Wood(cr, Hex(0x5a3a22));
    // Scope.
    RoundRect(cr, 38, 14, 30, 7, 3);
    Solid(cr, Hex(0x24262a), 1.6);
    // The two mounts reach from y 20 to 24, bridging the gap between the scope's lower edge at 21
    // and the wood's top at 23.
    cairo_rectangle(cr, 44, 20, 3, 4);
    cairo_rectangle(cr, 58, 20, 3, 4);
    SetColor(cr, pal::kInk);
    cairo_fill(cr);
    cairo_rectangle(cr, 44, 31, 5, 8);
    Solid(cr, Hex(0x2e3034), 1.4);
}

void Armor(cairo_t* cr) {
    Polygon(
        cr,
        {{30, 8}, {40, 14}, {60, 14}, {70, 8}, {84, 20}, {78, 34}, {76, 74}, {24, 74}, {22, 34}, {16, 20}});
    Solid(cr, Hex(0x3e4a3a), 2.4);
    SetColor(cr, Hex(0x2c3529));
    for (double y : {36.0, 50.0, 64.0}) cairo_rectangle(cr, 30, y, 40, 6);
    cairo_fill(cr);
    SetColor(cr, pal::kBone, 0.8);
    cairo_rectangle(cr, 42, 20, 16, 8);
    cairo_fill(cr);
}

void HealthPack(cairo_t* cr) {
    RoundRect(cr, 14, 22, 72, 50, 6);
    Solid(cr, Hex(0xd8d4c8), 2.4);
    RoundRect(cr, 38, 12, 24, 12, 4);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    SetColor(cr, pal::kBloodBright);
    // The two bars overlap in the middle. Both rectangles run the same way round, so cairo's
    // default winding rule fills the overlap as well; an even-odd rule would leave a hole there.
    cairo_rectangle(cr, 44, 32, 12, 32);
    cairo_rectangle(cr, 34, 42, 32, 12);
    cairo_fill(cr);
}

void FuelCan(cairo_t* cr) {
    Polygon(cr, {{22, 16}, {64, 16}, {78, 28}, {78, 74}, {22, 74}});
    Solid(cr, Hex(0xa8341e), 2.4);
    SetColor(cr, Hex(0x7a2414));
    cairo_move_to(cr, 30, 30);
    cairo_line_to(cr, 70, 66);
    cairo_move_to(cr, 70, 30);
    cairo_line_to(cr, 30, 66);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    RoundRect(cr, 28, 6, 16, 12, 3);
    Solid(cr, Hex(0x3a3a3a), 1.6);
    cairo_rectangle(cr, 66, 10, 10, 10);
    Solid(cr, Hex(0xc8a030), 1.6);
}

void Bullets(cairo_t* cr) {
    RoundRect(cr, 10, 40, 80, 34, 3);
    Solid(cr, Hex(0x4a5236), 2.4);
    Text(cr, "AMMO", 50, 64, 14, pal::kBone, Align::Centre, Face::Bold);
    // Cartridges stand at x 20, 35, 50, 65 and 80, the last ending at 90 with the box. They reach
    // down to y 42, two units over the box's top edge.
    for (int i = 0; i < 5; ++i) {
        const double x = 20 + i * 15;
        RoundRect(cr, x, 14, 10, 28, 4);
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 10, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.8, 0.4);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.6, 0.42, 0.15);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, pal::kInk);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

void ScoreMultiplier(cairo_t* cr) {
    cairo_arc(cr, 50, 42, 34, 0, 2 * M_PI);
    // The small inner circle sits up and left of the coin's centre, which puts the highlight
    // there.
    cairo_pattern_t* p = cairo_pattern_create_radial(42, 32, 4, 50, 42, 34);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.88, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.66, 0.45, 0.12);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    cairo_arc(cr, 50, 42, 27, 0, 2 * M_PI);
    SetColor(cr, Hex(0x7a5418));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Text(cr, "x", 50, 54, 34, Hex(0x3a2608), Align::Centre, Face::BoldItalic);
}

}  // namespace

// The painter of each item, by the stem of its images (the item table's `art`).
struct ItemPainter {
    std::string_view art;
    void (*paint)(cairo_t*);
};
// The names must equal the item table's art text letter for letter, odd spellings such as "Hachet"
// and "Rifel" included. Changing one here alone would leave that item undrawn.
constexpr ItemPainter kPainters[] = {
    {"Knife", Knife},  {"Hachet", Hatchet},    {"Machette", Machete},
    {"Axe", Axe},      {"Chainsaw", Chainsaw}, {"Shotgun", Shotgun},
    {"Rifel", Rifle},  {"Armor", Armor},       {"Health Pack", HealthPack},
    {"Fuel", FuelCan}, {"Bullets", Bullets},   {"Score Modifier", ScoreMultiplier},
};

void PaintItem(cairo_t* cr, int item, double x, double y, double w, double h) {
    const bm::ItemRow* row = bm::ItemAt(item);
    // Item numbers without a row are drawn as the score multiplier, whose own row must exist
    // because the result is not tested again.
    if (!row) row = bm::ItemAt(bm::kScoreMultiplierItem);
    const bool weapon = row->IsWeapon();
    const double bw = 100, bh = weapon ? 50 : 80;
    // The smaller ratio makes the whole drawing fit. In a 200 x 200 box a weapon gets min(2, 4) =
    // 2, is 100 high and starts 50 down.
    const double k = std::min(w / bw, h / bh);
    cairo_save(cr);
    // Moving comes before scaling, so that the centring offset stays in the caller's units and is
    // not multiplied by k.
    cairo_translate(cr, x + (w - bw * k) / 2, y + (h - bh * k) / 2);
    cairo_scale(cr, k, k);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const ItemPainter& painter : kPainters) {
        // Compares the text, not the pointers. There is no break, so a second entry with the same
        // name would paint on top of the first.
        if (painter.art == row->art) painter.paint(cr);
    }
    cairo_restore(cr);
}

}  // namespace artgen
