// The six areas. Each level is one loop 2048 points wide and 512 high; panels a, b, c and d are its
// four 512-wide slices, so the stage's order d | a | b | c | d | a joins without seams. Every
// feature is placed by a seeded draw and painted at each copy that falls in the window, and the
// only shading that varies is vertical, which is why the edges meet.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Artgen.h"

namespace artgen {
namespace {

// Features are placed at loop x from 0 up to this value, and Wrapped repeats them one loop to
// either side. Fixed pitches such as 8, 16, 128, 256, 512 and 1024 divide it exactly, so a regular
// pattern carries on across the join between panels d and a.
constexpr double kLoop = 2048;
constexpr double kRows = 512;
// Indexed by level; entry 0 only fills the slot, since PaintStage rejects levels outside 1 to 6.
// PaintStrip adds 40 to turn world y into a panel row, which puts the horizons on rows 218, 70,
// 130, 160, 160 and 115.
constexpr int kHorizon[7] = {0, 178, 30, 90, 120, 120, 75};  // world y of each level's horizon
// The same shift of 40 applies here, 290 + 40. Each horizon row must be smaller than this one,
// because Depth divides by the difference. Depth has no upper cap: at the bottom of level 1 it
// gives (512 - 218) / (330 - 218), about 2.6, so features nearer than the front line keep growing.
constexpr double kFrontRow = 330;                            // GroundY 290 in panel rows

// What a painter needs to draw one window of the loop. The context is borrowed from the caller and
// arrives already clipped and shifted by PaintStrip, so painters work in loop coordinates
// throughout. The window is 512 wide for a panel and 640 for the backdrop.
struct Strip {
    cairo_t* cr;
    int level;
    double x0, x1;  // loop window
    double hz;      // horizon row
};

// Calls draw(x) for each copy of a feature at loop x (half-width hw) that touches the window.
void Wrapped(const Strip& s, double x, double hw, const std::function<void(double)>& draw) {
    // A feature at 2040 with hw 30 is drawn at 2040 in panel d and, through k = -1, at -8 in panel
    // a, so its two halves meet. The callback may run once, several times or not at all, so it
    // must never draw from a generator shared between features: the sequence would then depend on
    // the window. An hw smaller than what is painted cuts the feature off at a panel edge.
    for (int k = -1; k <= 1; ++k) {
        const double cx = x + k * kLoop;
        if (cx + hw >= s.x0 - 2 && cx - hw <= s.x1 + 2) draw(cx);
    }
}

// Depth factor of a ground row: 0 at the horizon, 1 at the front line.
double Depth(const Strip& s, double row) { return std::max(0.0, (row - s.hz) / (kFrontRow - s.hz)); }

// Colour depends on the row alone, so two neighbouring panels agree along their shared edge. The
// rectangle runs 4 past the window on both sides and the clip set in PaintStrip trims the surplus.
void Band(const Strip& s, double y0, double y1, Rgb top, Rgb bottom) {
    VerticalGradient(s.cr, y0, top, y1, bottom);
    cairo_rectangle(s.cr, s.x0 - 4, y0, s.x1 - s.x0 + 8, y1 - y0);
    cairo_fill(s.cr);
}

// Flecks and scratches across the ground, placed over the whole loop.
void GroundGrain(const Strip& s, uint64_t salt, int count, Rgb dark, Rgb light) {
    // Salt and level are added to form the seed, so two calls whose sums match would ask for the
    // same sequence. The salts in use give a different sum for each level.
    Rng rng = Rng::For("grain", salt + s.level);
    cairo_t* cr = s.cr;
    for (int i = 0; i < count; ++i) {
        const double x = rng.Uniform(0, kLoop);
        const double y = rng.Uniform(s.hz + 2, kRows);
        const double d = Depth(s, y);
        // Size follows depth but never reaches zero: the radius runs from about 0.16 to 0.56 near
        // the horizon and from 0.56 to 1.96 at the front line. This value, like the tint and alpha
        // below, is drawn before Wrapped so that a fleck outside the window still uses up its
        // share of the sequence.
        const double r = rng.Uniform(0.4, 1.4) * (0.4 + d);
        const bool lite = rng.Uniform() < 0.35;
        const double a = rng.Uniform(0.15, 0.45);
        Wrapped(s, x, r, [&](double cx) {
            SetColor(cr, lite ? light : dark, a);
            cairo_arc(cr, cx, y, r, 0, 2 * M_PI);
            cairo_fill(cr);
        });
    }
}

// Lines across the ground that get farther apart toward the viewer.
void PerspectiveSeams(const Strip& s, int count, Rgb c, double alpha) {
    cairo_t* cr = s.cr;
    for (int i = 1; i <= count; ++i) {
        const double t = static_cast<double>(i) / count;
        // Squaring t makes the gaps grow as 1, 3, 5 and so on. With hz 218 and count 6 the first
        // seams fall near rows 226, 251 and 292, and the last lands on 512, the bottom edge. A
        // count of 0 skips the loop, so the division by count is never reached.
        const double row = s.hz + (kRows - s.hz) * t * t;
        SetColor(cr, c, alpha);
        cairo_set_line_width(cr, 0.6 + 1.6 * t);
        cairo_move_to(cr, s.x0 - 4, row);
        cairo_line_to(cr, s.x1 + 4, row);
        cairo_stroke(cr);
    }
}

// Vertical stains of blood on the ground, scaled by depth.
void BloodPools(const Strip& s, uint64_t salt, int count) {
    Rng rng = Rng::For("pools", salt + s.level);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Uniform(0, kLoop);
        // Starting a quarter of the way down keeps the depth well above zero, so no pool shrinks
        // to a dot at the horizon. Stopping 20 rows short keeps the centres off the bottom edge.
        const double y = rng.Uniform(s.hz + (kRows - s.hz) * 0.25, kRows - 20);
        const double d = Depth(s, y);
        const double r = rng.Uniform(8, 20) * d;
        // Splat takes its randomness from a generator, so each pool gets a seed of its own here
        // and every copy restarts from it. Two copies on either side of a seam are therefore the
        // same blot, and whatever Splat consumes doesn't disturb the pools that follow.
        const uint64_t seed = rng.Next();
        Wrapped(s, x, r * 2.2, [&](double cx) {
            Rng local(seed);
            cairo_save(s.cr);
            cairo_translate(s.cr, cx, y);
            // Squashing the circle makes the pool lie flat on the ground. The stretched radius is
            // 1.8 r, and the half-width of 2.2 r passed to Wrapped leaves a margin for spatter.
            cairo_scale(s.cr, 1.8, 0.55);
            Splat(s.cr, local, 0, 0, r, Hex(0x4a0a0a), 0.7);
            cairo_restore(s.cr);
        });
    }
}

// Both colour stops share the same rgb and only alpha falls to 0 at r, so the light fades without
// changing hue and the edge of the arc doesn't show. The context must have no path under
// construction, because cairo_arc would join on to it.
void Glow(cairo_t* cr, double x, double y, double r, Rgb c, double a) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to a pattern set as its source, so the one created here
    // can be released at once. Leaving this out would leak a pattern for each glow.
    cairo_pattern_destroy(p);
}

// Buildings are laid left to right until the loop is full. The last one may run past 2048, and
// Wrapped then shows its overhang at the start of the loop, painted over the first building.
// Features are visited in the same order in every window, so overlaps look the same on both sides
// of a seam. The salt lets one level stack two different skylines.
void Skyline(const Strip& s, uint64_t salt, double base, double minH, double maxH, Rgb c,
             double windowAlpha) {
    Rng rng = Rng::For("skyline", salt + s.level);
    double x = 0;
    cairo_t* cr = s.cr;
    while (x < kLoop) {
        const double w = rng.Uniform(30, 90);
        const double h = rng.Uniform(minH, maxH);
        const uint64_t seed = rng.Next();
        const double bx = x;
        Wrapped(s, bx + w / 2, w / 2 + 4, [&](double cx) {
            const double left = cx - w / 2;
            SetColor(cr, c);
            cairo_rectangle(cr, left, base - h, w, h + 1);
            cairo_fill(cr);
            // The antenna and the lit windows use up a varying number of draws, so they come from
            // a generator private to this building. Taken from rng instead, they would shift every
            // later building whenever this one fell outside the window.
            Rng win(seed);
            if (win.Uniform() < 0.3) {  // antenna
                cairo_set_line_width(cr, 1.2);
                cairo_move_to(cr, left + w * 0.5, base - h);
                cairo_line_to(cr, left + w * 0.5, base - h - 14);
                cairo_stroke(cr);
                SetColor(cr, Hex(0xa02020), 0.8);
                cairo_arc(cr, left + w * 0.5, base - h - 14, 1.3, 0, 2 * M_PI);
                cairo_fill(cr);
            }
            for (double wy = base - h + 5; wy < base - 4; wy += 7) {
                for (double wx = left + 4; wx < left + w - 4; wx += 6) {
                    if (win.Uniform() < 0.12) {
                        SetColor(cr, pal::kSodium, windowAlpha * win.Uniform(0.4, 1));
                        cairo_rectangle(cr, wx, wy, 2.5, 3);
                        cairo_fill(cr);
                    }
                }
            }
        });
        // Advancing by 2 less than the width overlaps neighbours, so no sliver of sky shows
        // between them.
        x += w - 2;
    }
}

