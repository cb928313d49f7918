#include "platform/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <deque>
#include <map>
#include <set>

namespace bm {

namespace {

constexpr double kTransitionMs = 400;
// A tap is a touch that ends within this time and never strays further than this from its start.
constexpr int64_t kTapMaxMs = 350;
constexpr float kTapMaxMove = kTapTolerance;
// Side of the placeholder of a missing image asked for at its natural size.
constexpr float kMissingImageSize = 32.0f;

// Named callbacks in registration order. Entries hold the callable through a shared_ptr so that a
// callback removing or replacing itself (or another) while running destroys nothing in use; removal
// during a pass only clears the slot, and the list is compacted once no pass is running.
template <class Fn>
class NamedList {
  public:
    struct Entry {
        std::string name;
        std::shared_ptr<Fn> fn;
        uint64_t owner = 0;
    };

    void Add(const std::string& name, Fn fn, uint64_t owner) {
        auto holder = std::make_shared<Fn>(std::move(fn));
        for (auto& e : entries_) {
            if (e.fn && e.name == name) {
                e.fn = std::move(holder);
                e.owner = owner;
                return;
            }
        }
        entries_.push_back(Entry{name, std::move(holder), owner});
    }
    void Remove(const std::string& name) {
        for (auto& e : entries_) {
            if (e.fn && e.name == name) {
                e.fn.reset();
                dirty_ = true;
            }
        }
        Compact();
    }
    bool Has(const std::string& name) const {
        for (const auto& e : entries_) {
            if (e.fn && e.name == name) return true;
        }
        return false;
    }
    void RemoveOwnedBy(uint64_t owner) {
        for (auto& e : entries_) {
            if (e.fn && e.owner == owner) {
                e.fn.reset();
                dirty_ = true;
            }
        }
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.fn.reset();
        dirty_ = true;
        Compact();
    }
    /// Calls visit(fn) for each entry present when the pass began, until it returns true.
    /// Entries added during the pass wait for the next one. Returns whether a visit returned true.
    template <class Visit>
    bool ForEach(Visit&& visit) {
        ++passes_;
        size_t count = entries_.size();
        bool stopped = false;
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Fn> fn = entries_[i].fn;  // keeps it alive while it runs
            if (!fn) continue;
            if (visit(*fn)) {
                stopped = true;
                break;
            }
        }
        --passes_;
        Compact();
        return stopped;
    }
    size_t Size() const { return entries_.size(); }

  private:
    void Compact() {
        if (passes_ > 0 || !dirty_) return;
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.fn; }),
                       entries_.end());
        dirty_ = false;
    }
    std::vector<Entry> entries_;
    int passes_ = 0;
    bool dirty_ = false;
};

struct Timer {
    TimerId id = 0;
    double due = 0;
    std::function<void()> action;
};

struct Tween {
    TweenId id = 0;
    std::weak_ptr<DisplayObject> target;
    const DisplayObject* raw = nullptr;
    TweenSpec motion;
    int64_t createdMs = 0;
    bool started = false;
    bool dead = false;
    float from[7] = {};
    std::function<void()> onComplete;
};

enum Prop { kX, kY, kXScale, kYScale, kRotation, kAlpha, kWidth, kPropCount };

const std::optional<float>& TargetOf(const TweenSpec& s, int p) {
    switch (p) {
        case kX:
            return s.x;
        case kY:
            return s.y;
        case kXScale:
            return s.xScale;
        case kYScale:
            return s.yScale;
        case kRotation:
            return s.rotation;
        case kAlpha:
            return s.alpha;
        default:
            return s.width;
    }
}

float* ObjectProp(DisplayObject& o, int p) {
    switch (p) {
        case kX:
            return &o.x;
        case kY:
            return &o.y;
        case kXScale:
            return &o.xScale;
        case kYScale:
            return &o.yScale;
        case kRotation:
            return &o.rotation;
        case kAlpha:
            return &o.alpha;
        default:
            if (o.GetKind() == DisplayObject::Kind::Line) return &static_cast<Line&>(o).width;
            return nullptr;
    }
}

struct SceneSlot {
    std::string name;
    std::unique_ptr<Scene> scene;
    GroupRef root;
    uint64_t token = 0;
};

