// Images through SDL_image: variant choice, natural sizes, missing files, alpha maps, release.

#include <gtest/gtest.h>

#include "SdlTestUtil.h"
#include "platform/sdl/SdlImageStore.h"

namespace bm {
namespace {

// Copies each line it is given, since a string_view may not outlive the call, so a test can count
// the messages and search them afterwards.
class CountingConsole : public Console {
  public:
    void Log(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// Each test builds its own stores over dir_ as local variables, so they are destroyed before
// TearDown destroys the renderer they were given.
class ImageStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        // A failed ASSERT here returns from SetUp at once and gtest skips the test body but still
        // runs TearDown, so the pointers start as null and are checked there.
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        // Every size is distinct, so the loaded variant shows in the texture size.
        ASSERT_TRUE(test::WriteSolid(dir_.File("Interface/Button.png"), 40, 20, 0xff0000ff));
        // The larger variants are exactly two and three times the 40 x 20 base, so a width of 40,
        // 80 or 120 names the file that was decoded.
        ASSERT_TRUE(test::WriteSolid(dir_.File("Interface/Button@2.png"), 80, 40, 0x00ff00ff));
        ASSERT_TRUE(test::WriteSolid(dir_.File("Interface/Button@3.png"), 120, 60, 0x0000ffff));
        // Plain has no "@3" file and Back, below, has its base file alone; the variant test needs
        // both gaps.
        ASSERT_TRUE(test::WriteSolid(dir_.File("Interface/Plain.png"), 30, 10, 0xffffffff));
        ASSERT_TRUE(test::WriteSolid(dir_.File("Interface/Plain@2.png"), 60, 20, 0xffffffff));
        ASSERT_TRUE(test::WriteSolid(dir_.File("BGGraphics/Back.jpg"), 48, 32, 0x808080ff));
    }
    void TearDown() override {
        // The renderer goes first because it draws into the surface.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    static int TextureWidth(SDL_Texture* t) {
        int w = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, nullptr);
        return w;
    }

