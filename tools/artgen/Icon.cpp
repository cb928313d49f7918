// The application icon for desktops: a zombie's head cut by a bright slash, on a night tile with
// a rust rim. Drawn at each size of the freedesktop icon theme; the smallest leave out the detail
// that would only blur. The page's icons (the sizes phones ask a web app for) come from the same
// drawing, plain and "maskable" (full-bleed, the tile inside the middle 80 % a launcher keeps).
#include <cmath>
#include <filesystem>
#include <string>

#include "Artgen.h"

namespace artgen {

namespace {

// Laid out on a 64 x 64 design; the canvas scale gives the pixel size.
void PaintIcon(cairo_t* cr, int pixels) {
    const bool tiny = pixels < 32;
    const double rim = tiny ? 3.5 : 2.5;

    RoundRect(cr, 2, 2, 60, 60, 12);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    VerticalGradient(cr, 2, pal::kDusk, 62, pal::kNight);
    cairo_fill(cr);
    // The sodium haze of a street lamp behind the head.
    cairo_pattern_t* haze = cairo_pattern_create_radial(32, 20, 2, 32, 24, 34);
    cairo_pattern_add_color_stop_rgba(haze, 0, pal::kSodium.r, pal::kSodium.g, pal::kSodium.b, 0.55);
    cairo_pattern_add_color_stop_rgba(haze, 1, pal::kSodium.r, pal::kSodium.g, pal::kSodium.b, 0);
    cairo_set_source(cr, haze);
    cairo_paint(cr);
    cairo_pattern_destroy(haze);
    cairo_restore(cr);
    RoundRect(cr, 2, 2, 60, 60, 12);
    SetColor(cr, pal::kRust);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);

    // Head and jaw, shaded from the lamp's side.
    cairo_save(cr);
    cairo_translate(cr, 32, 33);
    cairo_scale(cr, 1.0, 1.12);
    cairo_arc(cr, 0, 0, 17, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* skin = cairo_pattern_create_linear(18, 18, 46, 50);
    cairo_pattern_add_color_stop_rgb(skin, 0, pal::kSkin.r, pal::kSkin.g, pal::kSkin.b);
    cairo_pattern_add_color_stop_rgb(skin, 1, pal::kSkinDark.r, pal::kSkinDark.g, pal::kSkinDark.b);
    cairo_set_source(cr, skin);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(skin);
    SetColor(cr, pal::kInk);
    cairo_set_line_width(cr, tiny ? 2.5 : 1.8);
    cairo_stroke(cr);

    // Sunken sockets with a sick glow.
    for (const double x : {25.0, 39.0}) {
        cairo_arc(cr, x, 30, tiny ? 4.5 : 4.0, 0, 2 * M_PI);
        Solid(cr, pal::kInk, 0);
        cairo_arc(cr, x + 0.5, 30.5, tiny ? 2.2 : 1.7, 0, 2 * M_PI);
        Solid(cr, pal::kToxic, 0);
    }
    if (!tiny) {
        // A torn mouth with a few teeth, and stitches over the brow.
        Polygon(cr, {{23, 42}, {41, 41}, {38, 47}, {26, 47.5}});
        Solid(cr, pal::kInk, 0);
        for (int t = 0; t < 4; ++t) {
            cairo_rectangle(cr, 25.5 + t * 3.6, 42, 2.2, 2.6);
            Solid(cr, pal::kBone, 0);
        }
        cairo_set_line_width(cr, 1.1);
        SetColor(cr, pal::kInk);
        cairo_move_to(cr, 26, 21);
        cairo_line_to(cr, 36, 19);
        cairo_stroke(cr);
        for (int s = 0; s < 4; ++s) {
            const double x = 27 + s * 2.8, y = 20.8 - s * 0.5;
            cairo_move_to(cr, x, y - 1.6);
            cairo_line_to(cr, x + 0.4, y + 1.6);
        }
        cairo_stroke(cr);
    }

    // The slash: a tapered, curved swipe of light, as a blade's trail, with blood thrown off it.
    auto swipe = [cr](double bulge, double thin) {
        cairo_move_to(cr, 6, 44);
        cairo_curve_to(cr, 20, 30 - bulge, 40, 18 - bulge, 60, 12);
        cairo_curve_to(cr, 40, 22 - bulge + thin, 20, 34 - bulge + thin, 6, 44);
        cairo_close_path(cr);
    };
    swipe(tiny ? 9 : 8, tiny ? 9 : 7);
    SetColor(cr, pal::kBloodBright);
    cairo_fill(cr);
    swipe(tiny ? 7 : 6.5, tiny ? 5 : 4);
    cairo_pattern_t* light = cairo_pattern_create_linear(6, 44, 60, 12);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.2);
    cairo_pattern_add_color_stop_rgba(light, 0.6, pal::kBone.r, pal::kBone.g, pal::kBone.b, 1);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 1, 1, 1);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    if (!tiny) {
        Rng rng = Rng::For("icon");
        for (int d = 0; d < 6; ++d) {
            const double x = 22 + d * 5.5 + rng.Uniform(-1, 1), y = 34 - d * 3.2 + rng.Uniform(3, 8);
            cairo_arc(cr, x, y, rng.Uniform(0.9, 1.8), 0, 2 * M_PI);
            Solid(cr, pal::kBlood, 0);
        }
    }
}

}  // namespace

int WriteIcons(const std::string& dir) {
    // The hicolor theme's application sizes.
    for (const int px : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string folder = dir + "/" + std::to_string(px) + "x" + std::to_string(px) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, px / 64.0, px / 64.0);
        PaintIcon(cr, px);
        cairo_destroy(cr);
        std::string error;
        const bool ok = WritePng(surface, folder + "/brackenmaw.png", error);
        cairo_surface_destroy(surface);
        if (!ok) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

int WriteWebIcons(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const bool maskable : {false, true}) {
        for (const int px : {180, 192, 512}) {
            if (maskable && px == 180) continue;  // iOS takes the plain one and rounds it itself
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
            cairo_t* cr = cairo_create(surface);
            if (maskable) {
                VerticalGradient(cr, 0, pal::kDusk, px, pal::kNight);
                cairo_paint(cr);
                const double inner = px * 0.72;
                cairo_translate(cr, (px - inner) / 2, (px - inner) / 2);
                cairo_scale(cr, inner / 64.0, inner / 64.0);
            } else {
                cairo_scale(cr, px / 64.0, px / 64.0);
            }
            PaintIcon(cr, px);
            cairo_destroy(cr);
            std::string error;
            const std::string file =
                dir + "/" + (maskable ? "maskable-" : "icon-") + std::to_string(px) + ".png";
            const bool ok = WritePng(surface, file, error);
            cairo_surface_destroy(surface);
            if (!ok) {
                std::fprintf(stderr, "artgen: %s\n", error.c_str());
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace artgen
