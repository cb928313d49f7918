#include "platform/sdl/WebMain.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>
#include <utility>

#include "platform/Runtime.h"

namespace bm::web {
namespace {

struct Loop {
    Runtime* rt = nullptr;
    std::function<bool()> frame;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

// Shakes seen by the page's devicemotion listener since the last frame.
int pendingShakes = 0;

std::function<void(bool)>& PageAwayListener() {
    static std::function<void(bool)> listener;
    return listener;
}

void OneFrame() {
    Loop& loop = TheLoop();
    for (; pendingShakes > 0; --pendingShakes) loop.rt->HandleShake();
    if (!loop.frame()) emscripten_cancel_main_loop();
}

}  // namespace

void RunMainLoop(Runtime& rt, std::function<bool()> frame) {
    TheLoop() = Loop{&rt, std::move(frame)};
    // 0 frames a second: the browser's animation frames, which follow the display.
    emscripten_set_main_loop(OneFrame, 0, 1);
}

Runtime* LoopRuntime() { return TheLoop().rt; }

void OnPageAway(std::function<void(bool away)> listener) { PageAwayListener() = std::move(listener); }

namespace {

// The page copies the folder to IndexedDB in the background (web/pre.js); copies asked for while
// one runs are merged into one more after it.
void SyncDocuments() {
    EM_ASM({
        if (Module['bmSyncDocuments']) Module['bmSyncDocuments']();
    });
}

}  // namespace

namespace {

// The page's side (web/pre.js).
EM_JS(void, bm_page_wake_lock, (int on), {
    if (Module['bmWakeLock']) Module['bmWakeLock'](on != 0);
});
EM_JS(void, bm_page_vibrate, (int ms), {
    if (typeof navigator != 'undefined' && navigator.vibrate) navigator.vibrate(ms);
});
EM_JS(int, bm_page_assets_ready, (const char* part),
      { return Module['bmAssetsReady'] ? (Module['bmAssetsReady'](UTF8ToString(part)) ? 1 : 0) : 1; });

// Long enough to feel in the hand, short enough not to drown the next blow.
constexpr int kVibrateMs = 80;

}  // namespace

void WebDevice::SetIdleTimerEnabled(bool enabled) {
    SdlDevice::SetIdleTimerEnabled(enabled);
    bm_page_wake_lock(enabled ? 0 : 1);
}

void WebDevice::Vibrate() { bm_page_vibrate(kVibrateMs); }

bool WebDevice::AssetsReadyFor(const std::string& scene) const {
    // The parts in the order the page fetches them: the splash's, the main menu's, the other
    // screens', the battle's.
    const char* part = scene == "openingScreen" ? "boot"
                       : scene == "mainmenu"    ? "menu"
                       : scene == "gameplay"    ? "battle"
                                                : "menus";
    return bm_page_assets_ready(part) != 0;
}

void WebDevice::OnSceneStarting(const std::string& scene) {
    if (scene != "gameplay" && !IdleTimerEnabled()) SetIdleTimerEnabled(true);
}

FileWrite BrowserFolderFiles::WriteFile(const std::string& name, const std::string& content) {
    FileWrite written = FolderFiles::WriteFile(name, content);
    if (written.ok) SyncDocuments();
    return written;
}

FileWrite BrowserFolderFiles::CopyFile(const std::string& from, const std::string& to) {
    FileWrite written = FolderFiles::CopyFile(from, to);
    if (written.ok) SyncDocuments();
    return written;
}

void BrowserFolderFiles::RemoveLeftovers() {
    // One tab at a time plays (the page makes sure), and every page has the same pid: whatever
    // temporary file of the game's is here was left by a page that is gone.
    SweepTemporary(true);
    SyncDocuments();
}

}  // namespace bm::web

// Called by the page (web/pre.js) when the device was shaken.
extern "C" EMSCRIPTEN_KEEPALIVE void bm_web_shake() { ++bm::web::pendingShakes; }

// Called by the page (web/pre.js) after each copy of the documents folder to the browser's storage.
// A failed copy is told once, as a failed save is on a desktop; every later save copies again, and
// one that succeeds ends the failing run.
extern "C" EMSCRIPTEN_KEEPALIVE void bm_web_saves_copied(int ok, const char* reason) {
    static bool failing = false;
    if (ok) {
        failing = false;
        return;
    }
    bm::Runtime* rt = bm::web::LoopRuntime();
    if (failing || !rt) return;
    failing = true;
    const std::string why = reason && *reason ? reason : "it was refused";
    rt->Log("Could not copy the saves to the browser's storage (" + why + "); the next save tries again");
    rt->ShowAlert("NOT SAVED",
                  "Your progress could not be saved in the browser's storage: " + why +
                      ". The game goes on and tries again at the next save.",
                  {"OK"}, [](int) {});
}

// Called by the page (web/pre.js) as soon as the player leaves or comes back: the main loop gets no
// frames while the tab is hidden, so this cannot wait for one.
extern "C" EMSCRIPTEN_KEEPALIVE void bm_web_away(int away) {
    if (auto& listener = bm::web::PageAwayListener()) listener(away != 0);
}

#endif
