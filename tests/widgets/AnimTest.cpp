/*
 * Checks a frame animation through its public calls: how it is built from a list of image files,
 * which one frame shows, how frames are sized and centred, and that a subclass can be set up by
 * hand. Every test makes its own rig, whose constructor writes the images before an animation is
 * built from them. Frames count from 1.
 */
#include <gtest/gtest.h>

#include "WidgetRig.h"
#include "widgets/movieclip.h"

namespace bm {
namespace {

// The three sizes differ, so the width or bounds read back tell which frame is meant.
struct AnimRig : test::HeadlessRig {
    std::vector<std::string> frames = {"EnemyGraphics/A.png", "EnemyGraphics/B.png", "EnemyGraphics/C.png"};
    AnimRig() {
        test::WritePng(assets.path + "/EnemyGraphics/A.png", 10, 20);
        test::WritePng(assets.path + "/EnemyGraphics/B.png", 30, 40);
        test::WritePng(assets.path + "/EnemyGraphics/C.png", 50, 60);
    }
};

int VisibleCount(movieclip::Anim& a) {
    int n = 0;
    for (int f = 1; f <= a.FrameCount(); ++f) n += a.FrameImage(f)->visible ? 1 : 0;
    return n;
}

TEST(Anim, ShowsExactlyOneFrameStartingWithTheFirst) {
    AnimRig r;
    auto a = movieclip::newAnim(r.rt, &r.rt.Stage(), r.frames);
    EXPECT_EQ(a->Parent(), &r.rt.Stage());
    EXPECT_EQ(a->FrameCount(), 3);
    EXPECT_EQ(a->CurrentFrame(), 1);
    EXPECT_TRUE(a->FrameImage(1)->visible);
    EXPECT_EQ(VisibleCount(*a), 1);
    a->stopAtFrame(3);
    EXPECT_EQ(a->CurrentFrame(), 3);
    EXPECT_TRUE(a->FrameImage(3)->visible);
    EXPECT_EQ(VisibleCount(*a), 1);
    // Stopping at the frame already shown must not hide it, as showing the new frame and then
    // hiding the old one would.
    a->stopAtFrame(3);
    EXPECT_EQ(VisibleCount(*a), 1);
    for (int bad : {0, 4, -1}) {
        a->stopAtFrame(bad);
        EXPECT_EQ(a->CurrentFrame(), 3);
        EXPECT_EQ(VisibleCount(*a), 1);
    }
    EXPECT_EQ(a->FrameImage(0), nullptr);
    EXPECT_EQ(a->FrameImage(4), nullptr);
    EXPECT_EQ(a->FrameImage(2)->file, "EnemyGraphics/B.png");
}

TEST(Anim, SizesOnlyWhenBothListsAreGiven) {
    AnimRig r;
    std::vector<float> widths = {1, 2, 3}, heights = {4, 5, 6};
    // With the heights missing the widths are ignored too: frame 2 keeps the 30 x 40 of its file
    // instead of taking width 2.
    auto natural = movieclip::newAnim(r.rt, nullptr, r.frames, 1, &widths, nullptr);
    EXPECT_FLOAT_EQ(natural->FrameImage(2)->width, 30);
    EXPECT_FLOAT_EQ(natural->FrameImage(2)->height, 40);
    auto sized = movieclip::newAnim(r.rt, nullptr, r.frames, 3, &widths, &heights);
    for (int f = 1; f <= 3; ++f) {
        EXPECT_FLOAT_EQ(sized->FrameImage(f)->width, widths[static_cast<size_t>(f - 1)]);
        EXPECT_FLOAT_EQ(sized->FrameImage(f)->height, heights[static_cast<size_t>(f - 1)]);
    }
    EXPECT_EQ(sized->Delay(), 3);
}

TEST(Anim, FramesAreCentredOnTheSprite) {
    AnimRig r;
    auto a = movieclip::newAnim(r.rt, &r.rt.Stage(), r.frames);
    a->SetPosition(100, 100);
    Rect box = a->ScreenBounds();  // frame 1 alone: 10 x 20
    EXPECT_FLOAT_EQ(box.x1, 95);
    EXPECT_FLOAT_EQ(box.x2, 105);
    EXPECT_FLOAT_EQ(box.y1, 90);
    EXPECT_FLOAT_EQ(box.y2, 110);
    // Frame 3 is 50 x 60, so the left edge is 100 - 25 = 75 and the bottom 100 + 30 = 130.
    a->stopAtFrame(3);
    box = a->ScreenBounds();
    EXPECT_FLOAT_EQ(box.x1, 75);
    EXPECT_FLOAT_EQ(box.y2, 130);
}

TEST(Anim, ADerivedPartCarriesItsOwnFields) {
    struct Part : movieclip::Anim {
        std::string Name = "Head";
        int Life = 3;
    };
    AnimRig r;
    // Made without newAnim, so the test runs Setup and adds the part to the stage itself.
    auto p = std::make_shared<Part>();
    p->Setup(r.rt, r.frames);
    r.rt.Stage().Add(p);
    p->stopAtFrame(2);
    EXPECT_EQ(p->CurrentFrame(), 2);
    EXPECT_EQ(p->Name, "Head");
}

}  // namespace
}  // namespace bm
