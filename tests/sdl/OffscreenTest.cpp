// Drawing through the software renderer: what a screenshot shows, and what a steady frame costs.

#include <gtest/gtest.h>

#include "SdlTestUtil.h"
#include "platform/Runtime.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

namespace bm {
namespace {

// Images are generated into a scratch folder, placed in a display tree, drawn by an SdlOffscreen
// opened on that folder and read back with PixelAt. Trees are laid out in logical points on a 480
// by 320 screen while PixelAt takes output pixels, so on a 960 by 640 target the point (240, 160)
// is read at (480, 320). The glyph test drives an SdlRenderer by hand instead, because it checks
// the counts kept for each draw. The last test draws a tree whose images came from the headless
// store.
class OffscreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::WriteSolid(dir_.File("Red.png"), 20, 20, 0xff0000ff));
        // Twice the pixels but the same red, so the colour checks hold whichever of the two files
        // is used for a given output size.
        ASSERT_TRUE(test::WriteSolid(dir_.File("Red@2.png"), 40, 40, 0xff0000ff));
        ASSERT_TRUE(test::WriteSolid(dir_.File("Blue.jpg"), 20, 20, 0x0000ffff));
        // White throughout, with only the alpha differing: columns 0 to 3 are opaque and 4 to 7
        // fully transparent, so a mask test can't pass on colour alone.
        ASSERT_TRUE(test::WriteImage(dir_.File("HalfMask.png"), 8, 8,
                                     [](int x, int) { return x < 4 ? 0xffffffffu : 0xffffff00u; }));
        test::CopyFonts(dir_);
    }

    /// An image of this offscreen's store, centred at (x, y) in logical points.
    static std::shared_ptr<Image> Place(SdlOffscreen& off, Group& parent, const std::string& file, float x,
                                        float y, float w, float h) {
        // The texture id comes from this offscreen's own store. The image is returned so that a
        // test can still turn or fade it after it has joined the tree.
        auto image = std::make_shared<Image>();
        const ImageInfo info = off.Images().Find(file);
        image->file = file;
        image->texture = info.texture;
        image->missing = !info.found;
        image->width = w;
        image->height = h;
        image->x = x;
        image->y = y;
        parent.Add(image);
        return image;
    }

    // The margins leave room for blending and rounding. Black is also what a pixel reads where
    // nothing was drawn, so IsBlack doubles as the check for an empty spot.
    static bool IsRed(uint32_t c) { return test::Red(c) > 200 && test::Green(c) < 40 && test::Blue(c) < 40; }
    static bool IsBlack(uint32_t c) { return test::Red(c) < 10 && test::Green(c) < 10 && test::Blue(c) < 10; }

    test::ScratchDir dir_;
};

TEST_F(OffscreenTest, ScreenshotIsAPngOfTheOutputSize) {
    // The last size is not 3:2 like the logical screen, so the picture must be stretched to fill
    // it rather than change the size of the file.
    for (auto [w, h] : {std::pair{960, 640}, std::pair{480, 320}, std::pair{1000, 300}}) {
        SdlOffscreen off(dir_.Path(), w, h);
        ASSERT_TRUE(off.Ok());
        Group stage;
        Place(off, stage, "Red.png", 240, 160, 100, 100);
        const std::string png = dir_.File("shot.png");
        ASSERT_TRUE(off.Screenshot(stage, png));
        SDL_Surface* read = IMG_Load(png.c_str());
        ASSERT_NE(read, nullptr);
        // These are EXPECTs, not ASSERTs, so a wrong size still reaches the SDL_FreeSurface below.
        EXPECT_EQ(read->w, w);
        EXPECT_EQ(read->h, h);
        SDL_FreeSurface(read);
    }
}

TEST_F(OffscreenTest, DrawsImagesWhereTheTreePutsThemStretchedPerAxis) {
    SdlOffscreen off(dir_.Path(), 960, 320);  // x doubled, y as is
    Group stage;
    Place(off, stage, "Red.png", 100, 100, 40, 40);
    ASSERT_TRUE(off.Draw(stage));
    EXPECT_TRUE(IsRed(off.PixelAt(200, 100)));    // centre
    // Pixel 164 is logical x 82, inside the image's 80 to 120; pixel 156 is logical 78, just
    // outside it.
    EXPECT_TRUE(IsRed(off.PixelAt(164, 84)));     // just inside the corner (160..240, 80..120)
    EXPECT_TRUE(IsBlack(off.PixelAt(156, 100)));  // left of it
    EXPECT_TRUE(IsBlack(off.PixelAt(200, 124)));  // below it
}

