#include "platform/sdl/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "platform/FolderFiles.h"
#include "platform/sdl/AwayAudio.h"
#include "platform/sdl/Presence.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/TouchCoalescer.h"
#include "platform/sdl/WebMain.h"

namespace bm {
namespace {

// At 30 ticks a second, 33.3 ms.
constexpr double kTickMs = 1000.0 / kTicksPerSecond;
// After a stall (a drag of the window, a breakpoint) the game skips ahead instead of racing.
constexpr double kMaxCatchUpMs = 250.0;

#ifndef BM_VERSION
// Has to be a string literal, as the version line is made by joining literals.
#define BM_VERSION "unknown"
#endif

const char* kUsage =
    "usage: brackenmaw [--frames N] [--screenshot FILE] [--docs DIR] [--assets DIR] [--keep-aspect]\n"
    "       brackenmaw --help | --version\n"
    "  --frames N         run N ticks (30 a second), then exit\n"
    "  --screenshot FILE  write the last frame as a PNG when the run ends\n"
    "  --docs DIR         documents folder for the save files\n"
    "                     (default: ~/.local/share/Brackenmaw/Brackenmaw)\n"
    "  --assets DIR       folder of the game's images, sounds and fonts\n"
    "                     (default: beside the program, or its share/brackenmaw)\n"
    "  --keep-aspect      keep the screen's shape (dark borders) instead of stretching it\n"
    "  --help, -h         show this and exit\n"
    "  --version          show the version and exit\n";

// The whole text must be a number that fits: "12x" stops early, an empty text or one too large for
// 64 bits gives an error code, and "-1" is refused because a negative count means no limit to the
// run.
bool ParseCount(const char* text, int64_t& out) {
    const char* end = text + std::char_traits<char>::length(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

double Seconds(uint64_t counts) {
    return static_cast<double>(counts) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

bool ParseWindowOptions(int argc, char** argv, WindowOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            // "--docs --frames 5" lost its folder: say so rather than take "--frames" for one.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).rfind("--", 0) == 0) {
                error = "option " + arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--frames") {
            std::string n;
            if (!value(n)) return false;
            if (!ParseCount(n.c_str(), out.frames)) {
                error = "--frames needs a whole number, not \"" + n + "\"";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (arg == "--docs") {
            if (!value(out.docs)) return false;
        } else if (arg == "--assets") {
            if (!value(out.assets)) return false;
        } else if (arg == "--keep-aspect") {
            out.keepAspect = true;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

// The first folder that exists wins. The last resort, relative to the working folder, is returned
// unchecked; Open logs it when it is missing.
std::string DefaultAssetsDir() {
    std::error_code ec;
#ifdef BM_ASSETS_DIR
    if (std::filesystem::is_directory(BM_ASSETS_DIR, ec)) return BM_ASSETS_DIR;
#endif
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path dir(base);
        SDL_free(base);
        // In the build folder, then as installed: bin/brackenmaw finds share/brackenmaw, whatever the prefix.
        for (const std::filesystem::path& candidate : {dir / "assets", dir / ".." / "share" / "brackenmaw"}) {
            // Normalising turns /usr/bin/../share/brackenmaw into /usr/share/brackenmaw.
            if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal().string();
        }
    }
    return "assets";
}

// SDL's path ends in a separator, which is cut off, though a lone "/" stays. The result "." means
// no folder was found, and Open tests for exactly that.
std::string DefaultDocsDir() {
    std::string folder;
    if (char* pref = SDL_GetPrefPath("Brackenmaw", "Brackenmaw")) {
        folder = pref;
        SDL_free(pref);
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() ? "." : folder;
}

struct GameWindow::Impl {
    WindowOptions options;
    int exitCode = 0;
    bool ok = false;
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlConsole console;
#ifdef __EMSCRIPTEN__
    web::WebDevice device;
#else
    SdlDevice device;
#endif
    std::unique_ptr<FolderFiles> files;
    std::unique_ptr<SdlImageStore> images;
    std::unique_ptr<SdlText> text;
    std::unique_ptr<SdlAudio> audio;
    std::unique_ptr<AwayAudio> awayAudio;
    std::unique_ptr<SdlRenderer> drawer;
    Backend backend;
    int outputW = 0, outputH = 0;
    GameWindow::View view;
    double ppp = 1;
    uint64_t ticks = 0, frames = 0;
    bool running = false;
    double pendingMs = 0;
    uint64_t lastFrame = 0;
    bool mouseDown = false;
    std::unordered_map<SDL_FingerID, int> fingers;
    int nextFinger = 1;
    TouchCoalescer touches;
    Presence presence;
    // The windowed place to go back to from full screen.
    SDL_Rect windowed{0, 0, 0, 0};
    // The runtime while Run runs: leaving is acted on the moment SDL or the page hears of it.
    Runtime* liveRt = nullptr;

    static int WatchPresence(void* self, SDL_Event* e) {
        auto* impl = static_cast<Impl*>(self);
        if (impl->liveRt && impl->presence.Apply(*e)) impl->FollowPresence(*impl->liveRt);
        return 0;
    }

    bool Open() {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            console.Log(std::string("window: SDL cannot start: ") + SDL_GetError());
            return false;
        }
        sdlStarted = true;
#ifdef __EMSCRIPTEN__
        // The renderer draws in 2D: a depth buffer would only cost the browser's WebGL fill and memory.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
        window = SDL_CreateWindow("Brackenmaw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            console.Log(std::string("window: cannot open a window: ") + SDL_GetError());
            return false;
        }
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) {
            console.Log(std::string("window: no renderer: ") + SDL_GetError());
            return false;
        }
        UpdateOutputSize();
#ifdef __EMSCRIPTEN__
        // A page gets no frames while its tab is hidden: the battle must pause and the sound stop
        // as the event arrives, not at the next frame. (A desktop reads its events between ticks.)
        SDL_AddEventWatch(WatchPresence, this);
        web::OnPageAway([this](bool away) {
            presence.SetPageAway(away);
            if (liveRt) FollowPresence(*liveRt);
        });
#endif

        const std::string assets = options.assets.empty() ? DefaultAssetsDir() : options.assets;
        std::error_code ec;
        if (!std::filesystem::is_directory(assets, ec)) console.Log("window: no assets folder at " + assets);
        std::string docs = options.docs.empty() ? DefaultDocsDir() : options.docs;
        // Without a preference folder (no HOME) the saves go to the working folder; the game says so.
        const bool makeshift = options.docs.empty() && docs == ".";
        if (makeshift) docs = std::filesystem::current_path(ec).string();
#ifdef __EMSCRIPTEN__
        files = std::make_unique<web::BrowserFolderFiles>(docs, RealFileSystem(), makeshift);
#else
        files = std::make_unique<FolderFiles>(docs, RealFileSystem(), makeshift);
#endif
        images = std::make_unique<SdlImageStore>(renderer, assets, ppp, &console);
        text = std::make_unique<SdlText>(assets, &console);
        audio = std::make_unique<SdlAudio>(assets, &console);
        awayAudio = std::make_unique<AwayAudio>(*audio);
        drawer = std::make_unique<SdlRenderer>(renderer, *images, *text);
        backend = Backend{images.get(), text.get(), awayAudio.get(), files.get(), &device, &console};
        return true;
    }

    void UpdateOutputSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        // A minimised window can report nothing: keep the last size (and the loaded variants).
        if (w <= 0 || h <= 0) return;
        outputW = w;
        outputH = h;
        view = ViewIn(w, h);
        ppp = std::max(view.w / static_cast<double>(kLogicalWidth),
                       view.h / static_cast<double>(kLogicalHeight));
    }

    /// The screen's place in an output of w x h pixels.
    GameWindow::View ViewIn(int w, int h) const {
        if (!options.keepAspect) return GameWindow::View{0, 0, w, h};
        const double scale =
            std::min(w / static_cast<double>(kLogicalWidth), h / static_cast<double>(kLogicalHeight));
        const int vw = std::max(1, static_cast<int>(std::lround(scale * kLogicalWidth)));
        const int vh = std::max(1, static_cast<int>(std::lround(scale * kLogicalHeight)));
        return GameWindow::View{(w - vw) / 2, (h - vh) / 2, vw, vh};
    }

    void Resized(Runtime& rt) {
        // Comes first, as the calls below pass on the ppp it works out.
        UpdateOutputSize();
        rt.SetPixelsPerPoint(ppp);
        images->SetPixelsPerPoint(ppp);
    }

    /// Window points (mouse; touches once scaled by the window's size) to logical points, through
    /// the same view the screen is drawn in.
    void ToLogical(float wx, float wy, float& lx, float& ly) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        ww = std::max(ww, 1);
        wh = std::max(wh, 1);
        // The view in window points: output pixels may be more than window points (high DPI).
        const GameWindow::View v = outputW > 0 ? view : GameWindow::View{0, 0, ww, wh};
        const double px = outputW > 0 ? outputW / static_cast<double>(ww) : 1.0;
        const double py = outputH > 0 ? outputH / static_cast<double>(wh) : 1.0;
        lx = static_cast<float>((wx * px - v.x) * kLogicalWidth / std::max(v.w, 1));
        ly = static_cast<float>((wy * py - v.y) * kLogicalHeight / std::max(v.h, 1));
    }

    // The desktop flag includes the plain full-screen bit, so the test holds for both kinds.
    bool Fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

    // Without a window manager nobody grants full screen: SDL then only believes the window covers
    // the display. So the window is first moved over the display itself, and put back on the way out.
    void EnterFullscreen() {
        // A second call would save the full-screen size as the windowed one.
        if (Fullscreen()) return;
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        SDL_Rect display;
        // The display index is negative on failure; the first display then stands in.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) == 0) {
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_SetWindowSize(window, display.w, display.h);
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    void LeaveFullscreen() {
        if (!Fullscreen()) return;
        SDL_SetWindowFullscreen(window, 0);
        // Empty until EnterFullscreen has run; then there is no place to go back to.
        if (windowed.w > 0 && windowed.h > 0) {
            SDL_SetWindowSize(window, windowed.w, windowed.h);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
        }
    }

    // Leaving: the game reacts first (a battle pauses its own music), then whatever still plays is
    // held. Coming back: the held sounds go on, then the game hears of it.
    void FollowPresence(Runtime& rt) {
        const bool away = presence.Away();
        // The audio's state doubles as the record of what the game was last told, so an event that
        // leaves the answer unchanged does not call HandleAway again.
        if (away == awayAudio->Away()) return;
        if (away) {
            rt.HandleAway(true);
            awayAudio->SetAway(true);
        } else {
            awayAudio->SetAway(false);
            rt.HandleAway(false);
        }
    }

    /// Returns false when the window was closed.
    bool HandleEvent(const SDL_Event& e, Runtime& rt) {
        if (presence.Apply(e)) FollowPresence(rt);
        float lx = 0, ly = 0;
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown = true;
                ToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y), lx, ly);
                touches.Add(TouchPhase::Began, lx, ly, 0);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                ToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), lx, ly);
                touches.Add(TouchPhase::Moved, lx, ly, 0);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown)
                    break;
                mouseDown = false;
                ToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y), lx, ly);
                touches.Add(TouchPhase::Ended, lx, ly, 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto it = fingers.find(e.tfinger.fingerId);
                if (it == fingers.end()) {
                    if (e.type != SDL_FINGERDOWN) break;
                    it = fingers.emplace(e.tfinger.fingerId, nextFinger++).first;
                }
                const int id = it->second;
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                if (e.type == SDL_FINGERUP) fingers.erase(it);
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window, &ww, &wh);
                ToLogical(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), lx, ly);
                touches.Add(phase, lx, ly, id);
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_s) rt.HandleShake();
                if (e.key.keysym.sym == SDLK_F11) {
                    if (Fullscreen()) {
                        LeaveFullscreen();
                    } else {
                        EnterFullscreen();
                    }
                }
                // Escape only leaves full screen: the game has no quit of its own.
                if (e.key.keysym.sym == SDLK_ESCAPE) LeaveFullscreen();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized(rt);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown) {
                    // The button may come up outside the window: end the touch here.
                    mouseDown = false;
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    ToLogical(static_cast<float>(mx), static_cast<float>(my), lx, ly);
                    touches.Add(TouchPhase::Cancelled, lx, ly, 0);
                }
                break;
            case SDL_APP_LOWMEMORY:
                rt.HandleLowMemory();
                break;
            default:
                break;
        }
        return true;
    }

    void Draw(Runtime& rt) {
        // The size event can come late or never (full screen without a window manager): draw to the
        // size the renderer has now.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (w > 0 && h > 0 && (w != outputW || h != outputH)) Resized(rt);
        // The clear fills the whole output (SDL ignores the viewport there): the borders stay dark.
        const SDL_Rect rect{view.x, view.y, view.w, view.h};
        SDL_RenderSetViewport(renderer, &rect);
        drawer->Draw(rt.Stage(), view.w, view.h);
        // Screenshots read the whole output, borders and all.
        SDL_RenderSetViewport(renderer, nullptr);
        ++frames;
    }

    bool WriteScreenshot(const std::string& path) {
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outputW, outputH, 32, SDL_PIXELFORMAT_ARGB8888);
        // Each step runs only if the one before it worked, so a surface that could not be made is
        // not written to. The size is in pixels, so the PNG can be larger than the window is in
        // points.
        bool written = shot &&
                       SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                            shot->pitch) == 0 &&
                       IMG_SavePNG(shot, path.c_str()) == 0;
        if (shot) SDL_FreeSurface(shot);
        console.Log(written ? "window: screenshot " + path
                            : "window: cannot write screenshot " + path + ": " + SDL_GetError());
        return written;
    }

    double DisplayPeriodMs() const {
        SDL_DisplayMode mode;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        // A display that does not know its rate reports 0 and is taken as 60 Hz. At 144 Hz the
        // period is 6.9 ms.
        if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            return 1000.0 / mode.refresh_rate;
        return 1000.0 / 60;
    }

    /// One display frame: the events, the ticks due by now, a drawing. False once the run is over.
    bool Frame(Runtime& rt) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (running && SDL_PollEvent(&e)) running = HandleEvent(e, rt);
        if (!running) {
            // Closed: the screenshot still shows the last state.
            if (!options.screenshot.empty()) {
                // Drawn afresh, because the last frame was already presented and its buffer no
                // longer has defined content.
                Draw(rt);
                WriteScreenshot(options.screenshot);
            }
            return false;
        }

        // After a stall of two seconds 250 ms are kept: 7 ticks run and about 16.7 ms carry over.
        pendingMs = std::min(pendingMs + Seconds(frameStart - lastFrame) * 1000.0, kMaxCatchUpMs);
        lastFrame = frameStart;
        const bool limited = options.frames >= 0;
        // At 60 Hz a frame brings about 16.7 ms, so a tick falls due on roughly every second frame
        // and the others draw the same state again.
        while (pendingMs >= kTickMs) {
            pendingMs -= kTickMs;
            // Events were all polled above, so when several ticks are due the first one gets every
            // touch queued so far.
            touches.Deliver(rt);
            rt.Tick();
            ++ticks;
            // Leaves further due ticks unrun, so the count ends exactly on N.
            if (limited && ticks >= static_cast<uint64_t>(options.frames)) {
                running = false;
                break;
            }
        }

        const bool minimised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
        // The last frame is drawn even when minimised, since a screenshot may be taken from it.
        if (!minimised || !running) {
            Draw(rt);
            if (!running && !options.screenshot.empty()) WriteScreenshot(options.screenshot);
            SDL_RenderPresent(renderer);
        }
        return running;
    }

    int Run(Runtime& rt) {
        liveRt = &rt;
        rt.SetPixelsPerPoint(ppp);
        FollowPresence(rt);
        const bool limited = options.frames >= 0;
        running = !(limited && options.frames == 0);
        pendingMs = 0;
        lastFrame = SDL_GetPerformanceCounter();
        Draw(rt);
        // Read back before presenting: the back buffer is undefined after a swap.
        if (!running && !options.screenshot.empty()) WriteScreenshot(options.screenshot);
        SDL_RenderPresent(renderer);
#ifdef __EMSCRIPTEN__
        // The browser calls each frame at its display rate; this does not return.
        if (running) web::RunMainLoop(rt, [this, &rt] { return Frame(rt); });
#else
        const double periodMs = DisplayPeriodMs();
        while (running) {
            const uint64_t frameStart = SDL_GetPerformanceCounter();
            if (!Frame(rt)) break;
            // Vsync may be missing (Xvfb has none): never run faster than the display.
            const double spentMs = Seconds(SDL_GetPerformanceCounter() - frameStart) * 1000.0;
            if (running && spentMs < periodMs - 0.5) SDL_Delay(static_cast<Uint32>(periodMs - spentMs));
        }
#endif
        liveRt = nullptr;
        if (limited) {
            console.Log("window: " + std::to_string(ticks) + " ticks, " + std::to_string(frames) +
                        " frames drawn");
        }
        return 0;
    }

    ~Impl() {
#ifdef __EMSCRIPTEN__
        if (sdlStarted) SDL_DelEventWatch(WatchPresence, this);
        web::OnPageAway(nullptr);
#endif
        drawer.reset();
        awayAudio.reset();
        audio.reset();
        text.reset();
        images.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_Quit();
    }
};

