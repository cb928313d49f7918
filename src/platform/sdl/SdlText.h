#pragma once
// Text in the game's two faces through SDL_ttf. Sizes are logical points; the renderer asks for
// pixels at the size the text is shown, so text stays sharp at any window size.

#include <string>
#include <vector>

#include "platform/Services.h"

struct SDL_Surface;
struct _TTF_Font;

namespace bm {

class SdlText : public TextMetrics {
  public:
    /// Reads fonts/LiberationSans-Italic.ttf and fonts/LiberationSans-BoldItalic.ttf from the
    /// assets folder once. console may be null.
    explicit SdlText(const std::string& assetsDir, Console* console = nullptr);
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    void Measure(const std::string& text, const std::string& face, float size, float& width,
                 float& height) const override;

    /// White text at a pixel size, for tinting by vertex colour; the caller frees it. nullptr for
    /// an empty string or a face whose font could not be read.
    SDL_Surface* Render(const std::string& text, const std::string& face, int pixelSize) const;
    /// Both fonts were read.
    bool Ready() const;

  private:
    struct Face {
        std::vector<char> data;        // the fonts read from here for their lifetime
        _TTF_Font* measure = nullptr;  // one fixed size, so its glyph metrics stay cached
        _TTF_Font* render = nullptr;   // resized to what is drawn
        mutable int renderSize = 0;
    };
    const Face* FaceFor(const std::string& face) const;

    Face italic_, boldItalic_;
    bool ttfStarted_ = false;
};

}  // namespace bm
