/*
 * Draws 2D art through cairo, from colour sums and path shapes up to text, button plates, shading
 * and spatter. The path helpers only lay down a path; a later fill or stroke paints it, and some
 * of these keep the path so that another layer can use the same shape. Much of the drawing leaves
 * its colour, line width, cap or font set on the context, so a caller must set what it needs
 * before each step. The spatter helpers draw from a generator passed by reference, so adding or
 * reordering a draw changes everything that comes after it.
 */
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace artgen {

// t is not clamped: 0 gives a, 1 gives b, and a value outside that range overshoots the two
// colours.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Up to 1 the factor scales towards black; above 1 the excess is the share of white mixed in. A
// channel of 0.4 at 1.25 becomes 0.4 + 0.6 * 0.25 = 0.55, and from 2 upwards the result is plain
// white.
Rgb Shade(Rgb c, double f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f};
    const double t = std::min(1.0, f - 1);
    return Mix(c, {1, 1, 1}, t);
}

// Hashes the name byte by byte into a seed, so the same name and salt give the same stream on
// every run.
Rng Rng::For(std::string_view name, uint64_t salt) {
    uint64_t h = 1469598103934665603ull ^ salt;
    for (char ch : name) {
        // The cast stops bytes above 127 from being sign-extended where char is signed, which
        // would change the seed between platforms.
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    return Rng(h);
}

// SplitMix64: the state only steps by an odd constant, and the mixing works on a copy. Unsigned
// wrap-around is intended.
uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double Rng::Uniform(double lo, double hi) {
    // The top 53 bits, as many as a double holds exactly, divided by 2^53 give a fraction from 0
    // up to but not including 1.
    return lo + (hi - lo) * ((Next() >> 11) * (1.0 / 9007199254740992.0));
}

// Both ends are included: Int(1, 6) takes the remainder by 6 and adds 1. hi must not be below lo,
// since hi = lo - 1 would divide by zero.
int Rng::Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

void SetColor(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capped at half the shorter side so that corners cannot overlap: a 20 by 8 box asked for
    // radius 10 gets 4.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would join the first arc to the current point with a line. The
    // straight sides come from that same joining between the four arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<Corner> corners) {
    bool first = true;
    for (const Corner& p : corners) {
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    cairo_close_path(cr);
}

// The path survives both the fill and the stroke, so the caller can go on to clip or shade the
// same shape. The stroke is centred on the edge, so half its width covers the fill.
void FillOutline(cairo_t* cr, Rgb c, double outline, Rgb ink) {
    SetColor(cr, c);
    cairo_fill_preserve(cr);
    if (outline > 0) {
        SetColor(cr, ink);
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
}

void Solid(cairo_t* cr, Rgb c, double outline, Rgb ink) {
    FillOutline(cr, c, outline, ink);
    cairo_new_path(cr);
}

void VerticalGradient(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so only the local one is dropped here.
    cairo_pattern_destroy(p);
}

namespace {

void SelectFace(cairo_t* cr, Face face, double size) {
    const bool bold = face == Face::Bold || face == Face::BoldItalic || face == Face::NarrowBold;
    const bool italic = face == Face::Italic || face == Face::BoldItalic;
    cairo_select_font_face(cr, face == Face::NarrowBold ? "Liberation Sans Narrow" : "Liberation Sans",
                           italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    // Unhinted metrics: words measure the same at 1x, 2x and 3x, so every scale wraps a line alike.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Splits on any whitespace, so runs of spaces and real line breaks vanish.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

}  // namespace

// Measures the advance, not the inked width, and leaves the face and size selected on the context.
double TextWidth(cairo_t* cr, std::string_view text, double size, Face face) {
    SelectFace(cr, face, size);
    cairo_text_extents_t ext;
    const std::string s(text);
    cairo_text_extents(cr, s.c_str(), &ext);
    return ext.x_advance;
}

void Text(cairo_t* cr, std::string_view text, double x, double y, double size, Rgb fill, Align align,
          Face face, double outline, Rgb ink) {
    const std::string s(text);
    // This call also selects the font that the text path below uses, so it is needed even for left
    // alignment.
    const double w = TextWidth(cr, text, size, face);
    double x0 = x;
    if (align == Align::Centre) x0 = x - w / 2;
    if (align == Align::Right) x0 = x - w;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y);
    cairo_text_path(cr, s.c_str());
    // Stroked before the fill, so the fill covers the inner half and letters keep their weight: an
    // outline of 4 shows about 2 outside the glyph.
    if (outline > 0) {
        SetColor(cr, ink);
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Shrinks in 5% steps and never enlarges. It gives up once the size is 4 or less, so very long
// text can still be wider than asked.
double FitSize(cairo_t* cr, std::string_view text, double size, double width, Face face) {
    while (size > 4 && TextWidth(cr, text, size, face) > width) size *= 0.95;
    return size;
}

double Paragraph(cairo_t* cr, std::string_view text, double x, double y, double width, double size, Rgb fill,
                 Align align, Face face, double lineGap) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& w : Words(text)) {
        // A break is a backslash and an n standing as a word of their own; two in a row leave a
        // blank line.
        if (w == "\\n") {
            lines.push_back(line);
            line.clear();
            continue;
        }
        const std::string trial = line.empty() ? w : line + " " + w;
        // A word wider than the column is still accepted on an empty line, where it overflows
        // instead of looping or being lost.
        if (!line.empty() && TextWidth(cr, trial, size, face) > width) {
            lines.push_back(line);
            line = w;
        } else {
            line = trial;
        }
    }
    if (!line.empty()) lines.push_back(line);
    double baseline = y + size;
    for (const std::string& l : lines) {
        const double ax = align == Align::Left ? x : align == Align::Centre ? x + width / 2 : x + width;
        Text(cr, l, ax, baseline, size, fill, align, face);
        baseline += size * lineGap;
    }
    // Takes back the last advance and adds room for descenders. With y 0, size 20 and gap 1.5, two
    // lines sit at 20 and 50, and the result is 57.
    return baseline - size * lineGap + size * 0.35;
}

void Plate(Canvas& c, std::string_view label, const PlateStyle& style, double textSize) {
    cairo_t* cr = c.cr;
    const double inset = 1.5;
    const double sink = style.pressed ? 1.5 : 0;
    const double r = std::min(c.h * 0.3, 10.0);
    Rgb face = style.face;
    Rgb rim = style.rim;
    Rgb text = style.text;
    if (style.pressed) {
        face = Shade(face, 1.25);
        rim = pal::kRustLight;
        text = pal::kToxic;
    }
    // Comes after the pressed case so that locked colours win when both are set.
    if (style.locked) {
        face = Hex(0x3a3b3e);
        rim = pal::kLocked;
        text = Hex(0xc4c6c9);  // out of reach, yet still readable at 1x
    }
    // Drop shadow, sinks away when pressed.
    if (!style.pressed) {
        RoundRect(cr, inset + 1.5, inset + 2.5, c.w - 2 * inset - 1.5, c.h - 2 * inset - 2.5, r);
        SetColor(cr, pal::kInk, 0.6);
        cairo_fill(cr);
    }
    // The 2.5 taken off the size leaves room for the shadow at right and bottom, and for the shift
    // when pressed.
    RoundRect(cr, inset + sink, inset + sink, c.w - 2 * inset - 2.5, c.h - 2 * inset - 2.5, r);
    SetColor(cr, rim);
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const double b = 3;
    // Inset by b on each side, so a band of rim stays visible around the face.
    RoundRect(cr, inset + sink + b, inset + sink + b, c.w - 2 * inset - 2.5 - 2 * b,
              c.h - 2 * inset - 2.5 - 2 * b, r - b / 2);
    if (style.pressed) {
        VerticalGradient(cr, 0, Shade(face, 0.8), c.h, Shade(face, 1.15));
    } else {
        VerticalGradient(cr, 0, Shade(face, 1.35), c.h, Shade(face, 0.75));
    }
    cairo_fill(cr);
    // Rivets at the ends of wide plates.
    if (c.w > 2.2 * c.h && !style.locked) {
        // Both rivets sit 4 units inside the ends of the face.
        for (double x : {inset + sink + b + 4.0, c.w - inset - 2.5 + sink - b - 4.0}) {
            cairo_arc(cr, x, c.h / 2 + sink - 1, 1.6, 0, 2 * M_PI);
            SetColor(cr, Shade(rim, 0.7));
            cairo_fill(cr);
        }
    }
    if (style.locked) {
        // Hatch the locked plate so it reads as out of reach; the label stays clear over it.
        cairo_save(cr);
        RoundRect(cr, inset + b, inset + b, c.w - 2 * inset - 2.5 - 2 * b, c.h - 2 * inset - 2.5 - 2 * b, r);
        cairo_clip(cr);
        SetColor(cr, pal::kInk, 0.35);
        cairo_set_line_width(cr, 2);
        // Starts at -h because each line leans right by the plate's height; starting at 0 would
        // leave the upper left corner bare.
        for (double x = -c.h; x < c.w; x += 7) {
            cairo_move_to(cr, x, c.h);
            cairo_line_to(cr, x + c.h, 0);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    if (!label.empty()) {
        double size = textSize > 0 ? textSize : c.h * 0.48;
        // An unlocked plate 120 wide with nothing reserved leaves 120 - 6 - 18 = 96 for the label.
        size = FitSize(cr, label, size,
                       c.w - 2 * b - (style.locked ? 8 : 18) - style.reserveRight);  // no rivets when locked
        Text(cr, label, (c.w - style.reserveRight) / 2 + sink - 1, c.h / 2 + size * 0.36 + sink - 1, size,
             text, Align::Centre, Face::BoldItalic, std::max(style.locked ? 1.6 : 1.0, size * 0.12));
    }
}

void Capsule(cairo_t* cr, Corner a, Corner b, double wa, double wb) {
    const Corner d{b.x - a.x, b.y - a.y};
    // The floor avoids dividing by zero when both ends coincide.
    const double len = std::max(0.001, std::hypot(d.x, d.y));
    const double ang = std::atan2(d.y, d.x);
    const double nx = -d.y / len;
    const double ny = d.x / len;
    cairo_new_path(cr);
    cairo_move_to(cr, a.x + nx * wa / 2, a.y + ny * wa / 2);
    cairo_line_to(cr, b.x + nx * wb / 2, b.y + ny * wb / 2);
    // The negative direction carries each cap round the outside of its end, not back through the
    // body.
    cairo_arc_negative(cr, b.x, b.y, wb / 2, ang + M_PI / 2, ang - M_PI / 2);
    cairo_line_to(cr, a.x - nx * wa / 2, a.y - ny * wa / 2);
    cairo_arc_negative(cr, a.x, a.y, wa / 2, ang - M_PI / 2, ang - 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Needs a current path, which it clips to and leaves in place. It lightens the x0 side and darkens
// the x1 side; the clip is undone on return.
void Volume(cairo_t* cr, double x0, double x1) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.1);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void Grime(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, Rgb c, double alpha) {
    for (int i = 0; i < count; ++i) {
        const double px = x + rng.Uniform(0, w);
        const double py = y + rng.Uniform(0, h);
        const double r = rng.Uniform(0.3, 1.6);
        SetColor(cr, c, alpha * rng.Uniform(0.3, 1.0));
        cairo_arc(cr, px, py, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void Splat(cairo_t* cr, Rng& rng, double x, double y, double r, Rgb c, double alpha) {
    SetColor(cr, c, alpha);
    const int n = 14;
    cairo_new_path(cr);
    // Runs to n inclusive, so the last corner returns to the first one's angle with a radius of
    // its own.
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double rr = r * rng.Uniform(0.65, 1.1);
        const double px = x + std::cos(a) * rr;
        const double py = y + std::sin(a) * rr;
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        const double a = rng.Uniform(0, 2 * M_PI);
        const double d = r * rng.Uniform(1.1, 1.9);
        cairo_arc(cr, x + std::cos(a) * d, y + std::sin(a) * d, r * rng.Uniform(0.05, 0.16), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    for (int i = 0; i < 4; ++i) {
        const double dx = x + rng.Uniform(-0.7, 0.7) * r;
        const double len = r * rng.Uniform(0.5, 1.3);
        cairo_set_line_width(cr, r * rng.Uniform(0.06, 0.14));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, dx, y);
        // Drips start inside the blob and end 1.1 to 1.9 radii below its centre.
        cairo_line_to(cr, dx, y + r * 0.6 + len);
        cairo_stroke(cr);
    }
}

}  // namespace artgen