TEST_F(OffscreenTest, GeometryFarPastTheTargetIsCutToItAndStillDrawn) {
    // A battle's world falling over reaches thousands of pixels past the screen; the software
    // rasteriser must not be handed that.
    SdlOffscreen off(dir_.Path(), 960, 640);
    Group stage;
    auto world = std::make_shared<Group>();
    world->x = 240;
    world->y = 160;
    world->rotation = -82.75f;
    world->pivotX = 460;
    world->pivotY = 320;
    stage.Add(world);
    // Centres run from -800 to 1760 in the world's own coordinates, so the row spans -1056 to 2016
    // before the group is turned about its pivot.
    for (int i = 0; i < 6; ++i) Place(off, *world, "Red.png", -800 + 512.0f * i, 0, 512, 512);
    Place(off, stage, "Blue.jpg", 240, 160, 4000, 40)->rotation = 30;
    ASSERT_TRUE(off.Draw(stage));
    ASSERT_TRUE(off.Screenshot(stage, dir_.File("fallen.png")));
    // The blue bar runs through the centre of the screen, whatever was cut from its ends.
    const uint32_t c = off.PixelAt(480, 320);
    // The bar was added after the world and so lies over it. The red tiles have no blue, so a high
    // value here means the bar itself was drawn.
    EXPECT_GT(test::Blue(c), 200);
}

TEST_F(OffscreenTest, AlphaBlendsOverWhatIsBehind) {
    SdlOffscreen off(dir_.Path(), 480, 320);
    Group stage;
    Place(off, stage, "Blue.jpg", 100, 100, 40, 40);
    // Added second, so it is blended over the blue: half of 255 from each gives about 127.5 per
    // channel, and the tolerance of 6 absorbs rounding and JPEG loss.
    Place(off, stage, "Red.png", 100, 100, 40, 40)->alpha = 0.5f;
    ASSERT_TRUE(off.Draw(stage));
    const uint32_t c = off.PixelAt(100, 100);
    EXPECT_NEAR(test::Red(c), 128, 6);
    EXPECT_NEAR(test::Blue(c), 127, 6);
}

TEST_F(OffscreenTest, AMissingImageShowsTheChecker) {
    SdlOffscreen off(dir_.Path(), 480, 320);
    Group stage;
    auto image = Place(off, stage, "Nowhere.png", 200, 200, 80, 80);
    ASSERT_TRUE(image->missing);
    ASSERT_TRUE(off.Draw(stage));
    // Cells of 20: the top-left one is magenta, its right neighbour black.
    const uint32_t first = off.PixelAt(170, 170), second = off.PixelAt(190, 170);
    // The image covers 160 to 240 on both axes, so x 170 falls in the first cell and x 190 in the
    // second, both in the top row.
    EXPECT_EQ(test::Red(first), 255);
    EXPECT_EQ(test::Green(first), 0);
    EXPECT_EQ(test::Blue(first), 255);
    EXPECT_TRUE(IsBlack(second));
}

TEST_F(OffscreenTest, AMaskedGroupShowsOnlyWhereTheMaskIsOpaque) {
    SdlOffscreen off(dir_.Path(), 480, 320);
    Group stage;
    auto decal = std::make_shared<Group>();
    decal->x = 240;
    decal->y = 160;
    const ImageInfo mask = off.Images().Find("HalfMask.png");
    // The 8-pixel mask is stretched over the same 100 by 100 area as the red image, x 190 to 290,
    // so its opaque half ends at x 240. Pixel 270 is inside the image and black only because of
    // the mask.
    decal->SetMaskData(Group::Mask{mask.texture, 100, 100, "HalfMask.png"});
    stage.Add(decal);
    Place(off, *decal, "Red.png", 0, 0, 100, 100);
    ASSERT_TRUE(off.Draw(stage));
    EXPECT_TRUE(IsRed(off.PixelAt(210, 160)));
    EXPECT_TRUE(IsBlack(off.PixelAt(270, 160)));
}

