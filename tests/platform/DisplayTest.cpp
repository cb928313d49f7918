/*
 * Checks the geometry, ordering and ownership rules of the display tree. Most tests build a small
 * tree by hand with std::make_shared, set plain fields on it, then read back screen transforms,
 * screen bounds or child order, so expected values can be worked out on paper. The later tests
 * need textures, text metrics or a stage and go through a headless runtime instead. Screen space
 * has y pointing down and angles are in degrees, which is why a positive rotation turns clockwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestRuntime.h"
#include "platform/DrawList.h"

namespace bm {
namespace {

// Rows fill this struct by position, so the field order is part of the table. The last four fields
// are double because some expected values are computed at run time, and brace initialization does
// not allow such a double to narrow to float.
struct PointCase {
    const char* what;
    // parent
    float px, py, prot, psx, psy;
    // child
    float cx, cy, crot, csx, csy, pivX, pivY;
    // local point of the child and where it must land on screen
    double lx, ly, ex, ey;
};

class TransformTest : public ::testing::TestWithParam<PointCase> {};

// The child is attached before its own fields are set, so ScreenTransform has to reflect values
// written after Add. A local point p should land at position + pivot + rotate(scale(p - pivot)),
// and that result then goes through the parent in the same way.
TEST_P(TransformTest, LocalPointLandsOnScreen) {
    const PointCase& c = GetParam();
    auto parent = std::make_shared<Group>();
    parent->SetPosition(c.px, c.py);
    parent->rotation = c.prot;
    parent->xScale = c.psx;
    parent->yScale = c.psy;
    auto child = std::make_shared<Group>();
    parent->Add(child);
    child->SetPosition(c.cx, c.cy);
    child->rotation = c.crot;
    child->xScale = c.csx;
    child->yScale = c.csy;
    child->pivotX = c.pivX;
    child->pivotY = c.pivY;
    double sx, sy;
    child->ScreenTransform().Apply(c.lx, c.ly, sx, sy);
    EXPECT_NEAR(sx, c.ex, 1e-4) << c.what;
    EXPECT_NEAR(sy, c.ey, 1e-4) << c.what;
}

const double kC30 = std::cos(30 * 3.14159265358979323846 / 180), kS30 = 0.5;

// Two rows traced. For the point turning about its pivot, (20,0) less pivot (10,0) is (10,0), a
// quarter turn makes it (0,10), and adding the pivot and (100,50) gives (110,60). For the skewed
// row, (1,0) turned by 30 degrees is (cos 30, 0.5), and the parent then doubles x only, giving (2
// cos 30, 0.5).
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformTest,
    ::testing::Values(
        PointCase{"translation only", 10, 20, 0, 1, 1, 5, 6, 0, 1, 1, 0, 0, 1, 1, 16, 27},
        PointCase{"rotation is clockwise on screen", 0, 0, 0, 1, 1, 100, 50, 90, 1, 1, 0, 0, 10, 0, 100, 60},
        PointCase{"pivot stays put under rotation", 0, 0, 0, 1, 1, 100, 50, 90, 1, 1, 10, 0, 10, 0, 110, 50},
        PointCase{"point turns about the pivot", 0, 0, 0, 1, 1, 100, 50, 90, 1, 1, 10, 0, 20, 0, 110, 60},
        PointCase{"pivot alone moves nothing", 0, 0, 0, 1, 1, 100, 50, 0, 1, 1, 37, -12, 3, 4, 103, 54},
        PointCase{"scale about the pivot", 0, 0, 0, 1, 1, 0, 0, 0, 2, 3, 10, 10, 11, 11, 12, 13},
        PointCase{"parent scales before it rotates", 200, 100, 90, 2, 1, 0, 0, 0, 1, 1, 0, 0, 5, 0, 200, 110},
        PointCase{"non-uniform child under rotated parent", 200, 100, 90, 1, 1, 0, 0, 0, 2, 1, 0, 0, 5, 2,
                  198, 110},
        PointCase{"rotated child under non-uniform parent skews", 0, 0, 0, 2, 1, 0, 0, 30, 1, 1, 0, 0, 1, 0,
                  2 * kC30, kS30},
        PointCase{"negative scale mirrors", 50, 0, 0, -1, 1, 0, 0, 0, 1, 1, 0, 0, 10, 0, 40, 0}),
    [](const auto& param) {
        std::string n = param.param.what;
        // GoogleTest accepts only letters, digits and underscores in a parameterized test name, so
        // spaces and the hyphen become underscores. The cast is needed because isalnum is
        // undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Affine, InverseUndoesTheTransform) {
    Affine m = Affine::Translate(13, -7) * Affine::Rotate(37) * Affine::Scale(2, 0.5);
    // A transform times its inverse must be the identity: ones on the diagonal, zero elsewhere,
    // and no translation left over.
    Affine id = m * m.Inverse();
    EXPECT_NEAR(id.a, 1, 1e-9);
    EXPECT_NEAR(id.b, 0, 1e-9);
    EXPECT_NEAR(id.c, 0, 1e-9);
    EXPECT_NEAR(id.d, 1, 1e-9);
    EXPECT_NEAR(id.tx, 0, 1e-9);
    EXPECT_NEAR(id.ty, 0, 1e-9);
}

// The image is centred on its position by default, so it spans -5..5 by -2..2, and xScale widens
// that to -10..10. The parent's quarter turn swaps the extents to -2..2 by -10..10, and its
// position (200,100) moves them to 198..202 and 90..110.
TEST(Bounds, ImageUnderRotatedParentWithNonUniformScale) {
    auto parent = std::make_shared<Group>();
    parent->SetPosition(200, 100);
    parent->rotation = 90;
    auto img = std::make_shared<Image>();
    img->width = 10;
    img->height = 4;
    img->xScale = 2;
    parent->Add(img);
    Rect r = img->ScreenBounds();
    EXPECT_FLOAT_EQ(r.x1, 198);
    EXPECT_FLOAT_EQ(r.x2, 202);
    EXPECT_FLOAT_EQ(r.y1, 90);
    EXPECT_FLOAT_EQ(r.y2, 110);
}

TEST(Bounds, AnchorMovesTheBox) {
    auto img = std::make_shared<Image>();
    img->width = 20;
    img->height = 10;
    // Anchor (0,1) puts the position at the left end of the bottom edge, so the box runs 20 to the
    // right and 10 up from (5,5).
    img->anchorX = 0;
    img->anchorY = 1;
    img->SetPosition(5, 5);
    Rect r = img->ScreenBounds();
    EXPECT_FLOAT_EQ(r.x1, 5);
    EXPECT_FLOAT_EQ(r.x2, 25);
    EXPECT_FLOAT_EQ(r.y1, -5);
    EXPECT_FLOAT_EQ(r.y2, 5);
}

TEST(Bounds, EdgesAreInside) {
    Rect r;
    r.Include(10, 20);
    r.Include(30, 40);
    EXPECT_TRUE(r.Contains(10, 20));
    EXPECT_TRUE(r.Contains(30, 40));
    EXPECT_FALSE(r.Contains(30.01f, 40));
    // A default Rect holds no point, not even the origin, so its zero corners must not be read as
    // a one-point box.
    EXPECT_FALSE(Rect{}.Contains(0, 0));
}

TEST(Bounds, GroupIsTheUnionOfItsVisibleChildren) {
    auto g = std::make_shared<Group>();
    // A group has no size of its own, so without children its bounds are flagged empty rather than
    // being a point at its position.
    EXPECT_TRUE(g->ScreenBounds().empty);
    auto a = std::make_shared<Image>();
    a->width = a->height = 10;  // -5..5
    auto b = std::make_shared<Image>();
    b->width = b->height = 10;
    b->SetPosition(100, 50);  // 95..105, 45..55
    auto hidden = std::make_shared<Image>();
    // Were it counted, the hidden child would stretch the box to -490..510. The visible two span
    // -5..105 by -5..55, and the group's offset of 10 makes that 5..115 by 5..65.
    hidden->width = hidden->height = 1000;
    hidden->visible = false;
    g->Add(a);
    g->Add(b);
    g->Add(hidden);
    g->SetPosition(10, 10);
    Rect r = g->ScreenBounds();
    EXPECT_FLOAT_EQ(r.x1, 5);
    EXPECT_FLOAT_EQ(r.y1, 5);
    EXPECT_FLOAT_EQ(r.x2, 115);
    EXPECT_FLOAT_EQ(r.y2, 65);
}

TEST(Bounds, LineIncludesItsWidth) {
    auto l = std::make_shared<Line>();
    l->x1 = 0;
    l->y1 = 10;
    l->x2 = 100;
    l->y2 = 10;
    // Half the width goes to either side of the line, so y = 10 becomes 7..13. The ends are not
    // lengthened, and x stays 0..100.
    l->width = 6;
    Rect r = l->ScreenBounds();
    EXPECT_FLOAT_EQ(r.x1, 0);
    EXPECT_FLOAT_EQ(r.x2, 100);
    EXPECT_FLOAT_EQ(r.y1, 7);
    EXPECT_FLOAT_EQ(r.y2, 13);
}

// Index 0 is the back and the last index is the front. Each step starts from the order the
// previous one left, so inserting or removing a step changes the expectations after it.
TEST(Groups, OrderOperations) {
    auto g = std::make_shared<Group>();
    std::vector<std::shared_ptr<Group>> kids;
    for (int i = 0; i < 4; ++i) {
        kids.push_back(std::make_shared<Group>());
        kids.back()->name = std::string(1, static_cast<char>('a' + i));
        g->Add(kids.back());
    }
    auto order = [&] {
        std::string s;
        for (const auto& c : g->Children()) s += c->name;
        return s;
    };
    EXPECT_EQ(order(), "abcd");
    g->ToFront(kids[0].get());
    EXPECT_EQ(order(), "bcda");
    g->ToBack(kids[3].get());
    EXPECT_EQ(order(), "dbca");
    g->Swap(0, 3);
    EXPECT_EQ(order(), "abcd");
    auto e = std::make_shared<Group>();
    e->name = "e";
    g->InsertAt(1, e);
    EXPECT_EQ(order(), "aebcd");
    auto f = std::make_shared<Group>();
    f->name = "f";
    // An index past the end appends instead of failing.
    g->InsertAt(99, f);
    EXPECT_EQ(order(), "aebcdf");
    g->InsertAt(0, kids[3]);  // already a child: moves
    EXPECT_EQ(order(), "daebcf");
    EXPECT_EQ(g->IndexOf(kids[2].get()), 4);
    // The kids vector still holds the objects, so Clear detaches them without destroying them, and
    // their parent pointers must be reset.
    g->Clear();
    EXPECT_EQ(g->NumChildren(), 0u);
    EXPECT_EQ(kids[0]->Parent(), nullptr);
}

// An object has at most one parent. Adding it elsewhere takes it out of the old group first, so it
// cannot be drawn or hit twice.
TEST(Groups, AddingToAnotherGroupMovesTheChild) {
    auto g1 = std::make_shared<Group>();
    auto g2 = std::make_shared<Group>();
    auto c = std::make_shared<Image>();
    g1->Add(c);
    g2->Add(c);
    EXPECT_EQ(g1->NumChildren(), 0u);
    EXPECT_EQ(g2->NumChildren(), 1u);
    EXPECT_EQ(c->Parent(), g2.get());
}

TEST(Groups, AGroupCannotContainItsAncestor) {
    auto outer = std::make_shared<Group>();
    auto inner = std::make_shared<Group>();
    outer->Add(inner);
    // The call is refused without an error. Accepting it would make two groups own each other
    // through shared pointers, so neither would be freed and a walk over the tree would not end.
    inner->Add(outer);
    EXPECT_EQ(inner->NumChildren(), 0u);
    EXPECT_EQ(outer->Parent(), nullptr);
}

TEST(Lifetime, RemovedObjectIsDestroyedOnceNobodyHoldsIt) {
    auto g = std::make_shared<Group>();
    std::weak_ptr<DisplayObject> weak;
    {
        auto img = std::make_shared<Image>();
        weak = img;
        g->Add(img);
    }
    EXPECT_FALSE(weak.expired());
    // The pointer returned by lock lives until the end of the statement, so the object is not
    // destroyed while its own RemoveSelf is running.
    weak.lock()->RemoveSelf();
    EXPECT_TRUE(weak.expired());
}

TEST(Lifetime, HeldObjectSurvivesRemovalDetached) {
    auto g = std::make_shared<Group>();
    auto img = std::make_shared<Image>();
    g->Add(img);
    EXPECT_TRUE(g->Remove(img.get()));
    // A second removal reports false, because the object is no longer a child.
    EXPECT_FALSE(g->Remove(img.get()));
    EXPECT_EQ(img->Parent(), nullptr);
}

TEST(Lifetime, DestroyedGroupLeavesHeldChildrenDetached) {
    auto img = std::make_shared<Image>();
    {
        auto g = std::make_shared<Group>();
        // A child does not keep its parent alive. The dying group therefore has to clear the
        // parent pointer of children held elsewhere, or img would be left pointing at freed
        // memory.
        g->Add(img);
    }
    EXPECT_EQ(img->Parent(), nullptr);
}

TEST(Shown, NeedsARootAndEveryAncestorVisible) {
    test::HeadlessRig rig;
    auto g = rig.rt.NewGroup(&rig.rt.Stage());
    auto img = rig.rt.NewImage(g.get(), "a.png", 5, 5);
    EXPECT_TRUE(img->IsShown());
    g->visible = false;
    EXPECT_FALSE(img->IsShown());
    g->visible = true;
    // This group is visible but hangs under no stage, so nothing inside it counts as shown.
    auto loose = rig.rt.NewGroup(nullptr);
    auto other = rig.rt.NewImage(loose.get(), "a.png", 5, 5);
    EXPECT_FALSE(other->IsShown());
}

TEST(Text, MeasuresAndBumpsRevision) {
    test::HeadlessRig rig;
    auto t = rig.rt.NewText(&rig.rt.Stage(), "Score", "Helvetica-BoldOblique", 20);
    float w1 = t->Width();
    // The revision must grow when the text changes, so that a holder of an older number can tell
    // its copy is out of date.
    uint64_t rev = t->Revision();
    EXPECT_GT(w1, 0);
    EXPECT_NEAR(t->Height(), 23, 0.01);
    t->SetText("Score 000100");
    EXPECT_GT(t->Width(), w1);
    EXPECT_GT(t->Revision(), rev);
    // With no scaling on the object or its ancestors, the width on screen equals the measured
    // width.
    Rect r = t->ScreenBounds();
    EXPECT_NEAR(r.x2 - r.x1, t->Width(), 1e-4);
}

TEST(Images, NaturalSizeAndMissingFile) {
    test::HeadlessRig rig;
    auto img = rig.rt.NewImage(&rig.rt.Stage(), "Nope/none.png");
    EXPECT_TRUE(img->missing);
    EXPECT_EQ(img->texture, -1);
    auto again = rig.rt.NewImage(&rig.rt.Stage(), "Nope/none.png", 30, 20);
    // An explicit size is kept even though there is no texture to go with it.
    EXPECT_FLOAT_EQ(again->width, 30);
    EXPECT_FLOAT_EQ(again->height, 20);
    // Two requests for the same missing file must leave one console line, so a scene that asks
    // repeatedly does not flood the log.
    int mentions = 0;
    for (const auto& l : rig.hb.console.Lines())
        if (l.find("Nope/none.png") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// A file that is not there has no natural size to show; its placeholder must still be seen (and
// hit), not collapse to nothing.
TEST(Images, AMissingFileAtItsNaturalSizeStillDrawsAPlaceholder) {
    test::HeadlessRig rig;
    auto img = rig.rt.NewImage(&rig.rt.Stage(), "Nope/natural.png");
    img->SetPosition(100, 100);
    ASSERT_TRUE(img->missing);
    const Rect r = img->ScreenBounds();
    ASSERT_FALSE(r.empty);
    EXPECT_GT(r.Width(), 0);
    EXPECT_GT(r.Height(), 0);
    EXPECT_TRUE(r.Contains(100, 100));
    // Non-empty bounds do not prove that anything is drawn, so the draw list is built as well.
    DrawList list;
    BuildDrawList(rig.rt.Stage(), 1, 1, nullptr, list);
    EXPECT_FALSE(list.vertices.empty());
}

}  // namespace
}  // namespace bm
