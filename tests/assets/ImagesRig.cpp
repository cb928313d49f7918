// The enemy rig table: the sizes and offsets the game's rules fix, the placeholders and the
// "Stalker" quirks, drawing orders by pose, and that every pose holds together as one figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ImagesCommon.h"
#include "battle/enemies/RigData.h"

namespace {

using namespace bm::rig;

// Callers must pass a name the table holds. The expectation only records a failure and goes on, so
// an unknown name would reach the dereference as a null pointer. ASSERT_NE would not compile here,
// because it returns without a value.
const KindRig& Kind(std::string_view name) {
    const KindRig* k = FindKind(name);
    EXPECT_NE(k, nullptr) << name;
    return *k;
}

// Here frame counts from 1, as FrameImage and Pose::frame do, while the raw arrays view[f] and
// frames[p][f] count from 0. Frame 1 of a part is therefore frames[p][0].
struct SizeCase {
    const char* kind;
    Part part;
    int frame;
    int w, h;
};

// The sizes are compared exactly, so redrawing one of these parts at another size fails here even
// if the picture still looks right. Each message names the kind, part and frame, because one loop
// covers the whole list.
TEST(RigTable, BindingSizes) {
    const SizeCase cases[] = {
        {"Basic", Part::Body, 1, 103, 350}, {"Basic", Part::Body, 2, 100, 361},
        {"Basic", Part::Body, 3, 97, 361},  {"Basic", Part::Body, 4, 113, 332},
        {"Basic", Part::Body, 5, 159, 285}, {"Basic", Part::Body, 6, 173, 287},
        {"Basic", Part::Head, 1, 39, 62},   {"Tank", Part::Body, 1, 147, 487},
        {"Tank", Part::Body, 5, 301, 448},
    };
    for (const SizeCase& c : cases) {
        const PartImage& img = FrameImage(Kind(c.kind), c.part, c.frame);
        EXPECT_EQ(img.width, c.w) << c.kind << " " << PartName(c.part) << " frame " << c.frame;
        EXPECT_EQ(img.height, c.h) << c.kind << " " << PartName(c.part) << " frame " << c.frame;
    }
    EXPECT_EQ(kCrowbar.width, 16);
    EXPECT_EQ(kCrowbar.height, 77);
    EXPECT_EQ(kCrowbar.file, "PropGraphics/Crowbar.png");
    EXPECT_FLOAT_EQ(kCrowbarOffset.x, -20);
    EXPECT_FLOAT_EQ(kCrowbarOffset.y, -50);
}

// Ties three things together for each frame: the view name, its position in the kind and the image
// path built from both. Tank frame 1 has the view "Right", so its head must be
// "EnemyGraphics/TankRightHead.png". Renaming a view therefore means renaming the files of every
// part in that frame.
TEST(RigTable, ViewsPerKind) {
    const std::pair<const char*, std::vector<std::string_view>> cases[] = {
        {"Basic", {"Front", "Left", "Right", "Back", "Attack", "Alt"}},
        {"Stalker", {"Front", "Right", "Right", "Back", "Attack", "Alt"}},
        {"Tank", {"Right", "Left", "Back", "Attack", "Alt"}},
        {"Slasher", {"Right", "Left", "Back", "Attack"}},
        {"Thrower", {"Right", "Left", "Back", "Attack"}},
    };
    ASSERT_EQ(Kinds().size(), 5u);
    for (const auto& [name, views] : cases) {
        const KindRig& k = Kind(name);
        // This has to be an ASSERT, since the loop below indexes views by the table's frameCount
        // and would run past the end of a shorter list.
        ASSERT_EQ(k.frameCount, static_cast<int>(views.size())) << name;
        for (int f = 0; f < k.frameCount; ++f) {
            EXPECT_EQ(k.view[f], views[f]) << name << " frame " << f + 1;
            for (int p = 0; p < kPartCount; ++p) {
                const std::string expected = "EnemyGraphics/" + std::string(name) + std::string(views[f]) +
                                             std::string(PartName(static_cast<Part>(p))) + ".png";
                // The one part whose file does not follow the naming pattern: the Stalker's front
                // left upper arm borrows the right one's image. StalkerQuirks checks which file it
                // uses.
                if (std::string(name) == "Stalker" && f == 0 && static_cast<Part>(p) == Part::LeftUpperArm)
                    continue;
                EXPECT_EQ(k.frames[p][f].file, expected);
            }
        }
    }
    EXPECT_EQ(FindKind("Zombie"), nullptr);
}

// The comparison works in both directions: a blank part that is not listed fails, and so does a
// listed part that has a picture. The two arm segments of a side are listed together, which
// EveryPoseIsOneFigure also demands.
TEST(RigTable, PlaceholdersAreExactlyTheBlankParts) {
    const std::set<std::string> blanks = {
        "EnemyGraphics/BasicAltLeftUpperArm.png",       "EnemyGraphics/BasicAltLeftLowerArm.png",
        "EnemyGraphics/TankAttackLeftUpperArm.png",     "EnemyGraphics/TankAttackLeftLowerArm.png",
        "EnemyGraphics/TankAltRightUpperArm.png",       "EnemyGraphics/TankAltRightLowerArm.png",
        "EnemyGraphics/ThrowerAttackRightUpperArm.png", "EnemyGraphics/ThrowerAttackRightLowerArm.png",
    };
    for (const KindRig& k : Kinds()) {
        for (int p = 0; p < kPartCount; ++p) {
            for (int f = 0; f < k.frameCount; ++f) {
                const PartImage& img = k.frames[p][f];
                EXPECT_EQ(img.Blank(), blanks.count(std::string(img.file)) == 1) << img.file;
                // A part that is not a placeholder needs a real area; a width or height left at
                // zero gives a product of 0 and fails.
                if (!img.Blank()) {
                    EXPECT_GT(img.width * img.height, 50) << img.file;
                }
            }
        }
    }
}

TEST(RigTable, StalkerQuirks) {
    const KindRig& s = Kind("Stalker");
    // Indices 1 and 2 are frames 2 and 3, which both have the view "Right". They must share file
    // and size for every part, not just the body.
    for (int p = 0; p < kPartCount; ++p) {
        EXPECT_EQ(s.frames[p][1].file, s.frames[p][2].file);
        EXPECT_EQ(s.frames[p][1].width, s.frames[p][2].width);
        EXPECT_EQ(s.frames[p][1].height, s.frames[p][2].height);
    }
    const PartImage& lua = FrameImage(s, Part::LeftUpperArm, 1);
    const PartImage& rua = FrameImage(s, Part::RightUpperArm, 1);
    EXPECT_EQ(lua.file, "EnemyGraphics/StalkerFrontRightUpperArm.png");
    EXPECT_EQ(lua.width, rua.width);
    EXPECT_EQ(lua.height, rua.height);
    const Pose* alt = PoseOf(s, PoseLabel::AltStrike);
    ASSERT_NE(alt, nullptr);
    ASSERT_TRUE(alt->turnedPart.has_value());
    EXPECT_EQ(*alt->turnedPart, Part::LeftUpperArm);
    // The turned arm comes first in the drawing order, so the body and the other parts are painted
    // over it.
    EXPECT_EQ(alt->order[0], Part::LeftUpperArm);
    EXPECT_FLOAT_EQ(alt->turnDegrees, 90);
    // No other pose may turn a part. PartBox relies on a turn being a quarter turn, and 90 degrees
    // is checked only for this one pose, so a new turned pose needs its angle checked as well.
    for (const KindRig& k : Kinds()) {
        for (const auto& pose : k.poses) {
            if (pose && !(k.name == "Stalker" && pose->label == PoseLabel::AltStrike)) {
                EXPECT_FALSE(pose->turnedPart) << k.name;
            }
        }
    }
}

// Offsets are the centres of the parts around the figure's origin, with y growing downwards: the
// walking head at -174 is above the body at 20. They are written out in full so that an accidental
// edit to the table shows up by pose and part.
TEST(RigTable, BasicOffsetsAsGiven) {
    using P = Part;
    struct Row {
        PoseLabel label;
        Point rua, lua, body, head, rla, lla;
    };
    const Row rows[] = {
        {PoseLabel::WalkA, {-35, -95}, {43, -95}, {0, 20}, {0, -174}, {-46, -25}, {48, -25}},
        {PoseLabel::WalkB, {-35, -105}, {35, -105}, {0, 20}, {0, -174}, {-46, -35}, {40, -35}},
        {PoseLabel::WalkC, {-45, -105}, {33, -112}, {0, 20}, {0, -174}, {-50, -35}, {55, -42}},
        {PoseLabel::Raised, {-55, -130}, {40, -115}, {0, 20}, {0, -164}, {-62, -180}, {75, -145}},
        {PoseLabel::Strike, {-35, -105}, {25, -105}, {0, 20}, {4, -108}, {-46, -35}, {70, -116}},
        {PoseLabel::AltStrike, {-22, -115}, {25, -105}, {0, 20}, {4, -108}, {-60, -120}, {70, -116}},
    };
    for (const Row& r : rows) {
        const Pose* pose = PoseOf("Basic", r.label);
        ASSERT_NE(pose, nullptr) << PoseLabelName(r.label);
        // Pairs each column with its Part by name, so the order of the columns in Row does not
        // have to follow the enum that indexes pose->offset.
        const std::pair<P, Point> parts[] = {{P::RightUpperArm, r.rua}, {P::LeftUpperArm, r.lua},
                                             {P::Body, r.body},         {P::Head, r.head},
                                             {P::RightLowerArm, r.rla}, {P::LeftLowerArm, r.lla}};
        for (const auto& [part, at] : parts) {
            // Alt's left arm is a placeholder; its place does not matter.
            if (r.label == PoseLabel::AltStrike && (part == P::LeftUpperArm || part == P::LeftLowerArm))
                continue;
            EXPECT_FLOAT_EQ(pose->offset[static_cast<int>(part)].x, at.x)
                << PoseLabelName(r.label) << " " << PartName(part);
            EXPECT_FLOAT_EQ(pose->offset[static_cast<int>(part)].y, at.y)
                << PoseLabelName(r.label) << " " << PartName(part);
        }
    }
}

// Fixes which frame each pose shows and the order its parts are painted in, from back to front.
// The order decides which arm passes behind the body: Basic's WalkB paints the right arm before it
// and the left arm after it, and WalkC does the reverse.
TEST(RigTable, PoseFramesAndDrawingOrders) {
    using P = Part;
    const P RUA = P::RightUpperArm, LUA = P::LeftUpperArm, B = P::Body, H = P::Head, RLA = P::RightLowerArm,
            LLA = P::LeftLowerArm;
    struct Row {
        const char* kind;
        PoseLabel label;
        int frame;
        std::array<P, 6> order;
    };
    // The Stalker has no WalkC row and its poses go from frame 2 to frame 4; frame 3 repeats the
    // images of frame 2.
    const Row rows[] = {
        {"Basic", PoseLabel::WalkA, 1, {RUA, LUA, B, H, RLA, LLA}},
        {"Basic", PoseLabel::WalkB, 2, {RUA, RLA, B, H, LUA, LLA}},
        {"Basic", PoseLabel::WalkC, 3, {LUA, LLA, B, H, RUA, RLA}},
        {"Basic", PoseLabel::Raised, 4, {RUA, RLA, B, H, LUA, LLA}},
        {"Basic", PoseLabel::Strike, 5, {RUA, RLA, LUA, LLA, B, H}},
        {"Basic", PoseLabel::AltStrike, 6, {RUA, RLA, LUA, LLA, B, H}},
        {"Stalker", PoseLabel::WalkA, 1, {LUA, LLA, B, H, RUA, RLA}},
        {"Stalker", PoseLabel::WalkB, 2, {LUA, LLA, B, H, RUA, RLA}},
        {"Stalker", PoseLabel::Raised, 4, {LUA, LLA, B, RUA, RLA, H}},
        {"Stalker", PoseLabel::Strike, 5, {LUA, LLA, B, H, RUA, RLA}},
        {"Stalker", PoseLabel::AltStrike, 6, {LUA, LLA, B, H, RUA, RLA}},
        {"Tank", PoseLabel::WalkA, 1, {LUA, LLA, B, H, RUA, RLA}},
        {"Tank", PoseLabel::WalkB, 2, {RUA, RLA, B, H, LUA, LLA}},
        {"Tank", PoseLabel::Raised, 3, {RLA, RUA, B, LUA, LLA, H}},
        {"Tank", PoseLabel::Strike, 4, {RLA, RUA, LUA, LLA, B, H}},
        {"Tank", PoseLabel::AltStrike, 5, {LUA, LLA, B, H, RUA, RLA}},
        {"Slasher", PoseLabel::WalkA, 1, {LLA, LUA, B, H, RUA, RLA}},
        {"Slasher", PoseLabel::WalkB, 2, {RLA, RUA, B, H, LUA, LLA}},
        {"Slasher", PoseLabel::Raised, 3, {RLA, LLA, H, RUA, LUA, B}},
        {"Slasher", PoseLabel::Strike, 4, {B, RUA, LUA, RLA, LLA, H}},
        {"Thrower", PoseLabel::WalkA, 1, {LLA, LUA, B, H, RUA, RLA}},
        {"Thrower", PoseLabel::WalkB, 2, {RLA, RUA, B, H, LUA, LLA}},
        {"Thrower", PoseLabel::Raised, 3, {RLA, RUA, B, LUA, LLA, H}},
        {"Thrower", PoseLabel::Strike, 4, {LLA, LUA, B, RUA, RLA, H}},
    };
    // Counts the filled pose slots of all kinds and compares them with the 24 rows. Without this,
    // a pose added to the table but not listed here would go unnoticed, since the loop below
    // visits only the listed ones.
    int poses = 0;
    for (const KindRig& k : Kinds()) {
        for (const auto& p : k.poses) poses += p ? 1 : 0;
    }
    EXPECT_EQ(poses, static_cast<int>(std::size(rows)));
    for (const Row& r : rows) {
        const Pose* pose = PoseOf(r.kind, r.label);
        ASSERT_NE(pose, nullptr) << r.kind << " " << PoseLabelName(r.label);
        EXPECT_EQ(pose->frame, r.frame) << r.kind << " " << PoseLabelName(r.label);
        EXPECT_EQ(pose->order, r.order) << r.kind << " " << PoseLabelName(r.label);
    }
    // Null is the answer both for a pose the kind lacks and for a kind that does not exist.
    EXPECT_EQ(PoseOf("Tank", PoseLabel::WalkC), nullptr);
    EXPECT_EQ(PoseOf("Slasher", PoseLabel::AltStrike), nullptr);
    EXPECT_EQ(PoseOf("Nobody", PoseLabel::WalkA), nullptr);
}

// The box a part covers in the figure's coordinates, built from the image size around the pose's
// offset. Basic's WalkA body is 103 x 350 at (0, 20), so it spans x -51.5 to 51.5 and y -155 to
// 195. An empty turnedPart equals no part, so only the turned one has its half sizes swapped; that
// swap is right for quarter turns only.
Box PartBox(const KindRig& k, const Pose& pose, Part part) {
    const PartImage& img = FrameImage(k, part, pose.frame);
    const Point c = pose.offset[static_cast<int>(part)];
    float hw = img.width / 2.0f, hh = img.height / 2.0f;
    if (pose.turnedPart == part) std::swap(hw, hh);  // a quarter turn
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

// Bounds are inclusive, so boxes that share just an edge count as touching. Basic's WalkA head, 62
// high at y -174, reaches down to -143 and overlaps the body's top at -155.
bool Touch(const Box& a, const Box& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

bool Inside(const Box& b, Point p) { return p.x >= b.x1 && p.x <= b.x2 && p.y >= b.y1 && p.y <= b.y2; }

TEST(RigTable, EveryPoseIsOneFigure) {
    // Upper arms reach the body, forearms hang from their upper arm (or the body where the upper arm
    // is a placeholder), the head sits on the body, and each limb's joints lie inside its image.
    for (const KindRig& k : Kinds()) {
        for (const auto& maybe : k.poses) {
            if (!maybe) continue;
            const Pose& pose = *maybe;
            const std::string what = std::string(k.name) + " " + std::string(PoseLabelName(pose.label));
            const Box body = PartBox(k, pose, Part::Body);
            EXPECT_TRUE(Touch(PartBox(k, pose, Part::Head), body)) << what;
            const std::pair<Part, Part> arms[] = {{Part::RightUpperArm, Part::RightLowerArm},
                                                  {Part::LeftUpperArm, Part::LeftLowerArm}};
            for (const auto& [upper, lower] : arms) {
                const bool upperBlank = FrameImage(k, upper, pose.frame).Blank();
                const bool lowerBlank = FrameImage(k, lower, pose.frame).Blank();
                // Both segments of an arm must be blank or neither. A fully blank arm then has
                // nothing to attach, and the rest of the loop skips it.
                EXPECT_EQ(upperBlank, lowerBlank) << what << ": an arm is half a placeholder";
                if (upperBlank) continue;
                const Box ub = PartBox(k, pose, upper), lb = PartBox(k, pose, lower);
                EXPECT_TRUE(Touch(ub, body)) << what << " " << PartName(upper);
                EXPECT_TRUE(Touch(lb, ub)) << what << " " << PartName(lower);
                const LimbArt& ul = pose.limb[static_cast<int>(upper)];
                const LimbArt& ll = pose.limb[static_cast<int>(lower)];
                // Limb points use the same coordinates as the boxes, so the shoulder can be tested
                // against the body directly. The upper arm's end must equal the forearm's start,
                // or the arm would come apart at the elbow.
                EXPECT_TRUE(Inside(body, ul.from)) << what << ": shoulder off the body";
                EXPECT_FLOAT_EQ(ul.to.x, ll.from.x) << what << ": elbows apart";
                EXPECT_FLOAT_EQ(ul.to.y, ll.from.y) << what << ": elbows apart";
                // A pose with a turned part skips these joint checks for both of its arms, not
                // only for the turned segment. The touching, shoulder and elbow checks above still
                // apply to it.
                if (!pose.turnedPart) {
                    for (Point p : {ul.from, ul.to})
                        EXPECT_TRUE(Inside(ub, p)) << what << " " << PartName(upper);
                    for (Point p : {ll.from, ll.to, ll.tip})
                        EXPECT_TRUE(Inside(lb, p)) << what << " " << PartName(lower);
                }
            }
        }
    }
}

TEST(RigTable, SpritesAndPreloadFollowTheTable) {
    const KindRig& tank = Kind("Tank");
    const SpriteFrames head = PartSprite(tank, Part::Head);
    ASSERT_EQ(head.files.size(), 5u);
    EXPECT_EQ(head.files[0], "EnemyGraphics/TankRightHead.png");
    EXPECT_EQ(head.files[4], "EnemyGraphics/TankAltHead.png");
    const SpriteFrames body = PartSprite(tank, Part::Body);
    EXPECT_FLOAT_EQ(body.widths[0], 147);
    EXPECT_FLOAT_EQ(body.heights[4], 448);
    const auto images = PreloadImages(Kind("Stalker"));
    // Six parts times six frames, grouped by part: the index is part * 6 + frame - 1, so 12 is
    // Body frame 1 and 35 is LeftLowerArm frame 6. Shared files are not merged, which is why
    // entries 0 and 6 name the same image.
    ASSERT_EQ(images.size(), 36u);
    EXPECT_EQ(images[0].file, "EnemyGraphics/StalkerFrontRightUpperArm.png");
    EXPECT_EQ(images[6].file, "EnemyGraphics/StalkerFrontRightUpperArm.png");  // LeftUpperArm frame 1
    EXPECT_EQ(images[12].file, "EnemyGraphics/StalkerFrontBody.png");
    EXPECT_EQ(images[35].file, "EnemyGraphics/StalkerAltLeftLowerArm.png");
    EXPECT_EQ(PartFromName("LeftLowerArm"), Part::LeftLowerArm);
    EXPECT_EQ(PartFromName("Tail"), std::nullopt);
}

TEST(RigTable, WalkWidthsSuitTheKinds) {
    // ProxyWidth comes from the walk pose; the tank is the widest in the world, the stalker the smallest.
    const float sizeMod[] = {1, 0.75f, 0.75f, 0.8f, 0.9f};
    float height[5];
    for (int i = 0; i < 5; ++i) {
        const KindRig& k = Kinds()[i];
        // The dereference relies on every kind having a WalkA pose, which
        // PoseFramesAndDrawingOrders checks.
        const Box b = PoseBounds(k, *PoseOf(k, PoseLabel::WalkA));
        EXPECT_GT(b.Width(), 60) << k.name;
        EXPECT_LT(b.Width(), 200) << k.name;
        // The figure must reach at least 30 to each side of its origin, so a pose that is wide
        // enough but drawn off to one side still fails.
        EXPECT_LE(b.x1, -30) << k.name;
        EXPECT_GE(b.x2, 30) << k.name;
        height[i] = b.Height() * sizeMod[i];
    }
    // Both kinds are scaled by 0.75, so the unscaled Stalker must be shorter than the first kind,
    // and the unscaled Tank more than 0.95 / 0.75, about 1.27 times, as tall.
    EXPECT_LT(height[1], height[0] * 0.75f);  // the stalker stands well below a shambler
    EXPECT_GT(height[2], height[0] * 0.95f);  // the tank towers over it
}

TEST(RigTable, ManifestAgreesWithTheTable) {
    // A set, because several table entries can name one file, as the Stalker's do, while the
    // manifest lists each image once.
    std::set<std::string> rigFiles;
    for (const KindRig& k : Kinds()) {
        for (const auto& part : k.frames) {
            for (int f = 0; f < k.frameCount; ++f) rigFiles.insert(std::string(part[f].file));
        }
    }
    std::set<std::string> manifest;
    for (const auto& row : imagetest::ManifestImages()) {
        // Searching backwards from position 0 can match only at the start, so this keeps just the
        // paths that begin with the folder.
        if (row.path.rfind("EnemyGraphics/", 0) != 0) continue;
        manifest.insert(row.path);
        EXPECT_EQ(rigFiles.count(row.path), 1u) << row.path << " is not in the rig table";
        // ManifestImages sets width and height together or not at all, so testing the width is
        // enough to read both. The search goes on after a match, so every entry that shares the
        // file has to agree with the manifest's size.
        if (row.width) {
            for (const KindRig& k : Kinds()) {
                for (const auto& part : k.frames) {
                    for (int f = 0; f < k.frameCount; ++f) {
                        if (part[f].file != row.path) continue;
                        EXPECT_EQ(part[f].width, *row.width) << row.path;
                        EXPECT_EQ(part[f].height, *row.height) << row.path;
                    }
                }
            }
        }
    }
    // Catches the other direction, a table file the manifest does not list; the count above has
    // already named any extra manifest row.
    EXPECT_EQ(manifest, rigFiles);
}

}  // namespace
