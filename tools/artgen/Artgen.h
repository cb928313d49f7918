#pragma once
// artgen's parts: the manifest, the sizes it leaves open, the painters and the file encoders.

#include <optional>
#include <string>
#include <vector>

#include "Art.h"

namespace artgen {

struct Entry {
    std::string path;  // relative to the assets folder
    double width = 0;  // logical size
    double height = 0;
    std::string note;
};

/// The image rows of the manifest, with a logical size for each: the manifest's own, else the rig
/// table's (enemy parts), else the one chosen in Sizes.cpp. False with a message on a bad row.
bool ReadManifest(const std::string& file, std::vector<Entry>& images, std::string& error);
/// Sizes that the manifest leaves to the art (buttons, icons, previews...), in logical points.
std::optional<std::pair<double, double>> ChosenSize(const std::string& path);
/// Pixel size of a logical length at a scale: rounded half away from zero.
int Pixels(double logical, int scale);

/// Paints one image onto a cleared canvas of its logical size. False if no painter knows it.
bool Paint(const std::string& path, Canvas& canvas);

// Painters by folder; each returns false for a path it does not know.
bool PaintStage(const std::string& path, Canvas& c);  // BGGraphics
bool PaintEnemy(const std::string& path, Canvas& c);  // EnemyGraphics, PropGraphics
bool PaintHud(const std::string& path, Canvas& c);    // HUDGraphics, ParticleGraphics, ParticleMask
bool PaintMenus(const std::string& path, Canvas& c);  // Interface, LevelSelectGraphics, Options, Splash
bool PaintShop(const std::string& path, Canvas& c);   // ShopGraphics, SetupGraphics
bool PaintComic(const std::string& path, Canvas& c);  // CutScenes

/// Shared scene painter: the stage strip of a level (1..6) over the window [x0, x0 + w) of its
/// 2048-wide loop, rows y0.. of the 512-high panel, into the canvas rectangle at (0, 0) scaled by k.
void PaintStrip(cairo_t* cr, int level, double x0, double w, double y0, double h);
/// The far backdrop of a level, 480 x 320 logical.
void PaintBackdrop(cairo_t* cr, int level);
/// A weapon or supply drawn to fit the box (x, y, w, h); item 1..12 in the profile's order.
void PaintItem(cairo_t* cr, int item, double x, double y, double w, double h);
/// A zombie figure of a kind, its walk A pose scaled to height h with feet at (x, y).
void PaintZombie(cairo_t* cr, const std::string& kind, double x, double y, double h, bool mirror = false);

/// One pose (a PoseLabel value) of a kind assembled from its part images, sized as PaintZombie.
void PaintPose(cairo_t* cr, const std::string& kind, int label, double x, double y, double h,
               bool mirror = false);

/// The application icon at every hicolor size, as DIR/NxN/apps/brackenmaw.png; 0 on success.
int WriteIcons(const std::string& dir);
/// The page's icons for its web app manifest.
int WriteWebIcons(const std::string& dir);

/// Writes ARGB32 surfaces; false with a message naming the file on failure.
bool WritePng(cairo_surface_t* surface, const std::string& file, std::string& error);
bool WriteJpeg(cairo_surface_t* surface, const std::string& file, int quality, std::string& error);

/// Packs the drawn images of the manifest found in assetsDir into atlases/ there (Atlas.cpp).
int PackAtlases(const std::string& assetsDir, const std::vector<Entry>& images, unsigned threads);

}  // namespace artgen
