#include "Screenshot.h"

#include <cstdlib>
#include <cstring>

#include "platform/Runtime.h"
#include "platform/sdl/SdlOffscreen.h"

namespace bm::sim {

namespace {
// Twice the logical screen by default: the "@2" art, sharp enough to read every label.
// BRACKENMAW_SHOT_SCALE=1 (or 3) shows what a 480 x 320 (or 1440 x 960) screen gets instead.
int ShotScale() {
    const char* value = std::getenv("BRACKENMAW_SHOT_SCALE");
    if (value && (std::strcmp(value, "1") == 0 || std::strcmp(value, "3") == 0)) return value[0] - '0';
    return 2;
}
}  // namespace

Screenshots::Screenshots(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

Screenshots::~Screenshots() = default;

bool Screenshots::Write(Runtime& rt, const std::string& file, std::string& error) {
    if (!offscreen_) {
        const int scale = ShotScale();
        offscreen_ =
            std::make_unique<SdlOffscreen>(assetsDir_, kLogicalWidth * scale, kLogicalHeight * scale);
    }
    if (!offscreen_->Ok()) {
        error = "cannot draw offscreen (SDL's software renderer did not start)";
        return false;
    }
    if (!offscreen_->Screenshot(rt.Stage(), file)) {
        error = "cannot write the screenshot " + file;
        return false;
    }
    return true;
}

}  // namespace bm::sim
