// Drawing a stage of 300 textured images (nested groups, mixed rotation, scale and alpha) at
// 1920 x 1080 through the scene graph (BuildDrawList + SdlRenderer), against a bare loop that
// issues the same SDL_RenderGeometry calls on vertices computed beforehand. Prints the ratio.
//
// The game draws with SDL's OpenGL renderer; without a display this re-runs itself under
// xvfb-run, else it falls back to the software renderer (far slower; screenshots only).

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WindowBench.h"
#include "platform/DrawList.h"
#include "platform/Runtime.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
// Keep this a multiple of 10: BuildStage makes kImages / 10 groups of ten, so 305 would still draw
// 300.
constexpr int kImages = 300;
constexpr int kTextures = 4;

// Either surface (software) or target (accelerated) receives the drawing, and the other stays
// null. The drawer is built from images and text, so it is made last and reset first.
struct Target {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::string rendererName;
    std::string textureDir;
    std::unique_ptr<bm::SdlImageStore> images;
    std::unique_ptr<bm::SdlText> text;
    std::unique_ptr<bm::SdlRenderer> drawer;
};

// Set by main before the benchmarks run; they dereference it without a check.
Target* gTarget = nullptr;

/// Round soft-edged blobs of four colours, written once as PNGs for the image store.
std::string WriteTextures() {
    // The process id in the name keeps two runs at the same time out of each other's files.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("bm-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    const uint8_t colours[kTextures][3] = {{200, 60, 40}, {60, 180, 80}, {70, 90, 210}, {220, 200, 60}};
    for (int t = 0; t < kTextures; ++t) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 128; ++y) {
            // Rows are stepped by pitch, since a surface may pad its rows beyond 128 * 4 bytes.
            auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < 128; ++x) {
                // Distance from the centre, where 1 is the rim. Alpha stays full up to d = 0.75
                // and then falls to 0 at d = 1; at d = 0.875 it is 255 * 0.5, stored as 127.
                const double d = std::hypot(x - 63.5, y - 63.5) / 64.0;
                row[x * 4 + 0] = colours[t][0];
                row[x * 4 + 1] = static_cast<uint8_t>(colours[t][1] * (0.6 + 0.4 * (x / 127.0)));
                row[x * 4 + 2] = colours[t][2];
                row[x * 4 + 3] = static_cast<uint8_t>(d >= 1 ? 0 : 255 * std::min(1.0, (1 - d) * 4));
            }
        }
        IMG_SavePNG(s, (dir + "/Blob" + std::to_string(t) + ".png").c_str());
        SDL_FreeSurface(s);
    }
    return dir;
}

