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

struct Frame {
    const char* caption;
    const char* speech;  // "" for none
    const char* zombie;  // kind shown, "" for none
    int hero;            // 0 none, 1 standing, 2 running, 3 climbing away
};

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

// A survivor in silhouette, feet at (x, y), height h.
void Hero(cairo_t* cr, double x, double y, double h, int pose) {
    const double k = h / 100;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    const Rgb body = Hex(0x2e3a52);
    const Rgb coat = Hex(0x6a4a2a);
    const double lean = pose == 2 ? 10 : 0;
    // Legs.
    SetColor(cr, body);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, lean * 0.3, -48);
    cairo_line_to(cr, pose == 2 ? -14 : -7, -4);
    cairo_move_to(cr, lean * 0.3, -48);
    cairo_line_to(cr, pose == 2 ? 16 : 7, -4);
    cairo_stroke(cr);
    // Coat.
    Polygon(cr, {{lean - 12, -84}, {lean + 12, -84}, {lean * 0.4 + 14, -40}, {lean * 0.4 - 14, -40}});
    Solid(cr, coat, 2.5);
    // Head with a cap.
    cairo_arc(cr, lean + 2, -93, 9, 0, 2 * M_PI);
    Solid(cr, Hex(0xb08868), 2.5);
    SetColor(cr, body);
    cairo_arc(cr, lean + 2, -96, 9.5, M_PI, 2 * M_PI);
    cairo_fill(cr);
    // Arm with a machete, raised when standing ready.
    SetColor(cr, coat);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, lean + 8, -80);
    const double hx = pose == 3 ? lean + 10 : lean + 22, hy = pose == 3 ? -120 : -64;
    cairo_line_to(cr, hx, hy);
    cairo_stroke(cr);
    if (pose != 3) {
        cairo_move_to(cr, hx, hy);
        cairo_line_to(cr, hx + 26, hy - 30);
        SetColor(cr, Hex(0xc8ccd0));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void Caption(cairo_t* cr, const char* text, double x, double y, double w) {
    // Measure by drawing into a scratch context first.
    cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* m = cairo_create(scratch);
    const double bottom =
        Paragraph(m, text, 0, 0, w - 12, 11.5, pal::kInk, Align::Left, Face::BoldItalic, 1.18);
    cairo_destroy(m);
    cairo_surface_destroy(scratch);
    cairo_rectangle(cr, x, y, w, bottom + 8);
    Solid(cr, Hex(0xe8dcb0), 2);
    Paragraph(cr, text, x + 6, y + 2, w - 12, 11.5, pal::kInk, Align::Left, Face::BoldItalic, 1.18);
}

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
    cairo_scale(cr, w / 2 - 1.5, 13.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, {1, 1, 1});
    cairo_fill(cr);
    Text(cr, text, x, y + 4.5, 13, pal::kInk, Align::Centre, Face::BoldItalic);
}

void Helicopter(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    SetColor(cr, Hex(0x14171c));
    cairo_save(cr);
    cairo_scale(cr, 1.6, 1);
    cairo_arc(cr, 0, 0, 16, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, 20, -4, 40, 6);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, -50, -20);
    cairo_line_to(cr, 50, -20);
    cairo_move_to(cr, 0, -20);
    cairo_line_to(cr, 0, -14);
    cairo_stroke(cr);
    SetColor(cr, Hex(0xf0d080), 0.8);
    cairo_arc(cr, -12, -2, 5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintFrame(cairo_t* cr, int area, bool end, int index, const Frame& f, double x, double y, double w,
                double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // The area itself, seen closer in each frame.
    const std::array<int, 7> hz = {0, 218, 70, 130, 160, 160, 115};
    const double zoom = index == 0 ? 0.55 : 0.7;
    // The escape: the mill's roof, then the city from the air.
    const bool roof = area == 5 && end && index == 0;
    const bool air = area == 5 && end && index == 1;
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
        Rng rng = Rng::For("burning");
        for (int i = 0; i < 7; ++i) {
            const double fx = x + rng.Uniform(10, w - 10), fy = y + h * rng.Uniform(0.8, 0.95);
            cairo_pattern_t* g = cairo_pattern_create_radial(fx, fy, 0, fx, fy, 30);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.8, 0.3, 0.9);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.3, 0.05, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, fx, fy, 30, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            for (int k = 1; k < 5; ++k) {
                SetColor(cr, Hex(0x2a2424), 0.18);
                cairo_arc(cr, fx + k * 6, fy - k * 22, 8 + k * 5, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
        Helicopter(cr, x + w * 0.5, y + h * 0.3, 1.6);
    }
    // Comic-book light: a warm or cold wash.
    SetColor(cr, end ? Hex(0x4a3018) : Hex(0x101830), 0.28);
    cairo_paint(cr);
    const double ground = y + h - 14;
    if (f.zombie[0]) {
        PaintZombie(cr, f.zombie, x + w * 0.72, ground + 30, h * 0.85, true);
        if (std::string(f.zombie) == "Basic" || std::string(f.zombie) == "Stalker") {
            PaintZombie(cr, f.zombie, x + w * 0.9, ground + 10, h * 0.55, true);
        }
    }
    if (area == 5 && (roof || index == 0)) Helicopter(cr, x + w * 0.65, y + h * 0.22, roof ? 1.4 : 0.8);
    const double heroX = x + w * (f.zombie[0] ? 0.28 : 0.45);
    const double heroH = h * 0.46;
    if (f.hero) Hero(cr, heroX, ground, heroH, f.hero);
    cairo_restore(cr);
    // Frame border and caption.
    cairo_rectangle(cr, x, y, w, h);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Caption(cr, f.caption, x + 6, y + 6, w * 0.72);
    if (f.speech[0]) {
        // Above the speaker's head, its tail pointing down at it.
        const double headTop = ground - heroH * 1.06;
        const double sx = std::clamp(heroX + 20, x + TextWidth(cr, f.speech, 13) / 2 + 14,
                                     x + w - TextWidth(cr, f.speech, 13) / 2 - 14);
        Speech(cr, f.speech, sx, headTop - 26, heroX + 4, headTop - 2);
    }
}

}  // namespace

bool PaintComic(const std::string& path, Canvas& c) {
    const std::string prefix = "CutScenes/cutScene";
    if (path.rfind(prefix, 0) != 0) return false;
    const int area = path[prefix.size()] - '0';
    if (area < 1 || area > 6) return false;
    const bool end = path.find("end.png") != std::string::npos;
    const Comic& comic = kStory[area][end ? 1 : 0];
    cairo_t* cr = c.cr;
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.06);
    cairo_paint(cr);
    // Two frames split by a slanted gutter.
    PaintFrame(cr, area, end, 0, comic.left, 8, 8, 228, 304);
    PaintFrame(cr, area, end, 1, comic.right, 244, 8, 228, 304);
    static const char* kNames[] = {"", "DOWNTOWN", "SEWER", "ROOFTOP", "JUNKYARD", "WAREHOUSE", "FOREST"};
    const std::string tag = std::string(kNames[area]) + (end ? "  -  CLEARED" : "");
    const double tw = TextWidth(cr, tag, 12) + 20;
    cairo_rectangle(cr, 472 - tw, 290, tw, 20);
    Solid(cr, pal::kBlood, 2);
    Text(cr, tag, 472 - tw / 2, 305, 12, pal::kBone, Align::Centre, Face::BoldItalic);
    return true;
}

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
