/*
 * Works out, for each enemy kind, where its six parts sit in each pose and which image of what
 * size each part shows in each frame. The poses are authored as limb joints in KindLayouts;
 * PlaceLimb turns each limb into a centre and an image size, and Build gathers these with the file
 * names into one KindRig per kind. Table runs Build once, on first use, and the public functions
 * read that shared constant table, so the references, pointers and file name views they hand out
 * stay valid while the program runs. Frames are numbered from 1 in poses and in calls but stored
 * from 0.
 */
#include "battle/enemies/RigData.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

namespace bm::rig {
namespace {

using P = Part;

// Indexed by the value of Part, so the order must follow that enum. The words also go into the
// image file names that Build makes, so changing one here changes which files are asked for.
constexpr std::array<std::string_view, kPartCount> kPartNames = {
    "RightUpperArm", "LeftUpperArm", "Body", "Head", "RightLowerArm", "LeftLowerArm"};
// Indexed by the value of PoseLabel. These words take no part in file names; the views in
// KindLayout do that.
constexpr std::array<std::string_view, kPoseLabelCount> kPoseNames = {"walk A", "walk B", "walk C",
                                                                      "raised", "strike", "alternate strike"};

// An image size in whole points. A width of 0 means that no pose has given the part a size in that
// frame, which Build tests for; a part that is meant to be hidden is 1 by 1 instead.
struct Size {
    int w = 0;
    int h = 0;
};

// One arm part as authored: the limb's joints, and for "Basic" the centre the rules fix.
struct LimbLayout {
    // The upper end of the limb: the shoulder for an upper arm, the elbow for a forearm. In every
    // pose a drawn forearm starts exactly where its upper arm ends, so moving an elbow means
    // changing both entries or the arm comes apart.
    Point from;
    Point to;
    // An end beyond `to`, for claws, blades or whatever a fist holds. It widens the image, and
    // when absent `to` stands in for it.
    std::optional<Point> tip;
    // When set, PlaceLimb uses this as the part's offset as it stands, without working out a
    // middle or rounding.
    std::optional<Point> centre;
    bool blank = false;
};

LimbLayout Arm(Point from, Point to) { return {from, to, std::nullopt, std::nullopt, false}; }
LimbLayout Arm(Point from, Point to, Point tip) { return {from, to, tip, std::nullopt, false}; }
// The centre comes first here, unlike in Arm, where a third point is the tip. All three are
// Points, so arguments in the wrong order still compile and merely misplace the limb.
LimbLayout Fixed(Point centre, Point from, Point to) { return {from, to, std::nullopt, centre, false}; }
// A limb not drawn in this view. It keeps a 1 by 1 image at the origin, so the part still has an
// entry in every frame.
LimbLayout Blank() { return {{}, {}, std::nullopt, std::nullopt, true}; }
// A placeholder whose place the rules fix although nothing of it is drawn.
LimbLayout Blank(Point centre) { return {{}, {}, std::nullopt, centre, true}; }

// One attitude of one kind. Coordinates are relative to the zombie's own origin with y growing
// downward, which is why heads have negative y.
struct PoseLayout {
    PoseLabel label;
    // Counted from 1 and at most the number of views. Arm sizes are stored per frame, so two poses
    // of a kind on the same frame would overwrite each other's sizes.
    int frame;
    // Drawing order from back to front: a later part covers an earlier one. Each of the six parts
    // must appear once.
    std::array<Part, kPartCount> order;
    Point body;
    Point head;
    LimbLayout rua, lua, rla, lla;
    // Marks the left upper arm as turned by 90 degrees in this pose. Its joints are still written
    // as they should appear after the turn; PlaceLimb undoes the turn when it sizes the image.
    bool turnLeftUpperArm = false;
};

// Everything authored for one kind. `views`, `body` and `head` run in parallel by frame: Build
// takes the frame count from `views` and reads the other two at the same index without a check, so
// they must be at least as long. Build has room for six frames.
struct KindLayout {
    KindId id;
    // A view may repeat. Stalker names "Right" for frames 2 and 3, so both use the same files, and
    // their sizes must agree.
    std::vector<std::string_view> views;
    std::vector<Size> body;  // per frame
    std::vector<Size> head;  // per frame
    float upperThickness;
    float lowerThickness;
    std::vector<PoseLayout> poses;
    /// The front view's left upper arm is the front right upper arm's image (drawn straight down).
    bool frontArmsShared = false;
};

// Extra room around a limb beyond its thickness: the outline and a pixel of air.
constexpr float kLimbMargin = 4;

// Build files each layout under its KindId, so the order of the blocks does not matter, but every
// kind needs one. A pose left out stays empty in the rig and PoseOf gives nullptr for it: only
// Basic has WalkC, and Slasher and Thrower have no AltStrike.
std::vector<KindLayout> KindLayouts() {
    std::vector<KindLayout> layouts;

    // A shambler of ordinary build; its offsets and body sizes are the fixed reference.
    layouts.push_back(KindLayout{
        KindId::Basic,
        {"Front", "Left", "Right", "Back", "Attack", "Alt"},
        {{103, 350}, {100, 361}, {97, 361}, {113, 332}, {159, 285}, {173, 287}},
        {{39, 62}, {40, 62}, {40, 62}, {42, 62}, {46, 60}, {46, 60}},
        22,
        19,
        {
            {PoseLabel::WalkA,
             1,
             {P::RightUpperArm, P::LeftUpperArm, P::Body, P::Head, P::RightLowerArm, P::LeftLowerArm},
             {0, 20},
             {0, -174},
             Fixed({-35, -95}, {-33, -132}, {-37, -58}),
             Fixed({43, -95}, {38, -132}, {48, -58}),
             Fixed({-46, -25}, {-37, -58}, {-55, 8}),
             Fixed({48, -25}, {48, -58}, {48, 8})},
            {PoseLabel::WalkB,
             2,
             {P::RightUpperArm, P::RightLowerArm, P::Body, P::Head, P::LeftUpperArm, P::LeftLowerArm},
             {0, 20},
             {0, -174},
             Fixed({-35, -105}, {-30, -140}, {-40, -70}),
             Fixed({35, -105}, {30, -140}, {40, -70}),
             Fixed({-46, -35}, {-40, -70}, {-52, 0}),
             Fixed({40, -35}, {40, -70}, {40, 0})},
            {PoseLabel::WalkC,
             3,
             {P::LeftUpperArm, P::LeftLowerArm, P::Body, P::Head, P::RightUpperArm, P::RightLowerArm},
             {0, 20},
             {0, -174},
             Fixed({-45, -105}, {-34, -140}, {-56, -70}),
             Fixed({33, -112}, {30, -140}, {36, -84}),
             Fixed({-50, -35}, {-56, -70}, {-44, 0}),
             Fixed({55, -42}, {36, -84}, {74, 0})},
            {PoseLabel::Raised,
             4,
             {P::RightUpperArm, P::RightLowerArm, P::Body, P::Head, P::LeftUpperArm, P::LeftLowerArm},
             {0, 20},
             {0, -164},
             Fixed({-55, -130}, {-34, -128}, {-72, -140}),
             Fixed({40, -115}, {34, -128}, {50, -102}),
             Fixed({-62, -180}, {-72, -140}, {-58, -205}),
             Fixed({75, -145}, {50, -102}, {95, -182})},
            {PoseLabel::Strike,
             5,
             {P::RightUpperArm, P::RightLowerArm, P::LeftUpperArm, P::LeftLowerArm, P::Body, P::Head},
             {0, 20},
             {4, -108},
             Fixed({-35, -105}, {-32, -100}, {-40, -70}),
             Fixed({25, -105}, {28, -98}, {45, -118}),
             Fixed({-46, -35}, {-40, -70}, {-52, 0}),
             Fixed({70, -116}, {45, -118}, {95, -112})},
            {PoseLabel::AltStrike,
             6,
             {P::RightUpperArm, P::RightLowerArm, P::LeftUpperArm, P::LeftLowerArm, P::Body, P::Head},
             {0, 20},
             {4, -108},
             Fixed({-22, -115}, {-19, -102}, {-25, -128}),
             Blank({25, -105}),
             Fixed({-60, -120}, {-25, -128}, {-95, -112}),
             Blank({70, -116})},
        }});

    // Small, lean and hunched, with long claws.
    layouts.push_back(KindLayout{
        KindId::Stalker,
        {"Front", "Right", "Right", "Back", "Attack", "Alt"},
        {{84, 280}, {80, 284}, {80, 284}, {92, 270}, {120, 240}, {124, 240}},
        {{34, 46}, {34, 46}, {34, 46}, {36, 46}, {38, 44}, {38, 44}},
        15,
        13,
        {
            // The front upper arm is drawn straight down so that the left arm can share its image.
            {PoseLabel::WalkA,
             1,
             {P::LeftUpperArm, P::LeftLowerArm, P::Body, P::Head, P::RightUpperArm, P::RightLowerArm},
             {0, 25},
             {0, -128},
             Arm({-27, -102}, {-27, -46}),
             Arm({27, -102}, {27, -46}),
             Arm({-27, -46}, {-34, 8}, {-35, 18}),
             Arm({27, -46}, {33, 8}, {34, 18})},
            {PoseLabel::WalkB,
             2,
             {P::LeftUpperArm, P::LeftLowerArm, P::Body, P::Head, P::RightUpperArm, P::RightLowerArm},
             {0, 25},
             {-3, -128},
             Arm({-22, -100}, {-32, -48}),
             Arm({24, -100}, {30, -48}),
             Arm({-32, -48}, {-24, 4}, {-22, 14}),
             Arm({30, -48}, {40, 2}, {42, 12})},
            {PoseLabel::Raised,
             4,
             {P::LeftUpperArm, P::LeftLowerArm, P::Body, P::RightUpperArm, P::RightLowerArm, P::Head},
             {0, 30},
             {0, -124},
             Arm({-24, -95}, {-50, -118}),
             Arm({24, -95}, {48, -116}),
             Arm({-50, -118}, {-38, -170}, {-34, -182}),
             Arm({48, -116}, {40, -168}, {38, -180})},
            {PoseLabel::Strike,
             5,
             {P::LeftUpperArm, P::LeftLowerArm, P::Body, P::Head, P::RightUpperArm, P::RightLowerArm},
             {0, 34},
             {4, -104},
             Arm({-24, -82}, {-44, -56}),
             Arm({24, -82}, {40, -56}),
             Arm({-44, -56}, {-20, -14}, {-8, -4}),
             Arm({40, -56}, {52, -8}, {56, 4})},
            {PoseLabel::AltStrike,
             6,
             {P::LeftUpperArm, P::LeftLowerArm, P::Body, P::Head, P::RightUpperArm, P::RightLowerArm},
             {0, 34},
             {4, -104},
             Arm({-24, -84}, {-40, -60}),
             Arm({24, -84}, {56, -100}),
             Arm({-40, -60}, {-30, -14}, {-28, -4}),
             Arm({56, -100}, {70, -140}, {74, -152}),
             true},
        },
        true});

    // Huge: broad shoulders, small head sunk between them, fists like hams.
    layouts.push_back(KindLayout{
        KindId::Tank,
        {"Right", "Left", "Back", "Attack", "Alt"},
        {{147, 487}, {150, 487}, {200, 470}, {280, 450}, {301, 448}},
        {{60, 66}, {60, 66}, {62, 68}, {64, 64}, {64, 64}},
        38,
        34,
        {
            {PoseLabel::WalkA,
             1,
             {P::LeftUpperArm, P::LeftLowerArm, P::Body, P::Head, P::RightUpperArm, P::RightLowerArm},
             {0, 45},
             {-8, -200},
             Arm({-12, -160}, {-22, -50}),
             Arm({34, -160}, {46, -52}),
             Arm({-22, -50}, {-30, 60}, {-32, 80}),
             Arm({46, -52}, {52, 56}, {53, 74})},
            {PoseLabel::WalkB,
             2,
             {P::RightUpperArm, P::RightLowerArm, P::Body, P::Head, P::LeftUpperArm, P::LeftLowerArm},
             {0, 45},
             {8, -200},
             Arm({-34, -160}, {-46, -52}),
             Arm({12, -160}, {22, -50}),
             Arm({-46, -52}, {-52, 56}, {-53, 74}),
             Arm({22, -50}, {30, 60}, {32, 80})},
            {PoseLabel::Raised,
             3,
             {P::RightLowerArm, P::RightUpperArm, P::Body, P::LeftUpperArm, P::LeftLowerArm, P::Head},
             {0, 50},
             {0, -195},
             Arm({-62, -150}, {-100, -200}),
             Arm({62, -150}, {100, -200}),
             Arm({-100, -200}, {-64, -290}, {-58, -306}),
             Arm({100, -200}, {64, -290}, {58, -306})},
            {PoseLabel::Strike,
             4,
             {P::RightLowerArm, P::RightUpperArm, P::LeftUpperArm, P::LeftLowerArm, P::Body, P::Head},
             {0, 60},
             {0, -150},
             Arm({-72, -120}, {-112, -56}),
             Blank(),
             Arm({-112, -56}, {-106, 44}, {-104, 62}),
             Blank()},
            {PoseLabel::AltStrike,
             5,
             {P::LeftUpperArm, P::LeftLowerArm, P::Body, P::Head, P::RightUpperArm, P::RightLowerArm},
             {0, 60},
             {0, -150},
             Blank(),
             Arm({72, -120}, {108, -60}),
             Blank(),
             Arm({108, -60}, {102, 36}, {100, 54})},
        }});

    // Rusty blades grown into both forearms.
    layouts.push_back(KindLayout{
        KindId::Slasher,
        {"Right", "Left", "Back", "Attack"},
        {{100, 350}, {100, 350}, {110, 340}, {150, 290}},
        {{40, 58}, {40, 58}, {42, 58}, {44, 58}},
        20,
        17,
        {
            {PoseLabel::WalkA,
             1,
             {P::LeftLowerArm, P::LeftUpperArm, P::Body, P::Head, P::RightUpperArm, P::RightLowerArm},
             {0, 20},
             {-4, -170},
             Arm({-30, -132}, {-38, -62}),
             Arm({32, -132}, {40, -62}),
             Arm({-38, -62}, {-44, 4}, {-48, 74}),
             Arm({40, -62}, {46, 4}, {52, 72})},
            {PoseLabel::WalkB,
             2,
             {P::RightLowerArm, P::RightUpperArm, P::Body, P::Head, P::LeftUpperArm, P::LeftLowerArm},
             {0, 20},
             {4, -170},
             Arm({-32, -132}, {-40, -62}),
             Arm({30, -132}, {38, -62}),
             Arm({-40, -62}, {-46, 4}, {-52, 72}),
             Arm({38, -62}, {44, 4}, {48, 74})},
            // Seen from behind as it spins into the slash: the body covers the back of the head.
            {PoseLabel::Raised,
             3,
             {P::RightLowerArm, P::LeftLowerArm, P::Head, P::RightUpperArm, P::LeftUpperArm, P::Body},
             {0, 25},
             {0, -168},
             Arm({-30, -128}, {-62, -150}),
             Arm({30, -128}, {62, -150}),
             Arm({-62, -150}, {-50, -200}, {-30, -262}),
             Arm({62, -150}, {50, -200}, {30, -262})},
            {PoseLabel::Strike,
             4,
             {P::Body, P::RightUpperArm, P::LeftUpperArm, P::RightLowerArm, P::LeftLowerArm, P::Head},
             {0, 30},
             {0, -118},
             Arm({-32, -100}, {-62, -70}),
             Arm({32, -100}, {62, -72}),
             Arm({-62, -70}, {-24, -44}, {44, -24}),
             Arm({62, -72}, {26, -36}, {-40, -12})},
        }});

    // Stocky, a sack of crowbars on its back and one in its right fist.
    layouts.push_back(KindLayout{
        KindId::Thrower,
        {"Right", "Left", "Back", "Attack"},
        {{110, 350}, {110, 350}, {116, 340}, {190, 300}},
        {{42, 60}, {42, 60}, {44, 60}, {46, 60}},
        24,
        21,
        {
            {PoseLabel::WalkA,
             1,
             {P::LeftLowerArm, P::LeftUpperArm, P::Body, P::Head, P::RightUpperArm, P::RightLowerArm},
             {0, 20},
             {-4, -172},
             Arm({-34, -132}, {-40, -62}),
             Arm({34, -132}, {40, -62}),
             Arm({-40, -62}, {-46, 4}, {-50, 72}),
             Arm({40, -62}, {44, 4})},
            {PoseLabel::WalkB,
             2,
             {P::RightLowerArm, P::RightUpperArm, P::Body, P::Head, P::LeftUpperArm, P::LeftLowerArm},
             {0, 20},
             {4, -172},
             Arm({-34, -132}, {-40, -62}),
             Arm({34, -132}, {40, -62}),
             Arm({-40, -62}, {-44, 4}, {-48, 72}),
             Arm({40, -62}, {46, 4})},
            {PoseLabel::Raised,
             3,
             {P::RightLowerArm, P::RightUpperArm, P::Body, P::LeftUpperArm, P::LeftLowerArm, P::Head},
             {0, 25},
             {0, -166},
             Arm({-34, -128}, {-66, -150}),
             Arm({34, -128}, {60, -108}),
             Arm({-66, -150}, {-56, -210}, {-44, -282}),
             Arm({60, -108}, {70, -58})},
            // The throwing arm is part of the body in this view.
            {PoseLabel::Strike,
             4,
             {P::LeftLowerArm, P::LeftUpperArm, P::Body, P::RightUpperArm, P::RightLowerArm, P::Head},
             {0, 30},
             {0, -125},
             Blank(),
             Arm({34, -108}, {56, -70}),
             Blank(),
             Arm({56, -70}, {50, -10})},
        }});
    return layouts;
}

// Turns a point about the origin. With y growing downward a positive angle is clockwise on screen:
// (0, 10) turned by 90 degrees becomes (-10, 0).
Point Rotate(Point p, float degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c)};
}

