#pragma once
// The desktop's clock and device hooks, and the console on standard error.

#include "platform/Services.h"

namespace bm {

class SdlDevice : public Device {
  public:
    LocalDate Today() const override;
    int64_t WallSeconds() const override;
    /// A desktop window has no status bar; the wish is kept for a phone build.
    void SetStatusBarHidden(bool hidden) override { statusBarHidden_ = hidden; }
    /// The idle timer is the screen saver on a desktop.
    void SetIdleTimerEnabled(bool enabled) override;
    /// Closes the window's loop as the window's close button does.
    void RequestQuit() override;
    bool StatusBarHidden() const { return statusBarHidden_; }
    bool IdleTimerEnabled() const { return idleTimerEnabled_; }

  private:
    bool statusBarHidden_ = false;
    bool idleTimerEnabled_ = true;
};

class SdlConsole : public Console {
  public:
    void Log(std::string_view line) override;
};

}  // namespace bm
