/*
 * Keeps a group of images with at most one visible. Setup creates them all up front, and
 * stopAtFrame then only flips visibility. newAnim allocates the group, runs Setup on it and
 * attaches it to the parent last.
 */
#include "widgets/movieclip.h"

namespace bm::movieclip {

void Anim::Setup(Runtime& rt, const std::vector<std::string>& frames, int delay,
                 const std::vector<float>* widths, const std::vector<float>* heights) {
    Clear();
    frames_.clear();
    delay_ = delay;
    // Sizes apply only when both lists are given.
    const bool sized = widths != nullptr && heights != nullptr;
    for (size_t i = 0; i < frames.size(); ++i) {
        float w = 0, h = 0;
        // With three frames but two widths, the third is passed 0, 0.
        if (sized && i < widths->size() && i < heights->size()) {
            w = (*widths)[i];
            h = (*heights)[i];
        }
        ImageRef img = rt.NewImage(this, frames[i], w, h);
        img->visible = i == 0;
        frames_.push_back(std::move(img));
    }
    current_ = 1;
}

void Anim::stopAtFrame(int frame) {
    // With no frames every number is rejected here, so current_ = 1 never indexes the empty list.
    if (frame < 1 || frame > FrameCount()) return;
    // Hiding comes first so that asking for the current frame leaves it visible.
    frames_[static_cast<size_t>(current_ - 1)]->visible = false;
    current_ = frame;
    frames_[static_cast<size_t>(current_ - 1)]->visible = true;
}

Image* Anim::FrameImage(int frame) {
    if (frame < 1 || frame > FrameCount()) return nullptr;
    return frames_[static_cast<size_t>(frame - 1)].get();
}

std::shared_ptr<Anim> newAnim(Runtime& rt, Group* parent, const std::vector<std::string>& frames, int delay,
                              const std::vector<float>* widths, const std::vector<float>* heights) {
    auto anim = std::make_shared<Anim>();
    anim->Setup(rt, frames, delay, widths, heights);
    if (parent != nullptr) parent->Add(anim);
    return anim;
}

}  // namespace bm::movieclip