// The finished table together with the strings it refers to. A deque is used because push_back at
// its end leaves existing elements where they are; a vector could move its strings while growing
// and leave the earlier views dangling. For the same reason a copy of a Built would still point at
// the names of the first one.
struct Built {
    std::deque<std::string> names;  // owns every file name the table's views point at
    std::array<KindRig, kKindCount> kinds;
};

// The limb's centre and image size. Offsets are whole points (the rules' own are) unless fixed.
void PlaceLimb(const LimbLayout& arm, float thickness, float turn, Point& centre, Size& size) {
    // Handled first because a blank limb's joints are all zero. The 1 by 1 size also keeps Build
    // from taking the part for one without a size and filling in another frame's image.
    if (arm.blank) {
        centre = arm.centre.value_or(Point{0, 0});
        size = {1, 1};
        return;
    }
    // Without a tip the third point repeats `to`, which changes neither the middle nor the
    // extents.
    const Point tip = arm.tip.value_or(arm.to);
    const std::array<Point, 3> pts = {arm.from, arm.to, tip};
    if (arm.centre) {
        centre = *arm.centre;
    } else {
        // The centre is the middle of the box around the joints, rounded to whole points. For
        // Stalker's right forearm in WalkA, x runs from -35 to -27 and y from -46 to 18, which
        // gives (-31, -14).
        float x1 = pts[0].x, x2 = pts[0].x, y1 = pts[0].y, y2 = pts[0].y;
        for (const Point& p : pts) {
            x1 = std::min(x1, p.x);
            x2 = std::max(x2, p.x);
            y1 = std::min(y1, p.y);
            y2 = std::max(y2, p.y);
        }
        centre = {std::round((x1 + x2) / 2), std::round((y1 + y2) / 2)};
    }
    // Extents are measured from the centre as finally chosen, since a rounded or fixed centre need
    // not be the exact middle. Basic's raised right forearm has its centre at y -180, with the
    // elbow 40 below and the far end 25 above, so 40 decides the height and the image reaches
    // equally far both ways.
    float dx = 0, dy = 0;
    for (const Point& p : pts) {
        // A turned part's image holds the limb turned back, so the game's turn puts it in place.
        const Point d = Rotate({p.x - centre.x, p.y - centre.y}, -turn);
        dx = std::max(dx, std::abs(d.x));
        dy = std::max(dy, std::abs(d.y));
    }
    // Twice the larger reach, plus the thickness (half of it on each side of the joint line) and
    // the margin. Stalker's right forearm in WalkA reaches 4 across and 32 down with thickness 13,
    // so it becomes 25 by 81.
    size = {static_cast<int>(std::ceil(2 * dx + thickness + kLimbMargin)),
            static_cast<int>(std::ceil(2 * dy + thickness + kLimbMargin))};
}

