#pragma once
// Drawing without a window: SDL's software renderer on a surface, for screenshots from the
// harness and tests. The same draw list and renderer as the window, so both look the same.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bm {

class Group;
class ImageStore;
class TextMetrics;
class Console;
class Runtime;
class SdlImageStore;

class SdlOffscreen {
  public:
    /// Output of width x height pixels; images in the variant of that size (960 x 640: "@2").
    /// useAtlases false draws every image from its own file (to compare against).
    explicit SdlOffscreen(std::string assetsDir, int width = 960, int height = 640,
                          Console* console = nullptr, bool useAtlases = true);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    /// False when SDL could not make the surface or renderer (then nothing draws).
    bool Ok() const;
    int Width() const;
    int Height() const;

    /// This offscreen's services, for a runtime built on them (tests). A tree built on another
    /// backend (the headless one) draws too: its images are looked up again by file name.
    ImageStore& Images();
    SdlImageStore& SdlImages();
    TextMetrics& Text();

    /// Draws the stage into the surface.
    bool Draw(const Group& stage);
    /// Draws the stage and writes it as a PNG.
    bool Screenshot(const Group& stage, const std::string& pngPath);
    /// 0xRRGGBBAA of a pixel of the last drawing.
    uint32_t PixelAt(int x, int y) const;
    /// Every pixel of the last drawing, row by row, as PixelAt gives them.
    std::vector<uint32_t> Pixels() const;
    /// Geometry calls of the last drawing.
    int LastBatchCount() const;
    /// Vertices of the last drawing's draw list.
    int LastVertexCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// One-off screenshot of the runtime's stage; builds an offscreen each time (loading every image
/// again), so a caller that takes many keeps an SdlOffscreen instead.
bool SaveScreenshot(Runtime& rt, const std::string& assetsDir, const std::string& pngPath, int width = 960,
                    int height = 640);

}  // namespace bm
