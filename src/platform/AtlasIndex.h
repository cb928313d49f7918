#pragma once
// The atlases artgen packs (assets/atlases/index.tsv): for each packed variant file, the page
// that holds it and where. Both image stores read it, so the harness batches as the window does.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Services.h"

namespace bm {

struct AtlasPlace {
    std::string page;  // page variant file ("atlases/Basic-0@2.png")
    int x = 0, y = 0;  // kept box in the page, pixels
    int w = 0, h = 0;
    int left = 0, top = 0;     // where the kept box starts in the image
    int fullW = 0, fullH = 0;  // the image's pixel size
    int pageW = 0, pageH = 0;
    /// The parts of a large sparse image worth drawing (atlases/meshes.tsv); empty: the kept box.
    std::vector<MeshRect> mesh;
};

class AtlasIndex {
  public:
    /// Reads assetsDir/atlases/index.tsv and the meshes beside it; false (and empty) when there is
    /// no index or it is unreadable. Assets without meshes.tsv draw every kept box whole.
    bool Load(const std::string& assetsDir);
    /// The place of a variant file ("EnemyGraphics/BasicAltBody@2.png"), or nullptr.
    const AtlasPlace* Find(const std::string& variantFile) const;
    bool Empty() const { return places_.empty(); }

  private:
    std::unordered_map<std::string, AtlasPlace> places_;
};

}  // namespace bm
