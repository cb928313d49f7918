#pragma once
// The game's desktop window: SDL events in, 30 ticks a second, drawing at the display's rate.
// Usage (the services live in the window, so the game must go before it):
//
//   bm::GameWindow window(argc, argv);
//   if (!window.Ok()) return window.ExitCode();
//   bm::GameApp app(window.GetBackend());
//   app.Start();
//   return window.Run(app.rt());
//
// Options: --frames N (run N ticks, then exit 0), --screenshot FILE (PNG of the last frame on exit),
// --docs DIR (documents folder; default the SDL preference folder), --assets DIR, --keep-aspect (the
// 480 x 320 screen at its own shape, centred, the spare width or height dark), --help, --version.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Runtime.h"

struct SDL_Window;

namespace bm {

struct WindowOptions {
    int64_t frames = -1;     // ticks to run before exiting; -1 runs until the window closes
    std::string screenshot;  // PNG written from the window when the run ends
    std::string docs;        // documents folder; empty: SDL_GetPrefPath("Brackenmaw", "Brackenmaw")
    std::string assets;      // empty: the build's assets (see DefaultAssetsDir)
    int width = 960, height = 640;
    bool keepAspect = false;  // the screen at its own shape instead of stretched over both axes
    bool help = false;
    bool version = false;
};

/// Reads the options; false with a message for an unknown option or a bad value.
bool ParseWindowOptions(int argc, char** argv, WindowOptions& out, std::string& error);
/// The assets folder when none is given: BM_ASSETS_DIR where compiled in, else "assets" beside the
/// executable (the build puts both in build/<preset>/), else ../share/brackenmaw from it (installed).
std::string DefaultAssetsDir();
/// The documents folder when none is given (created by SDL).
std::string DefaultDocsDir();

class GameWindow {
  public:
    GameWindow(int argc, char** argv);
    explicit GameWindow(WindowOptions options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// False when the options were bad, help or the version was asked for, or SDL could not open a window.
    bool Ok() const;
    /// The exit status when not Ok: 0 after --help or --version, 2 for bad options, 1 when SDL failed.
    int ExitCode() const;
    /// The services (images, text, audio, files, device, console) for the game's runtime.
    const Backend& GetBackend() const;
    const WindowOptions& Options() const;
    /// Pixels per logical point of the window now (2 at 960 x 640).
    double PixelsPerPoint() const;
    /// Where the game's screen is drawn in the renderer's output, in pixels: the whole output when
    /// stretched, the centred rectangle of the screen's shape with --keep-aspect.
    struct View {
        int x = 0, y = 0, w = 0, h = 0;
    };
    View ScreenView() const;
    /// A point of the window (in window points, as the mouse reports it) in logical points.
    void WindowToLogical(float wx, float wy, float& lx, float& ly) const;

    /// Runs until the window closes or the frame count is reached; returns the exit status.
    int Run(Runtime& rt);
    uint64_t TicksRun() const;
    uint64_t FramesDrawn() const;
    /// The SDL window itself (null when it could not open), for tests that act on it as a desktop would.
    SDL_Window* SdlWindow() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bm
