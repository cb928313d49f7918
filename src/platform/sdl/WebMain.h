#pragma once
// The browser's side of the SDL backend (an Emscripten build only).

#include <functional>
#include <string>

#include "platform/FolderFiles.h"
#include "platform/sdl/SdlDevice.h"

namespace bm {
class Runtime;
}

namespace bm::web {

/// Calls frame at every animation frame of the page (the display's rate) until it returns false.
/// Device shakes reported by the page reach the runtime before the frame. Does not return: the
/// browser owns the loop from here, and everything made before it stays alive.
void RunMainLoop(Runtime& rt, std::function<bool()> frame);

/// The runtime the main loop drives (null before it runs).
Runtime* LoopRuntime();

/// Called at once (between frames) when the page says the player left or came back in a way SDL
/// does not report: the page frozen or unloading, the tab hidden, the phone held upright.
void OnPageAway(std::function<void(bool away)> listener);

/// The device in a page: the screen kept awake during a battle (Screen Wake Lock), a buzz where
/// the browser has navigator.vibrate, and the files of a scene downloaded before it is built (the
/// page fetches them in parts, web/pre.js).
class WebDevice : public SdlDevice {
  public:
    void SetIdleTimerEnabled(bool enabled) override;
    void Vibrate() override;
    bool AssetsReadyFor(const std::string& scene) const override;
    /// Any scene but the battle lets the screen sleep again.
    void OnSceneStarting(const std::string& scene) override;
};

/// The documents folder in a page: the page mounts it on the browser's storage (IndexedDB) and
/// fills it before the game starts; every completed write is copied back there at once, so a
/// reload finds it.
class BrowserFolderFiles : public FolderFiles {
  public:
    using FolderFiles::FolderFiles;
    FileWrite WriteFile(const std::string& name, const std::string& content) override;
    FileWrite CopyFile(const std::string& from, const std::string& to) override;
    void RemoveLeftovers() override;
};

}  // namespace bm::web
