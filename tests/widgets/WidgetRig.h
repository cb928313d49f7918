#pragma once
#include <filesystem>
#include <fstream>
#include <vector>

#include "../platform/TestRuntime.h"

namespace bm::test {

/// Writes the header of a PNG of the given pixel size (enough for the headless image store).
inline void WritePng(const std::string& path, uint32_t w, uint32_t h) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
    b.resize(b.size() + 9, 0);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace bm::test
