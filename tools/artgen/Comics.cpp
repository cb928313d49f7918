// The comic panels: before and after each area, two frames telling one small story of a survivor
// crossing the city to the last helicopter out.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "Artgen.h"
#include "Screens.h"

namespace artgen {
namespace {

// Paints the two-panel story comics and also holds the dispatcher that routes an image path to its
// folder's painter. PaintComic reads the area and the before or after half from the path, looks
// the page up in kStory and runs PaintFrame on its left and right frames. PaintFrame layers
// scenery, colour wash and figures inside a clip, then drops the clip for the border and
// lettering. Hero and Helicopter draw in their own units under a saved transform, and caption,
// speech and area tag are placed by the kSeen limits.
struct Frame {
    const char* caption;
    const char* speech;  // "" for none
    const char* zombie;  // kind shown, "" for none
    int hero;            // 0 none, 1 standing, 2 running, 3 climbing away
};

// One page in reading order: PaintComic hands left to PaintFrame as index 0 and right as index 1,
// and that index also selects the zoom and the stretch of scenery.
struct Comic {
    Frame left, right;
};

// [area][0 start, 1 end]
const std::array<std::array<Comic, 2>, 7> kStory = {{
    {},
    {{{{"Night three. The radio says the last helicopter lifts off from the mill roof at dawn.", "", "", 1},
       {"The mill is across town. Downtown is the only road there.", "Here they come...", "Basic", 1}},
      {{"The square is behind me. The streets ahead are blocked with wrecks.", "", "Basic", 2},
       {"But the storm drains run under the whole city.", "Down we go.", "", 3}}}},
    {{{{"The drains stink of rot. Something splashes in the dark water.", "", "Stalker", 1},
       {"Small ones. Fast ones. They hunt in packs down here.", "Keep moving.", "Stalker", 1}},
      {{"A ladder at last, up into the old Carver Hotel.", "", "", 3},
       {"Whatever lives in the sewer can keep it.", "Never again.", "", 2}}}},
    {{{{"From the hotel roof I can see the lights of the mill.", "", "", 1},
       {"They followed me up the stairs. The big ones too.", "No way down but through.", "Tank", 1}},
      {{"One jump across the gap to the fire escape.", "", "", 2},
       {"It drops me into the salvage yard on the far side.", "Made it.", "", 3}}}},
    {{{{"Kettle's Salvage. Heaps of scrap, and crowbars flying out of them.", "", "Thrower", 1},
       {"Some of them carry blades where their hands used to be.", "Watch the heaps!", "Slasher", 1}},
      {{"The dog gate opens onto the freight lot.", "", "", 2},
       {"The mill warehouse is right there. I can hear rotors.", "Almost there.", "", 1}}}},
    {{{{"The mill warehouse. The helicopter is waiting on the roof.", "", "", 1},
       {"Between me and the stairs: the whole shift, still clocked in.", "Last stretch!", "Tank", 1}},
      {{"The pilot pulls me aboard as the roof fills up.", "Hold on!", "", 3},
       {"Brackenmaw burns below. Dawn is coming up.", "", "", 0}}}},
    {{{{"The helicopter came down in the pines. The pilot didn't make it.", "", "", 1},
       {"Something is moving between the trees.", "Not again.", "Basic", 1}},
      {{"The forest thins out at first light.", "", "", 2},
       {"A road. A sign. Forty miles to anywhere.", "I walk on.", "", 1}}}},
}};

// The part of a 480 x 320 comic on screen at its opening zoom of 1.3, less a small margin.
constexpr double kOpeningZoom = 1.3;
// At zoom 1.3 the screen shows 480 / 1.3 = 369 points about the centre, x 55.4 to 424.6. The
// margin of 4 leaves 59.4 to 420.6 for lettering.
constexpr double kSeenLeft = 240 - 240 / kOpeningZoom + 4, kSeenRight = 240 + 240 / kOpeningZoom - 4;
// The same for height: y 36.9 to 283.1 is on screen, which the margin narrows to 40.9 to 279.1.
constexpr double kSeenTop = 160 - 160 / kOpeningZoom + 4, kSeenBottom = 160 + 160 / kOpeningZoom - 4;

// A survivor drawn like the zombies: outlined parts with a little volume, a face, clothes and a
// machete. Feet at (x, y), height h, facing right. Pose 1 stands ready, 2 runs, 3 climbs away.
void Hero(cairo_t* cr, double x, double y, double h, int pose) {
    // The figure is built in hundredths of h with the feet at the origin and y negative upwards.
    // Outline widths scale with it: at h = 140 the 1.6 ink comes out about 2.2 points wide.
    const double k = h / 100;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double ink = 1.6;
    const Rgb skin = Hex(0xc99a76), skinDark = Hex(0x9a6e52);
    const Rgb jeans = Hex(0x34445e), jeansDark = Hex(0x26324a);
    const Rgb jacket = Hex(0x6b4a2c), jacketDark = Hex(0x4e3420);
    const Rgb shirt = Hex(0x8c2c22), boot = Hex(0x2a1f18);
    // Only the run leans. The neck moves the full 6 units and the hip 1.8, and since head and both
    // arms are placed from the neck, the whole upper body tips forward with it.
    const double lean = pose == 2 ? 6 : 0;
    const Corner hip{lean * 0.3, -47}, neck{lean + 1, -83};
    // Draws one limb segment from a to b. FillOutline and Volume both keep the path, so it has to
    // be cleared at the end or the next shape would be joined to this one. The shading span is
    // padded by half of wa on both sides, which gives an upright limb with equal x at both ends a
    // span of its full width.
    auto limb = [&](Corner a, Corner b, double wa, double wb, Rgb c) {
        Capsule(cr, a, b, wa, wb);
        FillOutline(cr, c, ink);
        Volume(cr, std::min(a.x, b.x) - wa / 2, std::max(a.x, b.x) + wa / 2);
        cairo_new_path(cr);
    };
    // The boot starts 4 units behind the ankle and toe lengthens it forwards only: toe 4 makes it
    // 14 long, reaching 10 ahead. The sole lies 4 below the ankle, so an ankle at -3 or -4 puts it
    // on the ground line.
    auto bootAt = [&](Corner ankle, double toe) {
        RoundRect(cr, ankle.x - 4, ankle.y - 3, 10 + toe, 7, 2.5);
        Solid(cr, boot, ink);
    };
    auto hand = [&](Corner c, double r) {
        cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
        Solid(cr, skin, ink);
    };
    // Legs: knee and ankle of the far leg, then the near one.
    struct Leg {
        Corner knee, ankle;
    };
    // These are the standing positions, kept for pose 1. The run trails the far foot in the air at
    // -12, and the climb lifts the near foot to -24 as if on a higher rung.
    Leg far{{-3, -25}, {-5, -3}}, near{{4, -25}, {6, -3}};
    if (pose == 2) {
        far = {{-12, -28}, {-24, -12}};
        near = {{13, -30}, {16, -4}};
    } else if (pose == 3) {
        far = {{-4, -26}, {-5, -4}};
        near = {{10, -40}, {10, -24}};
    }
    // Parts are painted back to front: far leg, far arm, near leg, torso, head, near arm. Later
    // parts cover the joints of earlier ones, so moving a block changes what overlaps what.
    limb({hip.x - 3, hip.y}, far.knee, 10, 8.5, jeansDark);
    limb(far.knee, far.ankle, 8.5, 7, jeansDark);
    bootAt(far.ankle, pose == 2 ? 2 : 4);
    // Far arm, behind the body: reaching up when climbing, swinging back when running.
    const Corner farShoulder{neck.x - 6, neck.y + 4};
    Corner farElbow{farShoulder.x - 6, farShoulder.y + 16}, farHand{farShoulder.x - 3, farShoulder.y + 31};
    if (pose == 2) {
        farElbow = {farShoulder.x - 12, farShoulder.y + 12};
        farHand = {farShoulder.x - 20, farShoulder.y + 24};
    } else if (pose == 3) {
        farElbow = {farShoulder.x - 2, farShoulder.y - 18};
        farHand = {farShoulder.x + 2, farShoulder.y - 34};
    }
    limb(farShoulder, farElbow, 8, 7, jacketDark);
    limb(farElbow, farHand, 7, 5.5, jacketDark);
    hand(farHand, 3.6);
    limb({hip.x + 3, hip.y}, near.knee, 10, 8.5, jeans);
    limb(near.knee, near.ankle, 8.5, 7, jeans);
    bootAt(near.ankle, 4);
    // Belt, torso in an open jacket over a red shirt.
    Polygon(cr,
            {{neck.x - 11, neck.y + 1}, {neck.x + 11, neck.y + 1}, {hip.x + 11, hip.y}, {hip.x - 11, hip.y}});
    FillOutline(cr, shirt, ink);
    cairo_new_path(cr);
    // The two jacket halves mirror each other and stop 3 units from the centre line at the neck
    // and 4 at the hip, leaving a strip of shirt showing. Both are shaded over the same span
    // across the body, so the light runs on from one half to the other.
    for (int side : {-1, 1}) {
        Polygon(cr, {{neck.x + side * 12, neck.y},
                     {neck.x + side * 3, neck.y + 2},
                     {hip.x + side * 4, hip.y + 2},
                     {hip.x + side * 12.5, hip.y + 1}});
        FillOutline(cr, jacket, ink);
        Volume(cr, hip.x - 13, hip.x + 13);
        cairo_new_path(cr);
    }
    SetColor(cr, jacketDark);
    cairo_set_line_width(cr, 1.2);
    for (int side : {-1, 1}) {  // pockets
        cairo_move_to(cr, hip.x + side * 6, hip.y - 9);
        cairo_line_to(cr, hip.x + side * 11, hip.y - 10);
    }
    cairo_stroke(cr);
    RoundRect(cr, hip.x - 11, hip.y - 3, 22, 4, 1);
    Solid(cr, Hex(0x2a2420), 1);
    // A strap of the pack on the back.
    SetColor(cr, Hex(0x3c3a2c));
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, neck.x - 8, neck.y + 1);
    cairo_line_to(cr, hip.x + 6, hip.y - 6);
    cairo_stroke(cr);
    // Head: neck, face, ear, cap.
    limb({neck.x, neck.y + 1}, {neck.x + 1, neck.y - 5}, 6, 6, skinDark);
    const Corner head{neck.x + 2, neck.y - 11};
    // The stretch applies only while the arc is added. Restoring before the stroke keeps the
    // outline equally thick all round the 8 by 8.96 ellipse; stroked under the scale, it would be
    // thicker at top and bottom.
    cairo_save(cr);
    cairo_translate(cr, head.x, head.y);
    cairo_scale(cr, 1, 1.12);
    cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
    cairo_restore(cr);
    FillOutline(cr, skin, ink);
    Volume(cr, head.x - 8, head.x + 8);
    cairo_new_path(cr);
    SetColor(cr, skinDark, 0.8);  // stubble
    // With y pointing down, angles grow clockwise on screen, so 0.1 to just short of pi sweeps the
    // lower face. The fill closes the arc with a straight chord.
    cairo_arc(cr, head.x + 1.5, head.y + 4, 5.2, 0.1, M_PI - 0.4);
    cairo_fill(cr);
    SetColor(cr, skinDark);  // ear
    cairo_set_line_width(cr, 1.1);
    cairo_arc(cr, head.x - 3.8, head.y + 0.8, 1.5, -1.2, 1.9);
    cairo_stroke(cr);
    // Eye, brow, nose, set jaw.
    SetColor(cr, Hex(0xf2ece0));
    cairo_save(cr);
    cairo_translate(cr, head.x + 4.4, head.y - 1.4);
    cairo_scale(cr, 1.5, 1.0);
    cairo_arc(cr, 0, 0, 1.5, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    SetColor(cr, pal::kInk);
    // The pupil sits 1 unit ahead of the centre of the white, so the eye looks the way the figure
    // faces.
    cairo_arc(cr, head.x + 5.4, head.y - 1.4, 1.0, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, head.x + 1.8, head.y - 4.4);
    cairo_line_to(cr, head.x + 6.6, head.y - 3.6);
    cairo_move_to(cr, head.x + 7.8, head.y - 1);
    cairo_line_to(cr, head.x + 9.2, head.y + 2.4);
    cairo_line_to(cr, head.x + 7.4, head.y + 2.8);
    cairo_move_to(cr, head.x + 3.6, head.y + 5.4);
    cairo_line_to(cr, head.x + 7.2, head.y + 5);
    cairo_stroke(cr);
    // A knitted cap pulled low.
    cairo_arc(cr, head.x - 0.5, head.y - 3, 8.4, M_PI * 1.02, M_PI * 1.98);
    // Closing the arc, a little less than a half circle, gives the cap a flat lower edge at about
    // head.y - 3.5. The band drawn next covers -4.6 to -1.2 and hides that edge.
    cairo_close_path(cr);
    FillOutline(cr, Hex(0x3b4d3a), ink);
    cairo_new_path(cr);
    RoundRect(cr, head.x - 9, head.y - 4.6, 17.4, 3.4, 1.5);
    Solid(cr, Hex(0x2c3a2c), 1);
    // Near arm with the machete: raised ready, swung forward running, gripping a rung climbing.
    const Corner shoulder{neck.x + 5, neck.y + 4};
    Corner elbow{shoulder.x + 10, shoulder.y + 10}, fist{shoulder.x + 20, shoulder.y + 2};
    if (pose == 2) {
        elbow = {shoulder.x + 9, shoulder.y + 13};
        fist = {shoulder.x + 20, shoulder.y + 10};
    } else if (pose == 3) {
        elbow = {shoulder.x + 6, shoulder.y - 16};
        fist = {shoulder.x + 7, shoulder.y - 33};
    }
    limb(shoulder, elbow, 8.5, 7.5, jacket);
    limb(elbow, fist, 7.5, 6, jacket);
    // The climbing pose keeps both hands free for the rungs, so it gets no machete.
    if (pose != 3) {
        // Handle, then a broad blade with a bright edge, pointing up and out.
        const double a = pose == 2 ? -0.5 : -1.0;
        // Negative angles point up because y grows downwards. At -1.0 the tip lies about 16 units
        // ahead of the fist and 25 above it; the running angle of -0.5 gives 26 ahead and 14
        // above.
        const Corner tip{fist.x + std::cos(a) * 30, fist.y + std::sin(a) * 30};
        limb({fist.x - std::cos(a) * 2, fist.y - std::sin(a) * 2},
             {fist.x + std::cos(a) * 7, fist.y + std::sin(a) * 7}, 3.6, 3.6, Hex(0x1e1a18));
        // (nx, ny) is the unit vector across the blade, so the widths below hold at either angle.
        // Its positive side is the lower, forward one, where the blade flares from 2.2 at the base
        // to 3.6 near the tip and where the bright line is drawn.
        const double nx = -std::sin(a), ny = std::cos(a);
        const Corner base{fist.x + std::cos(a) * 7, fist.y + std::sin(a) * 7};
        Polygon(cr, {{base.x + nx * 2.2, base.y + ny * 2.2},
                     {tip.x + nx * 3.6, tip.y + ny * 3.6},
                     {tip.x, tip.y},
                     {base.x - nx * 2.4, base.y - ny * 2.4}});
        FillOutline(cr, Hex(0xaeb4ba), ink);
        cairo_new_path(cr);
        SetColor(cr, Hex(0xeef2f4));
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, base.x + nx * 1.6, base.y + ny * 1.6);
        cairo_line_to(cr, tip.x + nx * 2.6, tip.y + ny * 2.6);
        cairo_stroke(cr);
    }
    // The fist comes after the handle and blade so that it closes over the grip.
    hand(fist, 4);
    SetColor(cr, skinDark);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, fist.x - 2.5, fist.y + 0.5);
    cairo_line_to(cr, fist.x + 2.5, fist.y + 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws a caption on a box as tall as its wrapped text. The box must be painted first, yet its
// height is known only once the text has been wrapped, so Paragraph runs twice. Both calls need
// the same width, size, face and line gap, or box and text no longer match.
void Caption(cairo_t* cr, const char* text, double x, double y, double w) {
    // Measure by drawing into a scratch context first.
    cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* m = cairo_create(scratch);
    const double bottom =
        Paragraph(m, text, 0, 0, w - 12, 11.5, pal::kInk, Align::Left, Face::BoldItalic, 1.18);
    cairo_destroy(m);
    cairo_surface_destroy(scratch);
    // The text starts 2 points below the top of the box, so the extra 8 leaves 6 points under the
    // last line.
    cairo_rectangle(cr, x, y, w, bottom + 8);
    Solid(cr, Hex(0xe8dcb0), 2);
    Paragraph(cr, text, x + 6, y + 2, w - 12, 11.5, pal::kInk, Align::Left, Face::BoldItalic, 1.18);
}

// Draws a balloon centred on (x, y), sized to its text, with a tail ending at (tailX, tailY). The
// size and face measured here must match those of the lettering at the end.
void Speech(cairo_t* cr, const char* text, double x, double y, double tailX, double tailY) {
    const double w = TextWidth(cr, text, 13) + 20;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / 2, 15);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    Polygon(cr, {{x - 8, y + 10}, {tailX, tailY}, {x + 8, y + 12}});
    Solid(cr, {1, 1, 1}, 2);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // A second, slightly smaller white ellipse paints over the top edge of the tail where it
    // crosses the balloon. The 2-point outline reaches 1 point inwards, so an inset of 1.5 leaves
    // the rim untouched.
    cairo_scale(cr, w / 2 - 1.5, 13.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, {1, 1, 1});
    cairo_fill(cr);
    Text(cr, text, x, y + 4.5, 13, pal::kInk, Align::Centre, Face::BoldItalic);
}

// The rescue helicopter, nose to the left: a shaded cabin with its glass and door, the tail boom and
// rotor, skids, and the main rotor as a blur of blades. Centred on (x, y), s times its size.
void Helicopter(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double ink = 1.4;
    const Rgb hull = Hex(0x3e4b5c), hullDark = Hex(0x232b36), stripe = Hex(0xd8d2c0);
    // Skids on their struts.
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 1.6);
    for (double sx : {-12.0, 10.0}) {
        cairo_move_to(cr, sx, 10);
        cairo_line_to(cr, sx - 2, 18);
    }
    cairo_stroke(cr);
    Capsule(cr, {-26, 18.5}, {20, 18.5}, 2.6, 2.6);
    Solid(cr, Hex(0x1a1e24), 0.8);
    // Tail boom, fin and tail rotor.
    Polygon(cr, {{18, -8}, {58, -4}, {58, 0}, {18, 6}});
    VerticalGradient(cr, -8, hull, 6, hullDark);
    // FillOutline takes a flat colour only, so gradient shapes are filled and stroked by hand. The
    // fill keeps the path for the outline, and the ink has to be set in between or the stroke
    // would use the gradient.
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, ink);
    cairo_stroke(cr);
    Polygon(cr, {{52, -4}, {58, -17}, {63, -17}, {60, 0}});
    Solid(cr, hullDark, ink);
    SetColor(cr, Hex(0xa0a8b0), 0.45);
    cairo_arc(cr, 60, -8, 7.5, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 60, -15.5);
    cairo_line_to(cr, 60, -0.5);
    cairo_stroke(cr);
    // Cabin: a rounded body, darker underneath.
    cairo_move_to(cr, -30, 2);
    cairo_curve_to(cr, -30, -12, -18, -17, -2, -17);
    cairo_line_to(cr, 14, -15);
    cairo_curve_to(cr, 22, -13, 24, -4, 22, 4);
    cairo_curve_to(cr, 20, 10, 10, 12, -6, 12);
    cairo_curve_to(cr, -22, 12, -30, 9, -30, 2);
    cairo_close_path(cr);
    VerticalGradient(cr, -17, Shade(hull, 1.3), 12, hullDark);
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, ink);
    cairo_stroke(cr);
    // A pale stripe along the side, the door and its window.
    Polygon(cr, {{-28, 4}, {22, 1}, {22, 4.5}, {-27, 7.5}});
    SetColor(cr, stripe, 0.85);
    cairo_fill(cr);
    RoundRect(cr, -2, -10, 14, 18, 2);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    RoundRect(cr, 0, -8, 10, 7, 1.5);
    Solid(cr, Hex(0x9fb8c8), 0.8);
    // Cockpit glass with a glint and the pilot behind it.
    cairo_move_to(cr, -29, 0);
    cairo_curve_to(cr, -29, -10, -20, -15, -8, -15);
    cairo_line_to(cr, -6, 0);
    cairo_close_path(cr);
    VerticalGradient(cr, -15, Hex(0xbcd6e4), 0, Hex(0x5c7a8c));
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, ink);
    cairo_stroke(cr);
    cairo_arc(cr, -13, -6, 3.2, 0, 2 * M_PI);  // the pilot's helmet
    SetColor(cr, Hex(0x2c3440), 0.8);
    cairo_fill(cr);
    SetColor(cr, {1, 1, 1}, 0.7);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, -25, -4);
    cairo_curve_to(cr, -24, -9, -20, -12, -15, -13);
    cairo_stroke(cr);
    // Searchlight under the nose.
    SetColor(cr, Hex(0xf0d080), 0.9);
    cairo_arc(cr, -24, 9, 2.4, 0, 2 * M_PI);
    cairo_fill(cr);
    // Mast and the main rotor's blur.
    RoundRect(cr, -4, -22, 8, 6, 1.5);
    Solid(cr, hullDark, 1);
    cairo_save(cr);
    cairo_translate(cr, 0, -23);
    cairo_scale(cr, 54, 3.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restored before the fill, since only the path needed the flattening scale that makes the
    // unit circle a disc 108 wide and 6.4 high.
    cairo_restore(cr);
    SetColor(cr, Hex(0x9aa2ac), 0.35);
    cairo_fill(cr);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 1.8);
    cairo_move_to(cr, -50, -24);
    cairo_line_to(cr, 50, -22);
    cairo_stroke(cr);
    SetColor(cr, pal::kInk, 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, -30, -21);
    cairo_line_to(cr, 34, -25);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints one panel into (x, y, w, h) on the canvas; index is 0 for the left frame and 1 for the
