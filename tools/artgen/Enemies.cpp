// The zombies. Every part image is painted in rig space: the canvas is moved so that the rig's
// origin sits where the rig table puts it, and each limb is drawn between the joints of the pose
// that shows its frame. So a posed rig shows one figure, and a hidden forearm leaves a raw stump.
#include <algorithm>
#include <cmath>
#include <string>

#include "Artgen.h"
#include "battle/enemies/RigData.h"

namespace artgen {
namespace {

using bm::Build;
using bm::rig::KindRig;
using bm::rig::LimbArt;
using bm::rig::Part;
using bm::rig::Pose;

// A local point in doubles for the drawing maths. It converts implicitly from the rig table's
// point and to the kit's Corner, which lets LimbArt joints go straight into a Limb and lets Point
// values fill a Polygon list without casts.
struct Point {
    double x = 0;
    double y = 0;
    Point() = default;
    Point(double ax, double ay) : x(ax), y(ay) {}
    Point(bm::rig::Point p) : x(p.x), y(p.y) {}  // NOLINT: rig points convert freely
    operator Corner() const { return {x, y}; }   // NOLINT: and so do the kit's corners
};

// One arm segment in rig space: `from` is the joint nearer the shoulder, `to` the next joint, and
// `tip` where the hand or weapon ends. UpperArm doesn't read `tip`, so BodyArm simply repeats the
// elbow there. A thickness of 0 means the pose has no such limb; PaintBody tests for that.
struct Limb {
    Point from, to, tip;
    double thickness = 0;
};

Limb ToLimb(const LimbArt& l) { return {l.from, l.to, l.tip, l.thickness}; }

// The kind's row as artgen draws it (KindLook in Kinds.h).
struct Look {
    Rgb skin;
    Rgb skinDark;
    Rgb shirt;
    Rgb trousers;
    Rgb eye;
    // Stroke width of the main shapes; small details use fractions of it. PaintBody and PaintHead
    // also subtract it from the room they have, so a thicker outline makes the figure slightly
    // narrower instead of running off the image.
    double outline;
    Build build;
    bm::Hand hand;
    bool sleeve;
    Rgb sleeveColour;
    // Share of the upper arm that the sleeve covers, measured from the shoulder: 0.5 ends it
    // halfway to the elbow.
    double sleeveLength;
    bool throws;            // the body carries the throwing (right) arm where the rig blanks it
    // A view and not a copy, so the text it points at has to outlive the Look.
    std::string_view name;  // seeds the splatters
};

// Builds the Look by position, so the order of the values must follow the order of the fields
// above; swapping two colours would still compile. Note that `throws` comes from the row's
// behaviour, while the drawing values come from its look.
Look LookOf(bm::KindId id) {
    const bm::KindRow& row = bm::RowOf(id);
    const bm::KindLook& l = row.look;
    return {Hex(l.skin),   Hex(l.skinDark), Hex(l.shirt),   Hex(l.trousers),
            Hex(l.eye),    l.outline,       l.build,        l.hand,
            l.sleeve != 0, Hex(l.sleeve),   l.sleeveLength, row.behaviour.throws,
            row.name};
}

Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
double Len(Point a) { return std::hypot(a.x, a.y); }

// `t` is not clamped, and callers rely on that: from (0, 0) to (0, 100), a `t` of -0.05 gives (0,
// -5), a point just behind the start. Blade and LowerArm use this to begin a weapon behind the
// hand.
Point Lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Torn flesh at a joint: dark, so it reads as a bloody elbow while the forearm is on and as a
// stump with its bone once the forearm is gone.
void Wound(cairo_t* cr, Point p, double r) {
    // Three discs, each painted over the last, so the order matters. With r = 10 the blood disc
    // has radius 6 and its centre sits about 1.8 off, reaching 7.8 at most, which leaves a dark
    // rim all the way round.
    SetColor(cr, Hex(0x3a0505), 0.9);
    cairo_arc(cr, p.x, p.y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColor(cr, pal::kBlood, 0.9);
    cairo_arc(cr, p.x - r * 0.15, p.y - r * 0.1, r * 0.6, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColor(cr, Hex(0xb8ae98));
    cairo_arc(cr, p.x + r * 0.1, p.y + r * 0.05, r * 0.2, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Paints one upper arm from the shoulder outwards, in layers: skin, sleeve, rot patch, wound. It
// serves both the separate arm images and the arms BodyArm adds to a body, so a change here shows
// in both.
void UpperArm(cairo_t* cr, const Look& look, const Limb& l) {
    const double t = l.thickness;
    const bool sleeve = look.sleeve;
    Capsule(cr, l.from, l.to, t, t * 0.85);
    FillOutline(cr, look.skin, look.outline);
    Volume(cr, std::min(l.from.x, l.to.x) - t / 2, std::max(l.from.x, l.to.x) + t / 2);
    // Clears the current path, since cairo would otherwise add the next shape to the arm's outline
    // and paint them together.
    cairo_new_path(cr);
    if (sleeve) {
        // Sleeve over the shoulder, torn off above the elbow.
        const Point end = Lerp(l.from, l.to, look.sleeveLength);
        Capsule(cr, l.from, end, t * 1.08, t * 1.02);
        Solid(cr, look.sleeveColour, look.outline);
    }
    // Rot and a scratch.
    const Point m = Lerp(l.from, l.to, 0.75);
    SetColor(cr, look.skinDark, 0.8);
    // The patch lies three quarters of the way down and is painted after the sleeve, so it shows
    // on top of a sleeve that reaches this far.
    cairo_arc(cr, m.x + t * 0.12, m.y, t * 0.18, 0, 2 * M_PI);
    cairo_fill(cr);
    // The elbow end: raw where the forearm can come away.
    Wound(cr, l.to, t * 0.22);
}

// Draws three thin triangles side by side, spaced along the normal to the hand-to-tip line. They
// fan out because the spacing is 0.3 w at the base and 0.45 w at the points. With the hand at (0,
// 0), the tip at (0, 40) and w = 20, the normal is (-1, 0) and the claw for i = 1 runs from (-6,
// 0) to (-9, 40).
void Claws(cairo_t* cr, Point hand, Point tip, double w) {
    const Point d = Sub(tip, hand);
    // The floor of 1 avoids a division by zero when tip and hand coincide; the direction is then a
    // zero vector and the shape collapses to a point.
    const double len = std::max(1.0, Len(d));
    const double nx = -d.y / len, ny = d.x / len;
    for (int i = -1; i <= 1; ++i) {
        const Point base{hand.x + nx * i * w * 0.3, hand.y + ny * i * w * 0.3};
        const Point end{tip.x + nx * i * w * 0.45, tip.y + ny * i * w * 0.45};
        Polygon(
            cr,
            {{base.x + nx * 1.5, base.y + ny * 1.5}, {end.x, end.y}, {base.x - nx * 1.5, base.y - ny * 1.5}});
        Solid(cr, Hex(0x2a241c), 1.0);
    }
}

// Builds the blade as one closed outline: along the plain edge to the tip, then back along the
// teeth. The strapping is painted last, from -0.08 to 0.06 of the length, so that it hides the
// blunt root at -0.05.
void Blade(cairo_t* cr, Point hand, Point tip, double w) {
    const Point d = Sub(tip, hand);
    const double len = std::max(1.0, Len(d));
    const double nx = -d.y / len, ny = d.x / len;
    const Point root = Lerp(hand, tip, -0.05);
    cairo_move_to(cr, root.x + nx * w * 0.45, root.y + ny * w * 0.45);
    cairo_line_to(cr, tip.x + nx * w * 0.1, tip.y + ny * w * 0.1);
    cairo_line_to(cr, tip.x, tip.y);
    // Serrated back edge.
    const int teeth = 6;
    // Counts down because the path stands at the tip and has to travel back to the root; counting
    // up would send the outline across the blade. The first notch is at 92% of the length and the
    // last at the root, with even steps at 0.5 w and odd ones at 0.3 w from the centre line.
    for (int i = teeth; i >= 0; --i) {
        const Point q = Lerp(root, tip, 0.92 * i / teeth);
        const double o = (i % 2 == 0) ? 0.5 : 0.3;
        cairo_line_to(cr, q.x - nx * w * o, q.y - ny * w * o);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_linear(root.x + nx * w, root.y + ny * w, root.x - nx * w, root.y - ny * w);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.78, 0.8, 0.82);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.38, 0.4, 0.43);
    cairo_set_source(cr, p);
    // Keeps the path so that the ink stroke below can follow the same outline.
    cairo_fill_preserve(cr);
    // Releases this function's own reference. The context took its own when the pattern became the
    // source, so the pattern lives until another source replaces it.
    cairo_pattern_destroy(p);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Rust and fresh blood near the tip.
    const Point r1 = Lerp(root, tip, 0.3);
    SetColor(cr, pal::kRust, 0.7);
    cairo_arc(cr, r1.x, r1.y, w * 0.16, 0, 2 * M_PI);
    cairo_fill(cr);
    const Point r2 = Lerp(root, tip, 0.75);
    SetColor(cr, pal::kBloodBright, 0.85);
    cairo_arc(cr, r2.x, r2.y, w * 0.14, 0, 2 * M_PI);
    cairo_fill(cr);
    // Strapping where the blade meets the arm.
    Capsule(cr, Lerp(hand, tip, -0.08), Lerp(hand, tip, 0.06), w * 1.1, w * 1.1);
    Solid(cr, Hex(0x3d2a1e), 1.4);
}

// A red-painted bar from `from` to `to`: a short bent chisel at `from`, a gooseneck claw curling
// round at `to`, bare steel at both working ends.
void CrowbarShape(cairo_t* cr, Point from, Point to, double w) {
    // All points of the bar are built from `u`, the unit vector along it, and `n`, the same vector
    // turned a quarter circle. That is what lets the shape lie at any angle, with hook and chisel
    // both bending to the `n` side.
    const Point d = Sub(to, from);
    const double len = std::max(1.0, Len(d));
    const Point u{d.x / len, d.y / len}, n{-u.y, u.x};
    const double r = w * 0.95;  // gooseneck radius, to the bar's centre line
    // The hook's centre sits one radius to the side of `to`, so the arc begins exactly at `to` and
    // leaves the shaft without a kink. For the bar from (4.2, 71) to (4.2, 11) with w = 4, the
    // radius is 3.8 and the centre is (8, 11).
    const Point c{to.x + n.x * r, to.y + n.y * r};
    // Angle from the hook's centre back to `to`. In the example above it points straight left.
    const double a0 = std::atan2(-n.y, -n.x);
    // Sweep from the shaft over the top and down the far side, towards the shaft again.
    const bool ccw = std::abs(std::remainder(std::atan2(u.y, u.x) - (a0 + M_PI / 2), 2 * M_PI)) < 0.1;
    // The hook covers 200 degrees, a little more than a half turn, so its end points back towards
    // the shaft. In the example above it starts at the left, passes over the top and ends 20
    // degrees below the right-hand side, near (11.6, 12.3).
    const double sweep = 200 * M_PI / 180;
    const double a1 = ccw ? a0 + sweep : a0 - sweep;
    const Point chisel{from.x - u.x * w * 1.3 + n.x * w * 0.45, from.y - u.y * w * 1.3 + n.y * w * 0.45};
    // The path is a lambda because cairo_stroke consumes it and it is needed twice: once in ink at
    // w + 2.4, then in red at w. The difference leaves a 1.2 border along both sides.
    auto bar = [&] {
        cairo_move_to(cr, chisel.x, chisel.y);
        cairo_line_to(cr, from.x, from.y);
        cairo_line_to(cr, to.x, to.y);
        if (ccw) {
            cairo_arc(cr, c.x, c.y, r, a0, a1);
        } else {
            cairo_arc_negative(cr, c.x, c.y, r, a0, a1);
        }
    };
    // The line join, caps and widths set below would otherwise carry over into the caller's later
    // strokes.
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    bar();
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, w + 2.4);
    cairo_stroke(cr);
    bar();
    SetColor(cr, Hex(0xb8271c));
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
    // Bare steel where the paint has worn off: the chisel and the claw.
    SetColor(cr, Hex(0x9aa2ab));
    // The steel reuses the line width w of the red coat, so it covers the paint fully and leaves
    // the ink border showing.
    cairo_move_to(cr, chisel.x, chisel.y);
    cairo_line_to(cr, from.x, from.y);
    cairo_line_to(cr, from.x + u.x * w * 0.8, from.y + u.y * w * 0.8);
    // The chisel has to be stroked before the claw's arc is added: with a current point left over,
    // cairo_arc would first draw a straight line from the shaft to the start of the arc.
    cairo_stroke(cr);
    // Recolours the last 45% of the hook: it starts 110 degrees into the 200 degree sweep and runs
    // 90 degrees to the tip.
    if (ccw) {
        cairo_arc(cr, c.x, c.y, r, a0 + sweep * 0.55, a1);
    } else {
        cairo_arc_negative(cr, c.x, c.y, r, a0 - sweep * 0.55, a1);
    }
    cairo_stroke(cr);
    // The claw's split and a shine down the shaft.
    const Point tip{c.x + std::cos(a1) * r, c.y + std::sin(a1) * r};
    SetColor(cr, pal::kInk);
    // The floor keeps the line visible on thin bars: at w = 3 the share would be 0.66, so 0.8 is
    // used.
    cairo_set_line_width(cr, std::max(0.8, w * 0.22));
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, Lerp(tip, c, 0.55).x, Lerp(tip, c, 0.55).y);
    cairo_stroke(cr);
    SetColor(cr, Hex(0xf08a70), 0.75);
    cairo_set_line_width(cr, std::max(0.7, w * 0.22));
    cairo_move_to(cr, from.x + u.x * w + n.x * w * 0.22, from.y + u.y * w + n.y * w * 0.22);
    cairo_line_to(cr, to.x - u.x * w * 0.3 + n.x * w * 0.22, to.y - u.y * w * 0.3 + n.y * w * 0.22);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints a round palm half a `size` beyond the wrist, then fingers along `dir`. The length of
// `dir` does not affect the hand's size once it is at least 1, as it is scaled to a unit vector.
void Hand(cairo_t* cr, const Look& look, Point wrist, Point dir, double size) {
    const double len = std::max(1.0, Len(dir));
    const Point u{dir.x / len, dir.y / len};
    const Point c{wrist.x + u.x * size * 0.5, wrist.y + u.y * size * 0.5};
    cairo_arc(cr, c.x, c.y, size * 0.6, 0, 2 * M_PI);
    Solid(cr, look.skin, look.outline);
    // Fingers.
    const Point n{-u.y, u.x};
    // The four fingers sit at -0.28, 0, 0.28 and 0.56 of `size` across the palm, so the hand is
    // deliberately not symmetrical about its direction: the extra finger falls on the `n` side.
    for (int i = -1; i <= 2; ++i) {
        const Point base{c.x + n.x * i * size * 0.28, c.y + n.y * i * size * 0.28};
        Capsule(cr, base, {base.x + u.x * size * 0.75, base.y + u.y * size * 0.75}, size * 0.28, size * 0.2);
        Solid(cr, look.skin, look.outline * 0.6);
    }
}

// Paints the forearm and whatever the kind has for a hand. The `part` matters for the crowbar
// alone, which goes to the right forearm, leaving the left one with a bare hand; blades, hams and
// claws appear on either arm.
void LowerArm(cairo_t* cr, const Look& look, Part part, const Limb& l) {
    const double t = l.thickness;
    const bool blade = look.hand == bm::Hand::Blade;
    const bool crowbar = look.hand == bm::Hand::Crowbar && part == Part::RightLowerArm;
    // The bar goes down first so that the forearm and fist cover its middle. It starts a quarter
    // of the hand-to-tip length behind the hand, and its gooseneck begins at the tip.
    if (crowbar) CrowbarShape(cr, Lerp(l.to, l.tip, -0.25), l.tip, t * 0.34);
    Capsule(cr, l.from, l.to, t * 0.95, t * 0.72);
    FillOutline(cr, look.skin, look.outline);
    Volume(cr, std::min(l.from.x, l.to.x) - t / 2, std::max(l.from.x, l.to.x) + t / 2);
    cairo_new_path(cr);
    // Veins.
    SetColor(cr, look.skinDark, 0.9);
    cairo_set_line_width(cr, 1.0);
    const Point a = Lerp(l.from, l.to, 0.2), b = Lerp(l.from, l.to, 0.7);
    cairo_move_to(cr, a.x + 1, a.y);
    cairo_curve_to(cr, a.x + 3, (a.y + b.y) / 2, b.x - 2, (a.y + b.y) / 2, b.x + 1, b.y);
    cairo_stroke(cr);
    // Measured from the elbow and not from the wrist, so the hand still has a direction when the
    // limb's tip coincides with its hand joint.
    const Point dir = Sub(l.tip.x == l.to.x && l.tip.y == l.to.y ? l.to : l.tip, l.from);
    if (blade) {
        Blade(cr, l.to, l.tip, t * 0.9);
    } else if (look.hand == bm::Hand::Ham) {
        // A fist like a ham.
        const Point c = Lerp(l.to, l.tip, 0.5);
        cairo_arc(cr, c.x, c.y, t * 0.62, 0, 2 * M_PI);
        Solid(cr, look.skin, look.outline);
        SetColor(cr, look.skinDark);
        cairo_set_line_width(cr, 1.6);
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, c.x - t * 0.4, c.y + i * t * 0.18);
            cairo_line_to(cr, c.x + t * 0.1, c.y + i * t * 0.18);
        }
        cairo_stroke(cr);
        SetColor(cr, pal::kBlood, 0.8);
        cairo_arc(cr, c.x + t * 0.2, c.y - t * 0.2, t * 0.16, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (look.hand == bm::Hand::Claws) {
        Hand(cr, look, l.to, dir, t * 0.9);
        // The claws start at the wrist and not at the fingertips, so they must be painted after
        // the hand to stay visible.
        Claws(cr, l.to, l.tip, t);
    } else {
        Hand(cr, look, l.to, dir, t * 0.95);
        if (crowbar) {
            // The fist closes over the bar.
            SetColor(cr, look.skinDark, 0.9);
            cairo_arc(cr, l.to.x, l.to.y, t * 0.3, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    // This stain is shared by all the hand types and goes on last, 45% of the way down the
    // forearm.
    SetColor(cr, pal::kBlood, 0.8);
    const Point g = Lerp(l.from, l.to, 0.45);
    cairo_arc(cr, g.x - t * 0.15, g.y, t * 0.13, 0, 2 * M_PI);
    cairo_fill(cr);
}

// ---- Bodies ----

struct BodyFrame {
    double x1, y1, x2, y2;  // rig-space box of the body image
    Point shoulderR, shoulderL;
    bool hasR, hasL;
};

// Paints thigh, shin, knee patch and shoe in that order. The shin overlaps the thigh at the knee,
// and the skin-coloured patch then lies over the seam between them.
void Leg(cairo_t* cr, const Look& look, Point hip, Point knee, Point foot, double w) {
    Capsule(cr, hip, knee, w, w * 0.9);
    FillOutline(cr, look.trousers, look.outline);
    Volume(cr, std::min(hip.x, knee.x) - w / 2, std::max(hip.x, knee.x) + w / 2);
    cairo_new_path(cr);
    Capsule(cr, knee, foot, w * 0.9, w * 0.75);
    FillOutline(cr, look.trousers, look.outline);
    Volume(cr, std::min(knee.x, foot.x) - w / 2, std::max(knee.x, foot.x) + w / 2);
    cairo_new_path(cr);
    // Torn knee showing flesh.
    SetColor(cr, look.skin);
    cairo_arc(cr, knee.x, knee.y, w * 0.22, 0, 2 * M_PI);
    cairo_fill(cr);
    // Shoe.
    cairo_save(cr);
    cairo_translate(cr, foot.x, foot.y);
    cairo_scale(cr, 1.0, 0.55);
    cairo_arc(cr, 0, 0, w * 0.62, 0, 2 * M_PI);
    // Restoring before the shoe is painted matters: the squashed shape is already in the path,
    // while the outline is stroked in normal scale and so keeps an even width.
    cairo_restore(cr);
    Solid(cr, Hex(0x1e1b18), look.outline * 0.8);
}

// Paints the trunk from `neck.y` down to `hipY` and dresses it according to the build. `lean`
// moves the hip end sideways and leaves the shoulders where they are, which tilts the body in the
// side views.
void Torso(cairo_t* cr, const Look& look, Point neck, double shoulderW, double hipW, double hipY,
           double lean) {
    const double top = neck.y;
    cairo_new_path(cr);
    if (look.build == Build::Hulk) {
        // A barrel of a body: hunched shoulders, gut hanging over the belt.
        const double half = shoulderW * 0.53;
        // The shoulder control points reach 1.06 of `half`, which is about 0.56 of the shoulder
        // width, the same reach as in the other branch. PaintBody counts on that 0.56 when it fits
        // the shoulders into the image, so change them together.
        cairo_move_to(cr, neck.x - half * 0.5, top - 6);
        cairo_curve_to(cr, neck.x - half * 1.05, top - 6, neck.x - half * 1.06, top + 30, neck.x - half,
                       top + 60);
        cairo_curve_to(cr, neck.x + lean - half * 1.04, hipY - 60, neck.x + lean - half * 0.98, hipY - 10,
                       neck.x + lean - hipW / 2, hipY);
        cairo_line_to(cr, neck.x + lean + hipW / 2, hipY);
        cairo_curve_to(cr, neck.x + lean + half * 0.98, hipY - 10, neck.x + lean + half * 1.04, hipY - 60,
                       neck.x + half, top + 60);
        cairo_curve_to(cr, neck.x + half * 1.06, top + 30, neck.x + half * 1.05, top - 6, neck.x + half * 0.5,
                       top - 6);
        cairo_close_path(cr);
    } else {
        cairo_move_to(cr, neck.x - shoulderW * 0.3, top);
        cairo_curve_to(cr, neck.x - shoulderW * 0.55, top, neck.x - shoulderW * 0.56, top + 8,
                       neck.x - shoulderW * 0.55, top + 22);
        cairo_line_to(cr, neck.x + lean - hipW / 2, hipY);
        cairo_line_to(cr, neck.x + lean + hipW / 2, hipY);
        cairo_line_to(cr, neck.x + shoulderW * 0.55, top + 22);
        cairo_curve_to(cr, neck.x + shoulderW * 0.56, top + 8, neck.x + shoulderW * 0.55, top,
                       neck.x + shoulderW * 0.3, top);
        cairo_close_path(cr);
    }
    // A lean body is bare, so it gets skin and ribs and skips the whole branch below with its
    // shirt, hole and blood.
    if (look.build == Build::Lean) {
        FillOutline(cr, look.skin, look.outline);
        Volume(cr, neck.x - shoulderW * 0.55, neck.x + shoulderW * 0.55);
        cairo_new_path(cr);
        // Ribs through the skin.
        SetColor(cr, look.skinDark, 0.9);
        cairo_set_line_width(cr, 1.2);
        for (int i = 0; i < 5; ++i) {
            const double y = top + 16 + i * 8;
            cairo_move_to(cr, neck.x - shoulderW * 0.35, y);
            cairo_curve_to(cr, neck.x - 6, y + 4, neck.x + 6, y + 4, neck.x + shoulderW * 0.35, y);
        }
        cairo_stroke(cr);
    } else {
        FillOutline(cr, look.shirt, look.outline);
        Volume(cr, neck.x - shoulderW * 0.55, neck.x + shoulderW * 0.55);
        cairo_new_path(cr);
        // A ragged hem and a rip down the side.
        SetColor(cr, Shade(look.shirt, 0.55));
        // Places a notch in the middle of each fifth of the hem, alternately 7 and 12 high. With a
        // hip width of 50 the notches are centred 5, 15, 25, 35 and 45 from the left edge.
        for (int i = 0; i < 5; ++i) {
            const double hx = neck.x + lean - hipW / 2 + hipW * (i + 0.5) / 5;
            Polygon(cr, {{hx - hipW * 0.06, hipY}, {hx, hipY - 7 - (i % 2) * 5}, {hx + hipW * 0.06, hipY}});
        }
        cairo_fill(cr);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, neck.x + shoulderW * 0.35, top + 30);
        cairo_line_to(cr, neck.x + shoulderW * 0.3, top + 44);
        cairo_line_to(cr, neck.x + shoulderW * 0.38, top + 56);
        cairo_stroke(cr);
        // Collar opening with skin and a torn hole in the shirt.
        Polygon(cr, {{neck.x - 9, top}, {neck.x, top + 16}, {neck.x + 9, top}});
        Solid(cr, look.skin, look.outline * 0.7);
        const double hy = top + (hipY - top) * 0.55;
        cairo_save(cr);
        // The hole takes half the lean because it sits about halfway between the shoulders, which
        // do not move, and the hips, which take all of it.
        cairo_translate(cr, neck.x + lean * 0.5 + shoulderW * 0.12, hy);
        cairo_scale(cr, 1, 1.3);
        cairo_arc(cr, 0, 0, shoulderW * 0.12, 0, 2 * M_PI);
        cairo_restore(cr);
        Solid(cr, look.skinDark, look.outline * 0.6);
        SetColor(cr, pal::kBlood, 0.9);
        cairo_arc(cr, neck.x + lean * 0.5 + shoulderW * 0.12, hy + 2, shoulderW * 0.06, 0, 2 * M_PI);
        cairo_fill(cr);
        // Blood down the front.
        Rng rng = Rng::For(look.name, static_cast<uint64_t>(shoulderW * 10));
        // The splatter is seeded by the kind's name and the shoulder width in tenths, so a width
        // of 62.5 gives 625. The same inputs use the same seed again, while a change to the width
        // also changes the seed.
        Splat(cr, rng, neck.x - shoulderW * 0.12, top + 20, shoulderW * 0.09, pal::kBlood, 0.85);
        if (look.build == Build::Hauler) {
            // Hi-vis stripes on the vest.
            SetColor(cr, Hex(0xc8c8a0), 0.75);
            cairo_rectangle(cr, neck.x - shoulderW * 0.45, top + (hipY - top) * 0.45, shoulderW * 0.9, 4);
            cairo_rectangle(cr, neck.x - shoulderW * 0.42, top + (hipY - top) * 0.65, shoulderW * 0.84 + lean,
                            4);
            cairo_fill(cr);
        }
        // The apron covers part of the shirt and the blood on it, so it gets a splatter of its
        // own. It hangs 40 below the hem and over the thighs, which works because PaintBody paints
        // the legs before the torso.
        if (look.build == Build::Bladed) {
            // A butcher's apron.
            Polygon(cr, {{neck.x - shoulderW * 0.3, top + 24},
                         {neck.x + shoulderW * 0.3, top + 24},
                         {neck.x + lean + hipW * 0.5, hipY + 40},
                         {neck.x + lean - hipW * 0.5, hipY + 40}});
            Solid(cr, Hex(0x6b6458), look.outline);
            Rng r2 = Rng::For("apron", static_cast<uint64_t>(hipY));
            Splat(cr, r2, neck.x + lean * 0.6, hipY - 10, hipW * 0.16, pal::kBlood, 0.8);
        }
        if (look.build == Build::Hulk) {
            // Overall straps and stitches across the chest.
            SetColor(cr, Hex(0x2b3138));
            cairo_set_line_width(cr, 8);
            cairo_move_to(cr, neck.x - shoulderW * 0.3, top + 4);
            cairo_line_to(cr, neck.x - shoulderW * 0.2, hipY - 30);
            cairo_move_to(cr, neck.x + shoulderW * 0.3, top + 4);
            cairo_line_to(cr, neck.x + shoulderW * 0.2, hipY - 30);
            cairo_stroke(cr);
            SetColor(cr, pal::kInk);
            cairo_set_line_width(cr, 1.5);
            // Seven stitches, 8 apart, run from 24 left of the neck to 24 right of it. The seam
            // drawn afterwards at 49 below the top crosses them at half height, since they span 44
            // to 54.
            for (int i = 0; i < 7; ++i) {
                const double x = neck.x - 24 + i * 8;
                cairo_move_to(cr, x, top + 44);
                cairo_line_to(cr, x + 2, top + 54);
            }
            cairo_move_to(cr, neck.x - 28, top + 49);
            cairo_line_to(cr, neck.x + 30, top + 49);
            cairo_stroke(cr);
        }
    }
}

// An arm that the body image carries in views where the limb part is a placeholder.
void BodyArm(cairo_t* cr, const Look& look, Point s, Point e, Point h, Point tip, double t) {
    // The joints are shoulder, elbow, hand and tip in rig space. The forearm is 0.88 as thick as
    // the upper arm, and it is painted second so that it covers the raw elbow.
    Limb upper{s, e, e, t};
    Limb lower{e, h, tip, t * 0.88};
    UpperArm(cr, look, upper);
    // LowerArm gives a crowbar to the right forearm alone, so passing that part for throwers is
    // what lets the body's arm hold one.
    LowerArm(cr, look, look.throws ? Part::RightLowerArm : Part::LeftLowerArm, lower);
}

// Paints the bars first so that the sack hides their lower ends. Those ends lie at 0.4 h, well
// inside the sack, which spans roughly 0.04 h to 0.66 h below the shoulder. The tops rise by 4
// from bar to bar.
void Sack(cairo_t* cr, Point shoulder, double h) {
    // Crowbars sticking out of a sack on the back.
    for (int i = 0; i < 3; ++i) {
        const Point a{shoulder.x - 6 + i * 8, shoulder.y + h * 0.4};
        const Point b{shoulder.x - 14 + i * 12, shoulder.y - h * 0.35 - i * 4};
        Capsule(cr, a, b, 5, 5);
        Solid(cr, Hex(0x7a2a22), 1.2);
    }
    cairo_save(cr);
    cairo_translate(cr, shoulder.x, shoulder.y + h * 0.35);
    cairo_scale(cr, 1, 1.4);
    cairo_arc(cr, 0, 0, h * 0.22, 0, 2 * M_PI);
    cairo_restore(cr);
    Solid(cr, Hex(0x5a4a32), 1.6);
}

// Fits a whole figure without head into the body image. Arm joints come from the pose so that the
// shoulders meet the separate arm images; the rest is derived from the image size and then limited
// so that it stays inside. Legs, sack, torso, belt and carried arms follow from back to front.
void PaintBody(cairo_t* cr, const KindRig& kind, const Pose& pose, std::string_view view, double w,
               double h) {
    const Look look = LookOf(kind.id);
    const Point c = pose.offset[static_cast<int>(Part::Body)];
    // The image's edges in rig space: the pose's body offset is the centre of the image.
    const double x1 = c.x - w / 2, x2 = c.x + w / 2, y2 = c.y + h / 2, y1 = c.y - h / 2;
    const Limb ra = ToLimb(pose.limb[static_cast<int>(Part::RightUpperArm)]);
    const Limb la = ToLimb(pose.limb[static_cast<int>(Part::LeftUpperArm)]);
    const bool hasR = ra.thickness > 0, hasL = la.thickness > 0;
    // Shoulders from the arms where present, else mirrored from the other side.
    Point sr = hasR ? ra.from : Point{-la.from.x, la.from.y};
    // A missing shoulder is the other one mirrored about the rig's x = 0: a left shoulder at (18,
    // -90) gives a right one at (-18, -90).
    Point sl = hasL ? la.from : Point{-ra.from.x, ra.from.y};
    if (!hasR && !hasL) {
        // The figure's right side has the smaller x, as it faces the viewer. Keep that order,
        // because the shoulder span below is `sl.x - sr.x`.
        sr = {c.x - w * 0.3, y1 + 24};
        sl = {c.x + w * 0.3, y1 + 24};
    }
    const Build k = look.build;
    const double limbT = k == Build::Hulk ? 38 : k == Build::Lean ? 15 : k == Build::Hauler ? 24 : 20;
    // Broad enough to carry the arms (the hulk far broader), narrow enough to stay in the image.
    const double build = k == Build::Hulk ? w * 0.85 : 0;
    // Takes the widest of 20, the joint span plus 0.9 of an arm, and the hulk's own width, then
    // caps it so the torso's reach of 0.56 to either side fits with its outline. With joints 40
    // apart and `limbT` 20 this gives 58; in an image 100 wide with outline 2 the cap is 94 /
    // 1.12, about 83.9.
    const double shoulderW =
        std::min(std::max({20.0, sl.x - sr.x + limbT * 0.9, build}), (w - 2 * look.outline - 2) / 1.12);
    const double top = std::max(y1 + look.outline, std::min(sr.y, sl.y) - limbT * 0.55);
    // How far the neck may stand from the image's centre before a shoulder crosses the edge: 50 -
    // 32.5 - 2, about 15.5, for the numbers above. The cap on the shoulder width keeps this at
    // about 1 or more, so the clamp below gets its bounds in the right order.
    const double room = w / 2 - shoulderW * 0.56 - look.outline;
    const Point neck{std::clamp((sr.x + sl.x) / 2, c.x - room, c.x + room), top};
    const double footY = y2 - 8;
    const double hipY = top + (footY - top) * (k == Build::Hulk ? 0.5 : 0.44);
    const double legW = std::min(w * (k == Build::Hulk ? 0.3 : 0.22), k == Build::Hulk   ? 50.0
                                                                      : k == Build::Lean ? 16.0
                                                                                         : 24.0);
    const double hipW = std::min(shoulderW * (k == Build::Hulk ? 0.92 : 0.85), w - 2 * legW * 0.2);
    // The "Left" view looks towards the right of the screen, as in PaintHead, so a positive lean
    // pushes the hips that way.
    const double lean = view == "Left" ? 4 : view == "Right" ? -4 : 0;
    // Legs first, behind the torso.
    double stride = 0, spread = 0;
    if (view == "Left") stride = w * 0.12;
    if (view == "Right") stride = -w * 0.12;
    // A wide stance for the attacking views, using the width left beside the hips. The floor of 0
    // stops the feet from crossing when a broad body leaves none.
    if (view == "Attack" || view == "Alt") spread = std::max(0.0, w / 2 - legW * 0.9 - hipW * 0.3);
    if (view == "Back") spread = w * 0.12;
    // Limit for knees and feet on either side of the centre, keeping half a leg and its outline
    // inside the image however far stride and spread push them.
    const double maxX = w / 2 - legW * 0.5 - look.outline;
    auto clampX = [&](double x) { return std::clamp(x, c.x - maxX, c.x + maxX); };
    const double hipL = neck.x + lean + hipW * 0.25, hipR = neck.x + lean - hipW * 0.25;
    const double kneeY = hipY + (footY - hipY) * (k == Build::Lean ? 0.42 : 0.5);
    if (k == Build::Lean) spread += w * 0.08;  // a crouch, knees out
    // Stride moves the two feet in opposite directions. In a "Left" view 100 wide it is 12: this
    // foot goes 12 towards the right of the screen and the other 7.2 back. The knees follow by
    // smaller shares, 6 and 3.6, which bends the legs.
    Leg(cr, look, {hipR, hipY}, {clampX(hipR - spread * 0.5 + stride * 0.5), kneeY},
        {clampX(hipR - spread + stride), footY}, legW);
    Leg(cr, look, {hipL, hipY}, {clampX(hipL + spread * 0.5 - stride * 0.3), kneeY},
        {clampX(hipL + spread - stride * 0.6), footY}, legW);
    if (k == Build::Hauler && (view == "Right" || view == "Left" || view == "Back")) {
        // The sack hangs on the side away from the face: at the screen's left in the "Left" view,
        // otherwise at its right. It is painted before the torso, so the body hides its inner
        // part.
        Sack(cr, {view == "Left" ? sr.x + 6 : sl.x - 6, top + 10}, h * 0.3);
    }
    // The hem lies 6 below the hip joints to cover the tops of the legs. The belt, from 2 above
    // the joints to 4 below, therefore lies on the torso.
    Torso(cr, look, neck, shoulderW, hipW, hipY + 6, lean);
    // Belt.
    SetColor(cr, Hex(0x1c1a17));
    cairo_rectangle(cr, neck.x + lean - hipW / 2, hipY - 2, hipW, 6);
    cairo_fill(cr);
    (void)x1;
    (void)x2;
    // Arms the body carries in this view.
    if (k == Build::Shambler && view == "Alt") {
        // Elbow, hand and tip here and below are fixed rig-space coordinates, while the shoulder
        // comes from the pose or its mirror image. If the rig's shoulders move, these numbers need
        // to be looked at as well. The arms come last so that they pass in front of the torso.
        BodyArm(cr, look, sl, {54, -126}, {74, -104}, {80, -100}, 22);
    } else if (k == Build::Hulk && view == "Attack") {
        BodyArm(cr, look, sl, {112, -70}, {112, 70}, {112, 100}, 38);
    } else if (k == Build::Hulk && view == "Alt") {
        BodyArm(cr, look, sr, {-112, -110}, {-118, -10}, {-120, 14}, 38);
    } else if (k == Build::Hauler && view == "Attack") {
        BodyArm(cr, look, sr, {-60, -86}, {-72, -50}, {-80, -116}, 24);
    }
}

// ---- Heads ----

void PaintHead(cairo_t* cr, const KindRig& kind, const Pose& pose, std::string_view view, double w,
               double h) {
    const Look look = LookOf(kind.id);
    const Point c = pose.offset[static_cast<int>(Part::Head)];
    const Build k = look.build;
    // Half-sizes of the head, leaving room for the outline and one unit more. The features below
    // are scaled from these two, so one routine serves every head image size.
    const double rx = w / 2 - look.outline - 1;
    const double ry = h / 2 - look.outline - 1;
    // The bladed build is the one that shows the back of its head in this view. For the other
    // builds "Back" shows a roaring face, handled by `roar` further down.
    const bool backOfHead = k == Build::Bladed && view == "Back";
    double face = 0;  // where the face looks: -1 screen left, 1 screen right
    if (view == "Left") face = 0.45;
    if (view == "Right") face = -0.45;
    // Ears first, half hidden by the skull; the face side loses one when turned.
    const double sx = rx * 0.86;  // skull half-width, leaving room for the ears
    for (int side = -1; side <= 1; side += 2) {
        // Skips the ear on the side the face turns to. In the "Left" view `face` is 0.45, so side
        // 1 gives a positive product and the ear at the screen's right is left out.
        if (!backOfHead && std::abs(face) > 0.3 && side * face > 0) continue;
        cairo_save(cr);
        cairo_translate(cr, c.x + side * sx * 0.95 + face * rx * 0.2, c.y + ry * 0.02);
        cairo_scale(cr, rx * 0.16, ry * 0.2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        Solid(cr, look.skinDark, look.outline * 0.8);
    }
    // Skull: broad crown, narrower rotting jaw.
    cairo_new_path(cr);
    cairo_move_to(cr, c.x - sx, c.y - ry * 0.1);
    // The curve does not reach its control points: at its middle it is 0.79 ry above the centre,
    // not 1.02. Keep that in mind when placing hair, hats or scars on the crown.
    cairo_curve_to(cr, c.x - sx, c.y - ry * 1.02, c.x + sx, c.y - ry * 1.02, c.x + sx, c.y - ry * 0.1);
    cairo_curve_to(cr, c.x + sx, c.y + ry * 0.55, c.x + sx * 0.55, c.y + ry, c.x, c.y + ry);
    cairo_curve_to(cr, c.x - sx * 0.55, c.y + ry, c.x - sx, c.y + ry * 0.55, c.x - sx, c.y - ry * 0.1);
    cairo_close_path(cr);
    {
        cairo_pattern_t* p =
            cairo_pattern_create_radial(c.x - sx * 0.3, c.y - ry * 0.4, 1, c.x, c.y, ry * 1.1);
        const Rgb hi = Shade(look.skin, 1.18), lo = Shade(look.skinDark, 0.9);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 0.55, look.skin.r, look.skin.g, look.skin.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, pal::kInk);
        cairo_set_line_width(cr, look.outline);
        cairo_stroke(cr);
    }
    // Centre line of the features. Turning the head slides them across the skull: with rx = 20 a
    // `face` of 0.45 moves them by 4.5.
    const double fx = c.x + face * rx * 0.5;
    if (backOfHead) {
        SetColor(cr, Hex(0x1e1c1a));
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y - ry * 0.2);
        cairo_scale(cr, rx * 0.95, ry * 0.8);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
        SetColor(cr, pal::kBlood);
        cairo_rectangle(cr, c.x - rx, c.y - ry * 0.1, 2 * rx, ry * 0.22);  // bandana knot band
        cairo_fill(cr);
        // Leaves before the eyes, nose and mouth, which the back of a head must not show.
        return;
    }
    // Hair or headgear.
    if (k == Build::Hauler) {
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y - ry * 0.45);
        cairo_scale(cr, rx * 1.08, ry * 0.6);
        // With y growing downwards, angles from pi to 2 pi trace the upper half, so this is a dome
        // with its flat side at the brim.
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_close_path(cr);
        Solid(cr, Hex(0xb89a2a), look.outline);  // dented hard hat
        SetColor(cr, Hex(0x8a7420));
        cairo_rectangle(cr, c.x - rx * 1.15, c.y - ry * 0.5, rx * 2.3, ry * 0.12);
        cairo_fill(cr);
    } else if (k == Build::Bladed) {
        SetColor(cr, pal::kBlood);
        cairo_rectangle(cr, c.x - rx * 0.98, c.y - ry * 0.55, 2 * rx * 0.98, ry * 0.25);
        cairo_fill(cr);
    } else if (k == Build::Shambler) {
        SetColor(cr, Hex(0x2a2520));
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y - ry * 0.58);
        cairo_scale(cr, sx * 0.95, ry * 0.4);
        cairo_arc(cr, 0, 0, 1, M_PI * 0.95, M_PI * 2.05);
        cairo_restore(cr);
        cairo_fill(cr);
        // Thinning, matted strands.
        cairo_set_line_width(cr, std::max(1.0, rx * 0.07));
        // The strands spread towards the bottom, from 0.22 to 0.26 of the half-width apart. `i %
        // 2` keeps the sign of `i`, so odd strands left of the centre end a little higher and
        // those right of it a little lower.
        for (int i = -3; i <= 3; ++i) {
            cairo_move_to(cr, c.x + i * sx * 0.22, c.y - ry * 0.78);
            cairo_line_to(cr, c.x + i * sx * 0.26 + sx * 0.05, c.y - ry * 0.38 + (i % 2) * ry * 0.06);
        }
        cairo_stroke(cr);
    } else if (k == Build::Hulk) {
        // Stitches over a bald, scarred scalp.
        SetColor(cr, pal::kInk);
        cairo_set_line_width(cr, 1.3);
        cairo_move_to(cr, c.x - rx * 0.6, c.y - ry * 0.6);
        cairo_line_to(cr, c.x + rx * 0.5, c.y - ry * 0.7);
        for (int i = 0; i < 5; ++i) {
            const double x = c.x - rx * 0.5 + i * rx * 0.24;
            cairo_move_to(cr, x, c.y - ry * 0.8);
            cairo_line_to(cr, x, c.y - ry * 0.5);
        }
        cairo_stroke(cr);
    }
    // Eye sockets and eyes.
    const bool attack = view == "Attack" || view == "Alt";
    const bool roar = view == "Back";
    // The eyes move up for a roar, making room for the taller mouth.
    const double ey = c.y - ry * (roar ? 0.22 : 0.1);
    const double es = rx * 0.22;
    for (int side = -1; side <= 1; side += 2) {
        // Turning the head draws the eyes closer together: at a `face` of 0.45 the factor is 0.82,
        // so each sits about 0.31 rx from the centre line instead of 0.38.
        const double ex = fx + side * rx * 0.38 * (1 - std::abs(face) * 0.4);
        if (std::abs(face) > 0.3 && side * face < 0 && std::abs(ex - c.x) > rx * 0.55) continue;
        SetColor(cr, Hex(0x22251c));
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, es * 1.15, es);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
        SetColor(cr, look.eye);
        // Eye and pupil shift towards the side the face looks to, the pupil further, so that the
        // gaze follows the turn.
        cairo_arc(cr, ex + face * es * 0.3, ey, es * 0.45, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColor(cr, pal::kInk);
        cairo_arc(cr, ex + face * es * 0.45, ey + es * 0.05, es * 0.14, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // A heavy brow over sunken eyes, and a rotted-away nose.
    SetColor(cr, look.skinDark, 0.9);
    cairo_set_line_width(cr, std::max(1.2, ry * 0.07));
    // The cap style stays set for the strokes that follow; the cairo_restore in PaintEnemy undoes
    // it.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, fx - rx * 0.62, ey - es * 1.25);
    cairo_curve_to(cr, fx - rx * 0.3, ey - es * 1.9, fx + rx * 0.3, ey - es * 1.9, fx + rx * 0.62,
                   ey - es * 1.25);
    cairo_stroke(cr);
    SetColor(cr, Hex(0x1a1d14));
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, fx + face * rx * 0.15 + side * rx * 0.07, c.y + ry * 0.14);
        cairo_scale(cr, rx * 0.045, ry * 0.07);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // Torn cheek showing the teeth behind it.
    {
        // The torn cheek is on the side away from the gaze. A head seen from the front has `face`
        // 0, which counts as not negative, so the wound goes to the screen's left.
        const double tx = fx - (face >= 0 ? 1 : -1) * rx * 0.5, ty = c.y + ry * 0.4;
        cairo_save(cr);
        cairo_translate(cr, tx, ty);
        cairo_scale(cr, rx * 0.2, ry * 0.13);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, Hex(0x5a0808));
        cairo_fill(cr);
        SetColor(cr, pal::kBone, 0.9);
        cairo_set_line_width(cr, std::max(0.8, rx * 0.05));
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, tx + i * rx * 0.09, ty - ry * 0.08);
            cairo_line_to(cr, tx + i * rx * 0.09, ty + ry * 0.06);
        }
        cairo_stroke(cr);
    }
    // Mouth: open, teeth, blood down the chin.
    const double my = c.y + ry * (attack ? 0.38 : 0.42);
    // Half-width and half-height of the mouth. Even when wide open its lower edge stays at 0.74 ry
    // or less below the centre, short of the chin at 1 ry.
    const double mw = rx * (attack || roar ? 0.75 : 0.55);
    const double mh = ry * (attack || roar ? 0.32 : 0.18);
    cairo_save(cr);
    cairo_translate(cr, fx, my);
    cairo_scale(cr, mw, mh);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    Solid(cr, Hex(0x2a0606), look.outline * 0.6);
    SetColor(cr, pal::kBone);
    // Five upper teeth pointing down, spread over 0.64 of the half-width to either side of the
    // centre line.
    for (int i = -2; i <= 2; ++i) {
        const double tx = fx + i * mw * 0.32;
        Polygon(cr,
                {{tx - mw * 0.12, my - mh * 0.75}, {tx + mw * 0.12, my - mh * 0.75}, {tx, my - mh * 0.25}});
    }
    cairo_fill(cr);
    SetColor(cr, pal::kBloodBright, 0.9);
    cairo_set_line_width(cr, std::max(1.2, rx * 0.08));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, fx + mw * 0.4, my + mh * 0.8);
    cairo_line_to(cr, fx + mw * 0.45, my + mh * 0.8 + ry * 0.2);
    cairo_stroke(cr);
    // A rotten patch on the cheek.
    SetColor(cr, look.skinDark, 0.85);
    cairo_arc(cr, c.x - face * rx * 0.2 - rx * 0.45, c.y + ry * 0.12, rx * 0.14, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Finds which kind, part and frame an image path is, and the pose that shows that frame.
struct PartRef {
    // Null when the path belongs to no kind; PaintEnemy takes that as "not an enemy image".
    const KindRig* kind = nullptr;
    Part part = Part::Body;
    // Counts from 1, while the `frames` and `view` tables count from 0, hence the `- 1` wherever
    // it is used as an index.
    int frame = 0;
    // Points at the rig's own pose and owns nothing. It may stay null for a frame that was found
    // but has no pose to paint it by.
    const Pose* pose = nullptr;
};

// Searches kinds, parts and frames in order and stops at the first image with this path. A file
// shared by two parts therefore resolves to the part that comes first in the Part order.
PartRef Resolve(const std::string& path) {
    for (const KindRig& kind : bm::rig::Kinds()) {
        for (int p = 0; p < bm::rig::kPartCount; ++p) {
            for (int f = 1; f <= kind.frameCount; ++f) {
                if (kind.frames[p][f - 1].file != path) continue;
                PartRef ref{&kind, static_cast<Part>(p), f, nullptr};
                for (const auto& pose : kind.poses) {
                    // There is no break, so when several poses show the frame, the last of them
                    // decides how it is painted.
                    if (pose && pose->frame == f) ref.pose = &*pose;
                }
                if (!ref.pose) {
                    // A frame no pose shows repeats another view: use that view's pose.
                    for (const auto& pose : kind.poses) {
                        // As an example, if frame 4 has no pose but its view is the same as that
                        // of frame 1, the pose of frame 1 is used. Here too the last match wins.
                        if (pose && kind.view[pose->frame - 1] == kind.view[f - 1]) ref.pose = &*pose;
                    }
                }
                return ref;
            }
        }
    }
    return {};
}

}  // namespace

// Paints the enemy image at `path` onto the canvas. The result says whether the path was
// recognised, not whether anything was drawn: a blank placeholder also returns true.
bool PaintEnemy(const std::string& path, Canvas& c) {
    cairo_t* cr = c.cr;
    if (path == bm::rig::kCrowbar.file) {
        // Hangs vertically: the claw at the top curling to the right, the chisel at the foot.
        CrowbarShape(cr, {4.2, 71}, {4.2, 11}, 4);
        return true;
    }
    const PartRef ref = Resolve(path);
    if (!ref.kind) return false;
    const bm::rig::PartImage& img = bm::rig::FrameImage(*ref.kind, ref.part, ref.frame);
    if (img.Blank() || !ref.pose) return true;  // transparent placeholder
    const Pose& pose = *ref.pose;
    const int pi = static_cast<int>(ref.part);
    const Point centre = pose.offset[pi];
    // The calls below act on points in reverse order: a point is first moved so that the part's
    // centre is at 0, then turned, then moved to the middle of the canvas. With a centre of (10,
    // -50) and a canvas of 40 by 60, a joint at (15, -50) lands on (25, 30).
    cairo_save(cr);
    cairo_translate(cr, c.w / 2, c.h / 2);
    // Paints the part turned back by the pose's angle, because PaintPose turns the finished image
    // forward by the same angle. The two cancel, and the limb ends up between the joints the pose
    // gives.
    if (pose.turnedPart && *pose.turnedPart == ref.part) cairo_rotate(cr, -pose.turnDegrees * M_PI / 180);
    cairo_translate(cr, -centre.x, -centre.y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const Look look = LookOf(ref.kind->id);
    const std::string_view view = ref.kind->view[ref.frame - 1];
    switch (ref.part) {
        case Part::Body:
            PaintBody(cr, *ref.kind, pose, view, c.w, c.h);
            break;
        case Part::Head:
            PaintHead(cr, *ref.kind, pose, view, c.w, c.h);
            break;
        case Part::RightUpperArm:
        case Part::LeftUpperArm: {
            // The stalker's shared front upper arm is drawn for the right side.
            UpperArm(cr, look, ToLimb(pose.limb[pi]));
            break;
        }
        // The two forearms remain here, and LowerArm needs to know which one it is for the
        // crowbar.
        default:
            LowerArm(cr, look, ref.part, ToLimb(pose.limb[pi]));
            break;
    }
    cairo_restore(cr);
    return true;
}

// Assembles a whole figure from its part images, painting each one through PaintEnemy. `x` is
// where the rig's x = 0 goes, `y` the ground line, and `h` the height of the walk pose. An unknown
// kind or a label without a pose draws nothing.
void PaintPose(cairo_t* cr, const std::string& kindName, int label, double x, double y, double h,
               bool mirror) {
    const KindRig* kind = bm::rig::FindKind(kindName);
    if (!kind) return;
    const Pose* pose = bm::rig::PoseOf(*kind, static_cast<bm::rig::PoseLabel>(label));
    const Pose* walk = bm::rig::PoseOf(*kind, bm::rig::PoseLabel::WalkA);
    if (!pose) return;
    // Scaled by the walk pose so that every pose of a kind shows at one size.
    const bm::rig::Box box = bm::rig::PoseBounds(*kind, *walk);
    // If the walk pose is 150 high and `h` is 180, the scale is 1.2. A pose that reaches higher
    // than the walk pose comes out taller than `h`.
    const double k = h / box.Height();
    // The pose's order is the stacking order: later parts cover earlier ones.
    for (Part part : pose->order) {
        const bm::rig::PartImage& img = bm::rig::FrameImage(*kind, part, pose->frame);
        if (img.Blank()) continue;
        // A recording surface keeps the drawing commands instead of pixels, so the part stays
        // sharp when it is scaled below. Passing no extents leaves it unbounded.
        cairo_surface_t* s = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* pc = cairo_create(s);
        Canvas canvas{pc, static_cast<double>(img.width), static_cast<double>(img.height), 1};
        PaintEnemy(std::string(img.file), canvas);
        // Ends the drawing on the part; the surface itself is still held by `s` and is released
        // after it has been painted.
        cairo_destroy(pc);
        const Point o = pose->offset[static_cast<int>(part)];
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // A negative x scale mirrors the figure about the vertical line through `x`, so it stays
        // on the same spot.
        cairo_scale(cr, mirror ? -k : k, k);
        // Moves the walk pose's lowest edge to the ground line. As all poses of a kind use that
        // same box, the figure does not jump up or down between them.
        cairo_translate(cr, 0, -box.y2);
        cairo_translate(cr, o.x, o.y);
        if (pose->turnedPart && *pose->turnedPart == part) cairo_rotate(cr, pose->turnDegrees * M_PI / 180);
        // The pose offset gives the centre of a part, so the image is shifted by half its size
        // first. This also makes the turn above go round the image's centre, matching the way
        // PaintEnemy painted it.
        cairo_translate(cr, -img.width / 2.0, -img.height / 2.0);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
    }
}

void PaintZombie(cairo_t* cr, const std::string& kindName, double x, double y, double h, bool mirror) {
    // Shorthand for the pose with label 0.
    PaintPose(cr, kindName, 0, x, y, h, mirror);
}

}  // namespace artgen
