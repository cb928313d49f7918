/*
 * Implements the display tree's geometry and ownership. Positions flow downwards: each object's
 * LocalTransform is multiplied onto its parent's, and bounds are gathered by mapping boxes through
 * the product and joining them. A group's children_ holds the owning references while each child's
 * parent_ is a plain back pointer, so every insertion and removal has to change both together.
 * Texts also carry a measured size and a revision, refreshed when their string or font is set.
 */
#include "platform/Display.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Services.h"

namespace bm {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Corners of a local box mapped through m into screen space.
Rect MapBox(const Affine& m, const Rect& local) {
    // A default Rect is empty, so an empty box stays empty instead of becoming a point at the
    // translation.
    Rect out;
    if (local.empty) return out;
    const double xs[2] = {local.x1, local.x2};
    const double ys[2] = {local.y1, local.y2};
    for (double lx : xs) {
        for (double ly : ys) {
            double sx, sy;
            m.Apply(lx, ly, sx, sy);
            out.Include(static_cast<float>(sx), static_cast<float>(sy));
        }
    }
    return out;
}

// With width 100, an anchorX of 0.5 spans -50 to 50 and an anchorX of 0 spans 0 to 100. A box of
// size zero is still not empty: it counts as a point.
Rect AnchoredBox(float width, float height, float anchorX, float anchorY) {
    Rect r;
    r.x1 = -anchorX * width;
    r.y1 = -anchorY * height;
    r.x2 = r.x1 + width;
    r.y2 = r.y1 + height;
    r.empty = false;
    return r;
}

// Bounds of obj on screen when its parent maps to screen by parentToScreen. Groups take the
// union of their visible children: a hidden pressed image does not widen a button.
Rect BoundsUnder(const DisplayObject& obj, const Affine& parentToScreen) {
    // Only the visibility of children is tested, not that of obj itself, so a hidden object can
    // still be measured. Leaves are mapped one by one through the full transform, which gives a
    // tighter box than mapping a group's local box would.
    Affine m = parentToScreen * obj.LocalTransform();
    if (obj.GetKind() != DisplayObject::Kind::Group) return MapBox(m, obj.LocalBounds());
    Rect out;
    const auto& group = static_cast<const Group&>(obj);
    for (const auto& child : group.Children()) {
        if (!child->visible) continue;
        out.Include(BoundsUnder(*child, m));
    }
    return out;
}
}  // namespace

// ---- Affine

Affine Affine::Translate(double x, double y) { return Affine{1, 0, 0, 1, x, y}; }

