#pragma once
// Small fixtures for the SDL backend tests: a scratch folder and generated image and sound files.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bm::test {

class ScratchDir {
  public:
    ScratchDir() {
        std::random_device rd;
        // Two random numbers in the name keep the folders of tests that run at the same time
        // apart.
        path_ = std::filesystem::temp_directory_path() /
                ("bm-sdl-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        // With an error_code, remove_all reports a failed removal instead of throwing. An
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

/// The two faces the game uses, copied from the system's Liberation fonts into dir/fonts.
inline void CopyFonts(const ScratchDir& dir) {
    std::filesystem::create_directories(dir.File("fonts"));
    for (const char* f : {"LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"}) {
        // Without options copy_file throws when the source is missing or the target already
        // exists, so this can run only once for each folder.
        std::filesystem::copy_file(std::string("/usr/share/fonts/truetype/liberation/") + f,
                                   dir.File(std::string("fonts/") + f));
    }
}

/// Colour of a pixel as 0xRRGGBBAA from (x, y).
using PixelFn = std::function<uint32_t(int x, int y)>;

inline bool WriteImage(const std::string& path, int w, int h, const PixelFn& pixel) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        // The pitch is the row length in bytes and may be more than w * 4, so each row start is
        // worked out from it.
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            const uint32_t c = pixel(x, y);
            // RGBA32 fixes the order of the bytes in memory on every host, so they are written one
            // by one: 0xff0000ff becomes ff 00 00 ff, opaque red.
            row[x * 4 + 0] = static_cast<uint8_t>(c >> 24);
            row[x * 4 + 1] = static_cast<uint8_t>(c >> 16);
            row[x * 4 + 2] = static_cast<uint8_t>(c >> 8);
            row[x * 4 + 3] = static_cast<uint8_t>(c);
        }
    }
    // The check is case-sensitive and knows only ".jpg"; other endings, ".jpeg" included, are
    // written as PNG. JPEG keeps no alpha and is lossy, so exact colours need PNG.
    const bool jpg = path.size() > 4 && path.substr(path.size() - 4) == ".jpg";
    const int rc = jpg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

inline bool WriteSolid(const std::string& path, int w, int h, uint32_t rgba) {
    return WriteImage(path, w, h, [rgba](int, int) { return rgba; });
}

/// A mono 16-bit sine of the given length.
inline bool WriteWav(const std::string& path, int ms, int rate = 22050) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // 100 ms at 22050 Hz gives 2205 samples. The product is made before the division and has to
    // fit 32 bits, which at this rate allows about 194 seconds.
    const uint32_t samples = static_cast<uint32_t>(rate) * static_cast<uint32_t>(ms) / 1000;
    std::vector<int16_t> data(samples);
    // A step of 0.05 radians makes a period of about 126 samples, roughly 175 Hz at the default
    // rate.
    for (uint32_t i = 0; i < samples; ++i) data[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    std::ofstream out(path, std::ios::binary);
    // Numbers go out in the byte order of the host, and WAV wants little-endian, so this relies on
    // a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = samples * 2;
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(data.data()), bytes);
    return static_cast<bool>(out);
}

/// Injected events, as SDL would report them from the window.
inline void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // The motion and button records share one union, so only the one that fits the type is filled.
    // The held left button makes a motion read as a drag.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

/// True while mouse events pushed by the test still wait in SDL's queue for the window to read.
inline bool MouseEventsUnread() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL) > 0;
}

inline void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

inline void PushType(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

inline void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

/// A renderer to draw on: SDL's software one on a surface (the harness's screenshots), or a hidden
/// window's accelerated one.
struct RenderTarget {
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
    }
    /// The whole drawn output, row by row, as 0xRRGGBBAA.
    std::vector<uint32_t> Pixels() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, out.data(), w * 4);
        return out;
    }
    /// The drawn output's pixel at (x, y) as 0xRRGGBBAA.
    uint32_t Pixel(int x, int y) const {
        uint32_t argb = 0;
        SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        return (argb << 8) | 0xff;
    }
};

/// No renderer in it when the kind is not available here. The window's renderer is checked under X
/// (ctest's sdl_window_drawing runs the "Window" cases under Xvfb); without a display SDL would
/// fall back to an off-screen GL context that proves nothing.
inline std::unique_ptr<RenderTarget> OpenRenderTarget(bool window, int width, int height) {
    auto t = std::make_unique<RenderTarget>();
    if (!window) {
        t->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (t->surface) t->renderer = SDL_CreateSoftwareRenderer(t->surface);
        return t;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    if ((driver && std::string(driver) == "dummy") || !display || !*display) return t;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return t;
    t->window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (t->window) t->renderer = SDL_CreateRenderer(t->window, -1, SDL_RENDERER_ACCELERATED);
    return t;
}

/// "Window" or "Software", for tests run on both renderers.
inline std::string RendererName(const ::testing::TestParamInfo<bool>& p) {
    return p.param ? "Window" : "Software";
}

inline uint8_t Red(uint32_t c) { return static_cast<uint8_t>(c >> 24); }
inline uint8_t Green(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
inline uint8_t Blue(uint32_t c) { return static_cast<uint8_t>(c >> 8); }

}  // namespace bm::test
