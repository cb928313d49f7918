// A steady frame of the SDL drawing path (draw list, text cache, image lookups) allocates nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "SdlTestUtil.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

namespace {
// Atomic because allocations may come from more than one thread. Only operator new is counted;
// memory a C library takes straight from malloc does not show up here.
std::atomic<long> gAllocations{0};
}  // namespace

// Counts every allocation of this test program.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for a size of zero, but operator new must return a real pointer, so
    // zero asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Passing on to the single-object form counts an array once.
void* operator new[](std::size_t size) { return operator new(size); }
// Since new takes its memory from malloc, each form of delete has to hand it back to free.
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

}  // namespace
}  // namespace bm