// right. The strings in f must not be null, because an empty one is recognised by reading its
// first character.
void PaintFrame(cairo_t* cr, int area, bool end, int index, const Frame& f, double x, double y, double w,
                double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // The area itself, seen closer in each frame.
    const std::array<int, 7> hz = {0, 218, 70, 130, 160, 160, 115};
    // A smaller zoom fits in more scenery: 228 points show 414 units of the strip at 0.55 and 326
    // at 0.7. Windows start at 300 and 800 before the area and at 1200 and 1700 after it, so the
    // furthest ends at 2026, inside the 2048-wide loop.
    const double zoom = index == 0 ? 0.55 : 0.7;
    // The escape: the mill's roof, then the city from the air.
    const bool roof = area == 5 && end && index == 0;
    const bool air = area == 5 && end && index == 1;
    // Both escape panels borrow the strip of level 3. The horizon table is therefore indexed by
    // scene, while the caption and tag still belong to area 5.
    const int scene = roof || air ? 3 : area;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (air) {
        // The rooftops' far skyline, seen from above it: stretched over the frame.
        cairo_scale(cr, w / 240.0, h / 128.0);
        PaintStrip(cr, scene, 1000, 240, 0, 128);
    } else {
        cairo_scale(cr, zoom, zoom);
        const double rows = h / zoom;
        PaintStrip(cr, scene, 300 + 500 * index + (end ? 900 : 0), w / zoom,
                   std::clamp(hz[scene] - rows * 0.55, 0.0, 512 - rows), rows);
    }
    cairo_restore(cr);
    if (air) {
        // Dawn over a burning skyline.
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, y, 0, y + h);
        cairo_pattern_add_color_stop_rgba(sky, 0, 0.1, 0.12, 0.25, 0.2);
        cairo_pattern_add_color_stop_rgba(sky, 0.6, 0.75, 0.35, 0.15, 0.55);
        cairo_pattern_add_color_stop_rgba(sky, 1, 0.9, 0.45, 0.1, 0.8);
        cairo_set_source(cr, sky);
        cairo_paint(cr);
        cairo_pattern_destroy(sky);
        // The fixed seed name puts the fires in the same places on every run and at every scale.
        Rng rng = Rng::For("burning");
        for (int i = 0; i < 7; ++i) {
            const double fx = x + rng.Uniform(10, w - 10), fy = y + h * rng.Uniform(0.8, 0.95);
            // The glow fades to zero alpha at radius 30, the same radius as the filled circle, so
            // no hard edge shows.
            cairo_pattern_t* g = cairo_pattern_create_radial(fx, fy, 0, fx, fy, 30);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.8, 0.3, 0.9);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.3, 0.05, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, fx, fy, 30, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            // Four smoke puffs climb 22 points a step and drift 6 to the right, growing from
            // radius 13 to 28. At low opacity their overlaps build up into a denser column.
            for (int k = 1; k < 5; ++k) {
                SetColor(cr, Hex(0x2a2424), 0.18);
                cairo_arc(cr, fx + k * 6, fy - k * 22, 8 + k * 5, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
        // At 1.6 the rotor is about 173 points across and the tail ends 108 right of centre, so
        // the whole machine fits the 228-point frame.
        Helicopter(cr, x + w * 0.5, y + h * 0.3, 1.6);
    }
    // Comic-book light: a warm or cold wash.
    SetColor(cr, end ? Hex(0x4a3018) : Hex(0x101830), 0.28);
    // The wash covers only the clipped frame. It comes before the figures, which keep their full
    // colours, but after the airborne helicopter, which is tinted along with its sky.
    cairo_paint(cr);
    const double ground = y + h - 14;
    if (f.zombie[0]) {
        // Feet set 30 below the ground line fall 16 points under the frame's bottom edge, so the
        // clip cuts them off and the zombie seems nearer than the hero.
        PaintZombie(cr, f.zombie, x + w * 0.72, ground + 30, h * 0.85, true);
        if (std::string(f.zombie) == "Basic" || std::string(f.zombie) == "Stalker") {
            PaintZombie(cr, f.zombie, x + w * 0.9, ground + 10, h * 0.55, true);
        }
    }
    // This covers the left frame of both area 5 pages, small in the opening one and larger on the
    // roof. The airborne frame has already drawn its own.
    if (area == 5 && (roof || index == 0)) Helicopter(cr, x + w * 0.65, y + h * 0.22, roof ? 1.4 : 0.8);
    // The hero moves left to make room when a zombie stands at 0.72 of the width, and otherwise
    // stays near the middle.
    const double heroX = x + w * (f.zombie[0] ? 0.28 : 0.45);
    const double heroH = h * 0.46;
    if (f.hero) Hero(cr, heroX, ground, heroH, f.hero);
    // The clip ends here because the 4-point border is centred on the frame edge, and the clip
    // would cut away its outer half.
    cairo_restore(cr);
    // Frame border and caption.
    cairo_rectangle(cr, x, y, w, h);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Lettering stays where the screen shows it from the first frame: the picture opens zoomed in
    // by 1.3 about its centre and only zooms out from there.
    const double left = std::max(x + 6, kSeenLeft), right = std::min(x + w - 6, kSeenRight);
    // The visible area limits the left frame on its left and the right frame on its right: 59.4 to
    // 230 and 250 to 420.6. Both captions thus get the same width of about 171 points, starting at
    // y 40.9.
    Caption(cr, f.caption, left, std::max(y + 6, kSeenTop), right - left);
    if (f.speech[0]) {
        // Above the speaker's head, its tail pointing down at it.
        const double headTop = ground - heroH * 1.06;
        // The balloon is half the text plus 10 points of padding to each side, so 12 keeps it and
        // its outline between the lettering limits even when the hero stands close to one.
        const double sx = std::clamp(heroX + 20, left + TextWidth(cr, f.speech, 13) / 2 + 12,
                                     right - TextWidth(cr, f.speech, 13) / 2 - 12);
        Speech(cr, f.speech, sx, headTop - 26, heroX + 4, headTop - 2);
    }
}

}  // namespace