struct PendingAlert {
    AlertState state;
    std::function<void(int)> onClose;
};

}  // namespace

struct Runtime::Impl {
    explicit Impl(Runtime& owner, const Backend& b) : self(owner), backend(b) {}

    Runtime& self;
    Backend backend;
    Random rng;
    double pixelsPerPoint = 1.0;

    GroupRef stage;
    GroupRef sceneView;

    uint64_t frame = 0;
    int64_t nowMs = 0;

    NamedList<std::function<void()>> frameHandlers;
    NamedList<TouchListener> touchListeners;
    NamedList<TapListener> tapListeners;
    NamedList<std::function<void(const ShakeEvent&)>> shakeListeners;
    NamedList<std::function<void()>> lowMemoryListeners;

    std::vector<Timer> timers;
    TimerId nextTimerId = 1;

    std::vector<Tween> tweens;
    TweenId nextTweenId = 1;
    int tweenPasses = 0;
    bool tweensDirty = false;

    // Callback nesting, so that a scene change asked inside a callback waits for it to return.
    int depth = 0;
    struct SceneRequest {
        std::string name;
        Transition transition;
    };
    std::deque<SceneRequest> pendingScenes;
    bool processingScenes = false;

    std::map<std::string, SceneFactory> factories;
    SceneSlot current;
    SceneSlot leaving;
    uint64_t nextSceneToken = 1;
    // Registrations are owned by this scene token (0: no scene, kept for the whole run).
    uint64_t ownerToken = 0;
    bool transitioning = false;
    Transition transition = Transition::None;
    int64_t transitionStartMs = 0;

    // The followed finger.
    struct Track {
        bool active = false;
        int id = 0;
        bool swallowed = false;
        float xStart = 0, yStart = 0;
        int64_t startMs = 0;
        float maxMove = 0;
    } track;
    std::weak_ptr<DisplayObject> focus;

    // Alerts.
    bool alertOpen = false;
    PendingAlert alert;
    std::deque<PendingAlert> queuedAlerts;
    GroupRef alertLayer;
    std::vector<Rect> alertButtons;
    int alertPressed = 0;

    std::set<std::string> missingLogged;
    std::string emptyName;
    bool shuttingDown = false;
    // Reused by the hit tests so a stream of moved events allocates nothing once warm.
    std::vector<ObjectRef> hitScratch;
    bool hitScratchInUse = false;

    template <class F>
    void Invoke(F&& f) {
        ++depth;
        f();
        --depth;
        if (depth == 0) ProcessPendingScenes();
    }

    void Log(std::string_view line) {
        if (backend.console != nullptr) backend.console->Log(line);
    }
    // Once per file, however often it is asked for.
    void MissingImage(const std::string& file) {
        if (missingLogged.insert(file).second) Log("Missing image: " + file);
    }