Affine Affine::Rotate(double degrees) {
    // Exact quarter turns keep axis-aligned boxes exact.
    double r = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 becomes 270 here and still reaches the exact
    // branch.
    if (r < 0) r += 360.0;
    double c, s;
    if (r == 0) {
        c = 1, s = 0;
    } else if (r == 90) {
        c = 0, s = 1;
    } else if (r == 180) {
        c = -1, s = 0;
    } else if (r == 270) {
        c = 0, s = -1;
    } else {
        double rad = r * kPi / 180.0;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    return Affine{c, s, -s, c, 0, 0};
}

Affine Affine::Scale(double sx, double sy) { return Affine{sx, 0, 0, sy, 0, 0}; }

// The order matters: o's translation passes through this matrix before this one's own is added.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

void Affine::Apply(double x, double y, double& outX, double& outY) const {
    outX = a * x + c * y + tx;
    outY = b * x + d * y + ty;
}

Affine Affine::Inverse() const {
    double det = a * d - b * c;
    if (det == 0) return Affine{0, 0, 0, 0, 0, 0};  // degenerate (zero scale): maps all to origin
    double inv = 1.0 / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Uses the inverted terms just computed. For scale 2 and tx 10, r.a is 0.5 and r.tx is -5, so
    // 3 maps to 16 and back to 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// ---- Rect

void Rect::Include(float px, float py) {
    // The first point replaces the zero coordinates, which would otherwise pull the box towards
    // the origin.
    if (empty) {
        x1 = x2 = px;
        y1 = y2 = py;
        empty = false;
        return;
    }
    x1 = std::min(x1, px);
    y1 = std::min(y1, py);
    x2 = std::max(x2, px);
    y2 = std::max(y2, py);
}

void Rect::Include(const Rect& other) {
    if (other.empty) return;
    Include(other.x1, other.y1);
    Include(other.x2, other.y2);
}

// ---- DisplayObject

DisplayObject::~DisplayObject() = default;

Affine DisplayObject::LocalTransform() const {
    // Place at (x, y); rotate and scale about the pivot. The pivot is in local coordinates and
    // leaves the placement alone when there is no rotation or scale.
    Affine m = Affine::Translate(x + pivotX, y + pivotY);
    if (rotation != 0) m = m * Affine::Rotate(rotation);
    if (xScale != 1 || yScale != 1) m = m * Affine::Scale(xScale, yScale);
    // Moves the pivot to the origin before scaling and rotating. With x = 10, pivotX = 5 and
    // xScale = 2, local 5 lands on 15 just as it would unscaled, while local 0 lands on 5.
    if (pivotX != 0 || pivotY != 0) m = m * Affine::Translate(-pivotX, -pivotY);
    return m;
}

Affine DisplayObject::ScreenTransform() const {
    Affine m = LocalTransform();
    // Each ancestor multiplies from the left, since its transform applies after those below it.
    for (const Group* p = parent_; p != nullptr; p = p->Parent()) m = p->LocalTransform() * m;
    return m;
}

Rect DisplayObject::ScreenBounds() const {
    Affine parentToScreen;
    if (parent_ != nullptr) parentToScreen = parent_->ScreenTransform();
    return BoundsUnder(*this, parentToScreen);
}

bool DisplayObject::IsShown() const {
    const DisplayObject* o = this;
    while (true) {
        if (!o->visible) return false;
        const Group* p = o->parent_;
        if (p == nullptr) {
            // The climb has reached the top: a detached subtree ends at an object that is not a
            // root and so is not shown.
            return o->kind_ == Kind::Group && static_cast<const Group*>(o)->isRoot;
        }
        o = p;
    }
}

void DisplayObject::RemoveSelf() {
    if (parent_ != nullptr) parent_->Remove(this);  // may destroy this: touch nothing after
}

// ---- Group

Group::~Group() {
    // Children held elsewhere outlive the group, so their back pointers must not be left dangling.
    for (auto& child : children_) child->parent_ = nullptr;
}

void Group::Adopt(DisplayObject* child) {
    assert(child != this && "a group cannot contain itself");
    // The old parent drops its reference here; the caller must hold its own, as InsertAt does
    // through its by-value parameter.
    if (child->parent_ != nullptr) child->parent_->Remove(child);
    child->parent_ = this;
}

void Group::Add(ObjectRef child) {
    if (!child) return;
    InsertAt(children_.size(), std::move(child));
}

void Group::InsertAt(size_t index, ObjectRef child) {
    if (!child || child.get() == this) return;
    // Refuse cycles: an ancestor cannot become a child.
    for (const Group* p = parent_; p != nullptr; p = p->Parent()) {
        if (p == child.get()) return;
    }
    if (child->parent_ == this) {
        // For a child already here, index refers to the list after this removal: moving A to 2 in
        // [A, B, C] gives [B, C, A]. The size passed by Add is then one too large, which the clamp
        // below absorbs.
        int at = IndexOf(child.get());
        children_.erase(children_.begin() + at);
    } else {
        Adopt(child.get());
    }
    child->parent_ = this;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

bool Group::Remove(DisplayObject* child) {
    int at = IndexOf(child);
    if (at < 0) return false;
    RemoveAt(static_cast<size_t>(at));
    return true;
}

void Group::RemoveAt(size_t index) {
    if (index >= children_.size()) return;
    // Take the child out before it can be destroyed, so its destructor sees a consistent group.
    ObjectRef child = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
}

void Group::Clear() {
    while (!children_.empty()) RemoveAt(children_.size() - 1);
}

void Group::ToFront(DisplayObject* child) {
    int at = IndexOf(child);
    if (at < 0) return;
    // Shifts the later children down by one and keeps their order: B in [A, B, C, D] gives [A, C,
    // D, B].
    std::rotate(children_.begin() + at, children_.begin() + at + 1, children_.end());
}

void Group::ToBack(DisplayObject* child) {
    int at = IndexOf(child);
    if (at < 0) return;
    // The mirror case: C in [A, B, C, D] gives [C, A, B, D].
    std::rotate(children_.begin(), children_.begin() + at, children_.begin() + at + 1);
}

void Group::Swap(size_t i, size_t j) {
    if (i >= children_.size() || j >= children_.size()) return;
    std::swap(children_[i], children_[j]);
}

// Compares addresses only, so child is never dereferenced and null gives -1.
int Group::IndexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

Rect Group::LocalBounds() const {
    Rect out;
    for (const auto& child : children_) {
        if (!child->visible) continue;
        // The identity stands in for the parent, so the group's own position, scale and rotation
        // are left out.
        out.Include(BoundsUnder(*child, Affine{}));
    }
    return out;
}

// ---- Image, Text, Line

Rect Image::LocalBounds() const { return AnchoredBox(width, height, anchorX, anchorY); }

void Text::SetText(std::string value) {
    // Setting the same string again leaves the revision alone, so a cached rendering stays valid.
    // SetFont has no such check and always bumps it.
    if (value == text_) return;
    text_ = std::move(value);
    Measure();
}

void Text::SetFont(std::string face, float size) {
    face_ = std::move(face);
    size_ = size;
    Measure();
}

void Text::Measure() {
    if (metrics_ != nullptr) {
        metrics_->Measure(text_, face_, size_, width_, height_);
    } else {
        // Without metrics the width is estimated at half the size per byte: four bytes at size 12
        // give 24 by 13.8.
        width_ = 0.5f * size_ * static_cast<float>(text_.size());
        height_ = size_ * 1.15f;
    }
    ++revision_;
}

Rect Text::LocalBounds() const { return AnchoredBox(width_, height_, anchorX, anchorY); }

Rect Line::LocalBounds() const {
    // The quad: the segment widened by half the width on each side.
    Rect r;
    double dx = x2 - x1, dy = y2 - y1;
    double len = std::sqrt(dx * dx + dy * dy);
    double half = width * 0.5;
    double nx = 0, ny = 0;
    if (len > 0) {
        // The direction turned by a quarter and scaled to half the width. From (0, 0) to (10, 0)
        // with width 2 this is (0, 1), so the box spans 0 to 10 by -1 to 1.
        nx = -dy / len * half;
        ny = dx / len * half;
    } else {
        // A line of no length has no direction to divide by; it gets a square with sides of the
        // line's width.
        nx = half;
        ny = half;
    }
    r.Include(static_cast<float>(x1 + nx), static_cast<float>(y1 + ny));
    r.Include(static_cast<float>(x1 - nx), static_cast<float>(y1 - ny));
    r.Include(static_cast<float>(x2 + nx), static_cast<float>(y2 + ny));
    r.Include(static_cast<float>(x2 - nx), static_cast<float>(y2 - ny));
    return r;
}

}  // namespace bm
