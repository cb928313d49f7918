/*
 * Parses two tab-separated tables into one map from variant file to its place in an atlas page,
 * which lookups then read. The index is read first, because a mesh line is attached only to an
 * entry already in the map. A malformed line is skipped alone and the rest still load.
 */
#include "platform/AtlasIndex.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace bm {

bool AtlasIndex::Load(const std::string& assetsDir) {
    // Cleared before the file is opened, so a failed reload leaves no places from an earlier one.
    places_.clear();
    // With an empty assetsDir the path stays relative, without a leading slash.
    std::ifstream in((assetsDir.empty() ? std::string() : assetsDir + "/") + "atlases/index.tsv");
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (cells.size() != 12) continue;
        AtlasPlace p;
        p.page = cells[1];
        int* numbers[] = {&p.x, &p.y, &p.w, &p.h, &p.left, &p.top, &p.fullW, &p.fullH, &p.pageW, &p.pageH};
        bool ok = true;
        for (size_t i = 0; i < 10 && ok; ++i) {
            char* end = nullptr;
            const long v = std::strtol(cells[i + 2].c_str(), &end, 10);
            // The cap of 65536 keeps sums such as p.x + p.w at 131072 or less, well within int.
            ok = end && *end == '\0' && v >= 0 && v <= 1 << 16;
            *numbers[i] = static_cast<int>(v);
        }
        // A place that does not fit its page or its image is ignored: the file then draws alone.
        ok = ok && p.w > 0 && p.h > 0 && p.x + p.w <= p.pageW && p.y + p.h <= p.pageH &&
             p.left + p.w <= p.fullW && p.top + p.h <= p.fullH;
        // A repeated name keeps its last valid line.
        if (ok) places_[cells[0]] = p;
    }
    // member, then x0 y0 x1 y1 of each part in the member's pixels, inside its kept box
    std::ifstream meshes((assetsDir.empty() ? std::string() : assetsDir + "/") + "atlases/meshes.tsv");
    while (std::getline(meshes, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        auto it = places_.find(line.substr(0, tab));
        if (it == places_.end()) continue;
        AtlasPlace& p = it->second;
        std::vector<long> v;
        std::stringstream numbers(line.substr(tab + 1));
        for (long n = 0; numbers >> n;) v.push_back(n);
        // Whole parts only, every number read, each part within the kept box; else no mesh.
        bool ok = numbers.eof() && !v.empty() && v.size() % 4 == 0;
        std::vector<MeshRect> mesh;
        for (size_t i = 0; ok && i < v.size(); i += 4) {
            const long x0 = v[i], y0 = v[i + 1], x1 = v[i + 2], y1 = v[i + 3];
            // With left 10 and w 20, x0 must be at least 10 and x1 at most 30. One bad part ends
            // the loop and drops the line's whole mesh.
            ok = x0 >= p.left && y0 >= p.top && x1 <= p.left + p.w && y1 <= p.top + p.h && x0 < x1 && y0 < y1;
            if (ok)
                mesh.push_back(MeshRect{static_cast<uint16_t>(x0), static_cast<uint16_t>(y0),
                                        static_cast<uint16_t>(x1), static_cast<uint16_t>(y1)});
        }
        if (ok) p.mesh = std::move(mesh);
    }
    // An index that opens but yields no valid place also counts as failure; meshes don't affect
    // the result.
    return !places_.empty();
}

const AtlasPlace* AtlasIndex::Find(const std::string& variantFile) const {
    auto it = places_.find(variantFile);
    // Points into the map, so the next Load invalidates it.
    return it == places_.end() ? nullptr : &it->second;
}

}  // namespace bm