    // ---- timers
    void FireTimers() {
        TimerId lastExisting = nextTimerId - 1;  // timers made during this phase wait a tick
        while (true) {
            size_t best = timers.size();
            for (size_t i = 0; i < timers.size(); ++i) {
                const Timer& t = timers[i];
                if (t.id > lastExisting || t.due > static_cast<double>(nowMs)) continue;
                if (best == timers.size() || t.due < timers[best].due ||
                    (t.due == timers[best].due && t.id < timers[best].id))
                    best = i;
            }
            if (best == timers.size()) break;
            std::function<void()> action = std::move(timers[best].action);
            timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(best));
            if (action) Invoke([&] { action(); });
        }
    }

    // ---- tweens
    void StartTween(Tween& tw, DisplayObject& target) {
        for (int p = 0; p < kPropCount; ++p) {
            if (!TargetOf(tw.motion, p)) continue;
            if (float* v = ObjectProp(target, p)) tw.from[p] = *v;
        }
        tw.started = true;
    }

    void AdvanceTweens() {
        ++tweenPasses;
        size_t count = tweens.size();
        for (size_t i = 0; i < count; ++i) {
            if (tweens[i].dead) continue;
            std::shared_ptr<DisplayObject> target = tweens[i].target.lock();
            if (!target) {
                tweens[i].dead = true;
                tweens[i].onComplete = nullptr;
                tweensDirty = true;
                continue;
            }
            Tween& tw = tweens[i];
            double elapsed = static_cast<double>(nowMs - tw.createdMs);
            if (elapsed < tw.motion.delay) continue;
            if (!tw.started) StartTween(tw, *target);
            double t = tw.motion.time > 0 ? (elapsed - tw.motion.delay) / tw.motion.time : 1.0;
            if (t > 1) t = 1;
            double k = ApplyEase(tw.motion.ease, t);
            for (int p = 0; p < kPropCount; ++p) {
                const auto& to = TargetOf(tw.motion, p);
                if (!to) continue;
                float* v = ObjectProp(*target, p);
                if (v == nullptr) continue;
                *v = t >= 1 ? *to : static_cast<float>(tw.from[p] + (*to - tw.from[p]) * k);
            }
            if (t >= 1) {
                tw.dead = true;
                tweensDirty = true;
                std::function<void()> done = std::move(tw.onComplete);
                tw.onComplete = nullptr;
                if (done) Invoke([&] { done(); });  // may add tweens: tw is not used after this
            }
        }
        --tweenPasses;
        CompactTweens();
    }

    void CompactTweens() {
        if (tweenPasses > 0 || !tweensDirty) return;
        tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const Tween& t) { return t.dead; }),
                     tweens.end());
        tweensDirty = false;
    }

    // ---- scenes
    void ProcessPendingScenes() {
        if (processingScenes) return;
        processingScenes = true;
        while (!pendingScenes.empty()) {
            SceneRequest req = std::move(pendingScenes.front());
            pendingScenes.pop_front();
            StartScene(req.name, req.transition);
        }
        processingScenes = false;
    }

    void DropTouch() {
        focus.reset();
        if (track.active) track.swallowed = true;
    }

    void StartScene(const std::string& name, Transition how) {
        auto it = factories.find(name);
        if (it == factories.end() || !it->second) {
            Log("Unknown scene: " + name);
            return;
        }
        if (transitioning) FinishTransition();
        DropTouch();

        leaving = std::move(current);
        current = SceneSlot{};
        current.name = name;
        current.token = nextSceneToken++;
        ownerToken = current.token;
        ++depth;  // a change asked for while building waits until the build is done
        current.scene = it->second();
        if (current.scene) current.root = current.scene->New();
        --depth;
        if (!current.root) current.root = std::make_shared<Group>();
        sceneView->Add(current.root);

        transition = how;
        if (transition == Transition::None) {
            LeaveOldScene();
        } else {
            transitioning = true;
            transitionStartMs = nowMs;
            ApplyTransition(0.0);
        }
        if (depth == 0) ProcessPendingScenes();
    }

    void ApplyTransition(double t) {
        Group* newRoot = current.root.get();
        Group* oldRoot = leaving.root.get();
        switch (transition) {
            case Transition::None:
                break;
            case Transition::Fade:
                // Out, then in: each half of the time.
                if (oldRoot) oldRoot->alpha = static_cast<float>(t < 0.5 ? 1.0 - t * 2 : 0.0);
                newRoot->alpha = static_cast<float>(t < 0.5 ? 0.0 : (t - 0.5) * 2);
                break;
            case Transition::CrossFade:
                if (oldRoot) oldRoot->alpha = static_cast<float>(1.0 - t);
                newRoot->alpha = static_cast<float>(t);
                break;
            case Transition::OverFromRight:
                newRoot->x = static_cast<float>(kLogicalWidth * (1.0 - ApplyEase(Ease::OutQuad, t)));
                break;
        }
    }

    void StepTransition() {
        if (!transitioning) return;
        double t = static_cast<double>(nowMs - transitionStartMs) / kTransitionMs;
        if (t >= 1) {
            FinishTransition();
            if (depth == 0) ProcessPendingScenes();
            return;
        }
        ApplyTransition(t);
    }

    void FinishTransition() {
        if (current.root) {
            current.root->alpha = 1;
            current.root->x = 0;
        }
        transitioning = false;
        LeaveOldScene();
    }

    void LeaveOldScene() {
        if (!leaving.scene && !leaving.root) return;
        SceneSlot old = std::move(leaving);
        leaving = SceneSlot{};
        uint64_t keepOwner = ownerToken;
        ownerToken = old.token;
        if (old.scene) {
            ++depth;
            old.scene->Clean();
            --depth;
        }
        ownerToken = keepOwner;
        frameHandlers.RemoveOwnedBy(old.token);
        touchListeners.RemoveOwnedBy(old.token);
        tapListeners.RemoveOwnedBy(old.token);
        shakeListeners.RemoveOwnedBy(old.token);
        lowMemoryListeners.RemoveOwnedBy(old.token);
        if (old.root) old.root->RemoveSelf();
        old.root.reset();
        old.scene.reset();
    }

    // ---- touches
    // Each candidate is tested by its own screen bounds, so no transform is carried down.
    static void CollectHits(const Group& group, float px, float py, bool taps, std::vector<ObjectRef>& out) {
        const auto& children = group.Children();
        for (size_t i = children.size(); i-- > 0;) {
            const ObjectRef& child = children[i];
            if (!child->visible) continue;
            if (child->GetKind() == DisplayObject::Kind::Group) {
                CollectHits(static_cast<const Group&>(*child), px, py, taps, out);
            }
            bool listens =
                taps ? static_cast<bool>(child->tapListener) : static_cast<bool>(child->touchListener);
            if (!listens) continue;
            if (child->ScreenBounds().Contains(px, py)) out.push_back(child);
        }
    }

    void DispatchTouch(TouchEvent ev) {
        if (ev.phase != TouchPhase::Began) {
            if (std::shared_ptr<DisplayObject> f = focus.lock()) {
                if (f->touchListener) {
                    ev.target = f.get();
                    Invoke([&] { f->touchListener(ev); });
                }
                return;
            }
            focus.reset();
        }
        std::vector<ObjectRef> local;
        const bool useScratch = !hitScratchInUse;
        std::vector<ObjectRef>& hits = useScratch ? hitScratch : local;
        hitScratchInUse = true;
        hits.clear();
        if (stage->visible) CollectHits(*stage, ev.x, ev.y, false, hits);
        bool handled = false;
        for (size_t i = 0; i < hits.size() && !handled; ++i) {
            ObjectRef obj = hits[i];
            if (!obj->IsShown() || !obj->touchListener) continue;  // an earlier listener removed it
            ev.target = obj.get();
            Invoke([&] { handled = obj->touchListener(ev); });
        }
        hits.clear();  // drop the references: removed objects die now
        if (useScratch) hitScratchInUse = false;
        if (handled) return;
        ev.target = nullptr;
        touchListeners.ForEach([&](TouchListener& fn) {
            bool wideHandled = false;
            Invoke([&] { wideHandled = fn(ev); });
            return wideHandled;
        });
    }

    void DispatchTap(float px, float py) {
        TapEvent ev{px, py, nullptr};
        std::vector<ObjectRef> hits;
        if (stage->visible) CollectHits(*stage, px, py, true, hits);
        for (const ObjectRef& obj : hits) {
            if (!obj->IsShown() || !obj->tapListener) continue;
            ev.target = obj.get();
            bool handled = false;
            Invoke([&] { handled = obj->tapListener(ev); });
            if (handled) return;
        }
        ev.target = nullptr;
        tapListeners.ForEach([&](TapListener& fn) {
            bool handled = false;
            Invoke([&] { handled = fn(ev); });
            return handled;
        });
    }

    // ---- alerts
    void BuildAlertPanel() {
        if (alertLayer) alertLayer->RemoveSelf();
        alertLayer = std::make_shared<Group>();
        alertLayer->name = "alert";
        stage->Add(alertLayer);
        alertButtons.clear();
        alertPressed = 0;

        auto rect = [&](float x1, float y1, float x2, float y2, Color color, float alpha) {
            auto line = std::make_shared<Line>();
            line->x1 = x1;
            line->x2 = x2;
            line->y1 = line->y2 = (y1 + y2) * 0.5f;
            line->width = y2 - y1;
            line->color = color;
            line->alpha = alpha;
            alertLayer->Add(line);
        };
        auto text = [&](const std::string& s, const std::string& face, float size, float cx, float cy) {
            auto t = std::make_shared<Text>(backend.text);
            t->SetFont(face, size);
            t->SetText(s);
            t->SetPosition(cx, cy);
            alertLayer->Add(t);
            return t;
        };

        const float panelW = 320;
        const float lineH = 16;
        const float buttonH = 30;
        std::vector<std::string> lines = WrapMessage(alert.state.message, panelW - 30, 12);
        const size_t n = alert.state.buttons.size();
        const bool row = n <= 2;
        float buttonsH = row ? buttonH : static_cast<float>(n) * (buttonH + 6) - 6;
        float panelH = 20 + 20 + static_cast<float>(lines.size()) * lineH + 14 + buttonsH + 14;
        float top = (kLogicalHeight - panelH) * 0.5f;
        float left = (kLogicalWidth - panelW) * 0.5f;

        rect(0, 0, kLogicalWidth, kLogicalHeight, Color{0, 0, 0}, 0.55f);
        rect(left, top, left + panelW, top + panelH, Color{0.16f, 0.17f, 0.2f}, 0.95f);
        text(alert.state.title, "Helvetica-BoldOblique", 15, kLogicalWidth * 0.5f, top + 22);
        float y = top + 44;
        for (const auto& l : lines) {
            text(l, "Helvetica-Oblique", 12, kLogicalWidth * 0.5f, y);
            y += lineH;
        }
        y += 10;
        for (size_t i = 0; i < n; ++i) {
            Rect box;
            if (row) {
                float w = (panelW - 30 - static_cast<float>(n - 1) * 10) / static_cast<float>(n == 0 ? 1 : n);
                float x1 = left + 15 + static_cast<float>(i) * (w + 10);
                box.Include(x1, y);
                box.Include(x1 + w, y + buttonH);
            } else {
                float y1 = y + static_cast<float>(i) * (buttonH + 6);
                box.Include(left + 15, y1);
                box.Include(left + panelW - 15, y1 + buttonH);
            }
            rect(box.x1, box.y1, box.x2, box.y2, Color{0.42f, 0.45f, 0.5f}, 1.0f);
            text(alert.state.buttons[i], "Helvetica-BoldOblique", 13, (box.x1 + box.x2) * 0.5f,
                 (box.y1 + box.y2) * 0.5f);
            alertButtons.push_back(box);
        }
    }

    std::vector<std::string> WrapMessage(const std::string& message, float maxWidth, float size) const {
        std::vector<std::string> out;
        size_t start = 0;
        while (start <= message.size()) {
            size_t nl = message.find('\n', start);
            std::string para =
                message.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            std::string lineText;
            size_t pos = 0;
            while (pos <= para.size()) {
                size_t sp = para.find(' ', pos);
                std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
                std::string candidate = lineText.empty() ? word : lineText + " " + word;
                float w = 0, h = 0;
                if (backend.text != nullptr) {
                    backend.text->Measure(candidate, "Helvetica-Oblique", size, w, h);
                } else {
                    w = 0.5f * size * static_cast<float>(candidate.size());
                }
                if (w > maxWidth && !lineText.empty()) {
                    out.push_back(lineText);
                    lineText = word;
                } else {
                    lineText = candidate;
                }
                if (sp == std::string::npos) break;
                pos = sp + 1;
            }
            out.push_back(lineText);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        return out;
    }

    int AlertButtonAt(float px, float py) const {
        for (size_t i = 0; i < alertButtons.size(); ++i) {
            if (alertButtons[i].Contains(px, py)) return static_cast<int>(i) + 1;
        }
        return 0;
    }

    void HandleAlertTouch(const TouchEvent& ev) {
        int at = AlertButtonAt(ev.x, ev.y);
        switch (ev.phase) {
            case TouchPhase::Began:
                alertPressed = at;
                break;
            case TouchPhase::Moved:
                break;
            case TouchPhase::Ended:
                if (alertPressed != 0 && at == alertPressed) {
                    alertPressed = 0;
                    self.AnswerAlert(at);
                }
                alertPressed = 0;
                break;
            case TouchPhase::Cancelled:
                alertPressed = 0;
                break;
        }
    }

    void OpenNextAlert() {
        if (alertOpen || queuedAlerts.empty()) return;
        alert = std::move(queuedAlerts.front());
        queuedAlerts.pop_front();
        alertOpen = true;
        DropTouch();
        BuildAlertPanel();
    }
};

