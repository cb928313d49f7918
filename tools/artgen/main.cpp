// artgen: draws every image of the manifest at 1x, "@2" and "@3" into the assets folder.
//   artgen --out DIR --manifest FILE [--threads N] [--only TEXT]
//   artgen --sheet FILE --manifest FILE [--only TEXT]   contact sheet of every image with its name
//   artgen --rigs FILE                                   every enemy pose assembled, for review
//   artgen --stages FILE                                 every level's panels side by side, for review
//   artgen --icons DIR                                   the desktop icon at every theme size
//   artgen --web-icons DIR                               the page's icons (180, 192, 512; maskable)
//   artgen --atlases DIR --manifest FILE                 packs the drawn images into atlases (Atlas.cpp)
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Artgen.h"
#include "battle/enemies/Kinds.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

std::string VariantName(const std::string& path, int scale) {
    if (scale == 1) return path;
    const size_t dot = path.rfind('.');
    return path.substr(0, dot) + "@" + std::to_string(scale) + path.substr(dot);
}

// Decides the file format from the name. The test is case sensitive, and whatever does not end in
// ".jpg" is written as PNG.
bool IsJpeg(const std::string& path) { return path.size() > 4 && path.substr(path.size() - 4) == ".jpg"; }

// Renders one image at one scale into a new ARGB32 surface; nullptr if no painter knows it.
cairo_surface_t* Render(const Entry& e, double scale) {
    // Rounds to whole pixels and keeps at least one, so that a tiny entry still yields a surface
    // that can be drawn on.
    const int pw = std::max(1, static_cast<int>(std::lround(e.width * scale)));
    const int ph = std::max(1, static_cast<int>(std::lround(e.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    // Painters draw in the entry's 1x units at every scale: 480 x 360 at scale 2 gives 960 x 720
    // pixels but the same coordinates. The factors come from the rounded pixel size, so the
    // drawing meets the right and bottom edges exactly.
    cairo_scale(cr, pw / e.width, ph / e.height);
    Canvas canvas{cr, e.width, e.height, scale};
    const bool known = Paint(e.path, canvas);
    cairo_destroy(cr);
    if (!known) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Ownership passes to the caller, who must destroy the surface.
    return surface;
}

// Turns each image into three jobs, makes the folders, then lets the threads take jobs from a
// shared counter. At least one thread is needed, or nothing would be drawn and the result would
// still be 0. Returns 1 if a folder could not be made or a job failed.
int Generate(const std::vector<Entry>& images, const fs::path& out, unsigned threads) {
    struct Job {
        // Points into the images vector, which must stay unchanged until the threads are joined.
        const Entry* entry;
        int scale;
    };
    std::vector<Job> jobs;
    for (const Entry& e : images) {
        for (int s : {3, 2, 1}) jobs.push_back({&e, s});
    }
    // Biggest first so the pool ends evenly.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        // Compares pixel counts: 100 x 100 at scale 3 is 90000 and goes before 200 x 200 at scale
        // 1 with 40000. Equal jobs keep their manifest order.
        return a.entry->width * a.entry->height * a.scale * a.scale >
               b.entry->width * b.entry->height * b.scale * b.scale;
    });
    for (const Entry& e : images) {
        std::error_code ec;
        // Done on one thread before the pool starts, so the workers can count on the folders. A
        // folder that already exists is no error.
        fs::create_directories((out / e.path).parent_path(), ec);
        if (ec) {
            std::fprintf(stderr, "artgen: cannot create folder for %s: %s\n", (out / e.path).c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex logMutex;
    auto worker = [&] {
        for (;;) {
            // The atomic step gives each index to exactly one worker, so the sorted list itself
            // needs no lock.
            const size_t i = next.fetch_add(1);
            // A failure stops workers from starting new jobs, but those under way still finish.
            // More than one error may therefore be printed, and files already written stay.
            if (i >= jobs.size() || failed) return;
            const Job& job = jobs[i];
            const std::string file = (out / VariantName(job.entry->path, job.scale)).string();
            cairo_surface_t* surface = Render(*job.entry, job.scale);
            std::string error;
            bool ok = surface != nullptr;
            if (!ok) error = "no painter for " + job.entry->path;
            if (ok) ok = IsJpeg(file) ? WriteJpeg(surface, file, 90, error) : WritePng(surface, file, error);
            // Runs whether or not the write succeeded, since Render handed the surface over.
            if (surface) cairo_surface_destroy(surface);
            if (!ok) {
                // Keeps messages from different workers apart.
                std::lock_guard lock(logMutex);
                std::fprintf(stderr, "artgen: %s\n", error.c_str());
                failed = true;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    // The workers hold references to this function's locals, so all must have ended before the
    // result is read and the function returns.
    for (auto& t : pool) t.join();
    return failed ? 1 : 0;
}

// Every pose of every kind, assembled as the game places the parts, on a street-grey ground.
int Rigs(const std::string& file) {
    // Six poses across and five kinds down, in cells of 200 x 300. The row is the kind's Index, so
    // the sheet has room for indexes 0 to 4.
    const int w = 6 * 200, h = 5 * 300;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.32, 0.33, 0.36);
    cairo_paint(cr);
    for (const bm::KindRow& kind : bm::kKinds) {
        const int k = kind.Index();
        const std::string name(kind.name);
        // Scaling by kind.size keeps the kinds' sizes in proportion to each other.
        for (int p = 0; p < 6; ++p) PaintPose(cr, name, p, 100 + p * 200, 290 + k * 300, 270 * kind.size);
        Text(cr, name, 6, 20 + k * 300, 16, {1, 1, 1}, Align::Left, Face::Bold);
    }
    cairo_destroy(cr);
    std::string error;
    const bool ok = WritePng(sheet, file, error);
    cairo_surface_destroy(sheet);
    if (!ok) std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return ok ? 0 : 1;
}

// Each level's panels laid out as the stage lays them, d | a | b | c | d | a, at half size.
int Stages(const std::string& file) {
    // Gives a sheet of 1536 x 990: six panels of 256 across and six levels of 165 down.
    const double k = 0.5;
    const int w = static_cast<int>(6 * 512 * k), h = static_cast<int>(6 * 330 * k);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(sheet);
    const char order[] = {'d', 'a', 'b', 'c', 'd', 'a'};
    for (int level = 1; level <= 6; ++level) {
        for (int i = 0; i < 6; ++i) {
            Entry e{"BGGraphics/Stage" + std::to_string(level) + "BG" + std::string(1, order[i]) + ".jpg",
                    512, 512, ""};
            cairo_surface_t* img = Render(e, 1);
            cairo_save(cr);
            // The shift comes before the scaling, so it is in sheet pixels: the second panel of
            // level 2 starts at (256, 165).
            cairo_translate(cr, i * 512 * k, (level - 1) * 330 * k);
            cairo_scale(cr, k, k);
            cairo_rectangle(cr, 0, 0, 512, 330);  // the rows the screen shows, and the front line
            cairo_clip(cr);
            // Moved up by 30 under a clip 330 high, the panel shows its rows 30 to 359.
            cairo_set_source_surface(cr, img, 0, -30);
            cairo_paint(cr);
            // Also lifts the clip, which would otherwise hide the panels that follow.
            cairo_restore(cr);
            cairo_surface_destroy(img);
        }
    }
    cairo_destroy(cr);
    std::string error;
    const bool ok = WritePng(sheet, file, error);
    cairo_surface_destroy(sheet);
    if (!ok) std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return ok ? 0 : 1;
}

// Draws the images at 1x into a grid of eight columns with a name strip under each. An image
// without a painter does not fail the sheet; its cell stays empty and its name is red.
int Sheet(const std::vector<Entry>& images, const std::string& file) {
    const double cell = 150;
    const double label = 24;
    const int cols = 8;
    // Rounds up so that a last, partly filled row is counted: 17 images give (17 + 7) / 8 = 3
    // rows.
    const int rows = static_cast<int>((images.size() + cols - 1) / cols);
    const int w = static_cast<int>(cols * cell);
    const int h = static_cast<int>(rows * (cell + label));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(sheet);
    // A checker shows what is transparent.
    for (int y = 0; y < h; y += 10) {
        for (int x = 0; x < w; x += 10) {
            const bool dark = ((x / 10) + (y / 10)) % 2 == 0;
            cairo_set_source_rgb(cr, dark ? 0.42 : 0.5, dark ? 0.4 : 0.48, dark ? 0.45 : 0.53);
            cairo_rectangle(cr, x, y, 10, 10);
            cairo_fill(cr);
        }
    }
    for (size_t i = 0; i < images.size(); ++i) {
        const Entry& e = images[i];
        // Column and row come from the remainder and the quotient: image 9 is in column 1 of row
        // 1, at (150, 174).
        const double cx = (i % cols) * cell;
        const double cy = (i / cols) * (cell + label);
        cairo_surface_t* img = Render(e, 1);
        if (img) {
            // Fits the image into the cell with at least 4 free on each side, but enlarges it no
            // more than twice. A 480 x 360 image shrinks to about 0.3; one of 30 x 30 would allow
            // 4.7 and is held at 2.
            const double k = std::min({(cell - 8) / e.width, (cell - 8) / e.height, 2.0});
            cairo_save(cr);
            cairo_translate(cr, cx + (cell - e.width * k) / 2, cy + (cell - e.height * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(img);
        }
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.07);
        cairo_rectangle(cr, cx, cy + cell, cell, label);
        cairo_fill(cr);
        // Leaves out the folder, up to the first slash, to save room; a path without a slash is
        // shown whole.
        std::string name = e.path.substr(e.path.find('/') == std::string::npos ? 0 : e.path.find('/') + 1);
        const double size = FitSize(cr, name, 10, cell - 4, Face::Regular);
        Text(cr, name, cx + cell / 2, cy + cell + 15, size, img ? Rgb{1, 1, 1} : Rgb{1, 0.2, 0.2},
             Align::Centre, Face::Regular);
    }
    cairo_destroy(cr);
    std::string error;
    const bool ok = WritePng(sheet, file, error);
    cairo_surface_destroy(sheet);
    if (!ok) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Reads the options, then runs one mode. Returns 2 for wrong usage, 1 when the work fails and 0 on
// success. Being apart from main, its locals are gone before main clears the caches.
static int Run(int argc, char** argv) {
    std::string out, manifest, sheet, only, atlases;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower limit of 1.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it. It fails when none is
        // left, and does not look at whether the value itself resembles an option.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string n;
        bool ok = true;
        if (a == "--out") {
            ok = value(out);
        } else if (a == "--manifest") {
            ok = value(manifest);
        } else if (a == "--sheet") {
            ok = value(sheet);
        } else if (a == "--rigs") {
            std::string file;
            if (!value(file)) ok = false;
            // This mode starts at once, as do --stages, --icons and --web-icons: they need no
            // manifest, and arguments after them are not read.
            if (ok) return Rigs(file);
        } else if (a == "--stages") {
            std::string file;
            if (!value(file)) ok = false;
            if (ok) return Stages(file);
        } else if (a == "--icons") {
            std::string dir;
            if (!value(dir)) ok = false;
            if (ok) return WriteIcons(dir);
        } else if (a == "--web-icons") {
            std::string dir;
            if (!value(dir)) ok = false;
            if (ok) return WriteWebIcons(dir);
        } else if (a == "--atlases") {
            ok = value(atlases);
        } else if (a == "--only") {
            ok = value(only);
        } else if (a == "--threads" && value(n)) {
            // atoi gives 0 for text that is not a number, which becomes 1 thread here. A missing
            // number makes the condition above false and ends in the usage message.
            threads = static_cast<unsigned>(std::max(1, std::atoi(n.c_str())));
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr,
                         "usage: artgen --out DIR --manifest FILE [--threads N] [--only TEXT]\n"
                         "       artgen --sheet FILE --manifest FILE [--only TEXT]\n");
            return 2;
        }
    }
    if (manifest.empty() || (out.empty() && sheet.empty() && atlases.empty())) {
        std::fprintf(stderr, "artgen: --manifest and one of --out, --sheet or --atlases are needed\n");
        return 2;
    }
    std::vector<Entry> images;
    std::string error;
    if (!ReadManifest(manifest, images, error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    if (!only.empty()) {
        // A plain, case-sensitive search anywhere in the path, folder included. It applies to the
        // sheet and the atlases as well as to drawing.
        std::erase_if(images, [&](const Entry& e) { return e.path.find(only) == std::string::npos; });
    }
    // When several outputs are given only one is made: the sheet comes first, then the atlases,
    // then the images.
    if (!sheet.empty()) return Sheet(images, sheet);
    if (!atlases.empty()) return PackAtlases(atlases, images, threads);
    return Generate(images, out, threads);
}

int main(int argc, char** argv) {
    const int status = Run(argc, argv);
    // Every surface and context is gone by now: hand back cairo's font caches, then fontconfig's,
    // so a leak checker sees only what the tool itself forgot.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}
