#pragma once
// Shared drawing kit of artgen: the palette, a seeded random source, and the shapes and lettering
// every screen uses. Everything is drawn in logical points; the canvas scale picks 1x, 2x or 3x.

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace artgen {

struct Rgb {
    double r, g, b;
};

constexpr Rgb Hex(uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Shade(Rgb c, double f);  // f < 1 darker, > 1 lighter

// The game's palette: dusk-blue night, sodium haze, rotten greens, rust and blood.
namespace pal {
inline constexpr Rgb kInk = Hex(0x0e1014);  // outlines
inline constexpr Rgb kNight = Hex(0x151b26);
inline constexpr Rgb kDusk = Hex(0x2a3242);
inline constexpr Rgb kHaze = Hex(0x5a5f6b);
inline constexpr Rgb kSodium = Hex(0xc99a4e);
inline constexpr Rgb kSteel = Hex(0x2c3038);
inline constexpr Rgb kSteelLight = Hex(0x535a66);
inline constexpr Rgb kRust = Hex(0xa8501e);
inline constexpr Rgb kRustLight = Hex(0xd9823a);
inline constexpr Rgb kBone = Hex(0xe9e2cf);
inline constexpr Rgb kBlood = Hex(0x8e0d0d);
inline constexpr Rgb kBloodBright = Hex(0xc21a14);
inline constexpr Rgb kToxic = Hex(0x9cc83c);
inline constexpr Rgb kSkin = Hex(0x7f916b);
inline constexpr Rgb kSkinDark = Hex(0x5b6a4c);
inline constexpr Rgb kGrey = Hex(0x8a8d86);
inline constexpr Rgb kLocked = Hex(0x55575c);
}  // namespace pal

/// Small deterministic generator (splitmix64), seeded from an image name so each file is stable.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    static Rng For(std::string_view name, uint64_t salt = 0);
    uint64_t Next();
    double Uniform(double lo = 0, double hi = 1);
    int Int(int lo, int hi);  // inclusive
  private:
    uint64_t state_;
};

/// A drawing target: cairo context in logical points of a w x h image.
struct Canvas {
    cairo_t* cr;
    double w;
    double h;
    double scale;  // device pixels per point
};

void SetColor(cairo_t* cr, Rgb c, double a = 1.0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
struct Corner {
    double x, y;
};
/// A closed outline through the corners in order, added to the current path.
void Polygon(cairo_t* cr, std::initializer_list<Corner> corners);
/// A tapered capsule from a (width wa) to b (width wb), as the current path.
void Capsule(cairo_t* cr, Corner a, Corner b, double wa, double wb);
/// Shades the current path (kept) from light at x0 to dark at x1, for a little volume.
void Volume(cairo_t* cr, double x0, double x1);
/// Fills the current path with c and strokes it with the ink outline, keeping the path.
void FillOutline(cairo_t* cr, Rgb c, double outline, Rgb ink = pal::kInk);
/// The same, then clears the path: for a shape that is finished once filled.
void Solid(cairo_t* cr, Rgb c, double outline, Rgb ink = pal::kInk);
void VerticalGradient(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom);

/// NarrowBold: Liberation Sans Narrow, for a word that must stay large in a small space.
enum class Face { Regular, Bold, Italic, BoldItalic, NarrowBold };
enum class Align { Left, Centre, Right };
/// Lettering with a dark outline. (x, y) is the baseline point at the alignment edge.
void Text(cairo_t* cr, std::string_view text, double x, double y, double size, Rgb fill,
          Align align = Align::Centre, Face face = Face::BoldItalic, double outline = 0, Rgb ink = pal::kInk);
double TextWidth(cairo_t* cr, std::string_view text, double size, Face face = Face::BoldItalic);
/// Wraps text into lines no wider than width; draws top-down from y (first baseline at y + size).
/// Returns the y below the last line.
double Paragraph(cairo_t* cr, std::string_view text, double x, double y, double width, double size, Rgb fill,
                 Align align = Align::Left, Face face = Face::Italic, double lineGap = 1.25);
/// Fits text on one line: shrinks the size until it is no wider than width.
double FitSize(cairo_t* cr, std::string_view text, double size, double width, Face face = Face::BoldItalic);

/// A bold menu plate: rounded steel with a rust rim, bevel and a label. `pressed` sinks and
/// lights it; `locked` greys it out.
struct PlateStyle {
    Rgb face = pal::kSteel;
    Rgb rim = pal::kRust;
    Rgb text = pal::kBone;
    bool pressed = false;
    bool locked = false;
    double reserveRight = 0;  // room kept clear of the label at the right end (a padlock sits there)
};
void Plate(Canvas& c, std::string_view label, const PlateStyle& style, double textSize = 0);

/// Scatters grime: flecks and streaks over the rectangle, in logical units so every scale matches.
void Grime(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, Rgb c, double alpha);
/// A blood splat of radius r: a blob with drips and droplets.
void Splat(cairo_t* cr, Rng& rng, double x, double y, double r, Rgb c, double alpha = 1.0);

}  // namespace artgen
