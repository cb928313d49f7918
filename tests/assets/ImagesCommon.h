#pragma once
// Helpers of the image tests: the manifest's image rows, pixel sizes read from file headers, and
// images decoded to RGBA for looking at their pixels.

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace imagetest {

struct Row {
    std::string path;
    std::optional<double> width;  // logical size, when the manifest states one
    std::optional<double> height;
};

inline std::vector<Row> ManifestImages() {
    std::ifstream in(BM_MANIFEST);
    std::vector<Row> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> cols;
        std::istringstream row(line);
        std::string col;
        while (std::getline(row, col, '\t')) cols.push_back(col);
        while (cols.size() < 4) cols.emplace_back();
        if (cols[1] != "image") continue;
        Row r{cols[0], std::nullopt, std::nullopt};
        if (!cols[2].empty() && !cols[3].empty()) {
            r.width = std::stod(cols[2]);
            r.height = std::stod(cols[3]);
        }
        rows.push_back(r);
    }
    return rows;
}

inline std::string Variant(const std::string& path, int scale) {
    if (scale == 1) return path;
    const size_t dot = path.rfind('.');
    return path.substr(0, dot) + "@" + std::to_string(scale) + path.substr(dot);
}

inline int Pixels(double logical, int scale) { return static_cast<int>(std::lround(logical * scale)); }

struct Dim {
    int w = 0;
    int h = 0;
    std::string format;  // "png", "jpg" or "" when unreadable
};

/// Reads the pixel size from a PNG's IHDR or a JPEG's start-of-frame marker.
inline Dim ReadDim(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Dim dim;
    auto be16 = [&](size_t i) { return (d[i] << 8) | d[i + 1]; };
    auto be32 = [&](size_t i) {
        return static_cast<int>((uint32_t(d[i]) << 24) | (d[i + 1] << 16) | (d[i + 2] << 8) | d[i + 3]);
    };
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (d.size() >= 24 && std::equal(kPng, kPng + 8, d.begin())) {
        dim = {be32(16), be32(20), "png"};
        return dim;
    }
    if (d.size() >= 4 && d[0] == 0xff && d[1] == 0xd8) {
        size_t i = 2;
        while (i + 9 < d.size()) {
            if (d[i] != 0xff) return dim;
            const int marker = d[i + 1];
            const int len = be16(i + 2);
            if (marker == 0xc0 || marker == 0xc1 || marker == 0xc2) {
                dim = {be16(i + 7), be16(i + 5), "jpg"};
                return dim;
            }
            i += 2 + static_cast<size_t>(len);
        }
    }
    return dim;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

/// An image of the build's assets as 32-bit RGBA in memory (R in the lowest byte); null when unreadable.
inline Surface Load(const std::string& rel) {
    SDL_Surface* raw = IMG_Load((std::string(BM_ASSETS_DIR) + "/" + rel).c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    return Surface(rgba);
}

}  // namespace imagetest
