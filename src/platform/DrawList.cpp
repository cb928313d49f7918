#include "platform/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/Services.h"

namespace bm {
namespace {

struct Point {
    float x, y;
};

struct Rgba {
    uint8_t r, g, b, a;
};

struct Uv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

/// The mask's alpha at u, v (0..1 across it), blended between the four nearest texels so that a
/// small mask still gives a smooth edge; 0 outside the mask.
float SampleSmooth(const AlphaMap& map, float u, float v) {
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return 0.0f;
    if (map.alpha.size() < static_cast<size_t>(map.width) * static_cast<size_t>(map.height)) return 0.0f;
    const float fx = u * static_cast<float>(map.width) - 0.5f, fy = v * static_cast<float>(map.height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&map](int x, int y) {
        x = std::clamp(x, 0, map.width - 1);
        y = std::clamp(y, 0, map.height - 1);
        return static_cast<float>(
            map.alpha[static_cast<size_t>(y) * static_cast<size_t>(map.width) + static_cast<size_t>(x)]);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return (top + (bottom - top) * ty) / 255.0f;
}

/// One clipping mask in force: maps output pixels back into the mask image's 0..1 square.
struct ActiveMask {
    Affine outputToMask;
    const AlphaMap* map = nullptr;
    float width = 1, height = 1;
};

// Masks nest rarely (a decal inside a decal layer); deeper ones than this are drawn unclipped.
constexpr size_t kMaxMasks = 4;
// A masked quad is cut into cells of about this many output pixels, at most this many a side: fine
// enough for a soft, round edge, few enough for a handful of decals.
constexpr float kMaskCellPixels = 6.0f;
constexpr int kMaxMaskCells = 32;
// An image drawn small samples its lighter variant while that still has this many texels for every
// pixel: fewer texels read for the same picture (at one a pixel its edges would soften a little).
constexpr float kLighterTexelsPerPixel = 1.2f;

// The tree's objects lie apart in memory and a frame's fill leaves none of them in the caches: the
// walk asks for the lines of the siblings a few ahead of the one it visits, so that their misses
// overlap rather than follow one another.
constexpr size_t kPrefetchAhead = 6;

void Prefetch(const DisplayObject* object) {
    const char* p = reinterpret_cast<const char*>(object);
    // Its transform, visibility and kind; then an image's size, texture and tint after them.
    __builtin_prefetch(p);
    __builtin_prefetch(p + 63);
    __builtin_prefetch(p + sizeof(DisplayObject));
    __builtin_prefetch(p + sizeof(DisplayObject) + 40);
}

void PrefetchChildList(const DisplayObject& object) {
    if (object.GetKind() != DisplayObject::Kind::Group || !object.visible) return;
    const std::vector<ObjectRef>& children = static_cast<const Group&>(object).Children();
    if (!children.empty()) __builtin_prefetch(children.data());
}

void PrefetchFirstChildren(const DisplayObject& object) {
    if (object.GetKind() != DisplayObject::Kind::Group || !object.visible) return;
    const std::vector<ObjectRef>& children = static_cast<const Group&>(object).Children();
    for (size_t i = 0; i < children.size() && i < 2; ++i) Prefetch(children[i].get());
}

class Flattener {
  public:
    Flattener(ImageStore* images, DrawList& out) : images_(images), out_(out) {}

    void Visit(const DisplayObject& object, const Affine& parent, float parentAlpha) {
        if (!object.visible) return;
        const float alpha = parentAlpha * std::clamp(object.alpha, 0.0f, 1.0f);
        if (alpha <= 0.0f) return;
        const Affine m = parent * object.LocalTransform();
        switch (object.GetKind()) {
            case DisplayObject::Kind::Group:
                VisitGroup(static_cast<const Group&>(object), m, alpha);
                break;
            case DisplayObject::Kind::Image:
                VisitImage(static_cast<const Image&>(object), m, alpha);
                break;
            case DisplayObject::Kind::Text:
                VisitText(static_cast<const Text&>(object), m, alpha);
                break;
            case DisplayObject::Kind::Line:
                VisitLine(static_cast<const Line&>(object), m, alpha);
                break;
        }
    }

  private:
    void VisitGroup(const Group& group, const Affine& m, float alpha) {
        bool pushed = false;
        if (const Group::Mask* mask = group.GetMask(); mask && mask->texture >= 0 && images_ &&
                                                       maskCount_ < kMaxMasks && mask->width > 0 &&
                                                       mask->height > 0) {
            if (const AlphaMap* map = images_->Alpha(mask->texture); map && map->width > 0) {
                masks_[maskCount_++] = ActiveMask{m.Inverse(), map, mask->width, mask->height};
                pushed = true;
            }
        }
        const std::vector<ObjectRef>& children = group.Children();
        const size_t n = children.size();
        for (size_t i = 0; i < n && i < kPrefetchAhead; ++i) Prefetch(children[i].get());
        for (size_t i = 0; i < n; ++i) {
            // Further ahead the object, nearer the list of a group's children, then its first ones.
            if (i + kPrefetchAhead < n) Prefetch(children[i + kPrefetchAhead].get());
            if (i + kPrefetchAhead / 2 < n) PrefetchChildList(*children[i + kPrefetchAhead / 2]);
            if (i + 1 < n) PrefetchFirstChildren(*children[i + 1]);
            Visit(*children[i], m, alpha);
        }
        if (pushed) --maskCount_;
    }

    void VisitImage(const Image& image, const Affine& m, float alpha) {
        const Rect box = image.LocalBounds();
        if (box.empty || box.Width() <= 0 || box.Height() <= 0) return;
        if (image.texture < 0 || image.missing) {
            Placeholder(box, m, alpha);
            return;
        }
        const Rgba color{ToByte(image.tint.r), ToByte(image.tint.g), ToByte(image.tint.b), ToByte(alpha)};
        TextureRegion region;
        if (images_) {
            region = images_->Region(image.texture);
        } else {
            region.page = image.texture;
        }
        if (region.page < 0) {
            Placeholder(box, m, alpha);
            return;
        }
        if (region.lighter && TexelsPerPixel(*region.lighter, box, m) >= kLighterTexelsPerPixel)
            region = *region.lighter;
        // Only the drawn part of the box: the rest of it is clear.
        // Multiplied before divided: exact when the edge falls on a whole pixel.
        const float w = box.Width(), h = box.Height();
        const Rect kept{box.x1 + w * region.left / region.fullW, box.y1 + h * region.top / region.fullH,
                        box.x1 + w * region.right / region.fullW, box.y1 + h * region.bottom / region.fullH,
                        false};
        const Uv uv{region.u0, region.v0, region.u1, region.v1};
        const bool opaque = region.opaque && color.a == 255;
        if (region.meshCount > 0 && region.mesh && region.right > region.left && region.bottom > region.top) {
            // Only the parts worth drawing: edges shared by two parts map to the same output points.
            const float du = (region.u1 - region.u0) / (region.right - region.left);
            const float dv = (region.v1 - region.v0) / (region.bottom - region.top);
            for (int i = 0; i < region.meshCount; ++i) {
                const MeshRect& r = region.mesh[i];
                const Rect part{box.x1 + w * r.x0 / region.fullW, box.y1 + h * r.y0 / region.fullH,
                                box.x1 + w * r.x1 / region.fullW, box.y1 + h * r.y1 / region.fullH, false};
                const Uv partUv{region.u0 + (r.x0 - region.left) * du, region.v0 + (r.y0 - region.top) * dv,
                                region.u0 + (r.x1 - region.left) * du, region.v0 + (r.y1 - region.top) * dv};
                Quad(Corners(part, m), color, DrawBatch::Source::Texture, region.page, nullptr, partUv,
                     opaque);
            }
            return;
        }
        Quad(Corners(kept, m), color, DrawBatch::Source::Texture, region.page, nullptr, uv, opaque);
    }

    /// Texels of the region per output pixel across the drawn box, along its less squeezed axis.
    static float TexelsPerPixel(const TextureRegion& r, const Rect& box, const Affine& m) {
        const double across = std::hypot(m.a, m.b) * box.Width(), down = std::hypot(m.c, m.d) * box.Height();
        if (!(across > 0 && down > 0)) return 0;
        return static_cast<float>(std::min(r.fullW / across, r.fullH / down));
    }

    void VisitText(const Text& text, const Affine& m, float alpha) {
        if (text.GetText().empty()) return;
        const Rect box = text.LocalBounds();
        if (box.empty || box.Width() <= 0 || box.Height() <= 0) return;
        const Rgba color{ToByte(text.color.r), ToByte(text.color.g), ToByte(text.color.b), ToByte(alpha)};
        Quad(Corners(box, m), color, DrawBatch::Source::Text, -1, &text);
    }

    void VisitLine(const Line& line, const Affine& m, float alpha) {
        const double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length <= 0 || line.width <= 0) return;
        const double nx = -dy / length * line.width * 0.5, ny = dx / length * line.width * 0.5;
        std::array<Point, 4> p;
        Transform(m, line.x1 + nx, line.y1 + ny, p[0]);
        Transform(m, line.x2 + nx, line.y2 + ny, p[1]);
        Transform(m, line.x2 - nx, line.y2 - ny, p[2]);
        Transform(m, line.x1 - nx, line.y1 - ny, p[3]);
        const Rgba color{ToByte(line.color.r), ToByte(line.color.g), ToByte(line.color.b), ToByte(alpha)};
        Quad(p, color, DrawBatch::Source::Solid, -1, nullptr);
    }

    /// A missing image: a magenta and black checker at the requested size, so it cannot be missed.
    void Placeholder(const Rect& box, const Affine& m, float alpha) {
        constexpr int kCells = 4;
        const uint8_t a = ToByte(alpha);
        const float cw = box.Width() / kCells, ch = box.Height() / kCells;
        for (int j = 0; j < kCells; ++j) {
            for (int i = 0; i < kCells; ++i) {
                const Rect cell{box.x1 + i * cw, box.y1 + j * ch, box.x1 + (i + 1) * cw,
                                box.y1 + (j + 1) * ch, false};
                const Rgba color = ((i + j) % 2 == 0) ? Rgba{255, 0, 255, a} : Rgba{0, 0, 0, a};
                Quad(Corners(cell, m), color, DrawBatch::Source::Solid, -1, nullptr);
            }
        }
    }

    static void Transform(const Affine& m, double x, double y, Point& p) {
        double ox = 0, oy = 0;
        m.Apply(x, y, ox, oy);
        p = Point{static_cast<float>(ox), static_cast<float>(oy)};
    }

    /// Top-left, top-right, bottom-right, bottom-left of a local box in output pixels.
    static std::array<Point, 4> Corners(const Rect& box, const Affine& m) {
        std::array<Point, 4> p;
        Transform(m, box.x1, box.y1, p[0]);
        Transform(m, box.x2, box.y1, p[1]);
        Transform(m, box.x2, box.y2, p[2]);
        Transform(m, box.x1, box.y2, p[3]);
        return p;
    }

    float MaskAlpha(float px, float py) const {
        float a = 1.0f;
        for (size_t i = 0; i < maskCount_ && a > 0.0f; ++i) {
            const ActiveMask& mask = masks_[i];
            double lx = 0, ly = 0;
            mask.outputToMask.Apply(px, py, lx, ly);
            a *= SampleSmooth(*mask.map, static_cast<float>(lx / mask.width + 0.5),
                              static_cast<float>(ly / mask.height + 0.5));
        }
        return a;
    }

    void Batch(DrawBatch::Source source, int texture, const Text* text, uint32_t firstIndex) {
        if (!out_.batches.empty()) {
            DrawBatch& last = out_.batches.back();
            if (last.source == source && last.texture == texture && last.text == text &&
                last.firstIndex + last.indexCount == firstIndex) {
                return;
            }
        }
        DrawBatch batch;
        batch.source = source;
        batch.texture = texture;
        batch.text = text;
        batch.firstIndex = firstIndex;
        batch.blend = false;
        out_.batches.push_back(batch);
    }

    /// The texture's region (or text, or a solid colour) across the four corners.
    void Quad(const std::array<Point, 4>& p, Rgba color, DrawBatch::Source source, int texture,
              const Text* text, const Uv& uv = Uv{}, bool opaque = false) {
        MaskCover cover = MaskCover::None;
        if (maskCount_ > 0) cover = Cover(p);
        if (cover == MaskCover::Clear) return;
        const uint32_t firstIndex = static_cast<uint32_t>(out_.indices.size());
        Batch(source, texture, text, firstIndex);
        const bool plain = maskCount_ == 0 || cover == MaskCover::Opaque;
        if (plain) {
            const int base = static_cast<int>(out_.vertices.size());
            out_.vertices.push_back({p[0].x, p[0].y, uv.u0, uv.v0, color.r, color.g, color.b, color.a});
            out_.vertices.push_back({p[1].x, p[1].y, uv.u1, uv.v0, color.r, color.g, color.b, color.a});
            out_.vertices.push_back({p[2].x, p[2].y, uv.u1, uv.v1, color.r, color.g, color.b, color.a});
            out_.vertices.push_back({p[3].x, p[3].y, uv.u0, uv.v1, color.r, color.g, color.b, color.a});
            for (int k : {0, 1, 2, 0, 2, 3}) out_.indices.push_back(base + k);
        } else {
            MaskedQuad(p, color, uv);
        }
        DrawBatch& batch = out_.batches.back();
        const uint32_t count = static_cast<uint32_t>(out_.indices.size()) - firstIndex;
        batch.indexCount += count;
        if (!(plain && opaque)) batch.blend = true;
        DrawQuad quad;
        quad.firstIndex = firstIndex;
        quad.indexCount = count;
        quad.batch = static_cast<uint32_t>(out_.batches.size() - 1);
        quad.x1 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
        quad.x2 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        quad.y1 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
        quad.y2 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        quad.upright = Upright(p);
        // Turned by a camera's roll too: the street's panels under a shake still hide the backdrop.
        quad.occluder = plain && opaque;
        if (quad.occluder) {
            // The middle two of the corners' x and of their y: inside a rectangle turned less than
            // an eighth of a turn, the whole box when upright.
            std::array<float, 4> xs{p[0].x, p[1].x, p[2].x, p[3].x}, ys{p[0].y, p[1].y, p[2].y, p[3].y};
            std::sort(xs.begin(), xs.end());
            std::sort(ys.begin(), ys.end());
            quad.ox1 = quad.upright ? quad.x1 : xs[1];
            quad.ox2 = quad.upright ? quad.x2 : xs[2];
            quad.oy1 = quad.upright ? quad.y1 : ys[1];
            quad.oy2 = quad.upright ? quad.y2 : ys[2];
            if (!quad.upright) {
                quad.occluder = quad.ox2 > quad.ox1 && quad.oy2 > quad.oy1;
                const Point box[4] = {
                    {quad.ox1, quad.oy1}, {quad.ox2, quad.oy1}, {quad.ox2, quad.oy2}, {quad.ox1, quad.oy2}};
                for (const Point& c : box) quad.occluder = quad.occluder && Inside(p, c);
            }
        }
        out_.quads.push_back(quad);
    }

    /// Whether c lies in the convex quad p (on its edges counts).
    static bool Inside(const std::array<Point, 4>& p, const Point& c) {
        bool negative = false, positive = false;
        for (size_t i = 0; i < 4; ++i) {
            const Point& a = p[i];
            const Point& b = p[(i + 1) % 4];
            const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            negative = negative || cross < -1e-3f;
            positive = positive || cross > 1e-3f;
        }
        return !(negative && positive);
    }

    static bool Upright(const std::array<Point, 4>& p) {
        constexpr float e = 0.01f;
        return std::abs(p[0].y - p[1].y) < e && std::abs(p[1].x - p[2].x) < e &&
               std::abs(p[2].y - p[3].y) < e && std::abs(p[3].x - p[0].x) < e;
    }

    enum class MaskCover { None, Opaque, Clear };

    /// Whether the masks in force are wholly opaque (every one) or wholly clear (any one) over
    /// every texel their smooth sampling reads inside the quad.
    MaskCover Cover(const std::array<Point, 4>& p) const {
        bool opaque = true;
        for (size_t i = 0; i < maskCount_; ++i) {
            const ActiveMask& mask = masks_[i];
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const Point& c : p) {
                double lx = 0, ly = 0;
                mask.outputToMask.Apply(c.x, c.y, lx, ly);
                const float fx = static_cast<float>((lx / mask.width + 0.5) * mask.map->width - 0.5);
                const float fy = static_cast<float>((ly / mask.height + 0.5) * mask.map->height - 0.5);
                x0 = std::min(x0, fx);
                x1 = std::max(x1, fx);
                y0 = std::min(y0, fy);
                y1 = std::max(y1, fy);
            }
            if (!(x1 - x0 < 1e6f && y1 - y0 < 1e6f)) return MaskCover::None;
            const int tx0 = static_cast<int>(std::floor(x0)), ty0 = static_cast<int>(std::floor(y0));
            const int tx1 = static_cast<int>(std::floor(x1)) + 1, ty1 = static_cast<int>(std::floor(y1)) + 1;
            if (mask.map->AllClear(tx0, ty0, tx1, ty1)) return MaskCover::Clear;
            // Sampling reads 0 outside the map: the quad must stay inside it, half a texel in.
            const bool inside =
                x0 >= 0 && y0 >= 0 && x1 <= mask.map->width - 1.0f && y1 <= mask.map->height - 1.0f;
            opaque = opaque && inside && mask.map->AllOpaque(tx0, ty0, tx1, ty1);
        }
        return opaque ? MaskCover::Opaque : MaskCover::None;
    }

