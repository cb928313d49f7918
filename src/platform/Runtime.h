#pragma once
// The 2D platform the game runs on: one thread, a fixed tick of 30 per second, the display tree,
// per-frame handlers, one-shot timers, tweens, touch/tap/shake input with capture, scenes with
// transitions, alerts drawn in-game, and the backend's services (images, text, audio, files,
// device, console). The game never sees SDL; it sees this class.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Alert.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "platform/Tween.h"

namespace bm {

/// Non-owning pointers to the services of one backend; all must outlive the runtime.
struct Backend {
    ImageStore* images = nullptr;
    TextMetrics* text = nullptr;
    Audio* audio = nullptr;
    Files* files = nullptr;
    Device* device = nullptr;
    Console* console = nullptr;
};

inline constexpr int kLogicalWidth = 480;
inline constexpr int kLogicalHeight = 320;
inline constexpr int kTicksPerSecond = 30;

class Runtime {
  public:
    explicit Runtime(const Backend& backend);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // ---- services
    ImageStore& Images() const;
    const TextMetrics& Metrics() const;
    Audio& GetAudio() const;
    Files& GetFiles() const;
    Device& GetDevice() const;
    Random& Rng();
    /// One console line.
    void Log(std::string_view line);

    // ---- display
    /// The game's top-level group. Child 0 is the scene view; anything added after it draws over
    /// every scene (e.g. a swipe trail or an overlay). Alerts draw above everything.
    Group& Stage();
    Group& SceneView();
    GroupRef NewGroup(Group* parent);
    /// An image at a logical size; width or height <= 0 shows it at its natural size. A missing
    /// file logs one line naming it (once per file) and draws a visible placeholder.
    ImageRef NewImage(Group* parent, const std::string& file, float width = 0, float height = 0);
    TextRef NewText(Group* parent, const std::string& text, const std::string& face, float size);
    LineRef NewLine(Group* parent, float x1, float y1, float x2, float y2, float width = 1);
    /// Clips the group through the mask image, centred on the group's origin at its natural size.
    void SetMask(Group& group, const std::string& file);
    /// Pixels per logical point of the display (picks "@2"/"@3" images).
    double PixelsPerPoint() const;
    void SetPixelsPerPoint(double ppp);

    // ---- time
    /// Milliseconds of the monotonic clock: the time of the current tick.
    int64_t NowMs() const;
    /// Ticks run so far.
    uint64_t Frame() const;
    /// One tick: advance the clock to the tick's time, fire due timers, advance tweens and
    /// transitions, then call every per-frame handler once (in registration order).
    void Tick();

    /// Named per-frame handler. Safe to add or remove from inside any callback, including the
    /// handler itself. Whatever a scene registers (handlers, timers, tweens, listeners, alert
    /// callbacks; from its New, its callbacks or while it is current) belongs to that scene and
    /// goes when the scene is left, whatever its name; what a callback registers belongs to the
    /// callback's owner. Names are per owner: adding a name again replaces the owner's own entry,
    /// and removing a name removes the owner's entry (else a run-wide one of that name). What is
    /// registered before any scene exists, or by a run-wide callback, stays for the whole run.
    void AddFrameHandler(std::string_view name, FrameFn handler);
    /// A handler that stays across scene changes (for services that outlive every scene).
    void AddPersistentFrameHandler(std::string_view name, FrameFn handler);
    void RemoveFrameHandler(std::string_view name);
    bool HasFrameHandler(std::string_view name) const;

    /// One-shot timer, fired at the first tick whose clock is at least now + ms; never fired once
    /// its scene is left.
    TimerId After(double ms, std::function<void()> action);
    /// A timer that outlives every scene (for services that do).
    TimerId AfterPersistent(double ms, std::function<void()> action);
    void CancelTimer(TimerId id);

    /// Tween of the target's properties; onComplete runs once at the end (not when cancelled or
    /// when the target is gone).
    TweenId To(const ObjectRef& target, const TweenSpec& motion, std::function<void()> onComplete = {});
    void CancelTween(TweenId id);
    void CancelTweensOf(const DisplayObject* target);

    // ---- input (screen-wide listeners run after the object listeners under the point)
    void AddTouchListener(const std::string& name, InlineFn<bool(const TouchEvent&)> listener);
    void RemoveTouchListener(const std::string& name);
    void AddTapListener(const std::string& name, InlineFn<bool(const TapEvent&)> listener);
    void RemoveTapListener(const std::string& name);
    void AddShakeListener(const std::string& name, InlineFn<void(const ShakeEvent&)> listener);
    void RemoveShakeListener(const std::string& name);
    void AddLowMemoryListener(std::string_view name, InlineFn<void()> listener);
    void RemoveLowMemoryListener(std::string_view name);
    /// The player left (away true: the window lost its focus, was minimised or hidden, the app went
    /// to the background) or came back (false). Called only when that changes.
    void AddAwayListener(std::string_view name, InlineFn<void(bool away)> listener);
    void RemoveAwayListener(std::string_view name);

    /// Later phases of the touch go to this object (and to nothing else) wherever the finger is.
    /// nullptr releases; a capture also ends with its touch and on a scene change.
    void SetFocus(DisplayObject* object);
    DisplayObject* Focus() const;

    /// Events from the backend (or a script). Only one finger is followed: while one is down, the
    /// events of other ids are ignored. Touches reach no scene while a transition runs or an
    /// alert is open (the alert's own buttons excepted), and a touch in progress when either
    /// begins is ignored to its end. Without a capture every phase goes top-down to the shown
    /// objects (visible up to the stage; alpha does not matter) whose touchListener is set and
    /// whose screen bounds hold the point, then to the screen-wide listeners, until one returns
    /// true. An ended touch that lasted at most 350 ms and never strayed 10 points from its start
    /// is then delivered as a tap the same way.
    void HandleTouch(TouchPhase phase, float x, float y, int id = 0);
    void HandleShake();
    void HandleLowMemory();
    /// The backend's word that the player left or came back; repeating the current state does nothing.
    void HandleAway(bool away);
    bool IsAway() const;
    /// Frees memory no longer used (cached images nobody shows).
    void ReleaseUnusedMemory();

    // ---- scenes
    void RegisterScene(const std::string& name, SceneFactory factory);
    bool HasScene(const std::string& name) const;
    /// Builds the named scene and shows it with the transition; the old scene is cleaned and
    /// destroyed when the transition ends. Asked inside a callback, it takes effect once the
    /// callback has returned. Captures and screen-wide touch/tap listeners of the old scene go.
    void GotoScene(const std::string& name, Transition transition);
    const std::string& CurrentSceneName() const;
    Scene* CurrentScene() const;
    bool IsTransitioning() const;

    // ---- alerts (drawn in-game; ticks go on while one is open)
    void ShowAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                   std::function<void(int button)> onClose);
    /// nullptr when no alert is open.
    const AlertState* CurrentAlert() const;
    /// Chooses button n (1-based) of the open alert; its callback runs on this thread.
    bool AnswerAlert(int button);
    /// The game's look for every alert from now on (the platform's plain look until set).
    void SetAlertLook(const AlertLook& look);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bm
