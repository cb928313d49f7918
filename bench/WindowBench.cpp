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

#include "../tests/sdl/SdlBattle.h"
#include "AllocHook.h"
#include "CrowdedField.h"
#include "platform/DrawList.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

namespace bm::bench {
namespace {

constexpr int kWarmFrames = 120;
constexpr int kFrames = 360;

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
    if (!b.TrailLayer) return;
    for (int i = 0; i < 8; ++i) {
        b.rt.NewLine(b.TrailLayer.get(), 120.0f + 14 * i, 200.0f - 9 * i, 240, 110, 10.0f - i);
    }
}

/// The battle's layers: the groups directly under the battle and its moving world.
int Layers(const BattleState& b) {
    int n = 0;
    for (const Group* g : {b.BattleGroup.get(), b.WorldGroup.get()}) {
        for (const ObjectRef& child : g->Children())
            n += child->GetKind() == DisplayObject::Kind::Group ? 1 : 0;
    }
    return n + (b.TrailLayer ? 1 : 0);
}

/// Looks textures up in another store of the same assets by file name (the bare program's images).
class ByFile : public ImageStore {
  public:
    ByFile(SdlImageStore& target, const Group& stage) : target_(target) { Map(stage); }
    ImageInfo Find(const std::string& file) override { return target_.Find(file); }
    const AlphaMap* Alpha(int texture) override { return target_.Alpha(Mapped(texture)); }
    TextureRegion Region(int texture) override { return target_.Region(Mapped(texture)); }

