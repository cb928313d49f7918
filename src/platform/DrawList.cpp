#include "platform/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Services.h"

namespace bm {
namespace {

struct Point {
    float x, y;
};

struct Rgba {
    uint8_t r, g, b, a;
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
        for (const ObjectRef& child : group.Children()) Visit(*child, m, alpha);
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
        Quad(Corners(box, m), color, DrawBatch::Source::Texture, image.texture, nullptr);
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
        out_.batches.push_back(batch);
    }

    /// The whole texture (or text, or a solid colour) across the four corners.
    void Quad(const std::array<Point, 4>& p, Rgba color, DrawBatch::Source source, int texture,
              const Text* text) {
        const uint32_t firstIndex = static_cast<uint32_t>(out_.indices.size());
        Batch(source, texture, text, firstIndex);
        if (maskCount_ == 0) {
            const int base = static_cast<int>(out_.vertices.size());
            out_.vertices.push_back({p[0].x, p[0].y, 0, 0, color.r, color.g, color.b, color.a});
            out_.vertices.push_back({p[1].x, p[1].y, 1, 0, color.r, color.g, color.b, color.a});
            out_.vertices.push_back({p[2].x, p[2].y, 1, 1, color.r, color.g, color.b, color.a});
            out_.vertices.push_back({p[3].x, p[3].y, 0, 1, color.r, color.g, color.b, color.a});
            for (int k : {0, 1, 2, 0, 2, 3}) out_.indices.push_back(base + k);
        } else {
            MaskedQuad(p, color);
        }
        out_.batches.back().indexCount += static_cast<uint32_t>(out_.indices.size()) - firstIndex;
    }

    /// Splits the quad into a grid fine enough to follow the mask's edge, with the mask's alpha
    /// multiplied into every vertex. Cells that the mask hides entirely are left out.
    void MaskedQuad(const std::array<Point, 4>& p, Rgba color) {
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
                out_.vertices.push_back({x, y, s, t, color.r, color.g, color.b, a});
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

void BuildDrawList(const Group& root, float scaleX, float scaleY, ImageStore* images, DrawList& out) {
    Flattener flattener(images, out);
    flattener.Visit(root, Affine::Scale(scaleX, scaleY), 1.0f);
}

}  // namespace bm