// ---- Runtime

Runtime::Runtime(const Backend& backend) : impl_(std::make_unique<Impl>(*this, backend)) {
    Impl& s = *impl_;
    s.stage = std::make_shared<Group>();
    s.stage->isRoot = true;
    s.stage->name = "stage";
    s.sceneView = std::make_shared<Group>();
    s.sceneView->name = "sceneView";
    s.stage->Add(s.sceneView);
    s.timers.reserve(64);
    s.tweens.reserve(64);
}

Runtime::~Runtime() {
    Impl& s = *impl_;
    // Scenes go first while every service is still here; their destructors may call back.
    s.shuttingDown = true;
    s.pendingScenes.clear();
    s.leaving.root.reset();
    s.leaving.scene.reset();
    s.current.root.reset();
    s.current.scene.reset();
    s.timers.clear();
    s.tweens.clear();
    s.frameHandlers.Clear();
    s.touchListeners.Clear();
    s.tapListeners.Clear();
    s.shakeListeners.Clear();
    s.lowMemoryListeners.Clear();
    s.sceneView->Clear();
    s.stage->Clear();
}

ImageStore& Runtime::Images() const { return *impl_->backend.images; }
const TextMetrics& Runtime::Metrics() const { return *impl_->backend.text; }
Audio& Runtime::GetAudio() const { return *impl_->backend.audio; }
Files& Runtime::GetFiles() const { return *impl_->backend.files; }
Device& Runtime::GetDevice() const { return *impl_->backend.device; }
Random& Runtime::Rng() { return impl_->rng; }
void Runtime::Log(std::string_view line) { impl_->Log(line); }

