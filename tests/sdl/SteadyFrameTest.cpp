// The SDL drawing path (draw list, text, image lookups) allocates nothing in a steady frame, nor in
// a frame where a battle's texts change (a new score, a lost armour point), on either renderer; nor
// does the release of unused images a battle's end makes.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "SdlBattle.h"
#include "SdlTestUtil.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "support/MallocHook.h"

namespace {
std::atomic<long> gAllocations{0};
// operator new on the counting thread (the malloc hook's count includes it where it runs).
std::atomic<long> gNews{0};
/// Allocations of operator new and of malloc on this thread from here to Stop() (a GL driver's own
/// threads allocate as they please).
class Counting {
  public:
    Counting() : news_(gNews.load()), mallocs_(bm::test::Mallocs()) { bm::test::StartCountingMallocs(); }
    ~Counting() { Stop(); }
    void Stop() { bm::test::StopCountingMallocs(); }
    long News() const { return gNews.load() - news_; }
    long Mallocs() const { return static_cast<long>(bm::test::Mallocs() - mallocs_); }
    static bool MallocCounted() { return bm::test::MallocsCounted(); }

  private:
    long news_;
    uint64_t mallocs_;
};
}  // namespace

// Counts every allocation of this test program.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (bm::test::OnCountingThread()) gNews.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bm {
namespace {

TEST(SteadyFrameTest, DrawingAnUnchangedStageAllocatesNothing) {
    test::ScratchDir dir;
    ASSERT_TRUE(test::WriteSolid(dir.File("A.png"), 16, 16, 0xff0000ff));
    // The left 8 columns are opaque white and the right 8 fully transparent, so the mask has both
    // a part that shows and a part that hides.
    ASSERT_TRUE(
        test::WriteImage(dir.File("Mask.png"), 16, 16, [](int x, int) { return x < 8 ? 0xffffffffu : 0u; }));
    test::CopyFonts(dir);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 320, 32, SDL_PIXELFORMAT_ARGB8888);
    // A software renderer draws into the surface, so the test needs no window.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        // The store, the text and the drawer live in an inner block so that they are destroyed
        // while the renderer they were given still exists.
        SdlImageStore images(renderer, dir.Path(), 1);
        SdlText text(dir.Path());
        SdlRenderer drawer(renderer, images, text);
        Group stage;
        const int a = images.Find("A.png").texture;
        for (int i = 0; i < 40; ++i) {
            auto image = std::make_shared<Image>();
            // Every third image from 0 to 39, 14 of the 40, has no texture, so the placeholder
            // path is measured along with the normal one.
            image->texture = i % 3 == 0 ? -1 : a;  // some missing: placeholders
            image->width = image->height = 20;
            image->x = static_cast<float>(i * 11);
            image->y = 100;
            image->rotation = static_cast<float>(i * 9);
            stage.Add(image);
        }
        auto masked = std::make_shared<Group>();
        masked->SetPosition(240, 200);
        masked->SetMaskData(Group::Mask{images.Find("Mask.png").texture, 60, 60, "Mask.png"});
        auto inside = std::make_shared<Image>();
        inside->texture = a;
        inside->width = inside->height = 60;
        masked->Add(inside);
        stage.Add(masked);
        for (const char* s : {"Score 000120", "Health"}) {
            auto label = std::make_shared<Text>(&text);
            label->SetText(s);
            label->SetPosition(100, 40);
            stage.Add(label);
        }
        auto line = std::make_shared<Line>();
        line->x2 = 300;
        line->y2 = 300;
        line->width = 3;
        stage.Add(line);

