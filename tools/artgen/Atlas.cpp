// Texture atlases: after the images are drawn, the ones drawn together are packed into pages, one
// set per enemy kind's rig, the HUD, each menu folder and the field's marks and props, at 1x, "@2"
// and "@3". Each image is trimmed to its drawn pixels (plus one clear pixel, so filtering at the
// trimmed edge matches the untrimmed image) and surrounded by a gutter that repeats its edge
// pixels, so a filtered edge never picks up a neighbour. The pages, atlases/index.tsv, the masks'
// alpha (atlases/*.pgm) and the parts worth drawing of large sparse images (atlases/meshes.tsv)
// are all that is written; the single images stay for the tools and tests that read them.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Artgen.h"
#include "battle/enemies/RigData.h"

namespace fs = std::filesystem;

namespace artgen {
namespace {

constexpr int kMaxPage = 4096;
// Gutter of repeated edge pixels around each packed image.
constexpr int kPad = 2;
// Images bigger than this stay single textures (full-screen art fills a page on its own).
constexpr int kMaxPackedSide = 2048;
constexpr long kMaxPackedArea = 2048L * 1024L;
// Outside the rigs, art over half the screen (backdrops, previews, the credits roll) is shown one
// at a time: packed, it would only make every page of its screen larger.
constexpr long kMaxMenuArea = 480L * 320L / 2;

struct Member {
    std::string file;  // variant file, relative to the assets folder
    cairo_surface_t* surface = nullptr;
    int w = 0, h = 0;                              // full pixel size
    int left = 0, top = 0, right = 0, bottom = 0;  // kept box: [left, right) x [top, bottom)
    int pageX = 0, pageY = 0, page = 0;
    int base = 0;  // index of its base file in the job
    int KeptW() const { return right - left; }
    int KeptH() const { return bottom - top; }
};

struct Job {
    std::string group;
    int scale = 1;
    std::vector<std::string> files;
};

/// Which atlas a base file belongs to; empty for one drawn alone.
std::string GroupOf(const std::string& base) {
    if (base.size() < 4 || base.substr(base.size() - 4) != ".png") return {};
    const size_t slash = base.find('/');
    if (slash == std::string::npos) return {};
    const std::string folder = base.substr(0, slash), name = base.substr(slash + 1);
    if (folder == "EnemyGraphics") {
        for (const bm::rig::KindRig& kind : bm::rig::Kinds()) {
            if (name.rfind(std::string(kind.name), 0) == 0) return std::string(kind.name);
        }
        return {};
    }
    if (name.size() > 6 && name.substr(name.size() - 6) == "BG.png") return {};
    if (folder == "ParticleGraphics" || folder == "PropGraphics") return "Field";
    if (folder == "HUDGraphics") return "HUD";
    if (folder == "Interface") {
        // The loading screen shows one tip at a time.
        if (name.rfind("Tip", 0) == 0) return {};
        if (name.rfind("Credits", 0) == 0) return "Credits";
        return folder;
    }
    for (const char* menu : {"LevelSelectGraphics", "Options", "ShopGraphics", "SetupGraphics"}) {
        if (folder == menu) return folder;
    }
    return {};
}

std::string Variant(const std::string& base, int scale) {
    if (scale == 1) return base;
    const size_t dot = base.rfind('.');
    return base.substr(0, dot) + "@" + std::to_string(scale) + base.substr(dot);
}

/// The box of pixels with any alpha, grown by one clear pixel where the image has room.
void Trim(Member& m) {
    cairo_surface_flush(m.surface);
    const unsigned char* data = cairo_image_surface_get_data(m.surface);
    const int stride = cairo_image_surface_get_stride(m.surface);
    int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
    for (int y = 0; y < m.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < m.w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {  // nothing drawn: keep one pixel
        x0 = y0 = 0;
        x1 = y1 = 0;
    }
    m.left = std::max(0, x0 - 1);
    m.top = std::max(0, y0 - 1);
    m.right = std::min(m.w, x1 + 2);
    m.bottom = std::min(m.h, y1 + 2);
}

// A kept box at least this large (in 1x pixels) may be drawn as a mesh of the cells that hold any
// alpha, when that saves enough of its area in every variant.
constexpr long kMinMeshArea = 96L * 96L;
constexpr double kMaxMeshShare = 0.7;
constexpr int kMeshCell = 8;  // 1x pixels a side, the same cells in every variant
constexpr size_t kMaxMeshParts = 40;

/// Which cells of one variant hold any alpha within one pixel (a filtered edge reads its
/// neighbours), on the grid every variant of the image shares.
struct MeshCells {
    std::string base, file;
    int scale = 1;
    int left = 0, top = 0, right = 0, bottom = 0;  // the variant's kept box
    int columns = 0, rows = 0;
    std::vector<uint8_t> need;
};

MeshCells CellsOf(const Member& m, const std::string& base, int scale) {
    MeshCells c;
    c.base = base;
    c.file = m.file;
    c.scale = scale;
    c.left = m.left;
    c.top = m.top;
    c.right = m.right;
    c.bottom = m.bottom;
    const int cell = kMeshCell * scale;
    c.columns = (m.w + cell - 1) / cell;
    c.rows = (m.h + cell - 1) / cell;
    c.need.assign(static_cast<size_t>(c.columns) * c.rows, 0);
    const unsigned char* data = cairo_image_surface_get_data(m.surface);
    const int stride = cairo_image_surface_get_stride(m.surface);
    for (int y = 0; y < m.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < m.w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            // The cells whose pixels, or whose one-pixel border, this pixel is.
            for (int cy = (y - 1) / cell; cy <= (y + 1) / cell; ++cy) {
                for (int cx = (x - 1) / cell; cx <= (x + 1) / cell; ++cx) {
                    if (cx >= 0 && cy >= 0 && cx < c.columns && cy < c.rows)
                        c.need[static_cast<size_t>(cy) * c.columns + cx] = 1;
                }
            }
        }
    }
    return c;
}

/// The mesh lines of every image whose variants all save enough: the cells any variant needs,
/// runs of them along each row, equal runs of adjacent rows merged, each part cut to the
/// variant's kept box. One shape for every variant, so each draws the same number of parts.
std::vector<std::string> MeshLines(std::vector<MeshCells> all) {
    std::map<std::string, std::vector<const MeshCells*>> byBase;
    for (const MeshCells& c : all) byBase[c.base].push_back(&c);
    std::vector<std::string> lines;
    for (const auto& [base, variants] : byBase) {
        const MeshCells* one = nullptr;
        for (const MeshCells* c : variants) one = c->scale == 1 ? c : one;
        if (!one) continue;
        if (static_cast<long>(one->right - one->left) * (one->bottom - one->top) < kMinMeshArea) continue;
        const int columns = one->columns, rows = one->rows;
        std::vector<uint8_t> need(static_cast<size_t>(columns) * rows, 0);
        bool same = true;
        for (const MeshCells* c : variants) {
            same = same && c->columns == columns && c->rows == rows;
            if (!same) break;
            for (size_t i = 0; i < need.size(); ++i) need[i] |= c->need[i];
        }
        if (!same) continue;
        // Parts in cells: x0, y0, x1, y1.
        std::vector<std::array<int, 4>> parts, open;
        for (int y = 0; y < rows; ++y) {
            std::vector<std::pair<int, int>> runs;
            for (int x = 0; x < columns; ++x) {
                if (!need[static_cast<size_t>(y) * columns + x]) continue;
                if (!runs.empty() && runs.back().second == x) {
                    runs.back().second = x + 1;
                } else {
                    runs.push_back({x, x + 1});
                }
            }
            std::vector<std::array<int, 4>> next;
            for (const auto& [x0, x1] : runs) {
                auto it = std::find_if(open.begin(), open.end(),
                                       [&](const std::array<int, 4>& p) { return p[0] == x0 && p[2] == x1; });
                if (it != open.end()) {
                    (*it)[3] = y + 1;
                    next.push_back(*it);
                    open.erase(it);
                } else {
                    next.push_back({x0, y, x1, y + 1});
                }
            }
            parts.insert(parts.end(), open.begin(), open.end());
            open = std::move(next);
        }
        parts.insert(parts.end(), open.begin(), open.end());
        if (parts.empty() || parts.size() > kMaxMeshParts) continue;
        std::vector<std::string> mine;
        for (const MeshCells* c : variants) {
            const int cell = kMeshCell * c->scale;
            std::string line = c->file + '\t';
            long area = 0;
            bool ok = true;
            for (const auto& p : parts) {
                const int x0 = std::max(c->left, p[0] * cell), y0 = std::max(c->top, p[1] * cell);
                const int x1 = std::min(c->right, p[2] * cell), y1 = std::min(c->bottom, p[3] * cell);
                ok = ok && x0 < x1 && y0 < y1;
                area += static_cast<long>(x1 - x0) * (y1 - y0);
                line += std::to_string(x0) + ' ' + std::to_string(y0) + ' ' + std::to_string(x1) + ' ' +
                        std::to_string(y1) + ' ';
            }
            const long kept = static_cast<long>(c->right - c->left) * (c->bottom - c->top);
            ok = ok && area <= kMaxMeshShare * kept;
            if (!ok) {
                mine.clear();
                break;
            }
            line.pop_back();
            mine.push_back(line);
        }
        lines.insert(lines.end(), mine.begin(), mine.end());
    }
    return lines;
}

/// Shelf packing, tallest first, at one page width; returns the pages' sizes.
std::vector<std::pair<int, int>> PackAt(const std::vector<Member*>& order, int width) {
    std::vector<std::pair<int, int>> pages;
    int x = 0, y = 0, shelf = 0, page = 0;
    pages.push_back({width, 0});
    for (Member* m : order) {
        const int w = m->KeptW() + 2 * kPad, h = m->KeptH() + 2 * kPad;
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + h > kMaxPage) {
            ++page;
            pages.push_back({width, 0});
            x = y = shelf = 0;
        }
        m->page = page;
        m->pageX = x + kPad;
        m->pageY = y + kPad;
        x += w;
        shelf = std::max(shelf, h);
        pages.back().second = std::max(pages.back().second, y + h);
    }
    return pages;
}

/// The page width (a multiple of 16 from the widest image up) that needs the fewest pages and,
/// among those, wastes the least area.
std::vector<std::pair<int, int>> Pack(std::vector<Member>& members) {
    std::vector<Member*> order;
    int widest = 0;
    for (Member& m : members) {
        order.push_back(&m);
        widest = std::max(widest, m.KeptW() + 2 * kPad);
    }
    std::stable_sort(order.begin(), order.end(), [](const Member* a, const Member* b) {
        return a->KeptH() != b->KeptH() ? a->KeptH() > b->KeptH() : a->KeptW() > b->KeptW();
    });
    int best = 0;
    long bestArea = 0;
    size_t bestPages = 0;
    for (int width = (widest + 15) / 16 * 16; width <= kMaxPage; width += 16) {
        long area = 0;
        const auto pages = PackAt(order, width);
        for (const auto& [w, h] : pages) area += static_cast<long>(w) * h;
        if (best == 0 || pages.size() < bestPages || (pages.size() == bestPages && area < bestArea)) {
            best = width;
            bestArea = area;
            bestPages = pages.size();
        }
    }
    return PackAt(order, best);
}

bool BuildJob(const fs::path& dir, const Job& job, std::vector<std::string>& index,
              std::vector<MeshCells>& meshes, std::string& error) {
    std::vector<Member> members;
    for (size_t b = 0; b < job.files.size(); ++b) {
        const std::string& base = job.files[b];
        Member m;
        m.base = static_cast<int>(b);
        m.file = Variant(base, job.scale);
        m.surface = cairo_image_surface_create_from_png((dir / m.file).c_str());
        if (cairo_surface_status(m.surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(m.surface);
            continue;  // this variant is not drawn: the store falls back to a smaller one
        }
        m.w = cairo_image_surface_get_width(m.surface);
        m.h = cairo_image_surface_get_height(m.surface);
        Trim(m);
        const bool rig = base.rfind("EnemyGraphics/", 0) == 0;
        const long area1x = static_cast<long>(m.w) * m.h / (job.scale * job.scale);
        if (m.KeptW() > kMaxPackedSide || m.KeptH() > kMaxPackedSide ||
            static_cast<long>(m.KeptW()) * m.KeptH() > kMaxPackedArea || (!rig && area1x > kMaxMenuArea)) {
            cairo_surface_destroy(m.surface);
            continue;
        }
        members.push_back(m);
    }
    if (members.empty()) return true;
    const auto pages = Pack(members);
    bool ok = true;
    for (size_t p = 0; p < pages.size() && ok; ++p) {
        cairo_surface_t* page =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pages[p].first, pages[p].second);
        cairo_t* cr = cairo_create(page);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (const Member& m : members) {
            if (m.page != static_cast<int>(p)) continue;
            // The kept box with its gutter: the edge pixels repeat outwards.
            cairo_surface_t* kept =
                cairo_surface_create_for_rectangle(m.surface, m.left, m.top, m.KeptW(), m.KeptH());
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(kept);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
            cairo_matrix_t shift;
            cairo_matrix_init_translate(&shift, -m.pageX, -m.pageY);
            cairo_pattern_set_matrix(pattern, &shift);
            cairo_set_source(cr, pattern);
            cairo_rectangle(cr, m.pageX - kPad, m.pageY - kPad, m.KeptW() + 2 * kPad, m.KeptH() + 2 * kPad);
            cairo_fill(cr);
            cairo_pattern_destroy(pattern);
            cairo_surface_destroy(kept);
        }
        cairo_destroy(cr);
        const std::string pageFile =
            Variant("atlases/" + job.group + "-" + std::to_string(p) + ".png", job.scale);
        ok = WritePng(page, (dir / pageFile).string(), error);
        cairo_surface_destroy(page);
        for (const Member& m : members) {
            if (m.page != static_cast<int>(p)) continue;
            // member, page, kept box in the page, its offset in the member, member size, page size
            index.push_back(m.file + '\t' + pageFile + '\t' + std::to_string(m.pageX) + '\t' +
                            std::to_string(m.pageY) + '\t' + std::to_string(m.KeptW()) + '\t' +
                            std::to_string(m.KeptH()) + '\t' + std::to_string(m.left) + '\t' +
                            std::to_string(m.top) + '\t' + std::to_string(m.w) + '\t' + std::to_string(m.h) +
                            '\t' + std::to_string(pages[p].first) + '\t' + std::to_string(pages[p].second));
            meshes.push_back(CellsOf(m, job.files[static_cast<size_t>(m.base)], job.scale));
        }
    }
    for (Member& m : members) cairo_surface_destroy(m.surface);
    return ok;
}

/// The alpha of a mask image as an 8-bit PGM beside the pages, for readers without a PNG decoder
/// (the harness clips through masks as the window does).
bool WriteMaskAlpha(const fs::path& dir, const std::string& base, std::string& error) {
    cairo_surface_t* s = cairo_image_surface_create_from_png((dir / base).c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        error = "cannot read " + base;
        return false;
    }
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const fs::path file = dir / "atlases" / (base.substr(0, base.rfind('.')) + ".pgm");
    std::ofstream out(file, std::ios::binary);
    out << "P5\n" << w << ' ' << h << "\n255\n";
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) out.put(static_cast<char>(row[x] >> 24));
    }
    cairo_surface_destroy(s);
    if (!out.flush()) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace

int PackAtlases(const std::string& assetsDir, const std::vector<Entry>& images, unsigned threads) {
    const fs::path dir(assetsDir);
    std::error_code ec;
    fs::remove_all(dir / "atlases", ec);
    fs::create_directories(dir / "atlases", ec);
    if (ec) {
        std::fprintf(stderr, "artgen: cannot create %s: %s\n", (dir / "atlases").c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::map<std::string, std::vector<std::string>> groups;
    for (const Entry& e : images) {
        if (std::string g = GroupOf(e.path); !g.empty()) groups[g].push_back(e.path);
    }
    std::vector<Job> jobs;
    for (const auto& [group, files] : groups) {
        for (int scale : {3, 2, 1}) jobs.push_back({group, scale, files});
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::vector<std::string> index;
    std::vector<MeshCells> meshes;
    auto worker = [&] {
        for (;;) {
            const size_t i = next.fetch_add(1);
            if (i >= jobs.size() || failed) return;
            std::vector<std::string> lines;
            std::vector<MeshCells> meshLines;
            std::string error;
            const bool ok = BuildJob(dir, jobs[i], lines, meshLines, error);
            std::lock_guard lock(mutex);
            if (!ok) {
                std::fprintf(stderr, "artgen: %s\n", error.c_str());
                failed = true;
            }
            index.insert(index.end(), lines.begin(), lines.end());
            meshes.insert(meshes.end(), meshLines.begin(), meshLines.end());
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    if (failed) return 1;
    for (const Entry& e : images) {
        if (e.path.find('/') != std::string::npos || e.path.find("Mask") == std::string::npos) continue;
        std::string error;
        if (!WriteMaskAlpha(dir, e.path, error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
    }
    std::sort(index.begin(), index.end());
    const fs::path file = dir / "atlases" / "index.tsv";
    {
        std::ofstream out(file.string() + ".tmp");
        out << "# member\tpage\tx\ty\tw\th\tleft\ttop\tfull_w\tfull_h\tpage_w\tpage_h\n";
        for (const std::string& line : index) out << line << '\n';
        if (!out.flush()) {
            std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    std::vector<std::string> meshLines = MeshLines(std::move(meshes));
    std::sort(meshLines.begin(), meshLines.end());
    {
        const fs::path meshFile = dir / "atlases" / "meshes.tsv";
        std::ofstream out(meshFile);
        out << "# member\tx0 y0 x1 y1 of each part worth drawing, in the member's pixels\n";
        for (const std::string& line : meshLines) out << line << '\n';
        if (!out.flush()) {
            std::fprintf(stderr, "artgen: cannot write %s\n", meshFile.c_str());
            return 1;
        }
    }
    fs::rename(file.string() + ".tmp", file, ec);
    if (ec) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", file.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace artgen
