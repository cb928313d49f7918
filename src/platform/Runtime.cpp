/*
 * Turns the public Runtime calls into calls on the modules held in Impl, adding the tick's clock
 * and the scheduler's current owner where they are needed. Tick moves time on and runs the modules
 * in a fixed order, while touches, shakes, low memory and away changes come in through the Handle
 * methods. The owner recorded with a registration lets DropOwned take away what a scene leaves
 * behind. GotoScene only queues a change; the starter given to the scheduler carries it out. Once
 * a scene has gone, the display tree is walked to tell the image store which textures are still in
 * use.
 */
#include "platform/Runtime.h"

#include <set>

#include "platform/InputRouter.h"
#include "platform/Scheduler.h"

namespace bm {

namespace {
// Side of the placeholder of a missing image asked for at its natural size.
constexpr float kMissingImageSize = 32.0f;
}  // namespace

// The runtime wires its modules together and owns what they share: the clock, the stage and the
// backend's services.
struct Runtime::Impl {
    // The lambdas capture this while members are still being built: the one given to alerts
    // reaches input, which is constructed later. Such hooks may run only once the whole Impl
    // exists.
    explicit Impl(const Backend& b)
        : backend(b),
          stage(MakeStage()),
          sceneView(std::make_shared<Group>()),
          tweens(scheduler),
          alerts(*stage, b.text, scheduler, [this] { input.DropTouch(); }),
          input(*stage, scheduler, alerts, [this] { return scenes.Transitioning(); }),
          scenes(
              *sceneView, scheduler,
              SceneManager::Hooks{[this] { input.DropTouch(); }, [this](uint64_t token) { DropOwned(token); },
                                  [this](std::string_view line) { Log(line); },
                                  [this] {
                                      // releaseLeft is empty until the Runtime constructor body
                                      // sets it, and calling an empty std::function throws. During
                                      // shutdown the tree is being torn down anyway, so no release
                                      // is made.
                                      if (releaseLeft && !shuttingDown) releaseLeft();
                                  }}) {
        sceneView->name = "sceneView";
        stage->Add(sceneView);
        // nowMs is read when the scene starts, not when it was asked for, so a transition does not
        // lose the time its request spent waiting. The device hears the name before Start builds
        // the scene.
        scheduler.SetSceneStarter([this](const std::string& name, Transition how) {
            if (backend.device != nullptr) backend.device->OnSceneStarting(name);
            scenes.Start(name, how, nowMs);
        });
        // Without a device there is nothing to wait for, so every scene counts as ready.
        scheduler.SetSceneGate([this](const std::string& name) {
            return backend.device == nullptr || backend.device->AssetsReadyFor(name);
        });
    }

    static GroupRef MakeStage() {
        auto stage = std::make_shared<Group>();
        stage->isRoot = true;
        stage->name = "stage";
        return stage;
    }

    /// After a scene change: the images only the left scene drew (a menu's art in a battle).
    std::function<void()> releaseLeft;
    /// Kept between releases (a battle's end makes one) with room for every image of the game, so
    /// that a release allocates nothing.
    std::vector<bool> texturesInUse = [] {
        // Only capacity is set aside; the size stays 0 until MarkTexturesInUse grows it. Texture
        // ids up to 1023 therefore fit without a reallocation.
        std::vector<bool> inUse;
        inUse.reserve(1024);
        return inUse;
    }();

    void Log(std::string_view line) {
        if (backend.console != nullptr) backend.console->Log(line);
    }
    // Once per file, however often it is asked for.
    void MissingImage(const std::string& file) {
        // insert reports true only for a name not yet in the set. NewImage and SetMask share the
        // set, so a file missing in both roles is still logged once.
        if (missingLogged.insert(file).second) Log("Missing image: " + file);
    }
    // Everything a left scene registered goes with it.
    void DropOwned(OwnerId token) {
        // LeaveOld calls this after the scene's Clean, so anything Clean registered goes too. A
        // new kind of owned registration needs its own line here, or its callbacks would outlive
        // their scene.
        scheduler.FrameHandlers().RemoveOwnedBy(token);
        input.TouchListeners().RemoveOwnedBy(token);
        input.TapListeners().RemoveOwnedBy(token);
        input.ShakeListeners().RemoveOwnedBy(token);
        lowMemoryListeners.RemoveOwnedBy(token);
        awayListeners.RemoveOwnedBy(token);
        scheduler.DropTimersOf(token);
        tweens.CancelOwnedBy(token);
        alerts.ForgetOwner(token);
    }