GameWindow::GameWindow(int argc, char** argv) : impl_(std::make_unique<Impl>()) {
    std::string error;
    // Exit codes: 2 for a wrong command line, 1 when the window cannot open, 0 for help and
    // version.
    if (!ParseWindowOptions(argc, argv, impl_->options, error)) {
        std::fprintf(stderr, "brackenmaw: %s\nTry \"brackenmaw --help\" for the options.\n", error.c_str());
        impl_->exitCode = 2;
        return;
    }
    // ok stays false here, so no window opens, the backend stays empty and Run returns the exit
    // code at once.
    if (impl_->options.help || impl_->options.version) {
        std::fputs(impl_->options.help ? kUsage : "brackenmaw " BM_VERSION "\n", stdout);
        impl_->exitCode = 0;
        return;
    }
    impl_->ok = impl_->Open();
    if (!impl_->ok) impl_->exitCode = 1;
}

GameWindow::GameWindow(WindowOptions options) : impl_(std::make_unique<Impl>()) {
    // The help and version flags are not looked at on this path; the window opens regardless.
    impl_->options = std::move(options);
    impl_->ok = impl_->Open();
    if (!impl_->ok) impl_->exitCode = 1;
}

// Defined here, where Impl is complete, because the unique_ptr has to delete it.
GameWindow::~GameWindow() = default;

bool GameWindow::Ok() const { return impl_->ok; }
int GameWindow::ExitCode() const { return impl_->exitCode; }
const Backend& GameWindow::GetBackend() const { return impl_->backend; }
const WindowOptions& GameWindow::Options() const { return impl_->options; }
double GameWindow::PixelsPerPoint() const { return impl_->ppp; }
GameWindow::View GameWindow::ScreenView() const { return impl_->view; }
void GameWindow::WindowToLogical(float wx, float wy, float& lx, float& ly) const {
    impl_->ToLogical(wx, wy, lx, ly);
}
int GameWindow::Run(Runtime& rt) { return impl_->ok ? impl_->Run(rt) : impl_->exitCode; }
uint64_t GameWindow::TicksRun() const { return impl_->ticks; }
uint64_t GameWindow::FramesDrawn() const { return impl_->frames; }
SDL_Window* GameWindow::SdlWindow() const { return impl_->window; }

}  // namespace bm