    test::ScratchDir dir_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Each case gets a new store, so no variant picked for an earlier factor can be carried over.
TEST_F(ImageStoreTest, PicksTheVariantByPixelsPerPoint) {
    struct Case {
        double ppp;
        const char* file;
        const char* loaded;
        int width;
    };
    // The factors sit on both sides of each switch. 1.99 still takes the 1x file, so the factor is
    // not rounded to the nearest variant, while "@3" takes over between 2.12 and 2.13, long before
    // 3. A change to either limit in the store has to be matched here.
    const Case cases[] = {
        {1.0, "Interface/Button.png", "Interface/Button.png", 40},
        {1.99, "Interface/Button.png", "Interface/Button.png", 40},
        {2.0, "Interface/Button.png", "Interface/Button@2.png", 80},
        {2.12, "Interface/Button.png", "Interface/Button@2.png", 80},
        {2.13, "Interface/Button.png", "Interface/Button@3.png", 120},
        {4.0, "Interface/Button.png", "Interface/Button@3.png", 120},
        // Without an "@3" file the next one down serves.
        {3.0, "Interface/Plain.png", "Interface/Plain@2.png", 60},
        {2.0, "BGGraphics/Back.jpg", "BGGraphics/Back.jpg", 48},
    };
    for (const Case& c : cases) {
        SdlImageStore store(renderer_, dir_.Path(), c.ppp);
        const ImageInfo info = store.Find(c.file);
        ASSERT_TRUE(info.found) << c.file;
        // The name is what the store reports and the width comes from the decoded texture;
        // checking both catches a store that records one variant and loads another.
        EXPECT_EQ(store.LoadedFile(info.texture), c.loaded) << "at " << c.ppp;
        EXPECT_EQ(TextureWidth(store.Texture(info.texture)), c.width) << "at " << c.ppp;
    }
}

// At 2 the loaded texture is 80 x 40 and at 3 it is 120 x 60, yet the natural size stays 40 x 20,
// so whatever is laid out by it does not move when the variant changes.
TEST_F(ImageStoreTest, NaturalSizeIsTheBaseFilesWhateverVariantLoads) {
    for (double ppp : {1.0, 2.0, 3.0}) {
        SdlImageStore store(renderer_, dir_.Path(), ppp);
        const ImageInfo button = store.Find("Interface/Button.png");
        EXPECT_FLOAT_EQ(button.naturalWidth, 40) << ppp;
        EXPECT_FLOAT_EQ(button.naturalHeight, 20) << ppp;
        const ImageInfo back = store.Find("BGGraphics/Back.jpg");
        EXPECT_FLOAT_EQ(back.naturalWidth, 48) << ppp;
        EXPECT_FLOAT_EQ(back.naturalHeight, 32) << ppp;
    }
}

TEST_F(ImageStoreTest, FindsOnceAndKeepsTheId) {
    SdlImageStore store(renderer_, dir_.Path(), 1);
    const ImageInfo a = store.Find("Interface/Button.png");
    const ImageInfo b = store.Find("Interface/Plain.png");
    EXPECT_NE(a.texture, b.texture);
    EXPECT_EQ(store.Find("Interface/Button.png").texture, a.texture);
    // No texture has been asked for yet, so both were loaded by Find itself, and finding Button
    // again added nothing. Images under EnemyGraphics on atlas pages differ: see the shared page
    // test below.
    EXPECT_EQ(store.LoadedCount(), 2);
}

TEST_F(ImageStoreTest, AMissingOrBrokenFileIsNotFoundAndNeverCrashes) {
    CountingConsole console;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the store looks for the file.
    std::ofstream(dir_.File("Interface/Broken.png")) << "not an image";
    SdlImageStore store(renderer_, dir_.Path(), 2, &console);
    // Each bad name is asked for more than once, so the count of console lines below also shows
    // that repeats stay silent.
    EXPECT_FALSE(store.Find("Interface/Nope.png").found);
    EXPECT_FALSE(store.Find("Interface/Nope.png").found);
    EXPECT_EQ(store.Find("Interface/Nope.png").texture, -1);
    EXPECT_FALSE(store.Find("Interface/Broken.png").found);
    EXPECT_FALSE(store.Find("Interface/Broken.png").found);
    // Missing files are the runtime's to report; a file that cannot be read is said once.
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find("Interface/Broken.png"), std::string::npos);
    // -1 is the id Find gives for a missing image, so a caller may pass it straight on and gets
    // null; 99 stands for an id that was never given out.
    EXPECT_EQ(store.Texture(-1), nullptr);
    EXPECT_EQ(store.Texture(99), nullptr);
    EXPECT_EQ(store.Alpha(99), nullptr);
}

TEST_F(ImageStoreTest, AlphaMapHoldsTheImagesAlpha) {
    // The left two columns are opaque and the right two clear, all of them white, so only the
    // alpha channel can tell the halves apart.
    ASSERT_TRUE(test::WriteImage(dir_.File("ParticleMask.png"), 4, 2,
                                 [](int x, int) { return x < 2 ? 0xffffffffu : 0xffffff00u; }));
    SdlImageStore store(renderer_, dir_.Path(), 1);
    const ImageInfo info = store.Find("ParticleMask.png");
    const AlphaMap* map = store.Alpha(info.texture);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, 4);
    EXPECT_EQ(map->height, 2);
    // Sample takes fractions of the map: 0.1 of 4 columns is 0.4, in column 0, and 0.9 is 3.6, in
    // column 3. Both lie away from the edge between the halves, so the values are exactly 1 and 0.
    EXPECT_FLOAT_EQ(map->Sample(0.1f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(map->Sample(0.9f, 0.5f), 0.0f);
    EXPECT_EQ(store.Alpha(info.texture), map);  // decoded once
}

TEST_F(ImageStoreTest, ReleaseUnusedFreesWhatTheLastFrameDidNotDrawAndReloadsOnDemand) {
    SdlImageStore store(renderer_, dir_.Path(), 1);
    const int shown = store.Find("Interface/Button.png").texture;
    const int hidden = store.Find("Interface/Plain.png").texture;
    // Use is counted from here. Both images were loaded by Find before this call, which does not
    // count as drawing them; asking for Texture(shown) does.
    store.BeginFrame();
    ASSERT_NE(store.Texture(shown), nullptr);
    store.ReleaseUnused();
    EXPECT_EQ(store.LoadedCount(), 1);
    // Shown again later: it comes back under the same id.
    store.BeginFrame();
    // Texture loads a released image again by itself, so callers need not find it a second time.
    EXPECT_NE(store.Texture(hidden), nullptr);
    EXPECT_EQ(store.LoadedCount(), 2);
}

TEST_F(ImageStoreTest, ChangingTheFactorReloadsInTheNewVariantUnderTheSameIds) {
    SdlImageStore store(renderer_, dir_.Path(), 1);
    const int id = store.Find("Interface/Button.png").texture;
    EXPECT_EQ(TextureWidth(store.Texture(id)), 40);
    // 2.5 is past the switch to "@3", so the 40 wide texture gives way to the 120 wide one. Ids
    // are held by whoever found the image and have to survive this; texture pointers must be
    // fetched again.
    store.SetPixelsPerPoint(2.5);
    EXPECT_EQ(store.LoadedFile(id), "Interface/Button@3.png");
    EXPECT_EQ(TextureWidth(store.Texture(id)), 120);
    EXPECT_EQ(store.Find("Interface/Button.png").texture, id);
}

TEST_F(ImageStoreTest, PackedImagesDrawFromOnePageLoadedOnceAndFreedWithItsLastUser) {
    // Two 1x images packed on a 64 x 32 page: A whole at (2, 2), B's drawn middle at (30, 2).
    ASSERT_TRUE(test::WriteSolid(dir_.File("atlases/Pack-0.png"), 64, 32, 0x00ff00ff));
    ASSERT_TRUE(test::WriteSolid(dir_.File("Packed/A.png"), 20, 10, 0xff0000ff));
    ASSERT_TRUE(test::WriteSolid(dir_.File("Packed/B.png"), 16, 16, 0xff0000ff));
    // B's row says that an 8 x 12 box at (30, 2) on the page was cut from a 16 x 16 image, 4 from
    // its left and 2 from its top. The stream is a temporary, closed before the store is made.
    std::ofstream(dir_.File("atlases/index.tsv"))
        << "# member\tpage\tx\ty\tw\th\tleft\ttop\tfull_w\tfull_h\tpage_w\tpage_h\n"
        << "Packed/A.png\tatlases/Pack-0.png\t2\t2\t20\t10\t0\t0\t20\t10\t64\t32\n"
        << "Packed/B.png\tatlases/Pack-0.png\t30\t2\t8\t12\t4\t2\t16\t16\t64\t32\n";
    SdlImageStore store(renderer_, dir_.Path(), 1);
    const ImageInfo a = store.Find("Packed/A.png"), b = store.Find("Packed/B.png");
    ASSERT_TRUE(a.found && b.found);
    EXPECT_FLOAT_EQ(b.naturalWidth, 16);  // the image's own size, not its drawn part
    EXPECT_EQ(store.LoadCount(), 1) << "one page decoded for both";
    EXPECT_EQ(store.PageFile(a.texture), "atlases/Pack-0.png");
    // A packed image has no texture of its own: Texture gives the whole page, and Region says
    // which part of it to draw.
    EXPECT_EQ(store.Texture(a.texture), store.Texture(b.texture));
    const TextureRegion ra = store.Region(a.texture), rb = store.Region(b.texture);
    EXPECT_EQ(ra.page, rb.page);
    // The box runs from x 30 to 38 and y 2 to 14 on the 64 x 32 page, so u0 is 30/64 and v1 is
    // 14/32. The tolerance is about 0.06 of a texel across: room for a slight inset, but not for a
    // box one texel off.
    EXPECT_NEAR(rb.u0, 30.0 / 64, 1e-3);
    EXPECT_NEAR(rb.v1, 14.0 / 32, 1e-3);
    // left and bottom place the box within the full image, in its own texels: 4 from the left, and
    // 2 + 12 = 14 down to the lower edge.
    EXPECT_FLOAT_EQ(rb.left, 4);
    EXPECT_FLOAT_EQ(rb.bottom, 14);
    EXPECT_FLOAT_EQ(rb.fullW, 16);
    // Still in use by B: kept; by neither: freed, and back under the same ids when drawn.
    std::vector<bool> inUse(2, false);
    // The vector is indexed by image id, so this relies on the two ids found above being 0 and 1.
    inUse[static_cast<size_t>(b.texture)] = true;
    store.ReleaseUnused(inUse);
    EXPECT_EQ(store.LoadedCount(), 1);
    // Ids beyond the end of the vector count as unused, so an empty one releases everything.
    store.ReleaseUnused(std::vector<bool>{});
    EXPECT_EQ(store.LoadedCount(), 0);
    EXPECT_NE(store.Texture(a.texture), nullptr);
    // LoadCount adds up decodes over the store's life, here the first load and this reload, while
    // LoadedCount is what is held at the moment.
    EXPECT_EQ(store.LoadCount(), 2);

    // Without atlases the same images load from their own files.
    SdlImageStore single(renderer_, dir_.Path(), 1, nullptr, false);
    const ImageInfo alone = single.Find("Packed/B.png");
    // An empty page name means the image is drawn from its own file, and the width of 16 below is
    // B's own rather than the page's 64.
    EXPECT_EQ(single.PageFile(alone.texture), "");
    EXPECT_EQ(TextureWidth(single.Texture(alone.texture)), 16);
}

TEST_F(ImageStoreTest, AResizeToAnotherVariantDrawsPackedImagesFromThatVariantsPage) {
    ASSERT_TRUE(test::WriteSolid(dir_.File("atlases/Pack-0.png"), 32, 16, 0x00ff00ff));
    ASSERT_TRUE(test::WriteSolid(dir_.File("atlases/Pack-0@2.png"), 64, 32, 0x00ff00ff));
    ASSERT_TRUE(test::WriteSolid(dir_.File("Packed/A.png"), 20, 10, 0xff0000ff));
    std::ofstream(dir_.File("atlases/index.tsv"))
        << "Packed/A.png\tatlases/Pack-0.png\t2\t2\t20\t10\t0\t0\t20\t10\t32\t16\n"
        << "Packed/A@2.png\tatlases/Pack-0@2.png\t2\t2\t40\t20\t0\t0\t40\t20\t64\t32\n";
    SdlImageStore store(renderer_, dir_.Path(), 1);
    const int id = store.Find("Packed/A.png").texture;
    EXPECT_EQ(store.PageFile(id), "atlases/Pack-0.png");
    // 32 is the width of the page, not of the 20 wide image, since a packed image's texture is its
    // page.
    EXPECT_EQ(TextureWidth(store.Texture(id)), 32);
    store.SetPixelsPerPoint(2);
    EXPECT_EQ(store.LoadedFile(id), "Packed/A@2.png");
    EXPECT_EQ(store.PageFile(id), "atlases/Pack-0@2.png");
    EXPECT_EQ(TextureWidth(store.Texture(id)), 64);
    // The "@2" box starts at 2 and is 40 wide, so it ends at 42 of the page's 64 texels.
    EXPECT_NEAR(store.Region(id).u1, 42.0 / 64, 1e-3);
    EXPECT_EQ(store.LoadedCount(), 1) << "the 1x page is freed once nothing draws from it";
    EXPECT_EQ(store.Find("Packed/A.png").texture, id);
}

/// The colour of one texel of a texture, copied alone to the output's corner and read back.
uint32_t TexelOf(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    // With blending off the texel replaces the output pixel, alpha included, instead of mixing
    // with what an earlier call left there. The texture belongs to the store, so its mode is put
    // back after the copy.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    // One texel onto one pixel, so nothing is scaled on the way.
    const SDL_Rect src{x, y, 1, 1}, dst{0, 0, 1, 1};
    SDL_RenderCopy(renderer, texture, &src, &dst);
    SDL_SetTextureBlendMode(texture, mode);
    uint32_t pixel = 0;
    // RGBA8888 puts red in the top byte, the same order as the colours the tests write, so the
    // results compare directly. The pitch of 4 is one pixel.
    SDL_RenderReadPixels(renderer, &dst, SDL_PIXELFORMAT_RGBA8888, &pixel, 4);
    return pixel;
}

TEST_F(ImageStoreTest, TheRigsOfTwoKindsShareOnePageWithTheirPixels) {
    // Two kinds' pages, one image each: A red on Basic's page, B blue on Tank's.
    ASSERT_TRUE(test::WriteImage(dir_.File("atlases/Basic-0.png"), 32, 16,
                                 [](int x, int) { return x < 24 ? 0xff0000ffu : 0x00ff00ffu; }));
    ASSERT_TRUE(test::WriteSolid(dir_.File("atlases/Tank-0.png"), 16, 32, 0x0000ffffu));
    ASSERT_TRUE(test::WriteSolid(dir_.File("EnemyGraphics/BasicA.png"), 20, 10, 0xff0000ff));
    ASSERT_TRUE(test::WriteSolid(dir_.File("EnemyGraphics/TankB.png"), 12, 28, 0x0000ffff));
    ASSERT_TRUE(test::WriteSolid(dir_.File("Other/C.png"), 12, 12, 0x00ff00ff));
    std::ofstream(dir_.File("atlases/index.tsv"))
        << "EnemyGraphics/BasicA.png\tatlases/Basic-0.png\t2\t2\t20\t10\t0\t0\t20\t10\t32\t16\n"
        << "EnemyGraphics/TankB.png\tatlases/Tank-0.png\t2\t2\t12\t28\t0\t0\t12\t28\t16\t32\n"
        << "Other/C.png\tatlases/Basic-0.png\t24\t2\t4\t4\t0\t0\t4\t4\t32\t16\n";
    SdlImageStore store(renderer_, dir_.Path(), 1);
    const int a = store.Find("EnemyGraphics/BasicA.png").texture;
    const int b = store.Find("EnemyGraphics/TankB.png").texture;
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // Finding an image of a rig does not share its page yet; until the next BeginFrame each region
    // points at its kind's own page.
    EXPECT_NE(store.Region(a).page, store.Region(b).page);
    EXPECT_EQ(store.LoadedCount(), 0) << "the kinds' pages load only to be copied, one at a time";
    // BeginFrame is where the shared page is put together, so a region read before it may name
    // another page afterwards and has to be read again.
    store.BeginFrame();
    const TextureRegion ra = store.Region(a), rb = store.Region(b);
    ASSERT_EQ(ra.page, rb.page);
    EXPECT_EQ(store.LoadedCount(), 1) << "the kinds' own pages are freed";
    // One decode for each kind's page. The shared page is copied from them and is not counted as a
    // load, though it is the one page held.
    EXPECT_EQ(store.LoadCount(), 2);
    SDL_Texture* shared = store.PageTexture(ra.page);
    ASSERT_NE(shared, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(shared, nullptr, nullptr, &w, &h);
    // Each image's kept box, and the gutter around it, came along.
    auto at = [&](const TextureRegion& r, float u, float v) {
        // u0 and v0 times the page's size give the box's corner in texels; u and v step from
        // there, and the cast drops any fraction. -1 steps out of the box into the gutter.
        return TexelOf(renderer_, shared, static_cast<int>(r.u0 * w + u), static_cast<int>(r.v0 * h + v));
    };
    EXPECT_EQ(at(ra, 0, 0), 0xff0000ffu);
    EXPECT_EQ(at(ra, 19, 9), 0xff0000ffu);
    EXPECT_EQ(at(ra, -1, -1), 0xff0000ffu);
    EXPECT_EQ(at(rb, 0, 0), 0x0000ffffu);
    // (11, 27) is the last texel of the 12 x 28 box, so a copy cut short on either side shows
    // here.
    EXPECT_EQ(at(rb, 11, 27), 0x0000ffffu);
    EXPECT_NEAR((ra.u1 - ra.u0) * w, 20, 0.1);
    EXPECT_NEAR((rb.v1 - rb.v0) * h, 28, 0.1);
    // An image of another folder on a kind's page stays where artgen put it.
    const int c = store.Find("Other/C.png").texture;
    // Another frame begins, so the share has had its chance to take C and must have left it alone.
    store.BeginFrame();
    EXPECT_EQ(store.Region(a).page, store.Region(b).page);
    EXPECT_NE(store.Region(c).page, store.Region(a).page);
    // Released, the images go back to their own pages and share again once drawn.
    store.ReleaseUnused(std::vector<bool>{});
    EXPECT_EQ(store.LoadedCount(), 0);
    EXPECT_NE(store.Region(a).page, store.Region(b).page);
    // Asking for the textures loads the images from their own pages and marks them as drawn; the
    // share is made again only by the BeginFrame that follows.
    EXPECT_NE(store.Texture(a), nullptr);
    EXPECT_NE(store.Texture(b), nullptr);
    store.BeginFrame();
    EXPECT_EQ(store.Region(a).page, store.Region(b).page);
    // w and h were read from the first shared page, so this relies on the new one having the same
    // size. The offset of 3 lands well inside B's box.
    EXPECT_EQ(TexelOf(renderer_, store.Texture(b), static_cast<int>(store.Region(b).u0 * w) + 3,
                      static_cast<int>(store.Region(b).v0 * h) + 3),
              0x0000ffffu);
}

TEST_F(ImageStoreTest, ARigKeepsItsNextSmallerVariantBesideItOnTheSharedPage) {
    // One kind at 1x (red) and "@2" (green), each on its page as artgen packs them.
    ASSERT_TRUE(test::WriteSolid(dir_.File("atlases/Basic-0.png"), 24, 14, 0xff0000ffu));
    ASSERT_TRUE(test::WriteSolid(dir_.File("atlases/Basic-0@2.png"), 44, 24, 0x00ff00ffu));
    ASSERT_TRUE(test::WriteSolid(dir_.File("EnemyGraphics/BasicA.png"), 20, 10, 0xff0000ff));
    ASSERT_TRUE(test::WriteSolid(dir_.File("EnemyGraphics/BasicA@2.png"), 40, 20, 0x00ff00ff));
    std::ofstream(dir_.File("atlases/index.tsv"))
        << "EnemyGraphics/BasicA.png\tatlases/Basic-0.png\t2\t2\t20\t10\t0\t0\t20\t10\t24\t14\n"
        << "EnemyGraphics/BasicA@2.png\tatlases/Basic-0@2.png\t2\t2\t40\t20\t0\t0\t40\t20\t44\t24\n";
    // Default leaves SetLighterRigs uncalled, so the store's own choice for this renderer is
    // tested; On and Off override it.
    enum class Lighter { Default, On, Off };
    struct Case {
        double pixelsPerPoint;
        Lighter lighterRigs;
        bool expectLighter;
    };
    const Case cases[] = {{2, Lighter::On, true},
                          {2, Lighter::Off, false},
                          {1, Lighter::On, false},  // nothing smaller than 1x
                          // This software renderer takes the nearest texel: the lighter art would show.
                          {2, Lighter::Default, false}};
    for (const Case& c : cases) {
        SdlImageStore store(renderer_, dir_.Path(), c.pixelsPerPoint);
        // Set before BeginFrame, which makes the shared page and with it the room for a lighter
        // variant.
        if (c.lighterRigs != Lighter::Default) store.SetLighterRigs(c.lighterRigs == Lighter::On);
        const int a = store.Find("EnemyGraphics/BasicA.png").texture;
        ASSERT_GE(a, 0);
        store.BeginFrame();
        // Taken once the share is made, so the comparison after the frames below counts only what
        // drawing adds.
        const int loads = store.LoadCount();
        const TextureRegion r = store.Region(a);
        // An ASSERT, because r.lighter is dereferenced further down in the cases that expect it.
        ASSERT_EQ(r.lighter != nullptr, c.expectLighter) << "pixels per point " << c.pixelsPerPoint;
        // The variant picked for the factor comes first in the list and the lighter one, if there
        // is any, second.
        EXPECT_EQ(store.LoadedFiles(a).size(), c.expectLighter ? 2u : 1u);
        if (!c.expectLighter) continue;
        EXPECT_EQ(store.LoadedFiles(a)[1], "EnemyGraphics/BasicA.png");
        // A label rather than a path, as the shared page is built in memory and has no file.
        EXPECT_EQ(store.PageFile(a), "(shared rig page)");
        EXPECT_EQ(r.lighter->page, r.page) << "one page: a far and a near zombie draw in one batch";
        // Each region measures in its own variant's texels, so the same image is 40 wide at "@2"
        // and 20 at 1x.
        EXPECT_FLOAT_EQ(r.fullW, 40);
        EXPECT_FLOAT_EQ(r.lighter->fullW, 20);
        SDL_Texture* page = store.PageTexture(r.page);
        ASSERT_NE(page, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(page, nullptr, nullptr, &w, &h);
        auto at = [&](const TextureRegion& region, float u, float v) {
            return TexelOf(renderer_, page, static_cast<int>(region.u0 * w + u),
                           static_cast<int>(region.v0 * h + v));
        };
        // Green can only have come from the "@2" page and red from the 1x one, so the colours show
        // that each region points at its own variant.
        EXPECT_EQ(at(r, 0, 0), 0x00ff00ffu);
        EXPECT_EQ(at(r, 39, 19), 0x00ff00ffu);
        EXPECT_EQ(at(*r.lighter, 0, 0), 0xff0000ffu);
        EXPECT_EQ(at(*r.lighter, 19, 9), 0xff0000ffu);
        EXPECT_NEAR((r.lighter->u1 - r.lighter->u0) * w, 20, 0.1);
        // Both came with the share; drawing loads nothing more.
        for (int frame = 0; frame < 3; ++frame) {
            store.BeginFrame();
            EXPECT_NE(store.PageTexture(store.Region(a).page), nullptr);
        }
        EXPECT_EQ(store.LoadCount(), loads);
        // Released, the image goes back to its own page, without a lighter variant there.
        store.ReleaseUnused(std::vector<bool>{});
        EXPECT_EQ(store.Region(a).lighter, nullptr);
    }
}

}  // namespace
}  // namespace bm
