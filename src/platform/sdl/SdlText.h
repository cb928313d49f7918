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
    /// assets folder once. A face whose file cannot be read takes the other face's, else a font of
    /// the system's (looked for in fontDirs), else the game's own built-in letters; the console
    /// says so in one line. console may be null.
    explicit SdlText(const std::string& assetsDir, Console* console = nullptr,
                     const std::vector<std::string>& fontDirs = SystemFontDirs());
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    void Measure(const std::string& text, const std::string& face, float size, float& width,
                 float& height) const override;

    /// White text at a pixel size, for tinting by vertex colour; the caller frees it. nullptr for
    /// an empty string or a face whose font could not be read.
    SDL_Surface* Render(const std::string& text, const std::string& face, int pixelSize) const;
    /// Both fonts were read from the assets.
    bool Ready() const;
    /// Where the text of a face comes from when its own font is missing: a font file's path, or
    /// "built-in" for the game's own letters; empty while the face has its own font.
    std::string FallbackOf(const std::string& face) const;
    /// The folders where the system keeps its fonts.
    static std::vector<std::string> SystemFontDirs();

  private:
    struct Face {
        std::vector<char> data;        // the fonts read from here for their lifetime
        _TTF_Font* measure = nullptr;  // one fixed size, so its glyph metrics stay cached
        _TTF_Font* render = nullptr;   // resized to what is drawn
        mutable int renderSize = 0;
        bool own = false;      // the assets' own font
        bool builtIn = false;  // no font file at all: the game's letters
        std::string fallback;  // the file used instead of the own one
    };
    bool Open(Face& face, const std::string& path);
    const Face* FaceFor(const std::string& face) const;

    Face italic_, boldItalic_;
    bool ttfStarted_ = false;
};

}  // namespace bm
