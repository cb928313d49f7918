#pragma once
// A stack of same-place images of which exactly one is shown: the game's image switcher.

#include <memory>
#include <string>
#include <vector>

#include "platform/Runtime.h"

namespace bm::movieclip {

class Anim : public Group {
  public:
    /// Fills the sprite with its frames (frame 1 shown). newAnim does this; a class derived from
    /// Anim (an enemy part with its own fields) calls it on itself after make_shared.
    void Setup(Runtime& rt, const std::vector<std::string>& frames, int delay = 1,
               const std::vector<float>* widths = nullptr, const std::vector<float>* heights = nullptr);
    /// Hides the frame shown and shows the given one (1..FrameCount()); other numbers change nothing.
    void stopAtFrame(int frame);
    int CurrentFrame() const { return current_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    /// 1-based; nullptr out of range.
    Image* FrameImage(int frame);
    int Delay() const { return delay_; }

  private:
    std::vector<ImageRef> frames_;
    int current_ = 1;
    int delay_ = 1;
};

std::shared_ptr<Anim> newAnim(Runtime& rt, Group* parent, const std::vector<std::string>& frames,
                              int delay = 1, const std::vector<float>* widths = nullptr,
                              const std::vector<float>* heights = nullptr);

}  // namespace bm::movieclip
