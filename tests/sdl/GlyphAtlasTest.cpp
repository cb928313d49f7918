// Texts drawn from the glyph atlas, on the harness's software renderer and the window's: letters
// land where SDL_ttf's raster of the whole string puts them (right-aligned counts stay
// right-aligned), the fonts that stand in for missing ones still draw, sizes the atlas does not
// hold are drawn whole, and a scene's expected letters are rasterised before they show, again
// after the window changes size.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "SdlTestUtil.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

namespace bm {
namespace {

constexpr int kOutW = 480, kOutH = 320;

struct InkBox {
    int x1 = 1 << 20, y1 = 1 << 20, x2 = -1, y2 = -1;  // inclusive; x2 < 0: none
    bool Any() const { return x2 >= 0; }
    void Add(int x, int y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
};

class GlyphAtlasTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        test::CopyFonts(dir_);
        target_ = test::OpenRenderTarget(GetParam(), kOutW, kOutH);
        if (!target_->renderer) GTEST_SKIP() << "no such renderer here: " << SDL_GetError();
    }

    /// Pixels brighter than a quarter, white text on black, in the whole output.
    InkBox InkOnOutput() const {
        std::vector<uint32_t> pixels(static_cast<size_t>(kOutW) * kOutH);
        SDL_RenderReadPixels(target_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kOutW * 4);
        InkBox ink;
        for (int y = 0; y < kOutH; ++y) {
            for (int x = 0; x < kOutW; ++x) {
                if (((pixels[static_cast<size_t>(y) * kOutW + x] >> 16) & 0xff) > 64) ink.Add(x, y);
            }
        }
        return ink;
    }

    TextRef Add(Group& stage, const SdlText& text, const std::string& face, float size, const std::string& s,
                float x, float y, float anchorX) {
        auto t = std::make_shared<Text>(&text);
        t->SetFont(face, size);
        t->SetText(s);
        t->anchorX = anchorX;
        t->SetPosition(x, y);
        stage.Add(t);
        return t;
    }

    test::ScratchDir dir_;
    std::unique_ptr<test::RenderTarget> target_;
};

/// Where SDL_ttf's own raster of the whole line has ink above a quarter, in its own pixels.
InkBox InkOfWholeLine(const std::string& fontFile, int pixels, const std::string& line, int& width,
                      int& height) {
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixels);
    InkBox ink;
    if (!font) return ink;
    SDL_Surface* whole = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_ARGB8888, 0);
    width = argb->w;
    height = argb->h;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) > 64) ink.Add(x, y);
        }
    }
    SDL_FreeSurface(argb);
    SDL_FreeSurface(whole);
    TTF_CloseFont(font);
    TTF_Quit();
    return ink;
}

// At one pixel a point the line's box sits on the text's anchor: the ink of "1000", "999" and "7"
// right-aligned at one x (the HUD's counts) ends where SDL_ttf's raster of each, so placed, has it.
TEST_P(GlyphAtlasTest, LettersLandWhereTheWholeLineWouldRightAlignedOrNot) {
    SdlImageStore images(target_->renderer, dir_.Path(), 1);
    SdlText text(dir_.Path());
    SdlRenderer drawer(target_->renderer, images, text);
    struct Case {
        const char* line;
        float anchorX;
        int x;
    };
    const Case cases[] = {{"1000", 1, 400},       {"999", 1, 400}, {"7", 1, 400},
                          {"000128 pts", 1, 400}, {"x1.0", 0, 60}, {"SWIPE TO SLASH", 0.5f, 240}};
    for (const Case& c : cases) {
        Group stage;
        stage.isRoot = true;
        Add(stage, text, "Helvetica-BoldOblique", 40, c.line, static_cast<float>(c.x), 160, c.anchorX);
        drawer.Draw(stage, kOutW, kOutH);
        EXPECT_EQ(drawer.LastStats().textRenders, 0) << "drawn from the atlas";
        const InkBox drawn = InkOnOutput();
        int w = 0, h = 0;
        const InkBox own = InkOfWholeLine(dir_.File("fonts/LiberationSans-BoldItalic.ttf"), 40, c.line, w, h);
        ASSERT_TRUE(drawn.Any() && own.Any()) << c.line;
        const int left = c.x - static_cast<int>(std::lround(c.anchorX * w)), top = 160 - h / 2;
        EXPECT_NEAR(drawn.x1, left + own.x1, 1) << c.line;
        EXPECT_NEAR(drawn.x2, left + own.x2, 1) << c.line;
        EXPECT_NEAR(drawn.y1, top + own.y1, 1) << c.line;
        EXPECT_NEAR(drawn.y2, top + own.y2, 1) << c.line;
        SDL_RenderPresent(target_->renderer);
    }
}

// Without the game's fonts a font of the system draws from the atlas as they would; without any
// font the built-in letters do.
TEST_P(GlyphAtlasTest, FacesThatStandInForMissingFontsStillDraw) {
    test::ScratchDir empty, system;
    std::filesystem::create_directories(system.File("truetype"));
    std::filesystem::copy_file(dir_.File("fonts/LiberationSans-Italic.ttf"),
                               system.File("truetype/Plain.ttf"));
    SdlImageStore images(target_->renderer, empty.Path(), 1);
    for (bool anyFont : {true, false}) {
        SdlText text(empty.Path(), nullptr,
                     anyFont ? std::vector<std::string>{system.Path()} : std::vector<std::string>{});
        SdlRenderer drawer(target_->renderer, images, text);
        Group stage;
        stage.isRoot = true;
        Add(stage, text, "Helvetica-BoldOblique", 30, "CANNOT SAVE", 240, 160, 0.5f);
        drawer.Draw(stage, kOutW, kOutH);
        const InkBox ink = InkOnOutput();
        EXPECT_TRUE(ink.Any()) << (anyFont ? "a system font" : "the built-in letters");
        EXPECT_GT(ink.x2 - ink.x1, 80) << (anyFont ? "a system font" : "the built-in letters");
        EXPECT_EQ(drawer.LastStats().glyphRenders, 8) << "C, A, N, O, T, S, V, E and no space";
        EXPECT_EQ(drawer.LastStats().textRenders, 0);
        SDL_RenderPresent(target_->renderer);
    }
}