    /// Splits the quad into a grid fine enough to follow the mask's edge, with the mask's alpha
    /// multiplied into every vertex. Cells that the mask hides entirely are left out.
    void MaskedQuad(const std::array<Point, 4>& p, Rgba color, const Uv& uv) {
        const float ex = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
        const float ey = std::hypot(p[3].x - p[0].x, p[3].y - p[0].y);
        const int n =
            std::clamp(static_cast<int>(std::ceil(std::max(ex, ey) / kMaskCellPixels)), 2, kMaxMaskCells);
        const int base = static_cast<int>(out_.vertices.size());
        for (int j = 0; j <= n; ++j) {
            const float t = static_cast<float>(j) / n;
            for (int i = 0; i <= n; ++i) {
                const float s = static_cast<float>(i) / n;
                const float x = p[0].x + s * (p[1].x - p[0].x) + t * (p[3].x - p[0].x);
                const float y = p[0].y + s * (p[1].y - p[0].y) + t * (p[3].y - p[0].y);
                const uint8_t a = static_cast<uint8_t>(color.a * MaskAlpha(x, y) + 0.5f);
                out_.vertices.push_back({x, y, uv.u0 + s * (uv.u1 - uv.u0), uv.v0 + t * (uv.v1 - uv.v0),
                                         color.r, color.g, color.b, a});
            }
        }
        // A row's upper triangles first, then its lower ones: SDL's software renderer turns two
        // consecutive triangles that form an upright rectangle into a whole-pixel rectangle copy,
        // which would leave seams between the cells of a screenshot.
        const int row = n + 1;
        const auto& v = out_.vertices;
        for (int j = 0; j < n; ++j) {
            for (int half = 0; half < 2; ++half) {
                for (int i = 0; i < n; ++i) {
                    const int tl = base + j * row + i, tr = tl + 1, bl = tl + row, br = bl + 1;
                    if (v[tl].a == 0 && v[tr].a == 0 && v[bl].a == 0 && v[br].a == 0) continue;
                    if (half == 0) {
                        for (int k : {tl, tr, br}) out_.indices.push_back(k);
                    } else {
                        for (int k : {tl, br, bl}) out_.indices.push_back(k);
                    }
                }
            }
        }
    }