Group& Runtime::Stage() { return *impl_->stage; }
Group& Runtime::SceneView() { return *impl_->sceneView; }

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
        img->texture = -1;
        impl_->MissingImage(file);
    }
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
void Runtime::SetPixelsPerPoint(double ppp) { impl_->pixelsPerPoint = ppp > 0 ? ppp : 1.0; }

int64_t Runtime::NowMs() const { return impl_->nowMs; }
uint64_t Runtime::Frame() const { return impl_->frame; }

void Runtime::Tick() {
    Impl& s = *impl_;
    ++s.frame;
    s.nowMs = static_cast<int64_t>(s.frame * 1000 / kTicksPerSecond);
    if (s.backend.device != nullptr) s.backend.device->OnTick(s.nowMs);
    if (s.backend.audio != nullptr) s.backend.audio->OnTick(s.nowMs);
    s.FireTimers();
    s.AdvanceTweens();
    s.StepTransition();
    s.frameHandlers.ForEach([&](std::function<void()>& fn) {
        s.Invoke([&] { fn(); });
        return false;
    });
    if (s.depth == 0) s.ProcessPendingScenes();
    if (s.alertLayer && s.stage->NumChildren() > 0 && s.stage->Children().back() != s.alertLayer)
        s.stage->ToFront(s.alertLayer.get());
}