void Sky(const Strip& s, double bottom, Rgb top, Rgb low) { Band(s, 0, bottom, top, low); }

// The half-width is the radius of the halo, not of the disc, because the halo is the widest thing
// painted and would otherwise be cut at a seam.
void Moon(const Strip& s, double x, double y, double r) {
    Wrapped(s, x, r * 4, [&](double cx) {
        Glow(s.cr, cx, y, r * 4, Hex(0x8f9bb5), 0.25);
        SetColor(s.cr, Hex(0xd8dccf));
        cairo_arc(s.cr, cx, y, r, 0, 2 * M_PI);
        cairo_fill(s.cr);
        SetColor(s.cr, Hex(0xb4b8ad));
        cairo_arc(s.cr, cx - r * 0.3, y - r * 0.2, r * 0.22, 0, 2 * M_PI);
        // Both craters go into one path. Cairo links the two arcs with a straight line, but
        // closing the path retraces that line, so it encloses no area and doesn't show in the
        // fill.
        cairo_arc(s.cr, cx + r * 0.35, y + r * 0.3, r * 0.15, 0, 2 * M_PI);
        cairo_fill(s.cr);
    });
}

// Haze that thickens toward the horizon.
void Fog(const Strip& s, double row, double spread, Rgb c, double a) {
    // Alpha peaks on the given row and falls to nothing at spread rows above and below, so the
    // haze has no visible border. It veils only what is already painted, which is why painters
    // call it after the things it should cover.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, row - spread, 0, row + spread);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(s.cr, p);
    cairo_rectangle(s.cr, s.x0 - 4, row - spread, s.x1 - s.x0 + 8, 2 * spread);
    cairo_fill(s.cr);
    cairo_pattern_destroy(p);
}

void StreetLamp(const Strip& s, double x, double base, double height) {
    cairo_t* cr = s.cr;
    Wrapped(s, x, 80, [&](double cx) {
        Glow(cr, cx + 14, base - height + 4, 70, pal::kSodium, 0.28);
        SetColor(cr, Hex(0x14171d));
        cairo_rectangle(cr, cx - 2, base - height, 4, height);
        cairo_fill(cr);
        Polygon(cr, {{cx, base - height},
                     {cx + 16, base - height - 4},
                     {cx + 22, base - height + 2},
                     {cx + 8, base - height + 3}});
        cairo_fill(cr);
        SetColor(cr, Hex(0xf0c878), 0.9);
        cairo_rectangle(cr, cx + 10, base - height + 1, 10, 2);
        cairo_fill(cr);
        // Light pool on the ground.
        cairo_save(cr);
        cairo_translate(cr, cx + 14, base + 10);
        // The scale turns a round glow of radius 22 into a pool about 70 wide to each side and 11
        // deep, which reads as light lying on the ground. It sits under the lamp head at cx + 14,
        // not under the post.
        cairo_scale(cr, 3.2, 0.5);
        Glow(cr, 0, 0, 22, pal::kSodium, 0.22);
        cairo_restore(cr);
    });
}