    // A copy of the struct, but the services behind its pointers still belong to the caller.
    Backend backend;
    Random rng;
    double pixelsPerPoint = 1.0;
    uint64_t frame = 0;
    int64_t nowMs = 0;
    // Set once, at the start of the destructor; from then on GotoScene and the release after a
    // scene change do nothing.
    bool shuttingDown = false;
    std::set<std::string> missingLogged;

    // Members are constructed in the order declared here, whatever the initialiser list says.
    // tweens needs scheduler, alerts needs stage and scheduler, input needs alerts, and scenes
    // needs sceneView and scheduler, so keep each below what it uses.
    GroupRef stage;
    GroupRef sceneView;
    Scheduler scheduler;
    Tweens tweens;
    Alerts alerts;
    InputRouter input;
    SceneManager scenes;
    // Inline callables, so that a battle registering its listener as play starts allocates nothing.
    NamedList<InlineFn<void()>> lowMemoryListeners;
    NamedList<InlineFn<void(bool)>> awayListeners;
    bool away = false;
};

// The lambda may hold this because a Runtime can be neither copied nor moved, so its address stays
// the same for life.
Runtime::Runtime(const Backend& backend) : impl_(std::make_unique<Impl>(backend)) {
    impl_->releaseLeft = [this] { ReleaseUnusedMemory(); };
}

Runtime::~Runtime() {
    Impl& s = *impl_;
    // Scenes go first while every service is still here; their destructors may call back.
    s.shuttingDown = true;
    // Requests already queued are dropped here, and shuttingDown stops new ones, so no scene can
    // be started while the others are destroyed.
    s.scheduler.DropPendingScenes();
    s.scenes.Shutdown();
    // Clearing comes after the scenes are destroyed, so that whatever their destructors still
    // registered is removed as well.
    s.scheduler.ClearTimers();
    s.tweens.Clear();
    s.scheduler.FrameHandlers().Clear();
    s.input.Clear();
    s.lowMemoryListeners.Clear();
    s.awayListeners.Clear();
    s.sceneView->Clear();
    s.stage->Clear();
}

// These getters dereference the backend's pointer directly, so call one only when the backend
// supplies that service. Log, Tick and NewImage check for null instead.
ImageStore& Runtime::Images() const { return *impl_->backend.images; }
const TextMetrics& Runtime::Metrics() const { return *impl_->backend.text; }
Audio& Runtime::GetAudio() const { return *impl_->backend.audio; }
Files& Runtime::GetFiles() const { return *impl_->backend.files; }
Device& Runtime::GetDevice() const { return *impl_->backend.device; }
Random& Runtime::Rng() { return impl_->rng; }
void Runtime::Log(std::string_view line) { impl_->Log(line); }

Group& Runtime::Stage() { return *impl_->stage; }
Group& Runtime::SceneView() { return *impl_->sceneView; }

// With a null parent the group is attached to nothing and lives only as long as the caller keeps
// the returned reference. The other New methods work the same way.
GroupRef Runtime::NewGroup(Group* parent) {
    auto g = std::make_shared<Group>();
    if (parent != nullptr) parent->Add(g);
    return g;
}

ImageRef Runtime::NewImage(Group* parent, const std::string& file, float width, float height) {
    auto img = std::make_shared<Image>();
    img->file = file;
    ImageInfo info;
    if (impl_->backend.images != nullptr) info = impl_->backend.images->Find(file);
    if (info.found) {
        img->texture = info.texture;
    } else {
        img->missing = true;
        // A negative id means no texture; MarkTexturesInUse skips it.
        img->texture = -1;
        impl_->MissingImage(file);
    }
    // Both sides must be positive for the request to count: 100 by 0 gives the natural size, not a
    // scaled one. A missing file with a valid requested size keeps that size for its placeholder.
    if (width > 0 && height > 0) {
        img->width = width;
        img->height = height;
    } else if (info.found) {
        img->width = info.naturalWidth;
        img->height = info.naturalHeight;
    } else {
        // A missing file has no natural size; a nothing-sized placeholder could not be seen.
        img->width = img->height = kMissingImageSize;
    }
    if (parent != nullptr) parent->Add(img);
    return img;
}

TextRef Runtime::NewText(Group* parent, const std::string& text, const std::string& face, float size) {
    auto t = std::make_shared<Text>(impl_->backend.text);
    t->SetFont(face, size);
    t->SetText(text);
    if (parent != nullptr) parent->Add(t);
    return t;
}

LineRef Runtime::NewLine(Group* parent, float x1, float y1, float x2, float y2, float width) {
    auto l = std::make_shared<Line>();
    l->x1 = x1;
    l->y1 = y1;
    l->x2 = x2;
    l->y2 = y2;
    l->width = width;
    if (parent != nullptr) parent->Add(l);
    return l;
}

// A missing file still sets a mask, with texture -1 and the file's name kept in it.
void Runtime::SetMask(Group& group, const std::string& file) {
    ImageInfo info;
    if (impl_->backend.images != nullptr) info = impl_->backend.images->Find(file);
    if (!info.found) impl_->MissingImage(file);
    Group::Mask mask;
    mask.texture = info.found ? info.texture : -1;
    mask.width = info.naturalWidth;
    mask.height = info.naturalHeight;
    mask.file = file;
    group.SetMaskData(std::move(mask));
}

double Runtime::PixelsPerPoint() const { return impl_->pixelsPerPoint; }
// Zero, negative and NaN values all fail the comparison and become 1.0, so readers can divide by
// the result.
void Runtime::SetPixelsPerPoint(double ppp) { impl_->pixelsPerPoint = ppp > 0 ? ppp : 1.0; }

int64_t Runtime::NowMs() const { return impl_->nowMs; }
uint64_t Runtime::Frame() const { return impl_->frame; }

// The order matters: timers and tweens act before the transition moves, frame handlers then see
// the results, and scene requests still waiting run after the handlers. Alerts come last because
// any earlier step may have added objects to the stage.
void Runtime::Tick() {
    Impl& s = *impl_;
    ++s.frame;
    // Computed from the tick count rather than by adding 33 each time, so rounding never builds
    // up: ticks 1, 2 and 3 give 33, 66 and 100 ms, and tick 30 gives exactly 1000.
    s.nowMs = static_cast<int64_t>(s.frame * 1000 / kTicksPerSecond);
    if (s.backend.device != nullptr) s.backend.device->OnTick(s.nowMs);
    if (s.backend.audio != nullptr) s.backend.audio->OnTick(s.nowMs);
    s.scheduler.FireTimers(s.nowMs);
    s.tweens.Advance(s.nowMs);
    s.scenes.Step(s.nowMs);
    s.scheduler.RunFrameHandlers();
    s.scheduler.RunPendingScenes();
    s.alerts.KeepOnTop();
}

// The owner is read at the moment of the call: the scene being built or current, or the owner of
// the running callback. The same holds for the timers, tweens, listeners and alerts below.
void Runtime::AddFrameHandler(std::string_view name, FrameFn handler) {
    impl_->scheduler.FrameHandlers().Add(name, std::move(handler), impl_->scheduler.Owner());
}
void Runtime::AddPersistentFrameHandler(std::string_view name, FrameFn handler) {
    // Owned by the run instead of the caller, so DropOwned for a scene's token leaves it in place.
    impl_->scheduler.FrameHandlers().Add(name, std::move(handler), kRunWide);
}
void Runtime::RemoveFrameHandler(std::string_view name) {
    impl_->scheduler.FrameHandlers().Remove(name, impl_->scheduler.Owner());
}
bool Runtime::HasFrameHandler(std::string_view name) const {
    return impl_->scheduler.FrameHandlers().Has(name, impl_->scheduler.Owner());
}

// The delay counts from the current tick's clock, not from real time. A 50 ms timer set at tick 3
// (100 ms) is due at 150 and fires at tick 5 (166 ms).
TimerId Runtime::After(double ms, std::function<void()> action) {
    return impl_->scheduler.After(impl_->nowMs, ms, std::move(action), impl_->scheduler.Owner());
}
TimerId Runtime::AfterPersistent(double ms, std::function<void()> action) {
    return impl_->scheduler.After(impl_->nowMs, ms, std::move(action), kRunWide);
}
void Runtime::CancelTimer(TimerId id) { impl_->scheduler.CancelTimer(id); }

TweenId Runtime::To(const ObjectRef& target, const TweenSpec& motion, std::function<void()> onComplete) {
    return impl_->tweens.To(target, motion, std::move(onComplete), impl_->nowMs, impl_->scheduler.Owner());
}
void Runtime::CancelTween(TweenId id) { impl_->tweens.Cancel(id); }
void Runtime::CancelTweensOf(const DisplayObject* target) { impl_->tweens.CancelOf(target); }

void Runtime::AddTouchListener(const std::string& name, InlineFn<bool(const TouchEvent&)> listener) {
    impl_->input.TouchListeners().Add(name, std::move(listener), impl_->scheduler.Owner());
}
void Runtime::RemoveTouchListener(const std::string& name) {
    impl_->input.TouchListeners().Remove(name, impl_->scheduler.Owner());
}
void Runtime::AddTapListener(const std::string& name, InlineFn<bool(const TapEvent&)> listener) {
    impl_->input.TapListeners().Add(name, std::move(listener), impl_->scheduler.Owner());
}
void Runtime::RemoveTapListener(const std::string& name) {
    impl_->input.TapListeners().Remove(name, impl_->scheduler.Owner());
}
void Runtime::AddShakeListener(const std::string& name, InlineFn<void(const ShakeEvent&)> listener) {
    impl_->input.ShakeListeners().Add(name, std::move(listener), impl_->scheduler.Owner());
}
void Runtime::RemoveShakeListener(const std::string& name) {
    impl_->input.ShakeListeners().Remove(name, impl_->scheduler.Owner());
}
// This list and the away list live in Impl rather than in the input router, so DropOwned and the
// destructor handle them separately.
void Runtime::AddLowMemoryListener(std::string_view name, InlineFn<void()> listener) {
    impl_->lowMemoryListeners.Add(name, std::move(listener), impl_->scheduler.Owner());
}
void Runtime::RemoveLowMemoryListener(std::string_view name) {
    impl_->lowMemoryListeners.Remove(name, impl_->scheduler.Owner());
}
void Runtime::AddAwayListener(std::string_view name, InlineFn<void(bool away)> listener) {
    impl_->awayListeners.Add(name, std::move(listener), impl_->scheduler.Owner());
}
void Runtime::RemoveAwayListener(std::string_view name) {
    impl_->awayListeners.Remove(name, impl_->scheduler.Owner());
}

void Runtime::SetFocus(DisplayObject* object) { impl_->input.SetFocus(object); }
DisplayObject* Runtime::Focus() const { return impl_->input.Focus(); }

void Runtime::HandleTouch(TouchPhase phase, float px, float py, int id) {
    // Touches are stamped with the tick's clock, so durations come in steps of about 33 ms. Down
    // at tick 10 (333) and up at tick 20 (666) lasts 333 ms and can be a tap; up at tick 21 (700)
    // lasts 367 and cannot.
    impl_->input.HandleTouch(phase, px, py, id, impl_->nowMs);
}

void Runtime::HandleShake() { impl_->input.HandleShake(); }

void Runtime::HandleLowMemory() {
    Impl& s = *impl_;
    s.lowMemoryListeners.ForEach([&](InlineFn<void()>& fn, OwnerId owner) {
        // The event comes from the backend, outside any scene callback, so each listener is
        // invoked under its own owner and what it registers belongs to that owner.
        s.scheduler.Invoke(owner, [&] { fn(); });
        return false;
    });
}

void Runtime::HandleAway(bool away) {
    Impl& s = *impl_;
    if (s.away == away) return;
    // Stored before the listeners run, so IsAway already gives the new state inside them.
    s.away = away;
    s.awayListeners.ForEach([&](InlineFn<void(bool)>& fn, OwnerId) {
        s.scheduler.Invoke([&] { fn(away); });
        return false;
    });
}

bool Runtime::IsAway() const { return impl_->away; }

namespace {
// Hidden objects count: a preloaded rig or a pose frame not shown yet must not be reloaded later.
void MarkTexturesInUse(const DisplayObject& object, std::vector<bool>& inUse) {
    auto mark = [&inUse](int id) {
        if (id < 0) return;
        // Grows to the highest id seen plus one: id 7 in an empty vector makes it 8 long, with the
        // new entries false.
        if (static_cast<size_t>(id) >= inUse.size()) inUse.resize(static_cast<size_t>(id) + 1, false);
        inUse[static_cast<size_t>(id)] = true;
    };
    if (object.GetKind() == DisplayObject::Kind::Image) {
        mark(static_cast<const Image&>(object).texture);
    } else if (object.GetKind() == DisplayObject::Kind::Group) {
        // The kind check above is what makes this cast valid. A group's mask counts as well as its
        // children, since it has a texture of its own.
        const auto& group = static_cast<const Group&>(object);
        if (const Group::Mask* mask = group.GetMask()) mark(mask->texture);
        for (const ObjectRef& child : group.Children()) MarkTexturesInUse(*child, inUse);
    }
}
}  // namespace

void Runtime::ReleaseUnusedMemory() {
    if (impl_->backend.images == nullptr) return;
    std::vector<bool>& inUse = impl_->texturesInUse;
    // Resets the flags at the present size, which needs no new memory.
    inUse.assign(inUse.size(), false);
    // Only objects attached to the stage are found. An image held by a reference but not in the
    // tree does not keep its texture marked.
    MarkTexturesInUse(*impl_->stage, inUse);
    impl_->backend.images->ReleaseUnused(inUse);
}

void Runtime::RegisterScene(const std::string& name, SceneFactory factory) {
    impl_->scenes.Register(name, std::move(factory));
}
bool Runtime::HasScene(const std::string& name) const { return impl_->scenes.Has(name); }

void Runtime::GotoScene(const std::string& name, Transition transition) {
    // Scene destructors may still ask for a scene while the runtime is going; such requests are
    // ignored.
    if (impl_->shuttingDown) return;
    // The name is not checked here; SceneManager::Start logs an unknown one when the request is
    // carried out.
    impl_->scheduler.RequestScene(name, transition);
}

const std::string& Runtime::CurrentSceneName() const { return impl_->scenes.CurrentName(); }
Scene* Runtime::CurrentScene() const { return impl_->scenes.Current(); }
bool Runtime::IsTransitioning() const { return impl_->scenes.Transitioning(); }

void Runtime::ShowAlert(const std::string& title, const std::string& message,
                        std::vector<std::string> buttons, std::function<void(int button)> onClose) {
    impl_->alerts.Show(title, message, std::move(buttons), std::move(onClose), impl_->scheduler.Owner());
}
const AlertState* Runtime::CurrentAlert() const { return impl_->alerts.Current(); }
bool Runtime::AnswerAlert(int button) { return impl_->alerts.Answer(button); }
void Runtime::SetAlertLook(const AlertLook& look) { impl_->alerts.SetLook(look); }

}  // namespace bm
