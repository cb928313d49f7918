/*
 * Turns dates into sortable numbers, picks image file names by pixel density, and answers
 * questions about an image's alpha. For box queries Summarise must run first: it builds two
 * summed-area tables, from which BoxCount gets a count with four reads whatever the box's size,
 * and AllOpaque and AllClear test that count for zero.
 */
#include "platform/Services.h"

#include <algorithm>

namespace bm {

int DateNumber(const LocalDate& date) {
    // Out-of-range years give a fixed date and ignore month and day. Otherwise 2011, 3, 7 gives
    // 20110307; the clamps keep month and day from spilling into other digits, but day 31 passes
    // in any month.
    if (date.year > 9999) return 99991231;
    if (date.year < 1) return 10101;
    return date.year * 10000 + std::clamp(date.month, 1, 12) * 100 + std::clamp(date.day, 1, 31);
}

int VariantScale(double pixelsPerPoint) {
    if (pixelsPerPoint >= 2.13) return 3;
    if (pixelsPerPoint >= 2.0) return 2;
    return 1;
}

std::string VariantFile(std::string_view baseFile, double pixelsPerPoint) {
    return ScaledFile(baseFile, VariantScale(pixelsPerPoint));
}

std::string ScaledFile(std::string_view baseFile, int scale) {
    std::string out(baseFile);
    if (scale <= 1) return out;
    const std::string suffix = "@" + std::to_string(scale);
    // The extension is the last dot of the last path element.
    size_t slash = out.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.b/c" at scale 2 becomes "a.b/c@2".
    size_t dot = out.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        out += suffix;
    } else {
        out.insert(dot, suffix);
    }
    return out;
}

float AlphaMap::Sample(float u, float v) const {
    if (width <= 0 || height <= 0 || alpha.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return 0.0f;
    // Written as a negated range test so that NaN is rejected too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return 0.0f;
    // u = 1 would land one past the end: with width 4 it gives 4, brought back to 3.
    int ix = std::min(static_cast<int>(u * static_cast<float>(width)), width - 1);
    int iy = std::min(static_cast<int>(v * static_cast<float>(height)), height - 1);
    return static_cast<float>(
               alpha[static_cast<size_t>(iy) * static_cast<size_t>(width) + static_cast<size_t>(ix)]) /
           255.0f;
}

void AlphaMap::Summarise() {
    const size_t w = static_cast<size_t>(std::max(width, 0)), h = static_cast<size_t>(std::max(height, 0));
    if (alpha.size() < w * h) return;
    // The extra row and column of zeros spare the sums a special case at the top and left edges.
    notOpaque.assign((w + 1) * (h + 1), 0);
    notClear.assign((w + 1) * (h + 1), 0);
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            const uint8_t a = alpha[y * w + x];
            const size_t at = (y + 1) * (w + 1) + (x + 1), up = y * (w + 1) + (x + 1), left = at - 1,
                         diag = up - 1;
            // The texels above and to the left are in both neighbouring sums, so the diagonal one
            // is subtracted once.
            notOpaque[at] = (a < 255 ? 1u : 0u) + notOpaque[up] + notOpaque[left] - notOpaque[diag];
            notClear[at] = (a > 0 ? 1u : 0u) + notClear[up] + notClear[left] - notClear[diag];
        }
    }
}

namespace {
/// Texels counted by a summed-area table over a box clipped to the map; also how many were clipped.
uint32_t BoxCount(const std::vector<uint32_t>& table, int width, int height, int x0, int y0, int x1, int y1,
                  bool& clipped) {
    clipped = x0 < 0 || y0 < 0 || x1 >= width || y1 >= height;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width - 1);
    y1 = std::min(y1, height - 1);
    if (x0 > x1 || y0 > y1) return 0;
    const size_t w = static_cast<size_t>(width) + 1;
    auto at = [&](int x, int y) { return table[static_cast<size_t>(y) * w + static_cast<size_t>(x)]; };
    // For x 1..2, y 1..1 this is at(3, 2) - at(1, 2) - at(3, 1) + at(1, 1).
    return at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0);
}
}  // namespace

bool AlphaMap::AllOpaque(int x0, int y0, int x1, int y1) const {
    if (notOpaque.empty() || x0 > x1 || y0 > y1) return false;
    bool clipped = false;
    return BoxCount(notOpaque, width, height, x0, y0, x1, y1, clipped) == 0 && !clipped;
}

bool AlphaMap::AllClear(int x0, int y0, int x1, int y1) const {
    if (notClear.empty() || x0 > x1 || y0 > y1) return false;
    bool clipped = false;
    // Clipping does not matter here, since texels outside count as clear: a box wholly outside
    // gives true.
    return BoxCount(notClear, width, height, x0, y0, x1, y1, clipped) == 0;
}

}  // namespace bm