        // The first frames may allocate while caches fill and buffers grow. The count is read only
        // after them, so what is left is the cost of a steady frame.
        for (int i = 0; i < 3; ++i) drawer.Draw(stage, 480, 320);
        const long before = gAllocations.load();
        for (int i = 0; i < 130; ++i) drawer.Draw(stage, 480, 320);  // past a text-cache sweep
        EXPECT_EQ(gAllocations.load() - before, 0);
        EXPECT_EQ(drawer.LastStats().textRenders, 0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

class ChangedTextTest : public ::testing::TestWithParam<bool> {
  protected:
    static constexpr int kW = 960, kH = 640;
    void SetUp() override {
        test::CopyFonts(dir_);
        target_ = test::OpenRenderTarget(GetParam(), kW, kH);
        if (!target_->renderer) GTEST_SKIP() << "no such renderer here: " << SDL_GetError();
    }
    /// Brightest red of the output in a box (the texts are white on black).
    int Brightest(int x1, int y1, int x2, int y2) const {
        int most = 0;
        for (int y = y1; y < y2; y += 2)
            for (int x = x1; x < x2; x += 2) most = std::max<int>(most, test::Red(target_->Pixel(x, y)));
        return most;
    }
    test::ScratchDir dir_;
    std::unique_ptr<test::RenderTarget> target_;
};

// The HUD's way: texts drawn at twice their size and shown at half, the score right-aligned. Once
// the battle has said which letters its texts show, every later frame that changes them, measuring
// included, allocates nothing and rasterises nothing.
TEST_P(ChangedTextTest, AFrameWhereBattleTextsChangeAllocatesNothing) {
    SdlImageStore images(target_->renderer, dir_.Path(), 2);
    SdlText text(dir_.Path());
    ASSERT_TRUE(text.Ready());
    SdlRenderer drawer(target_->renderer, images, text);
    Group stage;
    stage.isRoot = true;
    auto label = [&](const char* face, float size, float x, float y, float anchorX) {
        auto t = std::make_shared<Text>(&text);
        t->SetFont(face, size * 2);
        t->SetScale(0.5f);
        t->anchorX = anchorX;
        t->SetPosition(x, y);
        stage.Add(t);
        return t;
    };
    auto score = label("Helvetica-BoldOblique", 27.5f, 470, 40, 1);
    auto armour = label("Helvetica-BoldOblique", 23, 300, 20, 0);
    auto count = label("Helvetica-Oblique", 13, 200, 200, 1);
    score->SetText("000000 pts");
    armour->SetText("1000");
    count->SetText("x3");
    text.Expect("Helvetica-BoldOblique", 27.5f, "0123456789 pts");
    text.Expect("Helvetica-BoldOblique", 23, "0123456789");
    text.Expect("Helvetica-Oblique", 13, "x0123456789");
    drawer.Draw(stage, kW, kH);  // the frame that builds the scene rasterises what it said
    EXPECT_GT(drawer.LastStats().glyphRenders, 20);

    SDL_RenderPresent(target_->renderer);

    long news = 0, mallocs = 0;
    int rasterised = 0, calls = 0;
    char line[32];
    for (int i = 1; i <= 120; ++i) {
        Counting counting;
        std::snprintf(line, sizeof line, "%06d pts", i * 37 % 1000000);
        score->SetText(line);
        armour->SetText(std::to_string(1000 - i));
        count->SetText(i % 2 ? "x2" : "x10");
        drawer.Draw(stage, kW, kH);
        counting.Stop();
        // The present is the driver's (SDL takes its queue's commands back there), not counted.
        if (i < 120) SDL_RenderPresent(target_->renderer);
        news += counting.News();
        mallocs += counting.Mallocs();
        rasterised += drawer.LastStats().glyphRenders + drawer.LastStats().textRenders;
        calls += drawer.LastStats().batches;
    }
    EXPECT_EQ(news, 0) << "operator new in 120 frames of changing texts";
    if (Counting::MallocCounted()) {
        EXPECT_EQ(mallocs, 0) << "malloc in 120 frames of changing texts";
    }
    EXPECT_EQ(rasterised, 0);
    EXPECT_EQ(calls, 3 * 120) << "one draw a text";
    // And they did draw: the score's box has white letters, the space between the texts none.
    EXPECT_GT(Brightest(760, 60, 940, 100), 200) << "the score";
    EXPECT_GT(Brightest(600, 25, 700, 55), 200) << "the armour";
    EXPECT_LT(Brightest(100, 480, 300, 560), 10);
}

// Measuring a string of new digits (what every SetText does) goes through no shaper.
TEST(SteadyFrameTest, MeasuringAChangedStringAllocatesNothing) {
    if (!Counting::MallocCounted()) GTEST_SKIP() << "no malloc hook under the sanitizers";
    test::ScratchDir dir;
    test::CopyFonts(dir);
    SdlText text(dir.Path());
    ASSERT_TRUE(text.Ready());
    float width = 0, height = 0, total = 0;
    const std::string strings[] = {"000128 pts", "999", "x1.0", "TAP TO SHOOT", "LVL: 10 AXE", "$12,345"};
    const std::string faces[] = {"Helvetica-Oblique", "Helvetica-BoldOblique"};
    Counting counting;
    for (int round = 0; round < 50; ++round) {
        for (const std::string& s : strings) {
            text.Measure(s, faces[round % 2], 10.0f + static_cast<float>(round), width, height);
            total += width;
        }
    }
    counting.Stop();
    EXPECT_EQ(counting.Mallocs(), 0);
    EXPECT_GT(total, 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ChangedTextTest, ::testing::Values(false, true), test::RendererName);

TEST(SteadyFrameTest, ReleasingUnusedImagesInBattleAllocatesNothing) {
    test::ScratchDir docs;
    SdlOffscreen screen(BM_ASSETS_DIR, 480, 320);
    ASSERT_TRUE(screen.Ok());
    test::SdlBattle world(docs.Path(), screen.Images(), &screen.Text());
    world.StartPlay();
    for (int i = 0; i < 10; ++i) world.rt.Tick();
    ASSERT_TRUE(screen.Draw(world.rt.Stage()));
    Counting counting;
    world.rt.ReleaseUnusedMemory();
    counting.Stop();
    EXPECT_EQ(counting.News(), 0);
    if (Counting::MallocCounted()) {
        EXPECT_EQ(counting.Mallocs(), 0);
    }
}

}  // namespace
}  // namespace bm
