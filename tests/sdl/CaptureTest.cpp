// The renderer's capture of a frame holds every call it made, in the software renderer and the
// window's: replayed alone it draws the same pixels (the benchmark's bare program depends on it).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "SdlTestUtil.h"
#include "platform/sdl/SdlImageStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

namespace bm {
namespace {

class CaptureTest : public ::testing::TestWithParam<bool> {};

TEST_P(CaptureTest, ReplayingACapturedFrameDrawsTheSamePixels) {
    test::ScratchDir dir;
    ASSERT_TRUE(test::WriteImage(dir.File("A.png"), 32, 32, [](int x, int y) {
        return 0xff000000u | (uint32_t(x * 8) << 16) | (uint32_t(y * 4) << 8) | 0x80u;
    }));
    ASSERT_TRUE(test::WriteImage(dir.File("B.png"), 16, 16, [](int, int) { return 0x20c040ffu; }));
    test::CopyFonts(dir);
    const std::unique_ptr<test::RenderTarget> target = test::OpenRenderTarget(GetParam(), 480, 320);
    SDL_Renderer* renderer = target->renderer;
    if (!renderer) GTEST_SKIP() << "no such renderer here: " << SDL_GetError();
    {
        SdlImageStore images(renderer, dir.Path(), 1);
        SdlText text(dir.Path());
        SdlRenderer drawer(renderer, images, text);
        Group stage;
        const int a = images.Find("A.png").texture, b = images.Find("B.png").texture;
        for (int i = 0; i < 12; ++i) {
            auto image = std::make_shared<Image>();
            image->texture = i % 2 ? a : b;
            image->width = image->height = 40;
            image->x = static_cast<float>(i * 37 - 20);  // the first one partly off screen
            image->y = 100;
            image->rotation = static_cast<float>(i * 15);
            image->alpha = i % 3 ? 1.0f : 0.5f;
            stage.Add(image);
        }
        auto label = std::make_shared<Text>(&text);
        label->SetText("Score 120");
        label->SetPosition(100, 40);
        stage.Add(label);
        auto line = std::make_shared<Line>();
        line->x2 = 300;
        line->y2 = 300;
        line->width = 3;
        stage.Add(line);

        SdlRenderer::Capture capture;
        drawer.SetCapture(&capture);
        drawer.Draw(stage, 480, 320);
        drawer.SetCapture(nullptr);
        EXPECT_EQ(static_cast<int>(capture.calls.size()), drawer.LastStats().batches);
        ASSERT_GE(capture.calls.size(), 3u);
        // SDL looks at every vertex a call is given: an indexed call is given just those it names.
        for (const SdlRenderer::Call& call : capture.calls) {
            if (call.indexCount == 0) continue;
            const int* first = capture.indices.data() + call.firstIndex;
            const auto [lo, hi] = std::minmax_element(first, first + call.indexCount);
            EXPECT_EQ(*lo, 0);
            EXPECT_EQ(*hi + 1, static_cast<int>(call.vertexCount));
        }
        const std::vector<uint32_t> drawn = target->Pixels();
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        SdlRenderer::Replay(renderer, capture);
        const std::vector<uint32_t> replayed = target->Pixels();
        size_t differ = 0, lit = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            differ += drawn[i] != replayed[i] ? 1 : 0;
            lit += (drawn[i] & 0xffffff00u) != 0 ? 1 : 0;
        }
        EXPECT_EQ(differ, 0u);
        EXPECT_GT(lit, 5000u);  // the frame drew something
        // Later frames leave the capture alone.
        const size_t calls = capture.calls.size();
        drawer.Draw(stage, 480, 320);
        EXPECT_EQ(capture.calls.size(), calls);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, CaptureTest, ::testing::Bool(), test::RendererName);

}  // namespace
}  // namespace bm