// A text shown past the atlas's largest size is rasterised whole and still shows in its box.
TEST_P(GlyphAtlasTest, TextsLargerThanTheAtlasIsForAreDrawnWhole) {
    SdlImageStore images(target_->renderer, dir_.Path(), 1);
    SdlText text(dir_.Path());
    SdlRenderer drawer(target_->renderer, images, text);
    Group stage;
    stage.isRoot = true;
    TextRef big = Add(stage, text, "Helvetica-BoldOblique", 40, "GO", 240, 160, 0.5f);
    big->SetScale(8);  // 320 pixels high
    drawer.Draw(stage, kOutW, kOutH);
    EXPECT_EQ(drawer.LastStats().textRenders, 1);
    EXPECT_EQ(drawer.LastStats().glyphRenders, 0);
    const InkBox ink = InkOnOutput();
    EXPECT_TRUE(ink.Any());
    EXPECT_LT(ink.x1, 240);
    EXPECT_GT(ink.x2, 240);
}

// The letters a scene says it will show are rasterised in the frame after it says so, whatever is
// on the stage; a new output height rasterises them again for its sizes, in its first frame.
TEST_P(GlyphAtlasTest, ExpectedLettersAreReadyBeforeTheyShowAndAgainAfterAResize) {
    SdlImageStore images(target_->renderer, dir_.Path(), 1);
    SdlText text(dir_.Path());
    SdlRenderer drawer(target_->renderer, images, text);
    Group stage;
    stage.isRoot = true;
    text.Expect("Helvetica-Oblique", 13, "x0123456789");
    drawer.Draw(stage, kOutW, kOutH);
    EXPECT_EQ(drawer.LastStats().glyphRenders, 11);
    drawer.Draw(stage, kOutW, kOutH);
    EXPECT_EQ(drawer.LastStats().glyphRenders, 0);
    text.Expect("Helvetica-Oblique", 13, "0123456789/");
    drawer.Draw(stage, kOutW, kOutH);
    EXPECT_EQ(drawer.LastStats().glyphRenders, 1) << "only the new letter";

    // Shown later, at half of twice the size, as the game's labels are.
    TextRef count = Add(stage, text, "Helvetica-Oblique", 26, "x12", 100, 100, 1);
    count->SetScale(0.5f);
    drawer.Draw(stage, kOutW, kOutH);
    EXPECT_EQ(drawer.LastStats().glyphRenders, 0);
    EXPECT_TRUE(InkOnOutput().Any());
    SDL_RenderPresent(target_->renderer);

    drawer.Draw(stage, kOutW, kOutH / 2);  // a shorter window: new pixel sizes
    EXPECT_EQ(drawer.LastStats().glyphRenders, 12) << "the expected letters at the new size";
    count->SetText("x10/9");
    drawer.Draw(stage, kOutW, kOutH / 2);
    EXPECT_EQ(drawer.LastStats().glyphRenders, 0);
    SDL_RenderPresent(target_->renderer);
}

INSTANTIATE_TEST_SUITE_P(Renderers, GlyphAtlasTest, ::testing::Values(false, true), test::RendererName);

// When a letter finds no room the pages are emptied before the next frame (their textures kept)
// and the atlas fills again from nothing.
TEST(GlyphAtlasPagesTest, AFullAtlasStartsAgainBetweenFrames) {
    test::ScratchDir dir;
    test::CopyFonts(dir);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        SdlText text(dir.Path());
        GlyphAtlas atlas(renderer, text);
        std::string ascii;
        for (char c = 33; c < 127; ++c) ascii += c;
        int size = GlyphAtlas::kMaxPixels;
        const GlyphAtlas::Glyph* last = nullptr;
        do {
            atlas.Warm(1, size, ascii);
            GlyphAtlas::Table* table = atlas.Get(1, size);
            ASSERT_NE(table, nullptr);
            last = atlas.GlyphOf(*table, 'W');
            --size;
        } while (last && size > 100);
        EXPECT_EQ(last, nullptr) << "the pages filled up";
        EXPECT_EQ(atlas.Pages(), GlyphAtlas::kMaxPages);
        EXPECT_TRUE(atlas.TrimIfFull());
        EXPECT_EQ(atlas.Tables(), 0);
        EXPECT_FALSE(atlas.TrimIfFull());
        GlyphAtlas::Table* again = atlas.Get(0, 40);
        ASSERT_NE(again, nullptr);
        const GlyphAtlas::Glyph* w = atlas.GlyphOf(*again, 'W');
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->page, 0) << "from the first page again";
        EXPECT_EQ(atlas.Pages(), GlyphAtlas::kMaxPages) << "no new textures";
        EXPECT_EQ(atlas.Get(0, GlyphAtlas::kMaxPixels + 1), nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace bm
