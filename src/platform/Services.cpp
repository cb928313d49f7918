#include "platform/Services.h"

#include <algorithm>

namespace bm {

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
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return 0.0f;
    int ix = std::min(static_cast<int>(u * static_cast<float>(width)), width - 1);
    int iy = std::min(static_cast<int>(v * static_cast<float>(height)), height - 1);
    return static_cast<float>(
               alpha[static_cast<size_t>(iy) * static_cast<size_t>(width) + static_cast<size_t>(ix)]) /
           255.0f;
}

}  // namespace bm