    ImageStore* images_;
    DrawList& out_;
    std::array<ActiveMask, kMaxMasks> masks_{};
    size_t maskCount_ = 0;
};

}  // namespace

namespace {

struct Box {
    float x1, y1, x2, y2;
};

constexpr size_t kMaxPieces = 16;

/// What is left of the box after each occluder is cut away, into pieces; the number of pieces,
/// or kMaxPieces + 1 when there would be more than fit.
size_t Remaining(Box box, const Box* occluders, size_t count, std::array<Box, kMaxPieces>& pieces) {
    std::array<Box, kMaxPieces> next{};
    size_t n = 1;
    pieces[0] = box;
    for (size_t o = 0; o < count && n > 0; ++o) {
        const Box& c = occluders[o];
        size_t m = 0;
        for (size_t i = 0; i < n; ++i) {
            const Box& b = pieces[i];
            if (c.x2 <= b.x1 || c.x1 >= b.x2 || c.y2 <= b.y1 || c.y1 >= b.y2) {
                if (m == kMaxPieces) return kMaxPieces + 1;
                next[m++] = b;
                continue;
            }
            // Up to four pieces of b outside c: above, below, left, right.
            const Box parts[4] = {{b.x1, b.y1, b.x2, c.y1},
                                  {b.x1, c.y2, b.x2, b.y2},
                                  {b.x1, std::max(b.y1, c.y1), c.x1, std::min(b.y2, c.y2)},
                                  {c.x2, std::max(b.y1, c.y1), b.x2, std::min(b.y2, c.y2)}};
            for (const Box& part : parts) {
                if (part.x2 <= part.x1 || part.y2 <= part.y1) continue;
                if (m == kMaxPieces) return kMaxPieces + 1;
                next[m++] = part;
            }
        }
        pieces = next;
        n = m;
    }
    return n;
}

/// An opaque upright quad that later opaque images mostly cover: drawn as the few strips they
/// leave (each a pixel wider, under their edges, so no seam shows), not whole.
bool DrawOnlyStrips(DrawList& out, DrawQuad& quad, const std::array<Box, kMaxPieces>& pieces, size_t n) {
    constexpr size_t kMaxStrips = 4;
    if (n == 0 || n > kMaxStrips || quad.indexCount != 6) return false;
    float left = 0;
    for (size_t i = 0; i < n; ++i) left += (pieces[i].x2 - pieces[i].x1) * (pieces[i].y2 - pieces[i].y1);
    if (left > 0.5f * (quad.x2 - quad.x1) * (quad.y2 - quad.y1)) return false;
    // The quad's corners: u follows x and v follows y alone (upright).
    const int* k = out.indices.data() + quad.firstIndex;
    const DrawVertex a = out.vertices[static_cast<size_t>(k[0])], b = out.vertices[static_cast<size_t>(k[1])],
                     c = out.vertices[static_cast<size_t>(k[2])];
    const DrawVertex& across = std::abs(b.x - a.x) > std::abs(c.x - b.x) ? b : c;  // shares a's y
    const DrawVertex& down = &across == &b ? c : b;                                // differs in y
    if (across.x == a.x || down.y == a.y) return false;
    const float du = (across.u - a.u) / (across.x - a.x), dv = (down.v - a.v) / (down.y - a.y);
    const float uBase = a.u - a.x * du, vBase = a.v - a.y * dv;
    quad.firstIndex = static_cast<uint32_t>(out.indices.size());
    for (size_t i = 0; i < n; ++i) {
        const Box& p = pieces[i];
        const float x1 = std::max(quad.x1, p.x1 - 1), x2 = std::min(quad.x2, p.x2 + 1);
        const float y1 = std::max(quad.y1, p.y1 - 1), y2 = std::min(quad.y2, p.y2 + 1);
        const int base = static_cast<int>(out.vertices.size());
        for (const auto& [x, y] : {std::pair{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}})
            out.vertices.push_back({x, y, uBase + x * du, vBase + y * dv, a.r, a.g, a.b, a.a});
        for (int j : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + j);
    }
    quad.indexCount = static_cast<uint32_t>(6 * n);
    return true;
}

float Area(const Box& b) { return (b.x2 - b.x1) * (b.y2 - b.y1); }

/// Keeps the largest occluders, largest first: cut away first, the big panels leave a backdrop
/// whole strips, not the pieces a small one in front (a bar of the HUD) would split them into.
template <size_t N>
void AddOccluder(std::array<Box, N>& occluders, size_t& count, const Box& box) {
    size_t at = count;
    while (at > 0 && Area(occluders[at - 1]) < Area(box)) --at;
    if (at == N) return;
    if (count < N) ++count;
    for (size_t i = count - 1; i > at; --i) occluders[i] = occluders[i - 1];
    occluders[at] = box;
}

/// Leaves out the objects that opaque upright images drawn after them cover within the output.
void DropHidden(DrawList& out, float width, float height) {
    constexpr size_t kMaxOccluders = 8;
    std::array<Box, kMaxOccluders> occluders{};
    size_t count = 0;
    bool any = false;
    for (size_t q = out.quads.size(); q-- > 0;) {
        DrawQuad& quad = out.quads[q];
        {
            // Wholly off the output, or behind later opaque images.
            const Box box{std::max(quad.x1, 0.0f), std::max(quad.y1, 0.0f), std::min(quad.x2, width),
                          std::min(quad.y2, height)};
            if (box.x2 <= box.x1 || box.y2 <= box.y1) {
                quad.indexCount = 0;  // off the output
                any = true;
                ++out.hidden;
                continue;
            }
            if (count > 0) {
                std::array<Box, kMaxPieces> pieces{};
                const size_t n = Remaining(box, occluders.data(), count, pieces);
                if (n == 0) {
                    quad.indexCount = 0;  // hidden
                    any = true;
                    ++out.hidden;
                    continue;
                }
                if (quad.occluder && quad.upright && n <= kMaxPieces && DrawOnlyStrips(out, quad, pieces, n))
                    any = true;
            }
        }
        if (quad.occluder) AddOccluder(occluders, count, Box{quad.ox1, quad.oy1, quad.ox2, quad.oy2});
    }
    // Opaque images wholly over the output: whatever was there before is overwritten.
    if (count > 0) {
        std::array<Box, kMaxPieces> pieces{};
        out.covered = Remaining(Box{0, 0, width, height}, occluders.data(), count, pieces) == 0;
    }
    if (!any) return;
    // The index list again without the hidden objects, batch by batch (a cut quad's strips come
    // from the end of the list).
    out.scratch.clear();
    uint32_t write = 0;
    size_t q = 0;
    for (size_t b = 0; b < out.batches.size(); ++b) {
        DrawBatch& batch = out.batches[b];
        const uint32_t start = write;
        for (; q < out.quads.size() && out.quads[q].batch == b; ++q) {
            const DrawQuad& quad = out.quads[q];
            out.scratch.insert(out.scratch.end(), out.indices.begin() + quad.firstIndex,
                               out.indices.begin() + quad.firstIndex + quad.indexCount);
            write += quad.indexCount;
        }
        batch.firstIndex = start;
        batch.indexCount = write - start;
    }
    // Swapped, both lists keep their capacity for the next frame.
    out.indices.swap(out.scratch);
}

}  // namespace

void BuildDrawList(const Group& root, float scaleX, float scaleY, ImageStore* images, DrawList& out) {
    Flattener flattener(images, out);
    flattener.Visit(root, Affine::Scale(scaleX, scaleY), 1.0f);
    DropHidden(out, scaleX * kLogicalWidth, scaleY * kLogicalHeight);
}

}  // namespace bm