TEST_F(OffscreenTest, TextIsDrawnInItsColourAndEachLetterIsRasterisedOnce) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        // The inner scope makes the store, text and drawer go before SDL_DestroyRenderer, which
        // frees the renderer's textures. The label keeps a pointer to text, so text is declared
        // first and outlives it.
        SdlImageStore images(renderer, dir_.Path(), 2);
        SdlText text(dir_.Path());
        ASSERT_TRUE(text.Ready());
        SdlRenderer drawer(renderer, images, text);
        Group stage;
        auto label = std::make_shared<Text>(&text);
        label->SetFont("Helvetica-BoldOblique", 40);
        label->SetText("HELLO");
        label->color = Color{0, 1, 0};
        label->x = 240;
        label->y = 160;
        label->xScale = label->yScale = 0.5f;
        stage.Add(label);

        // Its letters go into the glyph atlas once; no string is rasterised whole.
        drawer.Draw(stage, 960, 640);
        EXPECT_EQ(drawer.LastStats().glyphRenders, 4) << "H, E, L, O";
        EXPECT_EQ(drawer.LastStats().textRenders, 0);
        drawer.Draw(stage, 960, 640);
        EXPECT_EQ(drawer.LastStats().glyphRenders, 0);
        // SDL may queue draw commands; they must be carried out before the surface's pixels are
        // read directly.
        SDL_RenderFlush(renderer);

        // Some green inside the label's box, none outside.
        const Rect box = label->ScreenBounds();
        int inside = 0, outside = 0;
        SDL_LockSurface(surface);
        for (int y = 0; y < 640; y += 2) {
            for (int x = 0; x < 960; x += 2) {
                // The pitch is in bytes, hence the division by 4 for 32-bit pixels. In ARGB8888
                // green sits in bits 8 to 15 and red in 16 to 23.
                const uint32_t p = static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
                const bool green = ((p >> 8) & 0xff) > 128 && ((p >> 16) & 0xff) < 60;
                if (!green) continue;
                (box.Contains(x / 2.0f, y / 2.0f) ? inside : outside) += 1;
            }
        }
        SDL_UnlockSurface(surface);
        EXPECT_GT(inside, 50);
        EXPECT_EQ(outside, 0);

        // A new string rasterises only its letters not seen before at that size, once.
        label->SetText("WORLD");
        drawer.Draw(stage, 960, 640);
        // O and L are already in the atlas from HELLO.
        EXPECT_EQ(drawer.LastStats().glyphRenders, 3) << "W, R, D";
        drawer.Draw(stage, 960, 640);
        EXPECT_EQ(drawer.LastStats().glyphRenders, 0);
        label->SetText("HOLLOW WORD");
        drawer.Draw(stage, 960, 640);
        EXPECT_EQ(drawer.LastStats().glyphRenders, 0) << "a space has no image";
        EXPECT_EQ(drawer.LastStats().textRenders, 0);
    }
    // The renderer draws on the surface, so it is destroyed first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST_F(OffscreenTest, TreesOfTheHeadlessBackendDrawTheirImagesByFileName) {
    test::ScratchDir docs;
    HeadlessBackend hb(docs.Path(), dir_.Path());
    Runtime rt(hb.Get());
    // Ids differ between the stores: the headless one has seen another file first.
    rt.NewImage(&rt.Stage(), "Blue.jpg", 10, 10)->visible = false;
    // Second file asked of the headless store, but the first that the offscreen's store needs to
    // draw, so matching by id could pick the wrong picture.
    auto red = rt.NewImage(&rt.Stage(), "Red.png", 60, 60);
    red->SetPosition(240, 160);
    SdlOffscreen off(dir_.Path(), 480, 320);
    ASSERT_TRUE(off.Draw(rt.Stage()));
    EXPECT_TRUE(IsRed(off.PixelAt(240, 160)));
    // The red image spans x 210 to 270, so 280 lies just past its edge.
    EXPECT_TRUE(IsBlack(off.PixelAt(280, 160)));

    const std::string png = dir_.File("rt.png");
    ASSERT_TRUE(SaveScreenshot(rt, dir_.Path(), png, 960, 640));
    SDL_Surface* read = IMG_Load(png.c_str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->w, 960);
    EXPECT_EQ(read->h, 640);
    SDL_FreeSurface(read);
}

}  // namespace
}  // namespace bm
