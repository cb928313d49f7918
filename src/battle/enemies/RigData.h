#pragma once
// The enemy rigs: for every kind, the image and logical size of each part in each view, and the
// poses (frame, drawing order, part offsets). One table serves the game (sprites, hit boxes,
// ProxyWidth) and tools/artgen (which draws each part to fit it), so art and hit boxes agree.
// Plain data, no platform types: the enemy code turns it into movieclip sprites.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/enemies/Kinds.h"
#include "battle/enemies/Parts.h"

namespace bm::rig {

/// The six parts (Parts.h), in the order the rig is built and preloaded.
using Part = PartId;
inline constexpr int kPartCount = static_cast<int>(::bm::kPartCount);
inline constexpr std::array<Part, kPartCount> kPreloadOrder = {
    Part::RightUpperArm, Part::LeftUpperArm, Part::Body, Part::Head, Part::RightLowerArm, Part::LeftLowerArm};

/// "RightUpperArm", "LeftUpperArm", "Body", "Head", "RightLowerArm", "LeftLowerArm".
std::string_view PartName(Part part);
std::optional<Part> PartFromName(std::string_view name);

/// A point in rig space: logical points from the zombie's origin (about chest height), y down,
/// unscaled (the game applies SetScale to the whole group).
struct Point {
    float x = 0;
    float y = 0;
};

/// One frame of one part sprite. `file` is relative to the assets folder
/// ("EnemyGraphics/BasicFrontHead.png"). A 1 x 1 frame is a blank placeholder: nothing is drawn.
struct PartImage {
    std::string_view file;
    int width = 0;
    int height = 0;
    bool Blank() const { return width == 1 && height == 1; }
};

/// The pose labels used by the enemy behaviour (Parts.h). Only "Basic" has WalkC; "Slasher" and
/// "Thrower" have no AltStrike.
using PoseLabel = ::bm::Pose;
inline constexpr int kPoseLabelCount = static_cast<int>(kPoseCount);
/// "walk A", "walk B", "walk C", "raised", "strike", "alternate strike".
std::string_view PoseLabelName(PoseLabel label);

/// How artgen draws a limb part in the pose that shows its frame: a limb from `from` to `to`
/// (shoulder to elbow, or elbow to hand) and, for forearms, an end `tip` (claws, blade, crowbar;
/// equal to `to` when none). Rig-space points; the game does not need these.
struct LimbArt {
    Point from;
    Point to;
    Point tip;
    float thickness = 0;
};

/// Applying a pose: stop every part at `frame`, put the parts in `order` (back to front), reset
/// rotation to 0 and pivot to the part's centre, then place each part's centre at offset[part].
/// Then, if `turnedPart` is set, turn that part by `turnDegrees` (only the "Stalker" alternate
/// strike does: its first-drawn part, "LeftUpperArm", by 90 degrees).
struct Pose {
    PoseLabel label = PoseLabel::WalkA;
    int frame = 1;                           ///< 1-based frame of every part sprite
    std::array<Part, kPartCount> order{};    ///< drawing order, back to front
    std::array<Point, kPartCount> offset{};  ///< centre of each part, indexed by Part
    std::optional<Part> turnedPart;
    float turnDegrees = 0;
    std::array<LimbArt, kPartCount> limb{};  ///< drawing data, arms only (indexed by Part)
};

/// One enemy kind: its views per frame, every part's frame images, and its poses.
struct KindRig {
    KindId id = KindId::Basic;
    std::string_view name;                   ///< the kind's name (Kinds.h)
    int frameCount = 0;                      ///< 6, 6, 5, 4, 4
    std::array<std::string_view, 6> view{};  ///< view name per frame ("Front", ...), "" past frameCount
    std::array<std::array<PartImage, 6>, kPartCount> frames{};  ///< frames[part][frame - 1]
    std::array<std::optional<Pose>, kPoseLabelCount>
        poses{};  ///< by PoseLabel; empty where the kind has none
};

/// The rigs of the kinds, in KindId order.
const std::array<KindRig, kKindCount>& Kinds();
const KindRig& RigOf(KindId kind);
/// nullptr for an unknown name.
const KindRig* FindKind(std::string_view name);
/// nullptr when the kind has no such pose (walk C of a kind other than "Basic", ...).
const Pose* PoseOf(const KindRig& kind, PoseLabel label);
const Pose* PoseOf(std::string_view kind, PoseLabel label);
/// The image of one part at a 1-based frame (1..frameCount).
const PartImage& FrameImage(const KindRig& kind, Part part, int frame);
/// The frame files of one part sprite, in frame order, with their logical sizes; ready for
/// movieclip::newAnim(frames, 1, &widths, &heights).
struct SpriteFrames {
    std::vector<std::string> files;
    std::vector<float> widths;
    std::vector<float> heights;
};
SpriteFrames PartSprite(const KindRig& kind, Part part);
/// Every rig image of a kind in preload order: parts in kPreloadOrder, each in frame order
/// (frames that share a file are listed each time, as the preload adds one image per frame).
std::vector<PartImage> PreloadImages(const KindRig& kind);

/// Axis-aligned box of a posed, unscaled, unrotated rig: the union of the six part boxes
/// (placeholders included, as the display counts them). Its width is the kind's ProxyWidth
/// for the walk A pose.
struct Box {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float Width() const { return x2 - x1; }
    float Height() const { return y2 - y1; }
};
Box PoseBounds(const KindRig& kind, const Pose& pose);

/// The thrown crowbar: one frame, placed at kCrowbarOffset from its group's origin.
inline constexpr PartImage kCrowbar{"PropGraphics/Crowbar.png", 16, 77};
inline constexpr Point kCrowbarOffset{-20, -50};

}  // namespace bm::rig
