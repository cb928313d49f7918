#pragma once
// A runtime on the headless backend in a fresh temporary documents folder.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Runtime.h"
#include "platform/headless/Headless.h"

namespace bm::test {

inline std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bm-plat-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made != nullptr ? std::string(made) : std::string();
}

struct TempDir {
    std::string path = MakeTempDir();
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct HeadlessRig {
    TempDir docs;
    TempDir assets;
    HeadlessBackend hb{docs.path, assets.path};
    Runtime rt{hb.Get()};

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) rt.Tick();
    }
    /// A shown image of a given size centred at (x, y), in the stage.
    ImageRef Box(Group* parent, float x, float y, float w, float h) {
        ImageRef img = rt.NewImage(parent != nullptr ? parent : &rt.Stage(), "box.png", w, h);
        img->SetPosition(x, y);
        return img;
    }
};

}  // namespace bm::test