Target* OpenTarget() {
    auto* t = new Target;
    // SDL reads this hint when a texture is created, so it has to be set before any texture is
    // made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        t->window = SDL_CreateWindow("brackenmaw-bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        if (t->window)
            t->renderer =
                SDL_CreateRenderer(t->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    // Reached when video start-up, the window or the renderer failed. The software renderer draws
    // straight into the surface, so it needs no target texture.
    if (!t->renderer) {
        std::fprintf(stderr, "brackenmaw-bench: no accelerated renderer (%s); using the software renderer\n",
                     SDL_GetError());
        t->surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        t->renderer = SDL_CreateSoftwareRenderer(t->surface);
    } else {
        // Drawing goes to a texture of the full size, so the result does not depend on the hidden
        // window. It stays the render target for all the benchmarks here.
        t->target = SDL_CreateTexture(t->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth,
                                      kHeight);
        SDL_SetRenderTarget(t->renderer, t->target);
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(t->renderer, &info);
    t->rendererName = info.name;
    t->textureDir = WriteTextures();
    // The larger of the two scales wins: 1920 / 480 = 4 against 1080 / 320 = 3.375, so ppp is 4.
    const double ppp = std::max(kWidth / 480.0, kHeight / 320.0);
    t->images = std::make_unique<bm::SdlImageStore>(t->renderer, t->textureDir, ppp);
    t->text = std::make_unique<bm::SdlText>(t->textureDir);
    t->drawer = std::make_unique<bm::SdlRenderer>(t->renderer, *t->images, *t->text);
    return t;
}

/// 30 groups of 10 images each. With runLength 10 every group shares one texture (30 batches); with
/// runLength 1 the textures alternate image by image (300 batches).
std::unique_ptr<bm::Group> BuildStage(Target& t, int runLength) {
    auto stage = std::make_unique<bm::Group>();
    stage->isRoot = true;
    int ids[kTextures];
    // The names must match the files WriteTextures saved, Blob0.png to Blob3.png.
    for (int i = 0; i < kTextures; ++i) ids[i] = t.images->Find("Blob" + std::to_string(i) + ".png").texture;
    for (int g = 0; g < kImages / 10; ++g) {
        auto group = std::make_shared<bm::Group>();
        // The multipliers scatter the groups but give the same stage on every run. Group 1 lands
        // at x = 40 + 400 * 0.7 = 320 and y = 30 + 260 * 0.3 = 108. Positions repeat every ten
        // groups, where the rotation still differs.
        group->x = 40.0f + 400.0f * static_cast<float>((g * 37) % 10) / 10.0f;
        group->y = 30.0f + 260.0f * static_cast<float>((g * 53) % 10) / 10.0f;
        group->rotation = static_cast<float>(g * 23 % 360);
        group->xScale = 0.8f + 0.05f * static_cast<float>(g % 7);
        group->yScale = 1.2f - 0.04f * static_cast<float>(g % 5);
        group->alpha = 0.7f + 0.01f * static_cast<float>(g % 30);
        stage->Add(group);
        for (int i = 0; i < 10; ++i) {
            auto image = std::make_shared<bm::Image>();
            const int index = g * 10 + i;
            image->file = "Blob.png";
            // The integer division holds one texture for runLength images in a row. With 10,
            // images 10 to 19 all give 1 and use ids[1]; with 1, image 13 gives 13 % 4 = 1 and
            // image 14 gives 2. runLength must not be 0.
            image->texture = ids[(index / runLength) % kTextures];
            image->width = 36;
            image->height = 36;
            // Five columns and two rows centred on the group's origin: image 7 sits at x = 2 * 14
            // - 28 = 0, y = 14 - 7 = 7. The step of 14 is less than the smallest scaled width, 36
            // * 0.7 = 25.2, so neighbours overlap and blend.
            image->x = static_cast<float>(i % 5) * 14.0f - 28.0f;
            image->y = static_cast<float>(i / 5) * 14.0f - 7.0f;
            image->rotation = static_cast<float>(index * 41 % 360);
            image->xScale = 0.7f + 0.1f * static_cast<float>(index % 6);
            image->yScale = 0.7f + 0.08f * static_cast<float>(index % 4);
            image->alpha = 0.6f + 0.04f * static_cast<float>(index % 10);
            group->Add(image);
        }
    }
    return stage;
}

/// Waits until the renderer has really drawn everything asked of it.
void Finish(Target& t) {
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    // Reading a pixel back forces SDL to flush its queued commands and wait for the result.
    // Without it the timed loops would measure little more than queueing. The pitch of 4 is one
    // ARGB pixel.
    SDL_RenderReadPixels(t.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

// Each timed pass covers flattening the stage as well as submitting it; building the stage stays
// outside the loop. The benchmark argument is BuildStage's runLength.
void SceneGraph(benchmark::State& state) {
    Target& t = *gTarget;
    auto stage = BuildStage(t, static_cast<int>(state.range(0)));
    t.drawer->Draw(*stage, kWidth, kHeight);  // warm: textures and buffers
    Finish(t);
    for (auto _ : state) {
        t.drawer->Draw(*stage, kWidth, kHeight);
        Finish(t);
    }
    state.counters["calls"] = t.drawer->LastStats().batches;
    state.SetLabel(t.rendererName);
}

// Flattens the same stage once, before timing, and resolves each batch to its SDL texture. The
// loop then holds only the clear, the geometry calls and the wait, which makes it the baseline for
// SceneGraph.
void BareGeometry(benchmark::State& state) {
    Target& t = *gTarget;
    auto stage = BuildStage(t, static_cast<int>(state.range(0)));
    bm::DrawList list;
    bm::BuildDrawList(*stage, kWidth / 480.0f, kHeight / 320.0f, t.images.get(), list);
    struct Call {
        SDL_Texture* texture;
        uint32_t first, count;
    };
    std::vector<Call> calls;
    for (const bm::DrawBatch& b : list.batches)
        calls.push_back({t.images->Texture(b.texture), b.firstIndex, b.indexCount});
    // This pointer is used by each drawAll, so the list must not change after this point.
    const bm::DrawVertex* v = list.vertices.data();
    const int n = static_cast<int>(list.vertices.size());
    auto drawAll = [&] {
        SDL_SetRenderDrawColor(t.renderer, 0, 0, 0, 255);
        SDL_RenderClear(t.renderer);
        for (const Call& c : calls) {
            // Each call passes the whole vertex array and only moves the index pointer, because a
            // batch's indices count from the start of the list. Position, colour and texture
            // coordinates are interleaved, hence the same stride three times.
            SDL_RenderGeometryRaw(t.renderer, c.texture, &v->x, sizeof(bm::DrawVertex),
                                  reinterpret_cast<const SDL_Color*>(&v->r), sizeof(bm::DrawVertex), &v->u,
                                  sizeof(bm::DrawVertex), n, list.indices.data() + c.first,
                                  static_cast<int>(c.count), sizeof(int));
        }
        Finish(t);
    };
    // An untimed first pass, matching the warm-up in SceneGraph.
    drawAll();
    for (auto _ : state) drawAll();
    state.counters["calls"] = static_cast<double>(calls.size());
    state.SetLabel(t.rendererName);
}

// The part of SceneGraph's work that BareGeometry does beforehand, timed without any drawing.
void FlattenOnly(benchmark::State& state) {
    Target& t = *gTarget;
    auto stage = BuildStage(t, static_cast<int>(state.range(0)));
    bm::DrawList list;
    for (auto _ : state) {
        list.Clear();
        bm::BuildDrawList(*stage, kWidth / 480.0f, kHeight / 320.0f, t.images.get(), list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
}

// The arguments and UseRealTime become part of the benchmark names, such as
// SceneGraph/10/real_time. main looks the times up by those names, so a change here must be made
// there too, or the ratio lines silently disappear.
BENCHMARK(SceneGraph)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareGeometry)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FlattenOnly)->Arg(10)->Unit(benchmark::kMicrosecond);

/// Keeps the time of every repetition so the ratio of medians can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // With repetitions the library also reports aggregates such as mean and deviation;
            // letting them in would distort the medians.
            if (r.run_type != Run::RT_Iteration) continue;
            times[r.run_name.str()].push_back(r.GetAdjustedRealTime());
            cpuTimes[r.run_name.str()].push_back(r.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Sorts the caller's vector in place. Five values give the third smallest; an even count gives
    // the upper of the two middle ones. Empty input gives 0, which main takes as not measured.
    static double Median(std::vector<double>& v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> times, cpuTimes;
};

void ReexecUnderXvfb(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    // The marker variable set below is inherited by the new process and stops it from starting
    // itself again. A chosen SDL_VIDEODRIVER is respected.
    if ((display && *display) || std::getenv("BM_BENCH_UNDER_XVFB") || std::getenv("SDL_VIDEODRIVER")) return;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return;
    setenv("BM_BENCH_UNDER_XVFB", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"), const_cast<char*>("-screen 0 1920x1080x24")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    // On success this does not return. If it fails, main carries on in the current process.
    execvp("xvfb-run", args.data());
}

}  // namespace

int main(int argc, char** argv) {
    // Handled before anything else can print, because ResidentOf reads a single number from this
    // process's output.
    if (argc == 4 && std::string(argv[1]) == "--resident") return bm::bench::ResidentMain(argv[2], argv[3]);
    ReexecUnderXvfb(argc, argv);
    // Comes after the xvfb step because the table needs a display to open its windows.
    if (argc == 2 && std::string(argv[1]) == "--window") return bm::bench::WindowTable(argv[0]);
    // The two drawing paths share a busy machine's GPU emulation: repeat, interleaved, and compare medians.
    std::vector<char*> args(argv, argv + argc);
    bool repetitions = false;
    // rfind with position 0 tests for a prefix. A repetition count given by the user turns off
    // both defaults, the interleaving included.
    for (char* a : args) repetitions = repetitions || std::string(a).rfind("--benchmark_repetitions", 0) == 0;
    std::string reps = "--benchmark_repetitions=5",
                interleave = "--benchmark_enable_random_interleaving=true";
    if (!repetitions) {
        args.push_back(reps.data());
        args.push_back(interleave.data());
    }
    int count = static_cast<int>(args.size());
    // The terminating null is added after the count is taken, so argc leaves it out. argv points
    // into args from here on, so the vector must not grow again.
    args.push_back(nullptr);
    argv = args.data();
    argc = count;
    // Parsed before OpenTarget, so a mistyped option ends the run before a window or texture files
    // are made.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    gTarget = OpenTarget();
    std::printf("renderer: %s, %d images at %d x %d\n", gTarget->rendererName.c_str(), kImages, kWidth,
                kHeight);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Wall time includes the GPU emulation's threads, which a loaded machine slows at random; the
    // time of the drawing thread itself shows the scene graph's own cost more steadily.
    for (const char* arg : {"10", "1"}) {
        const std::string scene = std::string("SceneGraph/") + arg + "/real_time";
        const std::string bare = std::string("BareGeometry/") + arg + "/real_time";
        const double wallScene = RatioReporter::Median(reporter.times[scene]);
        const double wallBare = RatioReporter::Median(reporter.times[bare]);
        const double cpuScene = RatioReporter::Median(reporter.cpuTimes[scene]);
        const double cpuBare = RatioReporter::Median(reporter.cpuTimes[bare]);
        // A benchmark filtered out on the command line has a median of 0; this skips its line and
        // avoids dividing by zero.
        if (wallScene > 0 && wallBare > 0 && cpuBare > 0) {
            std::printf(
                "scene graph / bare geometry, texture runs of %s: wall %.2f / %.2f ms = %.3fx, "
                "drawing thread %.2f / %.2f ms = %.3fx (target <= 1.3x)\n",
                arg, wallScene, wallBare, wallScene / wallBare, cpuScene, cpuBare, cpuScene / cpuBare);
        }
    }
    // The drawer goes before the store and text it was built from, and all three go while the SDL
    // renderer still exists.
    gTarget->drawer.reset();
    gTarget->images.reset();
    gTarget->text.reset();
    std::filesystem::remove_all(gTarget->textureDir);
    benchmark::Shutdown();
    // The whole game frame in the window, with its table.
    return bm::bench::WindowTable(argv[0]);
}