// The car is modelled around the middle of its ground line, with up as negative y, and scale
// applies to the outline as well as the shape. Copies reach across seams: the one at 1500 with
// scale 1.1 extends to about 1560, so panels c and d each paint part of it.
void WreckedCar(const Strip& s, double x, double base, double scale, Rgb body) {
    cairo_t* cr = s.cr;
    Wrapped(s, x, 60 * scale, [&](double cx) {
        cairo_save(cr);
        cairo_translate(cr, cx, base);
        cairo_scale(cr, scale, scale);
        Polygon(cr, {{-55, 0}, {-55, -14}, {-30, -18}, {-18, -32}, {22, -32}, {36, -18}, {55, -15}, {55, 0}});
        Solid(cr, body, 1.4);
        SetColor(cr, Hex(0x1a1f28));
        Polygon(cr, {{-14, -29}, {0, -29}, {0, -19}, {-24, -19}});
        Polygon(cr, {{4, -29}, {20, -29}, {30, -19}, {4, -19}});
        cairo_fill(cr);
        for (double wx : {-34.0, 34.0}) {
            SetColor(cr, pal::kInk);
            cairo_arc(cr, wx, 0, 9, 0, 2 * M_PI);
            cairo_fill(cr);
            SetColor(cr, Hex(0x3b3f45));
            cairo_arc(cr, wx, 0, 4, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    });
}

// ---- Level 1: downtown street ----
void Downtown(const Strip& s) {
    cairo_t* cr = s.cr;
    const double hz = s.hz;  // 218
    Sky(s, hz, Hex(0x0b1020), Hex(0x3b3447));
    Moon(s, 700, 40, 14);
    // The base of this skyline, 40 rows above the horizon, never shows. The facades painted next
    // fill the whole loop and stand at least 120 rows high, leaving only the taller roofs visible
    // behind them.
    Skyline(s, 11, hz - 40, 60, 150, Hex(0x1b2130), 0.5);
    // Facades along the far sidewalk.
    Rng rng = Rng::For("downtown-facades");
    double x = 0;
    const Rgb walls[] = {Hex(0x3a2d2b), Hex(0x2f3338), Hex(0x40362c), Hex(0x2b2f2a), Hex(0x363039)};
    while (x < kLoop) {
        const double w = rng.Uniform(150, 260);
        const double top = rng.Uniform(hz - 200, hz - 120);
        const Rgb wall = walls[rng.Int(0, 4)];
        // Width, top, wall colour and this seed are the draws that decide the layout, and they are
        // taken for each facade whether or not it is in view. Everything inside the callback comes
        // from the seed, so windows, shutter and sign match in every panel.
        const uint64_t seed = rng.Next();
        const double bx = x;
        Wrapped(s, bx + w / 2, w / 2 + 4, [&](double cx) {
            Rng d(seed);
            const double left = cx - w / 2;
            cairo_rectangle(cr, left, top, w, hz - top);
            Solid(cr, wall, 1.5);
            // Cornice.
            SetColor(cr, Shade(wall, 0.7));
            cairo_rectangle(cr, left - 2, top, w + 4, 6);
            cairo_fill(cr);
            // Window grid, a few lit dim orange, some broken black.
            const double cols = std::floor((w - 20) / 26);
            for (double wy = top + 16; wy < hz - 60; wy += 30) {
                for (int c = 0; c < cols; ++c) {
                    // Columns are spread over the wall less a margin of 12 on each side. A wall
                    // 150 wide gets floor(130 / 26) = 5 columns at a pitch of 126 / 5 = 25.2, so
                    // panes 14 wide never touch.
                    const double wx = left + 12 + c * ((w - 24) / cols) + 3;
                    const double r = d.Uniform();
                    // One draw settles the pane: below 0.15 it is lit, from 0.15 to 0.3 black,
                    // otherwise dull glass. The same r is tested again below to add the warm
                    // overlay to lit panes only.
                    const Rgb glass = r < 0.15 ? Hex(0x8a6a38) : r < 0.3 ? Hex(0x0b0c10) : Hex(0x1c2331);
                    cairo_rectangle(cr, wx, wy, 14, 20);
                    Solid(cr, glass, 1.0, Shade(wall, 0.5));
                    if (r < 0.15) {
                        SetColor(cr, Hex(0xd9a75a), 0.25);
                        cairo_rectangle(cr, wx + 2, wy + 2, 10, 16);
                        cairo_fill(cr);
                    }
                }
            }
            // Shop front with a half-open shutter.
            const double sw = w * 0.6;
            const double sx = left + (w - sw) / 2;
            cairo_rectangle(cr, sx, hz - 44, sw, 44);
            Solid(cr, Hex(0x15171c), 1.2);
            SetColor(cr, Hex(0x4a4d52));
            // The opening is 44 high and the shutter hangs from 2 below its top, so even at the
            // longest length of 38 a gap of 4 stays open at the pavement. The slat lines further
            // down stop at the same lower edge.
            const double shut = d.Uniform(14, 38);
            cairo_rectangle(cr, sx + 2, hz - 42, sw - 4, shut);
            cairo_fill(cr);
            SetColor(cr, Hex(0x2c2e33));
            cairo_set_line_width(cr, 0.8);
            for (double ly = hz - 40; ly < hz - 42 + shut; ly += 3) {
                cairo_move_to(cr, sx + 2, ly);
                cairo_line_to(cr, sx + sw - 2, ly);
            }
            cairo_stroke(cr);
            // Sign board.
            const Rgb sign = d.Uniform() < 0.5 ? Hex(0x5b2222) : Hex(0x23404a);
            RoundRect(cr, sx + 6, hz - 60, sw - 12, 12, 2);
            Solid(cr, sign, 1.0);
            // Graffiti and blood smears low on the wall.
            if (d.Uniform() < 0.6) {
                Rng g(d.Next());
                Splat(cr, g, left + d.Uniform(10, w - 10), hz - d.Uniform(8, 30), d.Uniform(5, 9),
                      pal::kBlood, 0.75);
            }
        });
        x += w;
    }
    // Sidewalk and kerb.
    Band(s, hz, hz + 18, Hex(0x4a4b4f), Hex(0x3d3e42));
    Band(s, hz + 18, hz + 22, Hex(0x707176), Hex(0x55565b));
    // Road.
    Band(s, hz + 22, kRows, Hex(0x2a2c31), Hex(0x1b1c20));
    PerspectiveSeams(s, 6, Hex(0x121317), 0.4);
    GroundGrain(s, 1, 2600, Hex(0x0e0f12), Hex(0x5a5c62));
    // Lane dashes at two depths.
    for (double row : {hz + 62, hz + 190}) {
        const double d = Depth(s, row);
        for (double dx = 0; dx < kLoop; dx += 128) {
            // Here cx is the left end of the dash rather than its middle. Each dash fills 32 to 96
            // of its 128 cell, so none crosses a panel edge. The depth factor makes the far row
            // about 4 thick and the near row about 9.
            Wrapped(s, dx + 32, 40, [&](double cx) {
                SetColor(cr, Hex(0xb9a25a), 0.55);
                cairo_rectangle(cr, cx, row, 64, 2 + 4 * d);
                cairo_fill(cr);
            });
        }
    }
    // Manholes and a drain.
    for (double mx : {300.0, 1180.0, 1720.0}) {
        Wrapped(s, mx, 40, [&](double cx) {
            cairo_save(cr);
            cairo_translate(cr, cx, hz + 150);
            cairo_scale(cr, 1, 0.35);
            cairo_arc(cr, 0, 0, 30, 0, 2 * M_PI);
            Solid(cr, Hex(0x2e2b27), 2);
            cairo_restore(cr);
        });
    }
    BloodPools(s, 3, 14);
    // The pitch equals the panel width, so each panel gets one lamp at the same place. Lamps and
    // cars follow the road and the blood because they stand on them, and the fog comes last to
    // soften the whole horizon.
    for (double lx = 110; lx < kLoop; lx += 512) StreetLamp(s, lx, hz + 10, 150);
    WreckedCar(s, 620, hz + 30, 1.0, Hex(0x3c4a57));
    WreckedCar(s, 1500, hz + 34, 1.1, Hex(0x5a3a30));
    Fog(s, hz, 40, Hex(0x6a6478), 0.35);
}

// ---- Level 2: sewer ----
void Sewer(const Strip& s) {
    cairo_t* cr = s.cr;
    const double hz = s.hz;  // 70
    // Back wall of old brick, arched side tunnels.
    Band(s, 0, hz + 4, Hex(0x1b1f1a), Hex(0x2c3128));
    cairo_set_line_width(cr, 0.8);
    for (double row = 2; row < hz; row += 7) {
        SetColor(cr, Hex(0x121510), 0.8);
        cairo_move_to(cr, s.x0, row);
        cairo_line_to(cr, s.x1, row);
        cairo_stroke(cr);
        // Rows sit 7 apart and every second one is shifted by 8, half a brick. The pattern needs
        // no Wrapped call because the brick length of 16 divides the loop; the test below merely
        // skips joints that are out of view.
        const double off = (static_cast<int>(row / 7) % 2) * 8;
        for (double bx = off; bx < kLoop; bx += 16) {
            if (bx + 1 < s.x0 - 20 || bx > s.x1 + 20) continue;
            cairo_move_to(cr, bx, row);
            cairo_line_to(cr, bx, row + 7);
        }
        cairo_stroke(cr);
    }
    for (double ax = 200; ax < kLoop; ax += 512) {
        Wrapped(s, ax, 50, [&](double cx) {
            cairo_move_to(cr, cx - 34, hz + 2);
            cairo_line_to(cr, cx - 34, hz - 30);
            // With y pointing down, going from pi to 2 pi passes over the top, so this arc joins
            // the two side walls as a vault.
            cairo_arc(cr, cx, hz - 30, 34, M_PI, 2 * M_PI);
            cairo_line_to(cr, cx + 34, hz + 2);
            cairo_close_path(cr);
            Solid(cr, Hex(0x070908), 3, Hex(0x3e4436));
            Glow(cr, cx, hz - 20, 26, Hex(0x5d8a3a), 0.18);
        });
    }
    // Pipes along the wall.
    for (double row : {12.0, 24.0}) {
        SetColor(cr, Hex(0x3d4236));
        cairo_rectangle(cr, s.x0 - 4, row, s.x1 - s.x0 + 8, 6);
        cairo_fill(cr);
        SetColor(cr, Hex(0x5b6350), 0.8);
        cairo_rectangle(cr, s.x0 - 4, row + 1, s.x1 - s.x0 + 8, 1.5);
        cairo_fill(cr);
        for (double jx = 64; jx < kLoop; jx += 128) {
            Wrapped(s, jx, 6, [&](double cx) {
                SetColor(cr, Hex(0x2a2e25));
                cairo_rectangle(cr, cx - 3, row - 1, 6, 8);
                cairo_fill(cr);
            });
        }
    }
    for (double lx = 330; lx < kLoop; lx += 512) {
        Wrapped(s, lx, 60, [&](double cx) {
            Glow(cr, cx, 44, 60, Hex(0x8fb060), 0.25);
            SetColor(cr, Hex(0xe8f0b8));
            cairo_arc(cr, cx, 44, 3, 0, 2 * M_PI);
            cairo_fill(cr);
            SetColor(cr, pal::kInk);
            cairo_set_line_width(cr, 1);
            cairo_arc(cr, cx, 44, 4.5, 0, 2 * M_PI);
            cairo_stroke(cr);
        });
    }
    // Walkway, channel of murky water, near walkway.
    Band(s, hz, hz + 90, Hex(0x3a3d33), Hex(0x2f3229));
    Band(s, hz + 90, hz + 96, Hex(0x55594b), Hex(0x44483c));
    // The floor is built in rows below the horizon: far walkway to 90, its lip to 96, water to
    // 200, near lip to 208, then the near walkway to the bottom. Ripples, junk, bridge and outflow
    // are all placed against these numbers, so a change here has to be carried through to them.
    Band(s, hz + 96, hz + 200, Hex(0x18221a), Hex(0x223020));
    // Ripples.
    Rng rip = Rng::For("ripples");
    for (int i = 0; i < 260; ++i) {
        const double x = rip.Uniform(0, kLoop);
        const double y = rip.Uniform(hz + 100, hz + 196);
        const double w = rip.Uniform(6, 30);
        Wrapped(s, x, w, [&](double cx) {
            SetColor(cr, Hex(0x7fa060), 0.25);
            cairo_set_line_width(cr, 0.8);
            cairo_move_to(cr, cx - w / 2, y);
            cairo_line_to(cr, cx + w / 2, y);
            cairo_stroke(cr);
        });
    }
    Band(s, hz + 200, hz + 208, Hex(0x5b5f50), Hex(0x3f4236));
    Band(s, hz + 208, kRows, Hex(0x34372e), Hex(0x202219));
    PerspectiveSeams(s, 9, Hex(0x151711), 0.45);
    GroundGrain(s, 2, 2600, Hex(0x0f110c), Hex(0x6a7050));
    // Grates in the near walkway.
    for (double gx = 150; gx < kLoop; gx += 400) {
        Wrapped(s, gx, 40, [&](double cx) {
            cairo_rectangle(cr, cx - 30, hz + 300, 60, 22);
            Solid(cr, Hex(0x15170f), 2, Hex(0x4b4f40));
            SetColor(cr, Hex(0x4b4f40));
            cairo_set_line_width(cr, 2);
            for (double b = -24; b <= 24; b += 8) {
                cairo_move_to(cr, cx + b, hz + 301);
                cairo_line_to(cr, cx + b, hz + 321);
            }
            cairo_stroke(cr);
        });
    }
    // A plank bridge over the channel and floating junk.
    Wrapped(s, 900, 60, [&](double cx) {
        for (double px = -50; px < 50; px += 12) {
            // Planks start at hz + 86 and end at hz + 212, so they rest on both lips of the
            // channel, which lie at 90 to 96 and 200 to 208.
            cairo_rectangle(cr, cx + px, hz + 86, 11, 126);
            Solid(cr, Hex(0x4a3a26), 1.4);
        }
        SetColor(cr, Hex(0x2a2016));
        cairo_rectangle(cr, cx - 54, hz + 110, 108, 5);
        cairo_rectangle(cr, cx - 54, hz + 180, 108, 5);
        cairo_fill(cr);
    });
    Rng junk = Rng::For("sewer-junk");
    for (int i = 0; i < 6; ++i) {
        const double x = junk.Uniform(0, kLoop);
        const double y = junk.Uniform(hz + 120, hz + 190);
        Wrapped(s, x, 20, [&](double cx) {
            cairo_save(cr);
            cairo_translate(cr, cx, y);
            cairo_scale(cr, 1, 0.5);
            cairo_arc(cr, 0, 0, 12, 0, 2 * M_PI);
            // Cairo keeps the current path across a restore, while the scale is undone. Solid
            // therefore works on the flattened ellipse with an unscaled pen, and its outline keeps
            // an even thickness all the way round.
            cairo_restore(cr);
            Solid(cr, i % 2 ? Hex(0x6a4a20) : Hex(0x3a5a6a), 1.4);
        });
    }
    // Outflow pipe pouring into the channel.
    Wrapped(s, 1400, 60, [&](double cx) {
        cairo_rectangle(cr, cx - 18, hz + 96, 36, 104);
        // This shading runs sideways, unlike the bands. It still joins across seams because its
        // ends are tied to cx, so each copy carries the same gradient with it.
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - 18, 0, cx + 18, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.45, 0.55, 0.35, 0.2);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0.6, 0.7, 0.45, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.45, 0.55, 0.35, 0.2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_arc(cr, cx, hz + 40, 34, 0, 2 * M_PI);
        Solid(cr, Hex(0x3b4034), 3);
        cairo_arc(cr, cx, hz + 40, 24, 0, 2 * M_PI);
        SetColor(cr, Hex(0x080a07));
        cairo_fill(cr);
        // The stream widths are chosen to meet: it leaves the mouth 40 wide and narrows to 36 at
        // hz + 96, exactly where the falling column painted above begins.
        Polygon(cr, {{cx - 20, hz + 50}, {cx + 20, hz + 50}, {cx + 18, hz + 96}, {cx - 18, hz + 96}});
        SetColor(cr, Hex(0x8aa070), 0.5);
        cairo_fill(cr);
    });
    // Brick pillars holding up the vault, each a little different.
    for (int i = 0; i < 4; ++i) {
        // One pillar per panel, and the index selects its decoration, so the four panels can be
        // told apart. The shafts start at -10 to keep the top of the outline out of view.
        const double px = 100 + i * 512;
        Wrapped(s, px, 40, [&](double cx) {
            Polygon(cr, {{cx - 22, hz + 92}, {cx - 18, -10}, {cx + 18, -10}, {cx + 22, hz + 92}});
            VerticalGradient(cr, 0, Hex(0x343a2c), hz + 92, Hex(0x4a5040));
            // The fill has to preserve the path, since the outline below strokes the same polygon.
            cairo_fill_preserve(cr);
            SetColor(cr, pal::kInk);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            SetColor(cr, Hex(0x1e2219), 0.8);
            cairo_set_line_width(cr, 0.8);
            for (double by = 0; by < hz + 92; by += 9) {
                cairo_move_to(cr, cx - 20, by);
                cairo_line_to(cr, cx + 20, by);
            }
            cairo_stroke(cr);
            if (i == 0) {  // a rusty ladder
                SetColor(cr, pal::kRust);
                cairo_set_line_width(cr, 2);
                cairo_move_to(cr, cx - 8, 0);
                cairo_line_to(cr, cx - 8, hz + 90);
                cairo_move_to(cr, cx + 8, 0);
                cairo_line_to(cr, cx + 8, hz + 90);
                for (double ry = 6; ry < hz + 90; ry += 10) {
                    cairo_move_to(cr, cx - 8, ry);
                    cairo_line_to(cr, cx + 8, ry);
                }
                cairo_stroke(cr);
            } else if (i == 1) {  // a warning plate
                cairo_rectangle(cr, cx - 16, hz + 30, 32, 18);
                Solid(cr, Hex(0xb8a030), 1.4);
                Text(cr, "ZONE 4", cx, hz + 43, 7.5, pal::kInk, Align::Centre, Face::Bold);
            } else if (i == 2) {  // slime running down
                SetColor(cr, Hex(0x7a9a40), 0.6);
                cairo_set_line_width(cr, 4);
                // The round cap stays in force until PaintStrip restores the context, so a stroke
                // added after this point in the same strip inherits it unless it sets its own.
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_move_to(cr, cx + 6, 10);
                cairo_line_to(cr, cx + 9, hz + 88);
                cairo_stroke(cr);
            } else {  // a handprint in blood
                // The generator is created inside the callback with a fixed name, so each copy of
                // the print starts from the same state and comes out identical.
                Rng h = Rng::For("hand");
                Splat(cr, h, cx, hz + 50, 7, pal::kBlood, 0.9);
            }
        });
    }
    BloodPools(s, 5, 10);
    Fog(s, hz + 140, 60, Hex(0x5d7a4a), 0.18);
}

// ---- Level 3: rooftop ----
void Rooftop(const Strip& s) {
    cairo_t* cr = s.cr;
    const double hz = s.hz;  // 130
    Sky(s, hz, Hex(0x0a0f1e), Hex(0x2f3450));
    Moon(s, 1300, 36, 16);
    Skyline(s, 31, hz - 10, 30, 100, Hex(0x1a1f2e), 0.7);
    Skyline(s, 37, hz - 4, 10, 50, Hex(0x222838), 0.5);
    // Parapet wall with coping.
    Band(s, hz - 14, hz, Hex(0x45464a), Hex(0x3a3b3f));
    Band(s, hz - 16, hz - 12, Hex(0x6a6b70), Hex(0x5a5b60));
    // Gravel roof.
    Band(s, hz, kRows, Hex(0x34332f), Hex(0x24231f));
    PerspectiveSeams(s, 7, Hex(0x151410), 0.35);
    GroundGrain(s, 3, 3400, Hex(0x100f0c), Hex(0x6e6b60));
    // Roof furniture near the parapet.
    Rng rng = Rng::For("roof-furniture");
    for (int i = 0; i < 7; ++i) {
        // Seven items sit about 293 apart and move by at most 40 either way, so their centres stay
        // at least 212 apart and none of them overlap. The kind cycles with i, giving three air
        // units, two towers and two huts.
        const double x = 120 + i * (kLoop / 7) + rng.Uniform(-40, 40);
        const int kind = i % 3;
        Wrapped(s, x, 70, [&](double cx) {
            if (kind == 0) {  // air conditioning unit
                cairo_rectangle(cr, cx - 34, hz - 8, 68, 36);
                Solid(cr, Hex(0x575b60), 1.6);
                SetColor(cr, Hex(0x2a2d31));
                cairo_arc(cr, cx, hz + 10, 12, 0, 2 * M_PI);
                cairo_fill(cr);
                SetColor(cr, Hex(0x6f7378));
                cairo_set_line_width(cr, 1.4);
                for (int b = 0; b < 4; ++b) {
                    // Four lines through the centre at steps of 45 degrees make eight blades. Half
                    // a turn is enough because each line covers both directions.
                    const double a = b * M_PI / 4;
                    cairo_move_to(cr, cx - std::cos(a) * 11, hz + 10 - std::sin(a) * 11);
                    cairo_line_to(cr, cx + std::cos(a) * 11, hz + 10 + std::sin(a) * 11);
                }
                cairo_stroke(cr);
            } else if (kind == 1) {  // water tower on legs
                SetColor(cr, Hex(0x1d1c1a));
                cairo_set_line_width(cr, 2);
                for (double lx : {-20.0, -7.0, 7.0, 20.0}) {
                    cairo_move_to(cr, cx + lx, hz + 16);
                    cairo_line_to(cr, cx + lx * 0.8, hz - 40);
                }
                cairo_stroke(cr);
                Polygon(cr, {{cx - 24, hz - 40},
                             {cx - 24, hz - 96},
                             {cx, hz - 116},
                             {cx + 24, hz - 96},
                             {cx + 24, hz - 40}});
                Solid(cr, Hex(0x4a3a2c), 1.6);
                SetColor(cr, Hex(0x2f251c));
                cairo_set_line_width(cr, 1);
                for (double by = hz - 88; by < hz - 40; by += 12) {
                    cairo_move_to(cr, cx - 24, by);
                    cairo_line_to(cr, cx + 24, by);
                }
                cairo_stroke(cr);
            } else {  // stairwell hut with a lit door
                cairo_rectangle(cr, cx - 40, hz - 50, 80, 70);
                Solid(cr, Hex(0x3f3b36), 1.6);
                Glow(cr, cx, hz, 40, pal::kSodium, 0.25);
                cairo_rectangle(cr, cx - 12, hz - 28, 24, 48);
                Solid(cr, Hex(0x8a6a3a), 1.2);
                SetColor(cr, Hex(0x1a1712));
                // The dark leaf covers the right 16 of the 24 wide doorway, leaving a lit strip 8
                // wide on the left.
                cairo_rectangle(cr, cx - 4, hz - 28, 16, 48);  // door ajar
                cairo_fill(cr);
            }
        });
    }
    // Vent pipes and a skylight nearer the camera.
    for (double vx = 260; vx < kLoop; vx += 512) {
        Wrapped(s, vx, 30, [&](double cx) {
            cairo_rectangle(cr, cx - 6, hz + 40, 12, 26);
            Solid(cr, Hex(0x6a6d70), 1.4);
            cairo_rectangle(cr, cx - 10, hz + 34, 20, 8);
            Solid(cr, Hex(0x7b7e82), 1.4);
        });
    }
    // A dead neon sign on its frame, and a billboard.
    Wrapped(s, 420, 120, [&](double cx) {
        SetColor(cr, Hex(0x121418));
        cairo_set_line_width(cr, 2);
        // The frame reaches from 316 to 524 in the loop and so crosses the edge between panels a
        // and b. The half-width of 120 covers both the frame and the glow of 110, so both panels
        // paint it.
        for (double lx = -100; lx <= 100; lx += 25) {
            cairo_move_to(cr, cx + lx, hz - 16);
            cairo_line_to(cr, cx + lx, hz - 60);
        }
        cairo_move_to(cr, cx - 104, hz - 60);
        cairo_line_to(cr, cx + 104, hz - 60);
        cairo_stroke(cr);
        Glow(cr, cx, hz - 86, 110, Hex(0xc04060), 0.14);
        Text(cr, "HOTEL CARVER", cx, hz - 66, 26, Hex(0x6a2a3a), Align::Centre, Face::Bold, 2.5,
             Hex(0xd05a78));
    });
    Wrapped(s, 1700, 110, [&](double cx) {
        SetColor(cr, Hex(0x15171b));
        cairo_rectangle(cr, cx - 70, hz - 20, 5, 20);
        cairo_rectangle(cr, cx + 65, hz - 20, 5, 20);
        cairo_fill(cr);
        cairo_rectangle(cr, cx - 90, hz - 96, 180, 76);
        Solid(cr, Hex(0xc8c0a8), 3, Hex(0x15171b));
        SetColor(cr, pal::kBloodBright);
        cairo_rectangle(cr, cx - 84, hz - 90, 168, 22);
        cairo_fill(cr);
        Text(cr, "EVACUATE", cx, hz - 73, 18, pal::kBone, Align::Centre, Face::BoldItalic);
        Text(cr, "HELICOPTER AT THE MILL - DAWN", cx, hz - 50, 9.5, pal::kInk, Align::Centre, Face::Bold);
        Rng g = Rng::For("billboard");
        Splat(cr, g, cx + 50, hz - 40, 10, pal::kBlood, 0.85);
    });
    // Skylights and puddles on the roof.
    for (double sx : {700.0, 1500.0}) {
        Wrapped(s, sx, 60, [&](double cx) {
            // The near edge is 80 wide and the far edge 60, which makes the pane appear to lie
            // flat on the roof.
            Polygon(cr, {{cx - 40, hz + 110}, {cx - 30, hz + 70}, {cx + 30, hz + 70}, {cx + 40, hz + 110}});
            Solid(cr, Hex(0x2c3a4e), 2, Hex(0x5a5d62));
            SetColor(cr, Hex(0x5a5d62));
            cairo_set_line_width(cr, 1.5);
            cairo_move_to(cr, cx, hz + 70);
            cairo_line_to(cr, cx, hz + 110);
            cairo_stroke(cr);
            Glow(cr, cx, hz + 90, 40, Hex(0x9ab0d0), 0.12);
        });
    }
    BloodPools(s, 7, 12);
    Fog(s, hz - 10, 30, Hex(0x5b5d78), 0.3);
}

// ---- Level 4: junkyard ----
void Junkyard(const Strip& s) {
    cairo_t* cr = s.cr;
    const double hz = s.hz;  // 160
    Sky(s, hz, Hex(0x10121a), Hex(0x463c3a));
    Skyline(s, 41, hz - 30, 20, 70, Hex(0x1c1e24), 0.35);
    // Crane.
    Wrapped(s, 900, 200, [&](double cx) {
        SetColor(cr, Hex(0x17181c));
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, cx, hz);
        cairo_line_to(cr, cx, hz - 150);
        cairo_line_to(cr, cx + 170, hz - 130);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.2);
        // The cable starts at hz - 132 because that is the height of the sloping jib 150 out: it
        // drops 20 over 170, so about 18 by then.
        cairo_move_to(cr, cx + 150, hz - 132);
        cairo_line_to(cr, cx + 150, hz - 70);
        cairo_stroke(cr);
        cairo_rectangle(cr, cx + 140, hz - 70, 20, 10);
        cairo_fill(cr);
    });
    // Scrap heaps of crushed cars and tyres.
    Rng rng = Rng::For("heaps");
    const Rgb scraps[] = {Hex(0x5a4030), Hex(0x3e4a52), Hex(0x6b5a3a), Hex(0x4a3e44), Hex(0x59352d)};
    for (int i = 0; i < 9; ++i) {
        const double x = i * (kLoop / 9) + rng.Uniform(0, 80);
        const double w = rng.Uniform(140, 230);
        const double h = rng.Uniform(60, 110);
        const uint64_t seed = rng.Next();
        Wrapped(s, x, w / 2 + 10, [&](double cx) {
            Rng d(seed);
            cairo_move_to(cr, cx - w / 2, hz + 4);
            // A cubic curve whose two control points are h above the base rises to only three
            // quarters of that. A heap with h = 100 therefore peaks about 74 rows above the
            // horizon.
            cairo_curve_to(cr, cx - w / 3, hz - h, cx + w / 3, hz - h, cx + w / 2, hz + 4);
            cairo_close_path(cr);
            Solid(cr, Hex(0x2a2524), 1.6);
            for (int k = 0; k < 14; ++k) {
                const double px = cx + d.Uniform(-w * 0.38, w * 0.38);
                // A parabola with the same 0.75 factor approximates the heap outline, so scrap is
                // placed inside it. At the widest offset, 0.38 w, the limit is still about 0.32 h.
                // Even the lowest heap, h = 60, gives 19 rows there, so the range drawn on the
                // next line can't turn inside out.
                const double top = hz - h * (1 - std::pow((px - cx) / (w / 2), 2)) * 0.75;
                const double py = d.Uniform(top + 6, hz - 4);
                cairo_save(cr);
                cairo_translate(cr, px, py);
                cairo_rotate(cr, d.Uniform(-0.5, 0.5));
                if (k % 4 == 0) {
                    cairo_arc(cr, 0, 0, 7, 0, 2 * M_PI);
                    Solid(cr, Hex(0x121212), 1.0);
                    SetColor(cr, Hex(0x3a3a3a));
                    cairo_arc(cr, 0, 0, 2.5, 0, 2 * M_PI);
                    cairo_fill(cr);
                } else {
                    cairo_rectangle(cr, -16, -6, 32, 12);
                    Solid(cr, scraps[d.Int(0, 4)], 1.0);
                    SetColor(cr, Hex(0x8a4a20), 0.5);
                    cairo_rectangle(cr, -12, -3, d.Uniform(4, 14), 3);
                    cairo_fill(cr);
                }
                cairo_restore(cr);
            }
        });
    }
    // A container, a dead bus and the yard office.
    Wrapped(s, 300, 90, [&](double cx) {
        cairo_rectangle(cr, cx - 80, hz - 66, 160, 70);
        Solid(cr, Hex(0x2f5a66), 1.8);
        SetColor(cr, Hex(0x1f3e46));
        cairo_set_line_width(cr, 2);
        for (double rx = -72; rx < 80; rx += 8) {
            cairo_move_to(cr, cx + rx, hz - 62);
            cairo_line_to(cr, cx + rx, hz);
        }
        cairo_stroke(cr);
        Text(cr, "KETTLE", cx, hz - 30, 16, Hex(0x8a9a96), Align::Centre, Face::Bold, 0);
    });
    Wrapped(s, 1200, 110, [&](double cx) {
        RoundRect(cr, cx - 100, hz - 58, 200, 54, 10);
        Solid(cr, Hex(0x9a7a2a), 1.8);
        for (double wx = -88; wx < 80; wx += 28) {
            cairo_rectangle(cr, cx + wx, hz - 50, 22, 18);
            Solid(cr, Hex(0x15171c), 1.2);
        }
        for (double wx : {-60.0, 60.0}) {
            SetColor(cr, pal::kInk);
            cairo_arc(cr, cx + wx, hz - 2, 12, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    });
    Wrapped(s, 1760, 70, [&](double cx) {
        cairo_rectangle(cr, cx - 50, hz - 52, 100, 56);
        Solid(cr, Hex(0x4a4036), 1.8);
        Polygon(cr, {{cx - 58, hz - 50}, {cx, hz - 74}, {cx + 58, hz - 50}});
        Solid(cr, Hex(0x33302c), 1.8);
        Glow(cr, cx - 20, hz - 30, 30, pal::kSodium, 0.35);
        cairo_rectangle(cr, cx - 32, hz - 40, 24, 18);
        Solid(cr, Hex(0xa8843e), 1.2);
        cairo_rectangle(cr, cx + 10, hz - 36, 20, 40);
        Solid(cr, Hex(0x221d18), 1.2);
        Text(cr, "OFFICE", cx, hz - 56, 10, pal::kBone, Align::Centre, Face::Bold, 1.5);
    });
    // Chain-link fence with posts.
    SetColor(cr, Hex(0x6f6f6a), 0.35);
    cairo_set_line_width(cr, 0.6);
    // Wires start on multiples of 8 in loop coordinates, not at the window edge, so they line up
    // from one panel to the next. Starting 64 early lets wires that lean 30 to the right enter
    // from outside the view.
    for (double fx = std::floor(s.x0 / 8) * 8 - 64; fx < s.x1 + 64; fx += 8) {
        cairo_move_to(cr, fx, hz - 60);
        cairo_line_to(cr, fx + 30, hz + 2);
        cairo_move_to(cr, fx + 30, hz - 60);
        cairo_line_to(cr, fx, hz + 2);
    }
    // All the wires are stroked as one path, so the translucent colour is laid down once and
    // crossings don't turn darker.
    cairo_stroke(cr);
    // The post at 0 straddles the join of the loop: Wrapped also draws it at 2048, so panel d
    // shows its left half and panel a its right half.
    for (double px = 0; px < kLoop; px += 128) {
        Wrapped(s, px, 4, [&](double cx) {
            SetColor(cr, Hex(0x2a2b2c));
            cairo_rectangle(cr, cx - 2, hz - 64, 4, 66);
            cairo_fill(cr);
        });
    }
    SetColor(cr, Hex(0x808078), 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, s.x0 - 4, hz - 60);
    cairo_line_to(cr, s.x1 + 4, hz - 60);
    cairo_stroke(cr);
    // Floodlights.
    for (double lx = 400; lx < kLoop; lx += 1024) {
        Wrapped(s, lx, 90, [&](double cx) {
            SetColor(cr, Hex(0x16171a));
            cairo_rectangle(cr, cx - 2, hz - 160, 4, 162);
            cairo_fill(cr);
            cairo_rectangle(cr, cx - 12, hz - 166, 24, 8);
            cairo_fill(cr);
            Glow(cr, cx, hz - 160, 90, Hex(0xd8d0b0), 0.2);
        });
    }
    // Dirt yard with tyre ruts and oil.
    Band(s, hz, kRows, Hex(0x3b3228), Hex(0x221c16));
    PerspectiveSeams(s, 5, Hex(0x1a150f), 0.25);
    for (double row : {hz + 70, hz + 90, hz + 210, hz + 250}) {
        SetColor(cr, Hex(0x1c1712), 0.5);
        cairo_set_line_width(cr, 2 + 6 * Depth(s, row));
        cairo_move_to(cr, s.x0 - 4, row);
        cairo_line_to(cr, s.x1 + 4, row);
        cairo_stroke(cr);
    }
    GroundGrain(s, 4, 3000, Hex(0x120e0a), Hex(0x6b5d48));
    Rng oil = Rng::For("oil");
    for (int i = 0; i < 10; ++i) {
        const double x = oil.Uniform(0, kLoop);
        const double y = oil.Uniform(hz + 40, kRows - 40);
        // The depth factor shrinks far spills. The ellipse is twice as wide as r, which is the
        // half-width passed to Wrapped.
        const double r = oil.Uniform(10, 26) * Depth(s, y);
        Wrapped(s, x, r * 2, [&](double cx) {
            cairo_save(cr);
            cairo_translate(cr, cx, y);
            cairo_scale(cr, 2, 0.5);
            cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
            SetColor(cr, Hex(0x0c0d12), 0.7);
            cairo_fill(cr);
            cairo_restore(cr);
        });
    }
    // Tyre stacks in the yard.
    for (double tx : {560.0, 1530.0}) {
        Wrapped(s, tx, 30, [&](double cx) {
            for (int t = 0; t < 4; ++t) {
                cairo_save(cr);
                // Tyres are painted from the bottom up, each 9 rows higher, so each covers the
                // back of the one beneath it.
                cairo_translate(cr, cx, hz + 40 - t * 9);
                cairo_scale(cr, 1, 0.42);
                cairo_arc(cr, 0, 0, 20, 0, 2 * M_PI);
                cairo_restore(cr);
                Solid(cr, Hex(0x161616), 1.4, Hex(0x3a3a3a));
            }
        });
    }
    BloodPools(s, 9, 12);
    Fog(s, hz - 10, 40, Hex(0x6a5a50), 0.3);
}

// ---- Level 5: warehouse ----
void Warehouse(const Strip& s) {
    cairo_t* cr = s.cr;
    const double hz = s.hz;  // 120
    // Corrugated back wall.
    Band(s, 0, hz, Hex(0x1d2026), Hex(0x2e3037));
    SetColor(cr, Hex(0x15171b), 0.6);
    cairo_set_line_width(cr, 1.4);
    // Snapping to multiples of 8 keeps the ribs continuous between panels, whatever x0 is.
    for (double fx = std::floor(s.x0 / 8) * 8 - 8; fx < s.x1 + 8; fx += 8) {
        cairo_move_to(cr, fx, 0);
        cairo_line_to(cr, fx, hz);
    }
    cairo_stroke(cr);
    // High windows with moonlight.
    for (double wx = 128; wx < kLoop; wx += 256) {
        Wrapped(s, wx, 40, [&](double cx) {
            cairo_rectangle(cr, cx - 30, 6, 60, 22);
            Solid(cr, Hex(0x3d4a66), 2, Hex(0x111317));
            SetColor(cr, Hex(0x111317));
            cairo_set_line_width(cr, 1.5);
            for (double b = -15; b <= 15; b += 15) {
                cairo_move_to(cr, cx + b, 6);
                cairo_line_to(cr, cx + b, 28);
            }
            cairo_stroke(cr);
        });
    }
    // Racks of crates.
    Rng rng = Rng::For("racks");
    for (double rx = 0; rx < kLoop; rx += 256) {
        // One seed is taken for each rack before the visibility test, so the crates on a rack
        // don't depend on which window is being painted.
        const uint64_t seed = rng.Next();
        Wrapped(s, rx + 128, 110, [&](double cx) {
            Rng d(seed);
            SetColor(cr, Hex(0x2f5a7a));
            for (double px : {-100.0, 100.0}) {
                cairo_rectangle(cr, cx + px - 3, hz - 92, 6, 94);
            }
            cairo_fill(cr);
            for (double sy : {hz - 90, hz - 58, hz - 26}) {
                SetColor(cr, Hex(0xa0601c));
                cairo_rectangle(cr, cx - 103, sy, 206, 4);
                cairo_fill(cr);
                double bx = cx - 96;
                while (bx < cx + 90) {
                    const double bw = d.Uniform(18, 40);
                    const double bh = d.Uniform(14, 26);
                    // A crate is skipped one time in five, or when it would run into the right
                    // upright, but bx moves on regardless, so the skip shows as a gap on the
                    // shelf. Crates are at most 26 high and shelves leave 28 between beams, so a
                    // stack never touches the one above.
                    if (d.Uniform() < 0.8 && bx + bw < cx + 98) {
                        cairo_rectangle(cr, bx, sy - bh, bw, bh);
                        Solid(cr, d.Uniform() < 0.7 ? Hex(0x6b5436) : Hex(0x4a5a4a), 1.0);
                        SetColor(cr, Hex(0x3a2c1c), 0.7);
                        cairo_set_line_width(cr, 0.8);
                        cairo_move_to(cr, bx + 2, sy - bh / 2);
                        cairo_line_to(cr, bx + bw - 2, sy - bh / 2);
                        cairo_stroke(cr);
                    }
                    bx += bw + 3;
                }
            }
        });
    }
    // Steel columns.
    for (double cxl = 0; cxl < kLoop; cxl += 512) {
        Wrapped(s, cxl, 12, [&](double cx) {
            cairo_rectangle(cr, cx - 8, 0, 16, hz + 2);
            Solid(cr, Hex(0x3c4048), 1.4);
            SetColor(cr, Hex(0xb8a030), 0.7);
            for (double yy = hz - 30; yy < hz; yy += 10) {
                Polygon(cr, {{cx - 8, yy}, {cx + 8, yy + 6}, {cx + 8, yy + 10}, {cx - 8, yy + 4}});
            }
            cairo_fill(cr);
        });
    }
    // Concrete floor with painted lanes.
    Band(s, hz, kRows, Hex(0x4a4a48), Hex(0x2a2a29));
    PerspectiveSeams(s, 8, Hex(0x1f1f1e), 0.35);
    GroundGrain(s, 5, 2400, Hex(0x151514), Hex(0x7a7a74));
    for (double row : {hz + 30, hz + 150}) {
        SetColor(cr, Hex(0xb89a2a), 0.6);
        cairo_rectangle(cr, s.x0 - 4, row, s.x1 - s.x0 + 8, 2 + 5 * Depth(s, row));
        cairo_fill(cr);
    }
    // Hanging lamps throwing cones.
    for (double lx = 256; lx < kLoop; lx += 512) {
        Wrapped(s, lx, 120, [&](double cx) {
            // The cone comes after the floor so that it lights both wall and ground. Its alpha
            // reaches 0 at hz + 120, so the lower edge of the polygon isn't seen. The cord and
            // shade follow to stay in front of the light.
            Polygon(cr, {{cx - 8, 30}, {cx + 8, 30}, {cx + 110, hz + 120}, {cx - 110, hz + 120}});
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 30, 0, hz + 120);
            cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.85, 0.6, 0.22);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.85, 0.6, 0);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            SetColor(cr, Hex(0x101114));
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, cx, 0);
            cairo_line_to(cr, cx, 24);
            cairo_stroke(cr);
            Polygon(cr, {{cx - 10, 32}, {cx - 5, 24}, {cx + 5, 24}, {cx + 10, 32}});
            Solid(cr, Hex(0x2f5a3a), 1);
        });
    }
    // Pallets on the floor.
    for (double px = 380; px < kLoop; px += 700) {
        Wrapped(s, px, 50, [&](double cx) {
            cairo_rectangle(cr, cx - 40, hz + 60, 80, 10);
            Solid(cr, Hex(0x7a5a30), 1.2);
            cairo_rectangle(cr, cx - 30, hz + 34, 60, 26);
            Solid(cr, Hex(0x5c4a30), 1.2);
        });
    }
    BloodPools(s, 11, 14);
}