// Works kind by kind in a fixed order: body and head sizes per frame, then poses with the arm
// sizes, then sizes for frames without a pose, and last the file names. The last step copies sizes
// into the frames, so they must be complete by then.
Built Build() {
    Built built;
    const std::vector<KindLayout> layouts = KindLayouts();
    for (const KindLayout& layout : layouts) {
        KindRig& rig = built.kinds[static_cast<size_t>(layout.id)];
        const std::string_view name = RowOf(layout.id).name;
        rig.id = layout.id;
        rig.name = name;
        rig.frameCount = static_cast<int>(layout.views.size());
        // Scratch sizes by part and zero-based frame. The braces zero them, which the later search
        // for missing sizes relies on.
        std::array<std::array<Size, 6>, kPartCount> sizes{};
        for (int f = 0; f < rig.frameCount; ++f) {
            // The layouts are gone once Build returns. The view names outlive them because they
            // refer to string literals.
            rig.view[f] = layout.views[f];
            sizes[static_cast<int>(P::Body)][f] = layout.body[f];
            sizes[static_cast<int>(P::Head)][f] = layout.head[f];
        }
        for (const PoseLayout& ps : layout.poses) {
            Pose pose;
            pose.label = ps.label;
            pose.frame = ps.frame;
            pose.order = ps.order;
            pose.offset[static_cast<int>(P::Body)] = ps.body;
            pose.offset[static_cast<int>(P::Head)] = ps.head;
            // Must come before the arm loop, which reads turnedPart and turnDegrees to size the
            // image.
            if (ps.turnLeftUpperArm) {
                pose.turnedPart = P::LeftUpperArm;
                pose.turnDegrees = 90;
            }
            const std::array<std::pair<Part, const LimbLayout*>, 4> arms = {
                std::pair{P::RightUpperArm, &ps.rua}, std::pair{P::LeftUpperArm, &ps.lua},
                std::pair{P::RightLowerArm, &ps.rla}, std::pair{P::LeftLowerArm, &ps.lla}};
            for (const auto& [part, limb] : arms) {
                const int i = static_cast<int>(part);
                const bool upper = part == P::RightUpperArm || part == P::LeftUpperArm;
                const float thickness = upper ? layout.upperThickness : layout.lowerThickness;
                // Only the turned part gets an angle. Stalker's left upper arm in AltStrike
                // reaches 16 across and 8 down from its centre (40, -92); turned back it reaches 8
                // and 16, so its image is 35 wide and 51 high rather than 51 by 35.
                const float turn = pose.turnedPart == part ? pose.turnDegrees : 0;
                Size size;
                PlaceLimb(*limb, thickness, turn, pose.offset[i], size);
                sizes[i][ps.frame - 1] = size;
                // A blank limb still has its offset and 1 by 1 size recorded, but no joints are
                // written for it.
                if (!limb->blank) {
                    pose.limb[i] = {limb->from, limb->to, limb->tip.value_or(limb->to), thickness};
                }
            }
            rig.poses[static_cast<int>(ps.label)] = pose;
        }
        // Frames that no pose shows share the images of the view they repeat.
        for (int f = 0; f < rig.frameCount; ++f) {
            for (int p = 0; p < kPartCount; ++p) {
                // Only arms can be missing here, as body and head have a size for every frame.
                // Stalker has no pose on frame 3, so its arms take their sizes from frame 2, which
                // has the same view "Right". A frame without a pose whose view is not repeated
                // would keep 0 by 0.
                if (sizes[p][f].w == 0) {
                    for (int g = 0; g < rig.frameCount; ++g) {
                        if (g != f && rig.view[g] == rig.view[f] && sizes[p][g].w != 0)
                            sizes[p][f] = sizes[p][g];
                    }
                }
            }
        }
        for (int p = 0; p < kPartCount; ++p) {
            for (int f = 0; f < rig.frameCount; ++f) {
                // Joins kind, view and part, for example "EnemyGraphics/TankBackHead.png". Frames
                // with the same view therefore get the same file.
                auto fileOf = [&](int part) {
                    return "EnemyGraphics/" + std::string(name) + std::string(layout.views[f]) +
                           std::string(kPartNames[part]) + ".png";
                };
                std::string file = fileOf(p);
                Size size = sizes[p][f];
                // Only the first frame's left upper arm borrows the right one's file, and it takes
                // that size too so that image and size stay matched. In Stalker's WalkA both upper
                // arms hang straight down for 56 points, so both come to 19 by 75 anyway.
                if (layout.frontArmsShared && f == 0 && static_cast<Part>(p) == P::LeftUpperArm) {
                    file = fileOf(static_cast<int>(P::RightUpperArm));
                    size = sizes[static_cast<int>(P::RightUpperArm)][0];
                }
                // The name goes into the deque before the view of it is taken. A view of the local
                // `file` would dangle after this iteration.
                built.names.push_back(std::move(file));
                rig.frames[p][f] = PartImage{built.names.back(), size.w, size.h};
            }
        }
    }
    return built;
}

