#pragma once
// Screenshots of the headless game through the SDL software renderer, the window's own drawing path.

#include <memory>
#include <string>

namespace bm {
class Runtime;
class SdlOffscreen;
}  // namespace bm

namespace bm::sim {

class Screenshots {
  public:
    explicit Screenshots(std::string assetsDir);
    ~Screenshots();
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    /// Draws the current frame and writes it as a PNG. False with the reason in error.
    bool Write(Runtime& rt, const std::string& file, std::string& error);

  private:
    std::string assetsDir_;
    // Made on the first screenshot and kept, so its images load once.
    std::unique_ptr<SdlOffscreen> offscreen_;
};

}  // namespace bm::sim
