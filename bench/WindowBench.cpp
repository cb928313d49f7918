// The whole frame in the real window: the fixed crowded battle (40 zombies of mixed kinds, 20 hit
// marks, 10 splashes, the HUD, a swipe trail and texts) drawn by the game's renderer, against a
// bare SDL loop that draws the same frame's quads with one call per texture and no scene graph;
// allocations per steady frame and in the frame that makes a zombie (malloc hook); peak resident
// memory of a level-5 battle against a bare program that loads the same images. Prints a table.
//
//   brackenmaw-bench --window        the table only (under xvfb-run when there is no display)

#include "WindowBench.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../tests/battle/ScriptedPlayer.h"
#include "../tests/sdl/SdlBattle.h"
#include "../tests/support/RoomyConsole.h"
#include "AllocHook.h"
#include "CrowdedField.h"
#include "platform/DrawList.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "widgets/ui.h"

namespace bm::bench {
namespace {

constexpr int kWarmFrames = 120;
constexpr int kFrames = 200;
// Frames measured between two blocks of the fill probe's.
constexpr int kBlock = 20;

std::string TempDocs(const char* tag) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("bm-window-") + tag + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int width = 0, height = 0;
    std::string name;
    Window(int w, int h) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("brackenmaw-bench", 0, 0, w, h, 0);
        // No vsync: the frame's own cost, not the display's rate.
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer) {
            SDL_GetRendererOutputSize(renderer, &width, &height);
            SDL_RendererInfo info;
            SDL_GetRendererInfo(renderer, &info);
            name = info.name;
        }
    }
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    /// Waits until everything asked of the renderer is drawn.
    void Finish() const {
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// A trail as a swipe leaves it: lines fanning back from the finger, made once.
void AddTrail(BattleState& b) {
    if (!b.Layers.GetTrailLayer()) return;
    for (int i = 0; i < 8; ++i) {
        b.rt.NewLine(b.Layers.GetTrailLayer().get(), 120.0f + 14 * i, 200.0f - 9 * i, 240, 110, 10.0f - i);
    }
}

/// The battle's layers: the groups directly under the battle and its moving world.
int Layers(const BattleState& b) {
    int n = 0;
    for (const Group* g : {b.Layers.GetBattleGroup().get(), b.Layers.GetWorldGroup().get()}) {
        for (const ObjectRef& child : g->Children())
            n += child->GetKind() == DisplayObject::Kind::Group ? 1 : 0;
    }
    return n + (b.Layers.GetTrailLayer() ? 1 : 0);
}

using Capture = SdlRenderer::Capture;

/// Pixels a frame's calls fill, in screens of the output: blended and opaque apart.
struct Fill {
    double blended = 0, opaque = 0;
    double Total() const { return blended + opaque; }
};

/// Twice the area of the part of triangle a, b, c inside [0, w] x [0, h].
double ClippedArea2(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, float w, float h) {
    struct P {
        double x, y;
    };
    P poly[12] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    int n = 3;
    // Sutherland-Hodgman against the four edges.
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        auto inside = [&](const P& p) {
            switch (edge) {
                case 0:
                    return p.x >= 0;
                case 1:
                    return p.x <= w;
                case 2:
                    return p.y >= 0;
                default:
                    return p.y <= h;
            }
        };
        auto cut = [&](const P& p, const P& q) {
            double t = 0;
            switch (edge) {
                case 0:
                    t = (0 - p.x) / (q.x - p.x);
                    break;
                case 1:
                    t = (w - p.x) / (q.x - p.x);
                    break;
                case 2:
                    t = (0 - p.y) / (q.y - p.y);
                    break;
                default:
                    t = (h - p.y) / (q.y - p.y);
                    break;
            }
            return P{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        };
        P out[12];
        int m = 0;
        for (int i = 0; i < n && m < 11; ++i) {
            const P& p = poly[i];
            const P& q = poly[(i + 1) % n];
            const bool pin = inside(p), qin = inside(q);
            if (pin) out[m++] = p;
            if (pin != qin && m < 12) out[m++] = cut(p, q);
        }
        n = m;
        for (int i = 0; i < n; ++i) poly[i] = out[i];
    }
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const P& p = poly[i];
        const P& q = poly[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    return std::abs(area);
}

Fill Filled(const Capture& c, int w, int h) {
    Fill f;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (const SdlRenderer::Call& call : c.calls) {
        const DrawVertex* v = c.vertices.data() + call.firstVertex;
        double area2 = 0;
        if (call.indexCount > 0) {
            const int* i = c.indices.data() + call.firstIndex;
            for (uint32_t k = 0; k + 2 < call.indexCount; k += 3)
                area2 += ClippedArea2(v[i[k]], v[i[k + 1]], v[i[k + 2]], fw, fh);
        } else {
            for (uint32_t k = 0; k + 2 < call.vertexCount; k += 3)
                area2 += ClippedArea2(v[k], v[k + 1], v[k + 2], fw, fh);
        }
        (call.blend ? f.blended : f.opaque) += area2 / 2 / (double(w) * h);
    }
    return f;
}

/// Draws the captured calls again, as a bare program would: no scene graph, nothing computed.
void Replay(const Window& win, const Capture& c) { SdlRenderer::Replay(win.renderer, c); }

/// The bare fill rate of this renderer: K full-window quads, each from window-sized art of its own
/// (as every layer of a frame samples art of its own, not texels the last quad left in the caches),
/// blended or not, fitted as fixed + K x per screen.
struct FillLimit {
    double fixedMs = 0, blendedMs = 0, opaqueMs = 0;  // the frame's fixed cost; one screen each way
    double Of(const Fill& f) const { return fixedMs + f.blended * blendedMs + f.opaque * opaqueMs; }
};

/// The probe's frames are spread over the measured ones in short blocks, so that what else the
/// machine does weighs on both alike, yet a measured frame follows frames of its own art, as in
/// play, not the probe's window-sized textures; Fit gives the limit of all it has drawn.
class FillProbe {
  public:
    /// ownArt false: every quad from the same texture, whose texels the caches then keep (a
    /// best case no frame of distinct layers reaches; shown beside for comparison).
    explicit FillProbe(const Window& win, bool ownArt = true) : win_(win), ownArt_(ownArt) {
        std::vector<uint32_t> pixels(static_cast<size_t>(win.width) * win.height);
        for (int t = 0; t < (ownArt ? kMaxK : 1); ++t) {
            // The format and filtering of the game's atlas pages.
            SDL_Texture* texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ABGR8888,
                                                     SDL_TEXTUREACCESS_STATIC, win.width, win.height);
            if (!texture) break;
            for (int y = 0; y < win.height; ++y) {
                for (int x = 0; x < win.width; ++x) {
                    const uint32_t a = 64 + ((x * 7 + y * 13 + t * 29) & 127);
                    pixels[static_cast<size_t>(y) * win.width + x] =
                        (a << 24) | (((x + t * 37) & 255) << 16) | (((y + t * 53) & 255) << 8) | 90;
                }
            }
            SDL_UpdateTexture(texture, nullptr, pixels.data(), win.width * 4);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            textures_.push_back(texture);
        }
        if (!Ready()) return;
        for (int i = 0; i < 2 * kCases; ++i) Step();
        times_.clear();
    }
    ~FillProbe() {
        for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
    }
    FillProbe(const FillProbe&) = delete;
    FillProbe& operator=(const FillProbe&) = delete;

    /// One frame of the next case: K full-window quads, blended or not.
    void Step() {
        if (!Ready()) return;
        const int c = next_++ % kCases;
        const bool blend = c < kCases / 2;
        const int k = kKs[c % (kCases / 2)];
        const float w = static_cast<float>(win_.width), h = static_cast<float>(win_.height);
        const SDL_Vertex quad[4] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                    {{w, 0}, {255, 255, 255, 255}, {1, 0}},
                                    {{w, h}, {255, 255, 255, 255}, {1, 1}},
                                    {{0, h}, {255, 255, 255, 255}, {0, 1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        const double t0 = NowMs();
        SDL_SetRenderDrawColor(win_.renderer, 0, 0, 0, 255);
        SDL_RenderClear(win_.renderer);
        for (int i = 0; i < k; ++i) {
            SDL_Texture* texture = textures_[ownArt_ ? static_cast<size_t>(i) : 0];
            SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(win_.renderer, texture, quad, 4, indices, 6);
        }
        win_.Finish();
        SDL_RenderPresent(win_.renderer);
        times_[c].push_back(NowMs() - t0);
    }

    /// Least squares of each mode's medians: fixed + K x one screen.
    FillLimit Fit() const {
        FillLimit limit;
        double intercepts = 0;
        for (int mode = 0; mode < 2; ++mode) {
            double sx = 0, sy = 0, sxx = 0, sxy = 0, n = 0;
            for (int i = 0; i < kCases / 2; ++i) {
                auto it = times_.find(mode * kCases / 2 + i);
                if (it == times_.end()) continue;
                const double k = kKs[i], y = Median(it->second);
                sx += k;
                sy += y;
                sxx += k * k;
                sxy += k * y;
                ++n;
            }
            if (n < 2) return FillLimit{};
            const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
            (mode == 0 ? limit.blendedMs : limit.opaqueMs) = slope;
            intercepts += (sy - slope * sx) / n;
        }
        limit.fixedMs = intercepts / 2;
        return limit;
    }

  private:
    static constexpr int kKs[] = {1, 2, 3, 4, 6, 8};
    static constexpr int kMaxK = 8;
    static constexpr int kCases = 2 * static_cast<int>(std::size(kKs));
    bool Ready() const { return textures_.size() == static_cast<size_t>(ownArt_ ? kMaxK : 1); }
    const Window& win_;
    const bool ownArt_;
    std::vector<SDL_Texture*> textures_;
    int next_ = 0;
    std::map<int, std::vector<double>> times_;
};

struct Figures {
    double oursMs = 0, replayMs = 0, limitMs = 0;
    Fill fill;
    int calls = 0, layers = 0, vertices = 0, hidden = 0;
};

/// A real battle played through in the window by the scripted player.
struct RealRun {
    int frames = 0;
    bool won = false;
    double medianMs = 0, p99Ms = 0, limitMs = 0;  // limit: median over frames of each frame's own
    double replayOursMs = 0, replayMs = 0;        // one frame held, drawn both ways
    Fill fill;                                    // median frame's screens
    std::vector<Fill> fills;                      // every frame's
    std::vector<double> limitsOf(const FillLimit& limit) const {
        std::vector<double> v;
        for (const Fill& f : fills) v.push_back(limit.Of(f));
        return v;
    }
    int callsMedian = 0, callsMax = 0, maxZombies = 0;
    // The malloc hook over every frame's tick and drawing (the present left out).
    bool counted = false;
    uint64_t allocations = 0, framesAllocating = 0, worstFrame = 0, tickAllocations = 0;
    // Ticks that allocate, and those of them that begin play, a camera move or a shake (the
    // runtime's handler list allocates for each handler added) or end it.
    uint64_t ticksAllocating = 0, handlerTicks = 0, handlerTickAllocations = 0;
    // The frame play ends in shows the result screen (made with the battle), saves and reports
    // achievements: counted, and told apart.
    uint64_t endAllocations = 0, playFramesAllocating = 0, saveAllocations = 0;
    // The result screen's frames after it: its count-up, to the continue button and a second on.
    uint64_t resultFrames = 0, resultAllocations = 0;
    bool continueShown = false;
    const char* audioDriver = "";
    int poolsGrown = 0;
    // Text rasterised in play: letters into the glyph atlas and strings whole, and the frames doing it.
    uint64_t lettersRasterised = 0, stringsRasterised = 0, framesRasterisingText = 0, drawAllocations = 0;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

/// Draws the held frame the game's way and replays its capture, interleaved.
void HeldFrame(const Window& win, test::SdlBattle& world, SdlRenderer& drawer, Capture& capture, double& ours,
               double& replay) {
    drawer.KeepTexts(true);
    drawer.SetCapture(&capture);
    drawer.Draw(world.rt.Stage(), win.width, win.height);
    drawer.SetCapture(nullptr);
    std::vector<double> a, r;
    for (int i = 0; i < kFrames / 3; ++i) {
        double t0 = NowMs();
        drawer.Draw(world.rt.Stage(), win.width, win.height);
        win.Finish();
        SDL_RenderPresent(win.renderer);
        a.push_back(NowMs() - t0);
        t0 = NowMs();
        Replay(win, capture);
        win.Finish();
        SDL_RenderPresent(win.renderer);
        r.push_back(NowMs() - t0);
    }
    drawer.KeepTexts(false);
    ours = Median(a);
    replay = Median(r);
}

constexpr int kMaxBattleFrames = 30 * 60 * 5;

// Which of the battle's play, camera-move and shake handlers are registered.
std::string HandlersOf(Runtime& rt) {
    std::string out;
    if (rt.HasFrameHandler("GameAnimation")) out += 'g';
    if (rt.HasFrameHandler("PanCameraAnimation")) out += 'p';
    if (rt.HasFrameHandler("ShakeCameraAnimation")) out += 's';
    return out;
}

RealRun RealBattle(const Window& win, SdlImageStore& images, SdlText& text, FillProbe& probe,
                   bool countAllocations) {
    RealRun run;
    SdlRenderer drawer(win.renderer, images, text);
    // Sound on, through the mixer the window uses (its silent driver where there is no sound card).
    SdlAudio audio(BM_ASSETS_DIR, nullptr);
    run.audioDriver = audio.Open() ? (audio.Silent() ? "silent driver" : "sound device") : "no audio";
    // Logged as the game logs, at no cost a line: the harness's console would copy each line.
    test::RoomyConsole console;
    test::SdlBattle world(TempDocs("real"), images, &text, &audio, &console);
    world.profile.SetHighestLevelUnlocked(5);
    world.profile.SetSoundOn(true);
    world.profile.SetMusicOn(true);
    BattleState& b = world.Build(4, 10, 5);
    // The frame that builds the battle draws it too; play starts with the next.
    drawer.Draw(world.rt.Stage(), win.width, win.height);
    SDL_RenderPresent(win.renderer);
    battletest::ScriptedPlayer player(world.rt, 8);
    Capture capture;
    capture.vertices.reserve(1 << 16);
    capture.indices.reserve(1 << 17);
    capture.calls.reserve(1024);
    std::vector<double> times;
    std::vector<int> calls;
    times.reserve(kMaxBattleFrames);
    run.fills.reserve(kMaxBattleFrames);
    calls.reserve(kMaxBattleFrames);
    run.counted = countAllocations && AllocationsAvailable();
    bool held = false;
    for (; run.frames < kMaxBattleFrames; ++run.frames) {
        if (b.Stage.GameState == "Gameplay" && !world.rt.HasFrameHandler("GameAnimation")) break;
        drawer.SetCapture(&capture);
        const std::string handlersBefore = HandlersOf(world.rt);
        bool ends = false;
        const double t0 = NowMs();
        const uint64_t before = Allocations();
        if (run.counted) StartCounting();
        player.Act(b);
        world.rt.Tick();
        const uint64_t mid = Allocations();
        if (run.counted) {
            StopCounting();
            const std::string handlersAfter = HandlersOf(world.rt);
            ends =
                handlersBefore.find('g') != std::string::npos && handlersAfter.find('g') == std::string::npos;
            bool added = false;
            for (char c : handlersAfter) added = added || handlersBefore.find(c) == std::string::npos;
            run.ticksAllocating += mid > before ? 1 : 0;
            if (added && mid > before) {
                run.handlerTicks += 1;
                run.handlerTickAllocations += mid - before;
            }
            StartCounting();
        }
        drawer.Draw(world.rt.Stage(), win.width, win.height);
        if (run.counted) StopCounting();
        const uint64_t made = Allocations() - before;
        win.Finish();
        SDL_RenderPresent(win.renderer);
        times.push_back(NowMs() - t0);
        drawer.SetCapture(nullptr);
        run.allocations += made;
        run.tickAllocations += mid - before;
        run.drawAllocations += made - (mid - before);
        const SdlRenderer::Stats& drawn = drawer.LastStats();
        run.lettersRasterised += static_cast<uint64_t>(drawn.glyphRenders);
        run.stringsRasterised += static_cast<uint64_t>(drawn.textRenders);
        run.framesRasterisingText += drawn.glyphRenders + drawn.textRenders > 0 ? 1 : 0;
        run.framesAllocating += made > 0 ? 1 : 0;
        if (ends) {
            run.endAllocations += made;
        } else {
            run.playFramesAllocating += made > 0 ? 1 : 0;
            run.worstFrame = std::max(run.worstFrame, made);
        }
        const Fill f = Filled(capture, win.width, win.height);
        run.fills.push_back(f);
        calls.push_back(drawer.LastStats().batches);
        int zombies = 0;
        for (const ObjectRef& child : b.Layers.GetEnemyLayer()->Children())
            zombies += dynamic_cast<const Enemy*>(child.get()) ? 1 : 0;
        run.maxZombies = std::max(run.maxZombies, zombies);
        if ((run.frames + 1) % kBlock == 0)
            for (int j = 0; j < kBlock; ++j) probe.Step();
        // Held once the street is busy: the battle's own frame against the replay of it.
        if (!held && (zombies >= 4 || run.frames >= 600) && b.Stage.GameState == "Gameplay") {
            held = true;
            Capture still;
            HeldFrame(win, world, drawer, still, run.replayOursMs, run.replayMs);
        }
    }
    run.won = b.Vitals.GetPlayerLife() > 0 && b.Stage.WavePhase == 2;
    if (run.counted && run.won) {
        for (int left = -1; left != 0 && run.resultFrames < 30 * 20; ++run.resultFrames) {
            const uint64_t before = Allocations();
            StartCounting();
            world.rt.Tick();
            drawer.Draw(world.rt.Stage(), win.width, win.height);
            StopCounting();
            run.resultAllocations += Allocations() - before;
            win.Finish();
            SDL_RenderPresent(win.renderer);
            if (left > 0) {
                --left;
            } else if (b.End.GetContinueButton() && b.End.GetContinueButton()->IsShown()) {
                run.continueShown = true;
                left = kTicksPerSecond;
            }
        }
    }
    if (run.counted) {
        // What the profile's save costs on its own, to tell it from the rest of that frame.
        const uint64_t before = Allocations();
        StartCounting();
        world.profile.SaveGameData();
        StopCounting();
        run.saveAllocations = Allocations() - before;
    }
    run.poolsGrown = b.Pools.grown;
    run.medianMs = Median(times);
    run.p99Ms = Percentile(times, 0.99);
    std::vector<double> blended, opaque;
    for (const Fill& f : run.fills) {
        blended.push_back(f.blended);
        opaque.push_back(f.opaque);
    }
    run.fill.blended = Median(blended);
    run.fill.opaque = Median(opaque);
    std::vector<double> c(calls.begin(), calls.end());
    run.callsMedian = static_cast<int>(Median(c));
    run.callsMax = calls.empty() ? 0 : *std::max_element(calls.begin(), calls.end());
    return run;
}

struct SizeFigures {
    FillLimit fieldLimit, limit;  // measured beside the field, and beside the real battle
    FillLimit cachedLimit;        // beside the field, every quad from one texture
    Figures field;
    RealRun real;
};

SizeFigures Frames(int w, int h, bool countAllocations) {
    SizeFigures out;
    Figures& f = out.field;
    Window win(w, h);
    if (!win.renderer) {
        std::fprintf(stderr, "brackenmaw-bench: no window renderer at %d x %d: %s\n", w, h, SDL_GetError());
        return out;
    }
    FillProbe probe(win);
    FillProbe cached(win, false);
    const double ppp = std::max(win.width / double(kLogicalWidth), win.height / double(kLogicalHeight));
    SdlImageStore images(win.renderer, BM_ASSETS_DIR, ppp);
    SdlText text(BM_ASSETS_DIR);
    {
        SdlRenderer drawer(win.renderer, images, text);
        test::SdlBattle world(TempDocs("frame"), images, &text);
        BattleState& b = world.StartPlay();
        FillField(b);
        AddTrail(b);
        f.layers = Layers(b);
        int frame = 0;
        auto step = [&](std::vector<double>* times) {
            const double t0 = NowMs();
            // The game ticks at 30 a second and draws at the display's 60.
            if (frame % 2 == 0) {
                KeepBusy(b, frame / 2);
                world.rt.Tick();
            }
            drawer.Draw(world.rt.Stage(), win.width, win.height);
            win.Finish();
            SDL_RenderPresent(win.renderer);
            if (times) times->push_back(NowMs() - t0);
            ++frame;
        };
        for (int i = 0; i < kWarmFrames; ++i) step(nullptr);
        // The frame as submitted, held for the replay (its texts kept while it runs).
        drawer.KeepTexts(true);
        Capture capture;
        drawer.SetCapture(&capture);
        step(nullptr);
        drawer.SetCapture(nullptr);
        f.calls = drawer.LastStats().batches;
        f.vertices = drawer.LastStats().vertices;
        f.hidden = drawer.LastStats().hidden;
        f.fill = Filled(capture, win.width, win.height);
        for (int i = 0; i < kWarmFrames / 4; ++i) {
            Replay(win, capture);
            win.Finish();
            SDL_RenderPresent(win.renderer);
        }
        // Interleaved, so that what else the machine does weighs on all alike: the frame and its
        // replay one after the other, the probes in a block after every kBlock of them.
        std::vector<double> ours, replay;
        for (int i = 0; i < kFrames; ++i) {
            step(&ours);
            const double t0 = NowMs();
            Replay(win, capture);
            win.Finish();
            SDL_RenderPresent(win.renderer);
            replay.push_back(NowMs() - t0);
            if ((i + 1) % kBlock == 0) {
                for (int j = 0; j < kBlock; ++j) probe.Step();
                for (int j = 0; j < kBlock; ++j) cached.Step();
            }
        }
        drawer.KeepTexts(false);
        f.oursMs = Median(ours);
        f.replayMs = Median(replay);
        out.fieldLimit = probe.Fit();
        out.cachedLimit = cached.Fit();
        f.limitMs = out.fieldLimit.Of(f.fill);
    }
    FillProbe realProbe(win);
    out.real = RealBattle(win, images, text, realProbe, countAllocations);
    out.limit = realProbe.Fit();
    out.real.limitMs = Median(out.real.limitsOf(out.limit));
    return out;
}

struct Allocs {
    double steady = -1;
    uint64_t tick = 0, draw = 0;  // over the counted frames: ticks, draw lists
    uint64_t rasteriser = 0;      // SDL's software renderer drawing those frames
    uint64_t framesAllocating = 0, frames = 0, framesRenderingText = 0;
    uint64_t zombieFrame = 0;
};

/// Allocations of the game's own frame: the tick and the draw list the renderer submits (outside
/// the GL driver). The whole drawing through SDL's software renderer is counted beside it.
Allocs CountAllocations() {
    Allocs a;
    if (!AllocationsAvailable()) return a;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return a;
    {
        SdlImageStore images(renderer, BM_ASSETS_DIR, 2);
        SdlText text(BM_ASSETS_DIR);
        SdlRenderer drawer(renderer, images, text);
        test::SdlBattle world(TempDocs("alloc"), images, &text);
        BattleState& b = world.StartPlay();
        world.profile.SetSoundOn(false);
        FillField(b);
        for (int frame = 0; frame < 300; ++frame) {
            KeepBusy(b, frame);
            world.rt.Tick();
            drawer.Draw(world.rt.Stage(), 960, 640);
        }
        constexpr int kCounted = 200;
        uint64_t total = 0;
        DrawList list;
        BuildDrawList(world.rt.Stage(), 2, 2, &images, list);
        for (int frame = 0; frame < kCounted; ++frame) {
            b.Vitals.SetPlayerLife(100);
            if (b.Camera.GetCameraMode() == "false") ShakeCamera(b, 6, 2, 2);
            const uint64_t before = Allocations();
            StartCounting();
            world.rt.Tick();
            const uint64_t mid = Allocations();
            list.Clear();
            BuildDrawList(world.rt.Stage(), 2, 2, &images, list);
            StopCounting();
            const uint64_t made = Allocations() - before;
            a.tick += mid - before;
            a.draw += Allocations() - mid;
            const uint64_t r0 = Allocations();
            StartCounting();
            drawer.Draw(world.rt.Stage(), 960, 640);
            StopCounting();
            a.rasteriser += Allocations() - r0;
            a.framesRenderingText +=
                drawer.LastStats().textRenders + drawer.LastStats().glyphRenders > 0 ? 1 : 0;
            total += made;
            a.framesAllocating += made > 0 ? 1 : 0;
        }
        a.steady = static_cast<double>(total) / kCounted;
        a.frames = kCounted;
        // A zombie made as the wave scheduler makes one, in a frame of its own.
        const uint64_t before = Allocations();
        StartCounting();
        CreateZombie(b, "FrontPops");
        world.rt.Tick();
        list.Clear();
        BuildDrawList(world.rt.Stage(), 2, 2, &images, list);
        StopCounting();
        a.zombieFrame = Allocations() - before;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return a;
}

long PeakResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

/// A level-5 battle at the crowded field's density in a 960 x 640 window for a few seconds; writes
/// the image files it loaded to listFile. Returns the peak resident memory in kB.
long OursResident(const std::string& listFile) {
    Window win(960, 640);
    if (!win.renderer) return 0;
    SdlImageStore images(win.renderer, BM_ASSETS_DIR, 2);
    SdlText text(BM_ASSETS_DIR);
    SdlRenderer drawer(win.renderer, images, text);
    test::SdlBattle world(TempDocs("rss"), images, &text);
    world.profile.SetHighestLevelUnlocked(5);
    BattleState& b = world.StartPlay(4, 10, 5);
    FillField(b);
    for (int frame = 0; frame < 240; ++frame) {
        if (frame % 2 == 0) {
            KeepBusy(b, frame / 2);
            world.rt.Tick();
        }
        drawer.Draw(world.rt.Stage(), win.width, win.height);
        SDL_RenderPresent(win.renderer);
    }
    // Every image file the battle's objects use, as the window loaded it (its variants: a rig's
    // lighter one too).
    std::set<std::string> files;
    std::vector<const DisplayObject*> stack{&world.rt.Stage()};
    while (!stack.empty()) {
        const DisplayObject* o = stack.back();
        stack.pop_back();
        if (o->GetKind() == DisplayObject::Kind::Image) {
            const auto& image = static_cast<const Image&>(*o);
            for (const std::string& f : images.LoadedFiles(image.texture)) files.insert(f);
        } else if (o->GetKind() == DisplayObject::Kind::Group) {
            for (const ObjectRef& child : static_cast<const Group*>(o)->Children())
                stack.push_back(child.get());
        }
    }
    std::ofstream out(listFile);
    for (const std::string& f : files) out << f << '\n';
    return PeakResidentKb();
}

long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

/// Every image file the stage's objects use, as the store loaded it (its variants: a rig's lighter
/// one too).
std::set<std::string> FilesOnStage(const Group& stage, const SdlImageStore& images) {
    std::set<std::string> files;
    std::vector<const DisplayObject*> stack{&stage};
    while (!stack.empty()) {
        const DisplayObject* o = stack.back();
        stack.pop_back();
        if (o->GetKind() == DisplayObject::Kind::Image) {
            const auto& image = static_cast<const Image&>(*o);
            for (const std::string& f : images.LoadedFiles(image.texture)) files.insert(f);
        } else if (o->GetKind() == DisplayObject::Kind::Group) {
            const auto* group = static_cast<const Group*>(o);
            if (const Group::Mask* mask = group->GetMask(); mask && mask->texture >= 0)
                files.insert(images.LoadedFile(mask->texture));
            for (const ObjectRef& child : group->Children()) stack.push_back(child.get());
        }
    }
    return files;
}

/// A play-through in a 960 x 640 window: the menus as a player passes them, then a real level-5
/// battle played to its end. Returns the most resident memory sampled during the battle, in kB;
/// writes the image files the battle's objects use at its busiest to listFile.
long PlayResident(const std::string& listFile) {
    Window win(960, 640);
    if (!win.renderer) return 0;
    SdlImageStore images(win.renderer, BM_ASSETS_DIR, 2);
    SdlText text(BM_ASSETS_DIR);
    SdlRenderer drawer(win.renderer, images, text);
    test::SdlBattle world(TempDocs("play"), images, &text);
    world.profile.SetSoundOn(false);
    auto frame = [&] {
        world.rt.Tick();
        drawer.Draw(world.rt.Stage(), win.width, win.height);
        SDL_RenderPresent(win.renderer);
    };
    for (const char* scene : {"mainmenu", "LevelSelection", "BattleSetup", "Shop", "BattleSetup"}) {
        world.rt.GotoScene(scene, Transition::None);
        for (int i = 0; i < 90; ++i) frame();
    }
    world.profile.SetHighestLevelUnlocked(5);
    BattleState& b = world.Build(4, 10, 5);
    battletest::ScriptedPlayer player(world.rt, 8);
    long most = 0;
    size_t busiest = 0;
    for (int f = 0; f < kMaxBattleFrames; ++f) {
        if (b.Stage.GameState == "Gameplay" && !world.rt.HasFrameHandler("GameAnimation")) break;
        player.Act(b);
        frame();
        if (f % 15 == 0) most = std::max(most, ResidentKb());
        if (f % 30 == 0) {
            std::set<std::string> files = FilesOnStage(world.rt.Stage(), images);
            if (files.size() >= busiest) {
                busiest = files.size();
                std::ofstream out(listFile);
                for (const std::string& file : files) out << file << '\n';
            }
        }
    }
    return most;
}

/// The bare program: the same files loaded one texture each and drawn every frame.
long BareResident(const std::string& listFile) {
    Window win(960, 640);
    if (!win.renderer) return 0;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::vector<SDL_Texture*> textures;
    std::ifstream in(listFile);
    for (std::string f; std::getline(in, f);) {
        if (SDL_Texture* t = IMG_LoadTexture(win.renderer, (std::string(BM_ASSETS_DIR) + "/" + f).c_str()))
            textures.push_back(t);
    }
    for (int frame = 0; frame < 240; ++frame) {
        SDL_RenderClear(win.renderer);
        for (size_t i = 0; i < textures.size(); ++i) {
            SDL_Rect r{static_cast<int>(i % 20) * 48, static_cast<int>(i / 20) * 48, 48, 48};
            SDL_RenderCopy(win.renderer, textures[i], nullptr, &r);
        }
        SDL_RenderPresent(win.renderer);
    }
    const long kb = PeakResidentKb();
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    return kb;
}

/// Runs this binary again for one memory figure, so each program's peak is its own.
long ResidentOf(const char* self, const char* which, const std::string& listFile) {
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const std::string command =
        "'" + (ec ? std::string(self) : exe) + "' --resident " + which + " '" + listFile + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    long kb = 0;
    if (std::fscanf(pipe, "%ld", &kb) != 1) kb = 0;
    pclose(pipe);
    return kb;
}

void Row(const char* figure, const std::string& ours, const std::string& bare, const std::string& ratio,
         const char* target, bool met) {
    std::printf("| %-34s | %10s | %10s | %6s | %-22s | %-4s |\n", figure, ours.c_str(), bare.c_str(),
                ratio.c_str(), target, met ? "met" : "NOT");
}

std::string Num(double v, int decimals = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

int ResidentMain(const char* which, const char* listFile) {
    const std::string mode = which;
    const long kb = mode == "bare"   ? BareResident(listFile)
                    : mode == "play" ? PlayResident(listFile)
                                     : OursResident(listFile);
    std::printf("%ld\n", kb);
    return kb > 0 ? 0 : 1;
}

int WindowTable(const char* self) {
    std::printf(
        "Window benchmark: the bench field (40 zombies of 3 kinds, 20 hit marks, 10 splashes, HUD, trail, "
        "texts) and a real level-5 battle played through by a scripted player\n");
    std::printf("| %-40s | %10s | %10s | %6s | %-22s | %-4s |\n", "figure", "ours", "reference", "ratio",
                "target", "");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(42, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(8, '-').c_str(), std::string(24, '-').c_str(),
                std::string(6, '-').c_str());
    struct Size {
        int w, h;
        double targetMs;
        const char* target;
    };
    RealRun counted;
    for (const Size& s : {Size{960, 640, 8.0, "< 8 ms"}, Size{1920, 1080, 16.7, "< 16.7 ms"}}) {
        const bool first = s.w == 960;
        const SizeFigures all = Frames(s.w, s.h, first);
        const Figures& f = all.field;
        const RealRun& r = all.real;
        if (first) counted = r;
        const std::string at = " " + std::to_string(s.w) + "x" + std::to_string(s.h);
        std::printf(
            "|   fill limit%s: %.3f ms a blended screen, %.3f ms an opaque one, %.3f ms fixed (bare K-quad "
            "probe, each quad from art of its own, fitted beside the field; beside the real battle %.3f, "
            "%.3f, %.3f; all K from one texture, its texels cached: %.3f, %.3f, %.3f)\n",
            at.c_str(), all.fieldLimit.blendedMs, all.fieldLimit.opaqueMs, all.fieldLimit.fixedMs,
            all.limit.blendedMs, all.limit.opaqueMs, all.limit.fixedMs, all.cachedLimit.blendedMs,
            all.cachedLimit.opaqueMs, all.cachedLimit.fixedMs);
        Row(("field: frame ms" + at).c_str(), Num(f.oursMs), Num(f.replayMs), Num(f.oursMs / f.replayMs),
            "<= 1.15 x replay", f.oursMs <= 1.15 * f.replayMs);
        Row(("field: frame vs fill limit" + at).c_str(), Num(f.oursMs), Num(f.limitMs),
            Num(f.oursMs / f.limitMs), "<= 1.3 x fill limit", f.oursMs <= 1.3 * f.limitMs);
        Row(("field: frame, absolute" + at).c_str(), Num(f.oursMs), "-", "-", s.target,
            f.oursMs < s.targetMs);
        Row(("field: screens filled" + at).c_str(), Num(f.fill.Total()), Num(f.fill.opaque), "-",
            "<= 7 (ref: opaque)", f.fill.Total() <= 7);
        Row(("field: draw calls" + at).c_str(), std::to_string(f.calls), "-", "-", "<= 20", f.calls <= 20);
        std::printf("|   (%d vertices, %d objects left out as hidden or off screen, %d layers)\n", f.vertices,
                    f.hidden, f.layers);
        Row(("real: frame ms, median" + at).c_str(), Num(r.medianMs), Num(r.limitMs),
            Num(r.medianMs / r.limitMs), "<= 1.2 x fill limit", r.medianMs <= 1.2 * r.limitMs);
        Row(("real: frame ms, p99" + at).c_str(), Num(r.p99Ms), "-", "-", s.target, r.p99Ms < s.targetMs);
        Row(("real: held frame vs its replay" + at).c_str(), Num(r.replayOursMs), Num(r.replayMs),
            Num(r.replayMs > 0 ? r.replayOursMs / r.replayMs : 0), "<= 1.15 x replay",
            r.replayOursMs <= 1.15 * r.replayMs);
        Row(("real: screens filled, median" + at).c_str(), Num(r.fill.Total()), Num(r.fill.opaque), "-",
            "<= 2.8 (ref: opaque)", r.fill.Total() <= 2.8);
        Row(("real: draw calls, median" + at).c_str(), std::to_string(r.callsMedian),
            std::to_string(r.callsMax), "-", "<= 20 (ref: most)", r.callsMedian <= 20);
        std::printf("|   (%d frames, %s, at most %d zombies at once)\n", r.frames, r.won ? "won" : "not won",
                    r.maxZombies);
    }
    if (counted.counted) {
        Row("real: frames of play allocating", std::to_string(counted.playFramesAllocating),
            std::to_string(counted.frames), "-", "0 (ref: frames)", counted.playFramesAllocating == 0);
        // The frame play ends in belongs to the battle too: it is held to the same target.
        Row("real: allocations, frame play ends in", std::to_string(counted.endAllocations), "-", "-", "0",
            counted.endAllocations == 0);
        Row("real: allocations, result screen's count-up", std::to_string(counted.resultAllocations),
            std::to_string(counted.resultFrames), "-", "0 (ref: frames)",
            counted.continueShown && counted.resultAllocations == 0);
        std::printf(
            "|   (every frame counted, sound and music on (%s), the present left out: %lu allocations in "
            "all, "
            "%lu in ticks; the worst frame of play %lu)\n",
            counted.audioDriver, static_cast<unsigned long>(counted.allocations),
            static_cast<unsigned long>(counted.tickAllocations),
            static_cast<unsigned long>(counted.worstFrame));
        std::printf(
            "|   (ends play: 1 frame, %lu allocations: the result screen shown, the profile's save and the "
            "achievements; a save alone makes %lu; frames allocating with it: %lu; the game's log lines "
            "to a console that costs nothing a line, as standard error)\n",
            static_cast<unsigned long>(counted.endAllocations),
            static_cast<unsigned long>(counted.saveAllocations),
            static_cast<unsigned long>(counted.framesAllocating));
        std::printf(
            "|   (ticks: %lu allocate, %lu of them begin play, a camera move or a shake, with %lu "
            "allocations; "
            "the pools grew by %d)\n",
            static_cast<unsigned long>(counted.ticksAllocating),
            static_cast<unsigned long>(counted.handlerTicks),
            static_cast<unsigned long>(counted.handlerTickAllocations), counted.poolsGrown);
        Row("real: frames rasterising text", std::to_string(counted.framesRasterisingText),
            std::to_string(counted.frames), "-", "0 (ref: frames)", counted.framesRasterisingText == 0);
        std::printf("|   (%lu letters into the glyph atlas, %lu strings whole; %lu allocations in drawing)\n",
                    static_cast<unsigned long>(counted.lettersRasterised),
                    static_cast<unsigned long>(counted.stringsRasterised),
                    static_cast<unsigned long>(counted.drawAllocations));
    }
    const Allocs a = CountAllocations();
    if (a.steady >= 0) {
        Row("field: allocations, steady frame", Num(a.steady, 2), "-", "-", "0", a.steady == 0);
        std::printf(
            "|   (%lu frames of %lu allocate: ticks %lu, draw lists %lu; SDL's software renderer drawing "
            "them: %lu, %lu frames rasterised a changed text)\n",
            static_cast<unsigned long>(a.framesAllocating), static_cast<unsigned long>(a.frames),
            static_cast<unsigned long>(a.tick), static_cast<unsigned long>(a.draw),
            static_cast<unsigned long>(a.rasteriser), static_cast<unsigned long>(a.framesRenderingText));
        Row("field: allocations, frame making a zombie", std::to_string(a.zombieFrame), "-", "-", "0",
            a.zombieFrame == 0);
    } else {
        std::printf("(allocation counts need the malloc hook, off in sanitizer builds)\n");
    }
    const std::string list = TempDocs("rss") + "/images.txt";
    const long ours = ResidentOf(self, "ours", list), bare = ResidentOf(self, "bare", list);
    Row("peak resident MB, level 5, 960x640", Num(ours / 1024.0, 1), Num(bare / 1024.0, 1),
        Num(bare > 0 ? double(ours) / bare : 0), "<= 1.05 x bare", bare > 0 && ours <= 1.05 * bare);
    const std::string playList = TempDocs("play") + "/images.txt";
    const long play = ResidentOf(self, "play", playList), playBare = ResidentOf(self, "bare", playList);
    Row("resident MB, play-through in battle", Num(play / 1024.0, 1), Num(playBare / 1024.0, 1),
        Num(playBare > 0 ? double(play) / playBare : 0), "<= 1.1 x bare",
        playBare > 0 && play <= 1.1 * playBare);
    std::printf(
        "|   (menus, then a real level-5 battle to its end at 960x640; bare: the battle's images at its "
        "busiest, one texture each)\n");
    return 0;
}

}  // namespace bm::bench