// Built at the first call rather than at program start, so it does not depend on the order in
// which other files' globals are set up. The language guarantees a single construction even if
// several threads call it first.
const Built& Table() {
    static const Built table = Build();
    return table;
}

}  // namespace

std::string_view PartName(Part part) { return kPartNames[static_cast<int>(part)]; }

// The reverse of PartName. The match is exact, including case; any other text, an empty one too,
// gives nullopt.
std::optional<Part> PartFromName(std::string_view name) {
    for (int i = 0; i < kPartCount; ++i) {
        if (kPartNames[i] == name) return static_cast<Part>(i);
    }
    return std::nullopt;
}

std::string_view PoseLabelName(PoseLabel label) { return kPoseNames[static_cast<int>(label)]; }

const std::array<KindRig, kKindCount>& Kinds() { return Table().kinds; }

// Indexes directly by KindId without a range check, so `kind` must be one of the enum's kinds.
const KindRig& RigOf(KindId kind) { return Kinds()[static_cast<size_t>(kind)]; }

// Compares with the names in the kKinds rows, which Build copied into the rigs. Returns nullptr
// when no kind has exactly this name.
const KindRig* FindKind(std::string_view name) {
    for (const KindRig& k : Kinds()) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

// Returns nullptr for a pose the kind does not have, so callers must test it. The pointer leads
// into `kind` itself and lives only as long as that rig does.
const Pose* PoseOf(const KindRig& kind, PoseLabel label) {
    const auto& pose = kind.poses[static_cast<int>(label)];
    return pose ? &*pose : nullptr;
}

// nullptr can mean an unknown kind name or a known kind without this pose; the caller cannot tell
// which.
const Pose* PoseOf(std::string_view kind, PoseLabel label) {
    const KindRig* rig = FindKind(kind);
    return rig ? PoseOf(*rig, label) : nullptr;
}

// A frame outside the range gives the nearest one instead of failing: for Tank, with five frames,
// 6 gives frame 5 and 0 gives frame 1. The rig needs at least one frame, since clamp requires its
// lower bound not to exceed the upper.
const PartImage& FrameImage(const KindRig& kind, Part part, int frame) {
    const int f = std::clamp(frame, 1, kind.frameCount);
    return kind.frames[static_cast<int>(part)][f - 1];
}

// Files, widths and heights run in parallel, with frame f at index f - 1. Images repeated between
// frames are kept, because dropping one would shift every later frame.
SpriteFrames PartSprite(const KindRig& kind, Part part) {
    SpriteFrames sprite;
    for (int f = 1; f <= kind.frameCount; ++f) {
        const PartImage& img = FrameImage(kind, part, f);
        sprite.files.emplace_back(img.file);
        sprite.widths.push_back(static_cast<float>(img.width));
        sprite.heights.push_back(static_cast<float>(img.height));
    }
    return sprite;
}

// Goes through all frames of one part before the next part. Repeated files are not filtered out:
// Stalker lists its "Right" images twice, and its shared front upper arm once for each arm.
std::vector<PartImage> PreloadImages(const KindRig& kind) {
    std::vector<PartImage> images;
    for (Part part : kPreloadOrder) {
        for (int f = 1; f <= kind.frameCount; ++f) images.push_back(FrameImage(kind, part, f));
    }
    return images;
}

// The smallest upright box around all six part images of a pose, in the same unscaled coordinates
// as the offsets. Hidden parts count as well, as 1 by 1 boxes at their offsets.
Box PoseBounds(const KindRig& kind, const Pose& pose) {
    Box box;
    bool first = true;
    for (int p = 0; p < kPartCount; ++p) {
        const PartImage& img = FrameImage(kind, static_cast<Part>(p), pose.frame);
        const Point c = pose.offset[p];
        float hw = img.width / 2.0f;
        float hh = img.height / 2.0f;
        // The stored size of a turned part is that of the image before turning, so the box it
        // covers on screen has to be worked out. For Stalker's AltStrike arm, 35 by 51, the half
        // sizes 17.5 and 25.5 change places at 90 degrees.
        if (pose.turnedPart && static_cast<int>(*pose.turnedPart) == p) {
            const double r = pose.turnDegrees * 3.14159265358979323846 / 180.0;
            const float c0 = static_cast<float>(std::abs(std::cos(r)));
            const float s0 = static_cast<float>(std::abs(std::sin(r)));
            // Held in a temporary because the next line still needs the old half width.
            const float w = hw * c0 + hh * s0;
            hh = hw * s0 + hh * c0;
            hw = w;
        }
        const Box b{c.x - hw, c.y - hh, c.x + hw, c.y + hh};
        // The box starts from the first part rather than from a default Box, whose own values
        // would otherwise be drawn into the result.
        if (first) {
            box = b;
            first = false;
        } else {
            box.x1 = std::min(box.x1, b.x1);
            box.y1 = std::min(box.y1, b.y1);
            box.x2 = std::max(box.x2, b.x2);
            box.y2 = std::max(box.y2, b.y2);
        }
    }
    return box;
}

}  // namespace bm::rig
