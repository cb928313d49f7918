/*
 * Measures and rasterises UTF-8 strings with SDL_ttf, from two font files read into memory at
 * construction. Each face is opened twice over the same bytes: one font stays at a fixed size for
 * measuring, the other is resized to whatever is rendered. Measured sizes are scaled from the
 * fixed size, so they can differ a little from the pixels of a rendering.
 */
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace bm {
namespace {

// Metrics are taken at this pixel size and scaled, so that whole-pixel rounding stays small.
constexpr int kMeasurePixels = 128;
constexpr int kMaxPixelSize = 512;

bool ReadWhole(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable, so no font is opened over zero bytes.
    return !out.empty();
}

size_t Utf8Length(const std::string& s) {
    // Skips continuation bytes (10xxxxxx): an e with an acute accent is C3 A9, of which only C3
    // counts.
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

SdlText::SdlText(const std::string& assetsDir, Console* console) {
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) {
        if (console) console->Log(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
        return;
    }
    const std::string folder = assetsDir.empty() ? "fonts/" : assetsDir + "/fonts/";
    struct Source {
        Face* face;
        const char* file;
    };
    for (const Source& s : {Source{&italic_, "LiberationSans-Italic.ttf"},
                            Source{&boldItalic_, "LiberationSans-BoldItalic.ttf"}}) {
        if (ReadWhole(folder + s.file, s.face->data)) {
            const int bytes = static_cast<int>(s.face->data.size());
            // The 1 makes SDL_ttf close the stream with the font. The bytes stay in data, which
            // must not change while the font is open.
            s.face->measure =
                TTF_OpenFontRW(SDL_RWFromConstMem(s.face->data.data(), bytes), 1, kMeasurePixels);
            s.face->render = TTF_OpenFontRW(SDL_RWFromConstMem(s.face->data.data(), bytes), 1, 12);
            s.face->renderSize = 12;
        }
        if ((!s.face->measure || !s.face->render) && console)
            console->Log(std::string("missing font: fonts/") + s.file);
    }
}

SdlText::~SdlText() {
    for (Face* f : {&italic_, &boldItalic_}) {
        // Fonts close before TTF_Quit, and their bytes go later still, with the members.
        if (f->measure) TTF_CloseFont(f->measure);
        if (f->render) TTF_CloseFont(f->render);
    }
    if (ttfStarted_) TTF_Quit();
}

bool SdlText::Ready() const {
    return italic_.measure && italic_.render && boldItalic_.measure && boldItalic_.render;
}

const SdlText::Face* SdlText::FaceFor(const std::string& face) const {
    // Any other face name draws in the plain oblique.
    const Face* f = face == "Helvetica-BoldOblique" ? &boldItalic_ : &italic_;
    return f->measure && f->render ? f : nullptr;
}

void SdlText::Measure(const std::string& text, const std::string& face, float size, float& width,
                      float& height) const {
    const Face* f = size > 0 ? FaceFor(face) : nullptr;
    // Five characters at 20 points get a box of 50 x 23.
    if (!f) {
        // No font: a rough box so layout still works.
        width = 0.5f * size * static_cast<float>(Utf8Length(text));
        height = 1.15f * size;
        return;
    }
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(f->measure, text.c_str(), &w, &h);
    // A string 640 pixels wide at 128 measures 640 x 20 / 128 = 100 at 20 points. An empty one is
    // 0 wide but keeps the line height.
    width = static_cast<float>(w) * size / kMeasurePixels;
    height = static_cast<float>(TTF_FontHeight(f->measure)) * size / kMeasurePixels;
}

SDL_Surface* SdlText::Render(const std::string& text, const std::string& face, int pixelSize) const {
    if (text.empty()) return nullptr;
    const Face* f = FaceFor(face);
    if (!f) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // A new size drops the font's cached glyphs, so it is set only when it differs.
    if (f->renderSize != pixelSize) {
        TTF_SetFontSize(f->render, pixelSize);
        f->renderSize = pixelSize;
    }
    return TTF_RenderUTF8_Blended(f->render, text.c_str(), SDL_Color{255, 255, 255, 255});
}

}  // namespace bm
