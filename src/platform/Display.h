#pragma once
// The retained-mode display tree: groups, images, texts and lines in logical points.
// Objects are shared_ptr-owned by their parent group; anything that only refers to an object
// (a tween, a timer, a listener) keeps a weak_ptr, so nothing dangles after removal.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bm {

class Group;
class DisplayObject;
struct TouchEvent;
struct TapEvent;

/// 2D affine matrix: | a c tx |
///                   | b d ty |
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine Translate(double x, double y);
    static Affine Rotate(double degrees);
    static Affine Scale(double sx, double sy);
    /// this * other: apply other first, then this.
    Affine operator*(const Affine& other) const;
    void Apply(double x, double y, double& outX, double& outY) const;
    Affine Inverse() const;
};

/// Axis-aligned box in screen points; Contains includes the edges.
struct Rect {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty = true;
    bool Contains(float x, float y) const { return !empty && x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    void Include(float x, float y);
    void Include(const Rect& other);
    float Width() const { return empty ? 0 : x2 - x1; }
    float Height() const { return empty ? 0 : y2 - y1; }
};

struct Color {
    float r = 1, g = 1, b = 1;
};

/// Returns true when the event was handled (it then goes no further down).
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    enum class Kind { Group, Image, Text, Line };

    explicit DisplayObject(Kind kind) : kind_(kind) {}
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind GetKind() const { return kind_; }

    // Transform. The object is placed at (x, y) in its parent; rotation (degrees, clockwise on
    // screen since y grows downwards) and scale apply about the pivot, a point in the object's own
    // coordinates (0, 0 by default: the centre of an image or text). The pivot never moves the
    // object by itself: with no rotation and unit scale it has no effect.
    float x = 0, y = 0;
    float rotation = 0;
    float xScale = 1, yScale = 1;
    float pivotX = 0, pivotY = 0;
    float alpha = 1;
    bool visible = true;

  private:
    // Beside the fields above, on the cache line a frame's walk of the tree reads for each object.
    friend class Group;
    Kind kind_;
    Group* parent_ = nullptr;

  public:
    void SetPosition(float nx, float ny) {
        x = nx;
        y = ny;
    }
    void SetScale(float s) { xScale = yScale = s; }

    /// Local to parent transform.
    Affine LocalTransform() const;
    /// Local to screen transform (through every ancestor).
    Affine ScreenTransform() const;
    /// Screen bounds: the axis-aligned box of the transformed object (union of children for a group).
    Rect ScreenBounds() const;
    /// Bounds of the untransformed content in local coordinates (empty for an empty group).
    virtual Rect LocalBounds() const = 0;
    /// Visible and every ancestor visible, and attached to a root.
    bool IsShown() const;

    Group* Parent() const { return parent_; }
    /// Detaches from the parent; the object is destroyed once nobody else holds it.
    void RemoveSelf();

    /// Object touch listener: receives touches that start on the object (top-down dispatch) and
    /// every phase of a touch the object has captured with Runtime::SetFocus.
    TouchListener touchListener;
    /// Object tap listener.
    TapListener tapListener;

    /// Free-form tag for debugging and dumps.
    std::string name;
};

using ObjectRef = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
  public:
    Group() : DisplayObject(Kind::Group) {}
    ~Group() override;

    /// Appends on top (drawn last).
    void Add(ObjectRef child);
    /// Inserts at a 0-based index (0 = drawn first, at the back); clamps to the end.
    void InsertAt(size_t index, ObjectRef child);
    /// Detaches the child; returns false when it is not a child of this group.
    bool Remove(DisplayObject* child);
    void RemoveAt(size_t index);
    /// Removes every child, last to first.
    void Clear();
    void ToFront(DisplayObject* child);
    void ToBack(DisplayObject* child);
    /// Exchanges the children at two 0-based positions.
    void Swap(size_t i, size_t j);
    /// Room for `count` children, so that adding up to that many allocates nothing.
    void Reserve(size_t count) { children_.reserve(count); }
    size_t NumChildren() const { return children_.size(); }
    DisplayObject* ChildAt(size_t index) const { return children_[index].get(); }
    const ObjectRef& ChildRefAt(size_t index) const { return children_[index]; }
    /// 0-based index of the child, or -1.
    int IndexOf(const DisplayObject* child) const;
    const std::vector<ObjectRef>& Children() const { return children_; }

    Rect LocalBounds() const override;

    /// Clips the group's content through a mask image (its alpha), centred on the group's origin
    /// at the mask's logical size. The image store resolves the file (see Runtime::SetMask).
    struct Mask {
        int texture = -1;
        float width = 0, height = 0;
        std::string file;
    };
    const Mask* GetMask() const { return mask_.texture >= 0 || !mask_.file.empty() ? &mask_ : nullptr; }
    void SetMaskData(Mask mask) { mask_ = std::move(mask); }
    void ClearMask() { mask_ = Mask{}; }

    /// Marks the tree under this group as a root (the stage); IsShown walks up to a root.
    bool isRoot = false;

  private:
    void Adopt(DisplayObject* child);
    std::vector<ObjectRef> children_;
    Mask mask_;
};

using GroupRef = std::shared_ptr<Group>;

/// An image file shown at a logical size. The file is the base name as requested
/// ("Interface/MainMenuBG.png"); the image store picks the "@2"/"@3" variant.
class Image : public DisplayObject {
  public:
    Image() : DisplayObject(Kind::Image) {}
    float width = 0, height = 0;
    /// Which point of the image box sits at the origin, 0..1 on each axis (0.5: centred).
    float anchorX = 0.5f, anchorY = 0.5f;
    /// Backend texture id; -1 when the file is missing (drawn as a placeholder).
    int texture = -1;
    /// Colour multiplier.
    Color tint;
    bool missing = false;
    // After the fields drawing reads, which then share its cache lines.
    std::string file;
    Rect LocalBounds() const override;
};

using ImageRef = std::shared_ptr<Image>;

class TextMetrics;

/// One line of text in a named face ("Helvetica-Oblique", "Helvetica-BoldOblique") at a point size.
/// The game draws texts at twice their point size and shows them at half scale.
class Text : public DisplayObject {
  public:
    explicit Text(const TextMetrics* metrics) : DisplayObject(Kind::Text), metrics_(metrics) {}
    void SetText(std::string value);
    const std::string& GetText() const { return text_; }
    void SetFont(std::string face, float size);
    const std::string& Face() const { return face_; }
    float Size() const { return size_; }
    Color color;
    /// Which point of the text box sits at the origin, 0..1 (0.5: centred; anchorX 0: left-aligned).
    float anchorX = 0.5f, anchorY = 0.5f;
    float Width() const { return width_; }
    float Height() const { return height_; }
    Rect LocalBounds() const override;
    /// Bumped whenever the string, face or size change, so a renderer can cache by it.
    uint64_t Revision() const { return revision_; }

  private:
    void Measure();
    const TextMetrics* metrics_;
    std::string text_;
    std::string face_ = "Helvetica-Oblique";
    float size_ = 12;
    float width_ = 0, height_ = 0;
    uint64_t revision_ = 0;
};

using TextRef = std::shared_ptr<Text>;

/// A straight line from (x1, y1) to (x2, y2) in local coordinates, drawn as a quad of the given width.
class Line : public DisplayObject {
  public:
    Line() : DisplayObject(Kind::Line) {}
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float width = 1;
    Color color;
    Rect LocalBounds() const override;
};

using LineRef = std::shared_ptr<Line>;

}  // namespace bm