// ---- Level 6: forest ----
void Forest(const Strip& s) {
    cairo_t* cr = s.cr;
    const double hz = s.hz;  // 115
    Sky(s, hz, Hex(0x070b16), Hex(0x253042));
    Moon(s, 1640, 30, 15);
    // Lays one row of trees across the loop. Each tree moves by up to 0.6 of the spacing, which
    // breaks the regular pitch while keeping the left to right order. Both draws happen before
    // Wrapped, so trees out of view still count.
    auto pines = [&](uint64_t salt, double base, double minH, double maxH, Rgb c, double spacing) {
        Rng rng = Rng::For("pines", salt);
        for (double x = 0; x < kLoop; x += spacing) {
            const double px = x + rng.Uniform(0, spacing * 0.6);
            const double h = rng.Uniform(minH, maxH);
            Wrapped(s, px, h * 0.3, [&](double cx) {
                SetColor(cr, c);
                cairo_move_to(cr, cx, base - h);
                // The outline goes down the right side in five tiers, stepping out to tw and back
                // to 0.45 tw at each, then climbs the left side in reverse. A tree 80 high has a
                // half-width of 7.6 at the first tier and 30 at the base.
                for (int t = 1; t <= 5; ++t) {
                    const double ty = base - h + h * t / 5.0;
                    const double tw = h * 0.07 * t + 2;
                    cairo_line_to(cr, cx + tw, ty);
                    cairo_line_to(cr, cx + tw * 0.45, ty);
                }
                for (int t = 5; t >= 1; --t) {
                    const double ty = base - h + h * t / 5.0;
                    const double tw = h * 0.07 * t + 2;
                    cairo_line_to(cr, cx - tw * 0.45, ty);
                    cairo_line_to(cr, cx - tw, ty);
                }
                cairo_close_path(cr);
                cairo_fill(cr);
            });
        }
    };
    pines(1, hz, 40, 80, Hex(0x141c26), 22);
    // The haze lies between the two rows, so only the far pines look misty.
    Fog(s, hz - 10, 30, Hex(0x56627a), 0.35);
    pines(2, hz + 4, 70, 110, Hex(0x0e141b), 40);
    // Near trunks.
    Rng rng = Rng::For("trunks");
    for (int i = 0; i < 8; ++i) {
        const double x = i * 256 + rng.Uniform(20, 200);
        const double w = rng.Uniform(12, 22);
        Wrapped(s, x, w, [&](double cx) {
            // Trunks go down to hz + 20, but the forest floor is painted afterwards and hides
            // everything below the horizon, so their feet need no shaping.
            Polygon(cr,
                    {{cx - w / 2, hz + 20}, {cx - w / 2 + 2, 0}, {cx + w / 2 - 2, 0}, {cx + w / 2, hz + 20}});
            Solid(cr, Hex(0x2a2119), 1.4);
            SetColor(cr, Hex(0x3d3024), 0.8);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, cx - w * 0.15, 10);
            cairo_line_to(cr, cx - w * 0.1, hz + 10);
            cairo_stroke(cr);
        });
    }
    // Forest floor: a dirt path among grass.
    Band(s, hz, kRows, Hex(0x28301f), Hex(0x161b10));
    Band(s, hz + 60, hz + 200, Hex(0x3a3124), Hex(0x2e261b));
    GroundGrain(s, 6, 3200, Hex(0x0c0f08), Hex(0x5a6a3a));
    Rng grass = Rng::For("grass");
    for (int i = 0; i < 900; ++i) {
        const double x = grass.Uniform(0, kLoop);
        double y = grass.Uniform(hz + 2, kRows);
        // Four in five blades on the path are dropped. Leaving early skips the height and lean
        // draws, which does no harm because the choice rests on the sequence alone and not on the
        // window, so every panel drops the same blades.
        if (y > hz + 60 && y < hz + 200 && grass.Uniform() < 0.8) continue;
        const double h = (3 + grass.Uniform(0, 6)) * (0.3 + Depth(s, y));
        const double lean = grass.Uniform(-0.4, 0.4);
        Wrapped(s, x, 6, [&](double cx) {
            SetColor(cr, Hex(0x4a5a2c), 0.8);
            cairo_set_line_width(cr, 0.8);
            cairo_move_to(cr, cx, y);
            cairo_line_to(cr, cx + lean * h, y - h);
            cairo_stroke(cr);
        });
    }
    // The downed helicopter, smoking, and a fallen log across the path.
    Wrapped(s, 520, 120, [&](double cx) {
        const double y = hz + 20;
        Glow(cr, cx + 10, y - 20, 80, Hex(0xd06a20), 0.22);
        for (int i = 0; i < 6; ++i) {
            // Six puffs climb 30 rows at a time while drifting 10 to the right and growing from 26
            // to 56, which gives a leaning column of smoke.
            Glow(cr, cx + 20 + i * 10, y - 40 - i * 30, 26 + i * 6, Hex(0x4a4a50), 0.4);
        }
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        // With y pointing down a positive angle turns clockwise, so the tail on the right dips by
        // about 14 degrees. The inner save below limits the 1.7 stretch to the cabin; tail, rotor
        // and window use the tilted frame only.
        cairo_rotate(cr, 0.25);
        cairo_save(cr);
        cairo_scale(cr, 1.7, 1);
        cairo_arc(cr, 0, 0, 24, 0, 2 * M_PI);
        cairo_restore(cr);
        Solid(cr, Hex(0x2e3a30), 2);
        cairo_rectangle(cr, 36, -6, 60, 9);
        Solid(cr, Hex(0x2e3a30), 2);
        SetColor(cr, Hex(0x1a1c1e));
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, -60, -32);
        cairo_line_to(cr, 30, -24);
        cairo_move_to(cr, 0, -24);
        cairo_line_to(cr, 10, -60);
        cairo_stroke(cr);
        SetColor(cr, Hex(0x6a8aa0), 0.6);
        cairo_arc(cr, -20, -4, 9, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_restore(cr);
    });
    Wrapped(s, 1300, 90, [&](double cx) {
        RoundRect(cr, cx - 80, hz + 30, 160, 18, 9);
        Solid(cr, Hex(0x3a2c1e), 1.8);
        cairo_save(cr);
        // The cut end is centred at hz + 39, halfway down the log, and its radius of 9 matches
        // half the log height of 18. Squeezing it sideways makes it look turned away.
        cairo_translate(cr, cx + 78, hz + 39);
        cairo_scale(cr, 0.5, 1);
        cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
        cairo_restore(cr);
        Solid(cr, Hex(0x6a5238), 1.2);
    });
    // A road sign and a split-rail fence.
    Wrapped(s, 240, 120, [&](double cx) {
        SetColor(cr, Hex(0x3a2c1e));
        cairo_rectangle(cr, cx - 3, hz - 40, 6, 70);
        cairo_fill(cr);
        cairo_rectangle(cr, cx - 46, hz - 56, 92, 26);
        Solid(cr, Hex(0x2a5a3a), 2, Hex(0xc8c8b8));
        Text(cr, "BRACKENMAW  40", cx, hz - 39, 10, Hex(0xe8e8d8), Align::Centre, Face::Bold);
        Rng g = Rng::For("sign");
        Splat(cr, g, cx + 24, hz - 48, 6, pal::kBlood, 0.8);
        SetColor(cr, Hex(0x4a3a28));
        cairo_set_line_width(cr, 4);
        for (double fx = cx + 60; fx < cx + 120; fx += 30) {
            cairo_move_to(cr, fx, hz + 30);
            cairo_line_to(cr, fx, hz);
        }
        cairo_move_to(cr, cx + 55, hz + 8);
        cairo_line_to(cr, cx + 125, hz + 14);
        cairo_move_to(cr, cx + 55, hz + 20);
        cairo_line_to(cr, cx + 125, hz + 24);
        cairo_stroke(cr);
    });
    Wrapped(s, 1840, 70, [&](double cx) {
        cairo_rectangle(cr, cx - 44, hz - 34, 88, 40);
        Solid(cr, Hex(0x2e241a), 1.6);
        Polygon(cr, {{cx - 52, hz - 32}, {cx, hz - 62}, {cx + 52, hz - 32}});
        Solid(cr, Hex(0x1e1a14), 1.6);
        Glow(cr, cx - 16, hz - 16, 24, pal::kSodium, 0.3);
        cairo_rectangle(cr, cx - 24, hz - 24, 16, 12);
        Solid(cr, Hex(0x8a6a34), 1);
    });
    BloodPools(s, 13, 10);
    Fog(s, hz + 40, 50, Hex(0x4a566a), 0.22);
}

