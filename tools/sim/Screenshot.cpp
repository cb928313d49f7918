#include "Screenshot.h"

#include "platform/Runtime.h"
#include "platform/sdl/SdlOffscreen.h"

namespace bm::sim {

namespace {
// Twice the logical screen: the "@2" art, sharp enough to read every label.
constexpr int kWidth = 960, kHeight = 640;
}  // namespace

Screenshots::Screenshots(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

Screenshots::~Screenshots() = default;

bool Screenshots::Write(Runtime& rt, const std::string& file, std::string& error) {
    if (!offscreen_) offscreen_ = std::make_unique<SdlOffscreen>(assetsDir_, kWidth, kHeight);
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