void Runtime::AddFrameHandler(const std::string& name, std::function<void()> handler) {
    impl_->frameHandlers.Add(name, std::move(handler), impl_->ownerToken);
}
void Runtime::AddPersistentFrameHandler(const std::string& name, std::function<void()> handler) {
    impl_->frameHandlers.Add(name, std::move(handler), 0);
}
void Runtime::RemoveFrameHandler(const std::string& name) { impl_->frameHandlers.Remove(name); }
bool Runtime::HasFrameHandler(const std::string& name) const { return impl_->frameHandlers.Has(name); }

TimerId Runtime::After(double ms, std::function<void()> action) {
    Impl& s = *impl_;
    Timer t;
    t.id = s.nextTimerId++;
    t.due = static_cast<double>(s.nowMs) + (ms > 0 ? ms : 0);
    t.action = std::move(action);
    s.timers.push_back(std::move(t));
    return s.timers.back().id;
}

void Runtime::CancelTimer(TimerId id) {
    auto& timers = impl_->timers;
    for (size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].id == id) {
            timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

TweenId Runtime::To(const ObjectRef& target, const TweenSpec& motion, std::function<void()> onComplete) {
    if (!target) return 0;
    Impl& s = *impl_;
    Tween tw;
    tw.id = s.nextTweenId++;
    tw.target = target;
    tw.raw = target.get();
    tw.motion = motion;
    tw.createdMs = s.nowMs;
    tw.onComplete = std::move(onComplete);
    if (motion.delay <= 0) s.StartTween(tw, *target);
    s.tweens.push_back(std::move(tw));
    return s.tweens.back().id;
}

void Runtime::CancelTween(TweenId id) {
    Impl& s = *impl_;
    for (auto& tw : s.tweens) {
        if (tw.id == id && !tw.dead) {
            tw.dead = true;
            tw.onComplete = nullptr;
            s.tweensDirty = true;
        }
    }
    s.CompactTweens();
}

void Runtime::CancelTweensOf(const DisplayObject* target) {
    Impl& s = *impl_;
    for (auto& tw : s.tweens) {
        if (!tw.dead && tw.raw == target && !tw.target.expired()) {
            tw.dead = true;
            tw.onComplete = nullptr;
            s.tweensDirty = true;
        }
    }
    s.CompactTweens();
}

void Runtime::AddTouchListener(const std::string& name, TouchListener listener) {
    impl_->touchListeners.Add(name, std::move(listener), impl_->ownerToken);
}
void Runtime::RemoveTouchListener(const std::string& name) { impl_->touchListeners.Remove(name); }
void Runtime::AddTapListener(const std::string& name, TapListener listener) {
    impl_->tapListeners.Add(name, std::move(listener), impl_->ownerToken);
}
void Runtime::RemoveTapListener(const std::string& name) { impl_->tapListeners.Remove(name); }
void Runtime::AddShakeListener(const std::string& name, std::function<void(const ShakeEvent&)> listener) {
    impl_->shakeListeners.Add(name, std::move(listener), impl_->ownerToken);
}
void Runtime::RemoveShakeListener(const std::string& name) { impl_->shakeListeners.Remove(name); }
void Runtime::AddLowMemoryListener(const std::string& name, std::function<void()> listener) {
    impl_->lowMemoryListeners.Add(name, std::move(listener), impl_->ownerToken);
}
void Runtime::RemoveLowMemoryListener(const std::string& name) { impl_->lowMemoryListeners.Remove(name); }

void Runtime::SetFocus(DisplayObject* object) {
    if (object == nullptr) {
        impl_->focus.reset();
    } else {
        impl_->focus = object->weak_from_this();
    }
}

DisplayObject* Runtime::Focus() const { return impl_->focus.lock().get(); }

void Runtime::HandleTouch(TouchPhase phase, float px, float py, int id) {
    Impl& s = *impl_;
    auto& tr = s.track;
    if (phase == TouchPhase::Began) {
        if (tr.active && tr.id != id) return;  // a second finger: ignored
        tr = Impl::Track{};
        tr.active = true;
        tr.id = id;
        tr.xStart = px;
        tr.yStart = py;
        tr.startMs = s.nowMs;
        s.focus.reset();  // a capture lasts one touch
        tr.swallowed = s.transitioning;
    } else {
        if (!tr.active || tr.id != id) return;
        float dx = px - tr.xStart, dy = py - tr.yStart;
        tr.maxMove = std::max(tr.maxMove, std::sqrt(dx * dx + dy * dy));
    }
    const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    TouchEvent ev;
    ev.phase = phase;
    ev.x = px;
    ev.y = py;
    ev.xStart = tr.xStart;
    ev.yStart = tr.yStart;
    ev.id = id;

    if (s.alertOpen) {
        if (phase == TouchPhase::Began) tr.swallowed = true;  // a touch on the alert reaches no scene
        if (tr.swallowed) {
            if (ends) tr.active = false;
            s.HandleAlertTouch(ev);
            return;
        }
    }
    if (tr.swallowed || s.transitioning) {
        tr.swallowed = true;
        if (ends) tr.active = false;
        return;
    }
    int64_t duration = s.nowMs - tr.startMs;
    float moved = tr.maxMove;
    s.DispatchTouch(ev);
    if (ends) {
        // A scene change or an alert during the touch swallowed it: no tap reaches the new screen.
        const bool swallowed = s.track.swallowed;
        s.track.active = false;
        s.focus.reset();
        if (phase == TouchPhase::Ended && duration <= kTapMaxMs && moved <= kTapMaxMove && !swallowed &&
            !s.transitioning && !s.alertOpen)
            s.DispatchTap(px, py);
    }
}

void Runtime::HandleShake() {
    Impl& s = *impl_;
    ShakeEvent ev;
    s.shakeListeners.ForEach([&](std::function<void(const ShakeEvent&)>& fn) {
        s.Invoke([&] { fn(ev); });
        return false;
    });
}

void Runtime::HandleLowMemory() {
    Impl& s = *impl_;
    s.lowMemoryListeners.ForEach([&](std::function<void()>& fn) {
        s.Invoke([&] { fn(); });
        return false;
    });
}

namespace {
// Hidden objects count: a preloaded rig or a pose frame not shown yet must not be reloaded later.
void MarkTexturesInUse(const DisplayObject& object, std::vector<bool>& inUse) {
    auto mark = [&inUse](int id) {
        if (id < 0) return;
        if (static_cast<size_t>(id) >= inUse.size()) inUse.resize(static_cast<size_t>(id) + 1, false);
        inUse[static_cast<size_t>(id)] = true;
    };
    if (object.GetKind() == DisplayObject::Kind::Image) {
        mark(static_cast<const Image&>(object).texture);
    } else if (object.GetKind() == DisplayObject::Kind::Group) {
        const auto& group = static_cast<const Group&>(object);
        if (const Group::Mask* mask = group.GetMask()) mark(mask->texture);
        for (const ObjectRef& child : group.Children()) MarkTexturesInUse(*child, inUse);
    }
}
}  // namespace

void Runtime::ReleaseUnusedMemory() {
    if (impl_->backend.images == nullptr) return;
    std::vector<bool> inUse;
    MarkTexturesInUse(*impl_->stage, inUse);
    impl_->backend.images->ReleaseUnused(inUse);
}

void Runtime::RegisterScene(const std::string& name, SceneFactory factory) {
    impl_->factories[name] = std::move(factory);
}

bool Runtime::HasScene(const std::string& name) const { return impl_->factories.count(name) != 0; }

void Runtime::GotoScene(const std::string& name, Transition transition) {
    Impl& s = *impl_;
    if (s.shuttingDown) return;
    s.pendingScenes.push_back(Impl::SceneRequest{name, transition});
    if (s.depth == 0) s.ProcessPendingScenes();
}

const std::string& Runtime::CurrentSceneName() const {
    return impl_->current.scene ? impl_->current.name : impl_->emptyName;
}

Scene* Runtime::CurrentScene() const { return impl_->current.scene.get(); }
bool Runtime::IsTransitioning() const { return impl_->transitioning; }

void Runtime::ShowAlert(const std::string& title, const std::string& message,
                        std::vector<std::string> buttons, std::function<void(int button)> onClose) {
    Impl& s = *impl_;
    PendingAlert a;
    a.state.title = title;
    a.state.message = message;
    a.state.buttons = std::move(buttons);
    if (a.state.buttons.empty()) a.state.buttons.push_back("OK");  // an alert must be closable
    a.onClose = std::move(onClose);
    s.queuedAlerts.push_back(std::move(a));
    s.OpenNextAlert();
}

const AlertState* Runtime::CurrentAlert() const { return impl_->alertOpen ? &impl_->alert.state : nullptr; }

bool Runtime::AnswerAlert(int button) {
    Impl& s = *impl_;
    if (!s.alertOpen || button < 1 || button > static_cast<int>(s.alert.state.buttons.size())) return false;
    std::function<void(int)> onClose = std::move(s.alert.onClose);
    s.alert = PendingAlert{};
    s.alertOpen = false;
    if (s.alertLayer) s.alertLayer->RemoveSelf();
    s.alertLayer.reset();
    s.alertButtons.clear();
    if (onClose) s.Invoke([&] { onClose(button); });
    s.OpenNextAlert();
    return true;
}

}  // namespace bm