  private:
    int Mapped(int id) const {
        auto it = map_.find(id);
        return it == map_.end() ? -1 : it->second;
    }
    void Map(const DisplayObject& object) {
        if (object.GetKind() == DisplayObject::Kind::Image) {
            const auto& image = static_cast<const Image&>(object);
            if (image.texture >= 0) map_[image.texture] = target_.Find(image.file).texture;
        } else if (object.GetKind() == DisplayObject::Kind::Group) {
            const auto& group = static_cast<const Group&>(object);
            if (const Group::Mask* mask = group.GetMask(); mask && mask->texture >= 0)
                map_[mask->texture] = target_.Find(mask->file).texture;
            for (const ObjectRef& child : group.Children()) Map(*child);
        }
    }
    SdlImageStore& target_;
    std::map<int, int> map_;
};

struct Figures {
    double oursMs = 0, bareMs = 0;
    int oursCalls = 0, bareCalls = 0, layers = 0, vertices = 0, hidden = 0;
};

Figures Frames(int w, int h) {
    Figures f;
    Window win(w, h);
    if (!win.renderer) {
        std::fprintf(stderr, "brackenmaw-bench: no window renderer at %d x %d: %s\n", w, h, SDL_GetError());
        return f;
    }
    const double ppp = std::max(win.width / double(kLogicalWidth), win.height / double(kLogicalHeight));
    SdlImageStore images(win.renderer, BM_ASSETS_DIR, ppp);
    SdlText text(BM_ASSETS_DIR);
    SdlRenderer drawer(win.renderer, images, text);
    test::SdlBattle world(TempDocs("frame"), images, &text);
    BattleState& b = world.StartPlay();
    FillField(b);
    AddTrail(b);
    f.layers = Layers(b);
    int frame = 0;
    auto step = [&](bool timed, std::vector<double>* times) {
        const double t0 = NowMs();
        // The game ticks at 30 a second and draws at the display's 60.
        if (frame % 2 == 0) {
            KeepBusy(b, frame / 2);
            world.rt.Tick();
        }
        drawer.Draw(world.rt.Stage(), win.width, win.height);
        win.Finish();
        SDL_RenderPresent(win.renderer);
        if (timed && times) times->push_back(NowMs() - t0);
        ++frame;
    };
    for (int i = 0; i < kWarmFrames; ++i) step(false, nullptr);
    f.oursCalls = drawer.LastStats().batches;
    f.vertices = drawer.LastStats().vertices;
    f.hidden = drawer.LastStats().hidden;
    // The bare program: the same frame's quads from single images, one call per texture (texts
    // and lines included), all computed beforehand.
    SdlImageStore single(win.renderer, BM_ASSETS_DIR, ppp, nullptr, false);
    ByFile mapped(single, world.rt.Stage());
    DrawList list;
    BuildDrawList(world.rt.Stage(), win.width / float(kLogicalWidth), win.height / float(kLogicalHeight),
                  &mapped, list);
    std::map<SDL_Texture*, std::vector<int>> byTexture;
    std::vector<SDL_Texture*> owned;
    std::map<const Text*, SDL_Texture*> texts;
    for (const DrawBatch& batch : list.batches) {
        SDL_Texture* texture = nullptr;
        if (batch.source == DrawBatch::Source::Texture) {
            texture = single.PageTexture(batch.texture);
        } else if (batch.source == DrawBatch::Source::Text) {
            auto [it, added] = texts.try_emplace(batch.text, nullptr);
            if (added) {
                const int px = static_cast<int>(batch.text->Size() * ppp);
                if (SDL_Surface* s = text.Render(batch.text->GetText(), batch.text->Face(), px)) {
                    it->second = SDL_CreateTextureFromSurface(win.renderer, s);
                    SDL_FreeSurface(s);
                    owned.push_back(it->second);
                }
            }
            texture = it->second;
        }
        std::vector<int>& indices = byTexture[texture];
        indices.insert(indices.end(), list.indices.begin() + batch.firstIndex,
                       list.indices.begin() + batch.firstIndex + batch.indexCount);
    }
    const DrawVertex* v = list.vertices.data();
    const int n = static_cast<int>(list.vertices.size());
    auto bare = [&] {
        const double t0 = NowMs();
        SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
        SDL_RenderClear(win.renderer);
        for (const auto& [texture, indices] : byTexture) {
            if (indices.empty()) continue;
            SDL_RenderGeometryRaw(win.renderer, texture, &v->x, sizeof(DrawVertex),
                                  reinterpret_cast<const SDL_Color*>(&v->r), sizeof(DrawVertex), &v->u,
                                  sizeof(DrawVertex), n, indices.data(), static_cast<int>(indices.size()),
                                  sizeof(int));
        }
        win.Finish();
        SDL_RenderPresent(win.renderer);
        return NowMs() - t0;
    };
    for (int i = 0; i < kWarmFrames; ++i) bare();
    // Interleaved frame by frame, so that what else the machine does weighs on both alike.
    std::vector<double> ours, bareTimes;
    for (int i = 0; i < kFrames; ++i) {
        step(true, &ours);
        bareTimes.push_back(bare());
    }
    f.oursMs = Median(ours);
    f.bareMs = Median(bareTimes);
    f.bareCalls = static_cast<int>(byTexture.size());
    for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
    return f;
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
            b.PlayerLife = 100;
            if (b.CameraMode == "false") ShakeCamera(b, 6, 2, 2);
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
            a.framesRenderingText += drawer.LastStats().textRenders > 0 ? 1 : 0;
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
    // Every image file the battle's objects use, as the window loaded it (its variant).
    std::set<std::string> files;
    std::vector<const DisplayObject*> stack{&world.rt.Stage()};
    while (!stack.empty()) {
        const DisplayObject* o = stack.back();
        stack.pop_back();
        if (o->GetKind() == DisplayObject::Kind::Image) {
            const auto& image = static_cast<const Image&>(*o);
            if (image.texture >= 0) files.insert(images.LoadedFile(image.texture));
        } else if (o->GetKind() == DisplayObject::Kind::Group) {
            for (const ObjectRef& child : static_cast<const Group*>(o)->Children())
                stack.push_back(child.get());
        }
    }
    std::ofstream out(listFile);
    for (const std::string& f : files) out << f << '\n';
    return PeakResidentKb();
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
    const long kb = std::string(which) == "bare" ? BareResident(listFile) : OursResident(listFile);
    std::printf("%ld\n", kb);
    return kb > 0 ? 0 : 1;
}

int WindowTable(const char* self) {
    std::printf(
        "Window benchmark: fixed crowded battle (40 zombies of 3 kinds, 20 hit marks, 10 splashes, HUD, "
        "trail, texts)\n");
    std::printf("| %-34s | %10s | %10s | %6s | %-22s | %-4s |\n", "figure", "ours", "bare", "ratio", "target",
                "");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(8, '-').c_str(), std::string(24, '-').c_str(),
                std::string(6, '-').c_str());
    struct Size {
        int w, h;
        double targetMs;
        const char* target;
    };
    for (const Size& s : {Size{960, 640, 8.0, "< 8 ms"}, Size{1920, 1080, 16.7, "< 16.7 ms"}}) {
        const Figures f = Frames(s.w, s.h);
        const std::string at = " " + std::to_string(s.w) + "x" + std::to_string(s.h);
        Row(("frame time, ms" + at).c_str(), Num(f.oursMs), Num(f.bareMs), Num(f.oursMs / f.bareMs), s.target,
            f.oursMs < s.targetMs);
        Row(("frame time vs bare" + at).c_str(), Num(f.oursMs), Num(f.bareMs), Num(f.oursMs / f.bareMs),
            "<= 1.15 x bare", f.oursMs <= 1.15 * f.bareMs);
        const std::string callTarget = "<= layers + 10 = " + std::to_string(f.layers + 10);
        Row(("draw calls" + at).c_str(), std::to_string(f.oursCalls), std::to_string(f.bareCalls),
            Num(double(f.oursCalls) / std::max(1, f.bareCalls)), callTarget.c_str(),
            f.oursCalls <= f.layers + 10);
        std::printf("|   (%d vertices, %d objects left out as hidden or off screen, %d layers)\n", f.vertices,
                    f.hidden, f.layers);
    }
    const Allocs a = CountAllocations();
    if (a.steady >= 0) {
        Row("allocations, steady frame", Num(a.steady, 2), "-", "-", "0", a.steady == 0);
        std::printf(
            "|   (%lu frames of %lu allocate: ticks %lu, draw lists %lu; SDL's software renderer drawing "
            "them: %lu, %lu frames rasterised a changed text)\n",
            static_cast<unsigned long>(a.framesAllocating), static_cast<unsigned long>(a.frames),
            static_cast<unsigned long>(a.tick), static_cast<unsigned long>(a.draw),
            static_cast<unsigned long>(a.rasteriser), static_cast<unsigned long>(a.framesRenderingText));
        Row("allocations, frame making a zombie", std::to_string(a.zombieFrame), "-", "-", "0",
            a.zombieFrame == 0);
    } else {
        std::printf("(allocation counts need the malloc hook, off in sanitizer builds)\n");
    }
    const std::string list = TempDocs("rss") + "/images.txt";
    const long ours = ResidentOf(self, "ours", list), bare = ResidentOf(self, "bare", list);
    Row("peak resident MB, level 5, 960x640", Num(ours / 1024.0, 1), Num(bare / 1024.0, 1),
        Num(bare > 0 ? double(ours) / bare : 0), "<= 1.05 x bare", bare > 0 && ours <= 1.05 * bare);
    return 0;
}

}  // namespace bm::bench