// Accepts paths that begin with the prefix followed by an area digit, and returns false for others
// before anything is painted.
bool PaintComic(const std::string& path, Canvas& c) {
    const std::string prefix = "CutScenes/cutScene";
    if (path.rfind(prefix, 0) != 0) return false;
    // A path that ends right after the prefix reads the string's terminating zero here, which
    // gives -48 and is turned away by the range check.
    const int area = path[prefix.size()] - '0';
    // Area 0 must be refused: its kStory entry is empty, so its string pointers are null and
    // PaintFrame would read through them.
    if (area < 1 || area > 6) return false;
    // A path without this ending is treated as the page shown before the area.
    const bool end = path.find("end.png") != std::string::npos;
    const Comic& comic = kStory[area][end ? 1 : 0];
    cairo_t* cr = c.cr;
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.06);
    cairo_paint(cr);
    // Two frames split by a slanted gutter.
    PaintFrame(cr, area, end, 0, comic.left, 8, 8, 228, 304);
    // The frames span x 8 to 236 and 244 to 472, which leaves 8 points between them and 8 at the
    // canvas edges.
    PaintFrame(cr, area, end, 1, comic.right, 244, 8, 228, 304);
    static const char* kNames[] = {"", "DOWNTOWN", "SEWER", "ROOFTOP", "JUNKYARD", "WAREHOUSE", "FOREST"};
    const std::string tag = std::string(kNames[area]) + (end ? "  -  CLEARED" : "");
    const double tw = TextWidth(cr, tag, 12) + 20;
    // The tag hangs from the visible right edge and grows leftwards with its text. Painted last,
    // it lies over the right frame and stays on screen at the opening zoom.
    cairo_rectangle(cr, kSeenRight - tw, kSeenBottom - 22, tw, 20);
    Solid(cr, pal::kBlood, 2);
    Text(cr, tag, kSeenRight - tw / 2, kSeenBottom - 7, 12, pal::kBone, Align::Centre, Face::BoldItalic);
    return true;
}

// Chooses the painter by the text before the first slash. A path with no slash yields itself as
// the folder, so the top-level mask is matched by its full name. Anything unclaimed falls through
// to PaintMenus, whose result decides whether the path is known.
bool Paint(const std::string& path, Canvas& c) {
    const std::string folder = path.substr(0, path.find('/'));
    if (folder == "BGGraphics") return PaintStage(path, c);
    if (folder == "EnemyGraphics" || folder == "PropGraphics") return PaintEnemy(path, c);
    if (folder == "HUDGraphics" || folder == "ParticleGraphics" || path == "ParticleMask.png")
        return PaintHud(path, c);
    if (folder == "ShopGraphics" || folder == "SetupGraphics") return PaintShop(path, c);
    if (folder == "CutScenes") return PaintComic(path, c);
    return PaintMenus(path, c);
}

}  // namespace artgen