// A character that isn't a digit yields a number outside 0 to 9, which the range check in
// PaintStage then rejects. The caller has to make sure that the index lies within the path.
int LevelOf(const std::string& path, size_t at) { return path[at] - '0'; }

}  // namespace

// Paints the loop from x0 over width w into the top left corner of the context. The level must be
// 1 to 6, as it indexes kHorizon; 6 is handled by the default case. The closing restore undoes the
// clip, the shift and any pen settings the painter left behind.
void PaintStrip(cairo_t* cr, int level, double x0, double w, double y0, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // The clip is set before this shift, so it stays fixed to the output area while drawing moves.
    // For panel b, with x0 = 512, a feature at loop x 600 lands at 88.
    cairo_translate(cr, -x0, -y0);
    Strip s{cr, level, x0, x0 + w, static_cast<double>(kHorizon[level] + 40)};
    switch (level) {
        case 1:
            Downtown(s);
            break;
        case 2:
            Sewer(s);
            break;
        case 3:
            Rooftop(s);
            break;
        case 4:
            Junkyard(s);
            break;
        case 5:
            Warehouse(s);
            break;
        default:
            Forest(s);
            break;
    }
    cairo_restore(cr);
}

void PaintBackdrop(cairo_t* cr, int level) {
    // The far view behind the tilted world: the same area, pulled back and dimmed.
    cairo_save(cr);
    cairo_scale(cr, 0.75, 0.75);
    // At three quarters scale this window fills 480 by just over 320 units. It spans 1000 to 1640,
    // across parts of panels b, c and d.
    PaintStrip(cr, level, 1000, 640, 0, 427);
    cairo_restore(cr);
    SetColor(cr, pal::kNight, 0.45);
    // This covers the whole target, since the clip from PaintStrip is gone by now. Painting it
    // before the strip would leave the scene undimmed.
    cairo_paint(cr);
}

bool PaintStage(const std::string& path, Canvas& c) {
    // BGGraphics/Stage<L>BG<x>.jpg
    const std::string prefix = "BGGraphics/Stage";
    // Eight characters must follow the prefix, as in 1BGa.jpg, so the lookups of the level digit
    // at offset 0 and the panel letter at offset 3 stay within the string. A false result means
    // nothing was painted.
    if (path.rfind(prefix, 0) != 0 || path.size() < prefix.size() + 8) return false;
    const int level = LevelOf(path, prefix.size());
    if (level < 1 || level > 6) return false;
    const char panel = path[prefix.size() + 3];
    if (panel == '0') {
        PaintBackdrop(c.cr, level);
        return true;
    }
    if (panel < 'a' || panel > 'd') return false;
    // Letters a to d map to loop starts 0, 512, 1024 and 1536, so c covers 1024 to 1536.
    PaintStrip(c.cr, level, (panel - 'a') * 512.0, 512, 0, 512);
    return true;
}

}  // namespace artgen
