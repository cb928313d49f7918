/*
 * Follows one finger at a time from Began to its end and decides who hears of it. HandleTouch
 * keeps the finger's history in track_ and gives each event to an open alert, to nobody, or to
 * DispatchTouch; a short, still touch then goes on to DispatchTap. Both dispatchers ask the
 * listening objects under the point first, then the screen-wide listeners. Listeners can change
 * the capture, the track and the scene, so these are read again after the calls.
 */
#include "platform/InputRouter.h"

#include <algorithm>
#include <cmath>

#include "platform/Alert.h"

namespace bm {

namespace {

// A tap is a touch that ends within this time and never strays further than this from its start.
constexpr int64_t kTapMaxMs = 350;
constexpr float kTapMaxMove = kTapTolerance;

// Each candidate is tested by its own screen bounds, so no transform is carried down.
void CollectHits(const Group& group, float px, float py, bool taps, std::vector<ObjectRef>& out) {
    // Goes from the last child to the first and puts a group's descendants in before the group
    // itself; this is the order in which listeners are asked.
    const auto& children = group.Children();
    for (size_t i = children.size(); i-- > 0;) {
        const ObjectRef& child = children[i];
        // Skipping a hidden group skips its whole subtree too.
        if (!child->visible) continue;
        if (child->GetKind() == DisplayObject::Kind::Group) {
            CollectHits(static_cast<const Group&>(*child), px, py, taps, out);
        }
        const bool listens =
            taps ? static_cast<bool>(child->tapListener) : static_cast<bool>(child->touchListener);
        if (!listens) continue;
        if (child->ScreenBounds().Contains(px, py)) out.push_back(child);
    }
}

}  // namespace

InputRouter::InputRouter(Group& stage, Scheduler& scheduler, Alerts& alerts,
                         std::function<bool()> transitioning)
    : stage_(stage), scheduler_(scheduler), alerts_(alerts), transitioning_(std::move(transitioning)) {}

void InputRouter::SetFocus(DisplayObject* object) {
    if (object == nullptr) {
        focus_.reset();
    } else {
        // Held weakly, so a capture never keeps an object alive; once the object dies,
        // DispatchTouch goes back to hit testing.
        focus_ = object->weak_from_this();
    }
}

void InputRouter::DropTouch() {
    focus_.reset();
    // HandleTouch reads this flag again after its listeners ran, so a drop from inside a listener
    // also stops the tap.
    if (track_.active) track_.swallowed = true;
}

void InputRouter::HandleTouch(TouchPhase phase, float px, float py, int id, int64_t nowMs) {
    auto& tr = track_;
    if (phase == TouchPhase::Began) {
        if (tr.active && tr.id != id) return;  // a second finger: ignored
        tr = Track{};
        tr.active = true;
        tr.id = id;
        tr.xStart = px;
        tr.yStart = py;
        tr.startMs = nowMs;
        focus_.reset();  // a capture lasts one touch
        tr.swallowed = transitioning_();
    } else {
        if (!tr.active || tr.id != id) return;
        const float dx = px - tr.xStart, dy = py - tr.yStart;
        // Keeps the farthest distance, not the last: a finger that goes 30 points away and comes
        // back still counts as moved 30, so it makes no tap.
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

    if (alerts_.IsOpen()) {
        if (phase == TouchPhase::Began) tr.swallowed = true;  // a touch on the alert reaches no scene
        // A touch that began before the alert opened and was not swallowed falls through to the
        // checks below instead of going to the alert.
        if (tr.swallowed) {
            if (ends) tr.active = false;
            alerts_.HandleTouch(ev);
            return;
        }
    }
    if (tr.swallowed || transitioning_()) {
        // Stays set until the next Began, so a touch that meets a transition remains dead even if
        // the transition ends first.
        tr.swallowed = true;
        if (ends) tr.active = false;
        return;
    }
    const int64_t duration = nowMs - tr.startMs;
    const float moved = tr.maxMove;
    DispatchTouch(ev);
    if (ends) {
        // A scene change or an alert during the touch swallowed it: no tap reaches the new screen.
        const bool swallowed = track_.swallowed;
        track_.active = false;
        focus_.reset();
        // The limits are inclusive: 350 ms and 10 points still make a tap, 351 ms does not.
        if (phase == TouchPhase::Ended && duration <= kTapMaxMs && moved <= kTapMaxMove && !swallowed &&
            !transitioning_() && !alerts_.IsOpen())
            DispatchTap(px, py);
    }
}

void InputRouter::DispatchTouch(TouchEvent ev) {
    if (ev.phase != TouchPhase::Began) {
        // The capturing object gets the event wherever the finger is, and nobody else does, even
        // when it has no listener or its listener returns false.
        if (std::shared_ptr<DisplayObject> f = focus_.lock()) {
            if (f->touchListener) {
                ev.target = f.get();
                scheduler_.Invoke([&] { f->touchListener(ev); });
            }
            return;
        }
        focus_.reset();
    }
    std::vector<ObjectRef> local;
    // A listener may cause another dispatch while hitScratch_ is being walked; the inner one then
    // uses its own vector, and only the outer one releases the flag.
    const bool useScratch = !hitScratchInUse_;
    std::vector<ObjectRef>& hits = useScratch ? hitScratch_ : local;
    hitScratchInUse_ = true;
    hits.clear();
    if (stage_.visible) CollectHits(stage_, ev.x, ev.y, false, hits);
    bool handled = false;
    for (size_t i = 0; i < hits.size() && !handled; ++i) {
        // This copy of the reference keeps the object alive while its own listener runs.
        ObjectRef obj = hits[i];
        if (!obj->IsShown() || !obj->touchListener) continue;  // an earlier listener removed it
        ev.target = obj.get();
        scheduler_.Invoke([&] { handled = obj->touchListener(ev); });
    }
    hits.clear();  // drop the references: removed objects die now
    if (useScratch) hitScratchInUse_ = false;
    if (handled) return;
    ev.target = nullptr;
    touchListeners_.ForEach([&](TouchFn& fn, OwnerId owner) {
        bool wideHandled = false;
        scheduler_.Invoke(owner, [&] { wideHandled = fn(ev); });
        return wideHandled;
    });
}

void InputRouter::DispatchTap(float px, float py) {
    TapEvent ev{px, py, nullptr};
    std::vector<ObjectRef> hits;
    // Hits are collected afresh at the point where the touch ended, by tapListener; an object that
    // handled the touch does not hold back the tap.
    if (stage_.visible) CollectHits(stage_, px, py, true, hits);
    for (const ObjectRef& obj : hits) {
        if (!obj->IsShown() || !obj->tapListener) continue;
        ev.target = obj.get();
        bool handled = false;
        scheduler_.Invoke([&] { handled = obj->tapListener(ev); });
        if (handled) return;
    }
    ev.target = nullptr;
    tapListeners_.ForEach([&](TapFn& fn, OwnerId owner) {
        bool handled = false;
        scheduler_.Invoke(owner, [&] { handled = fn(ev); });
        return handled;
    });
}

void InputRouter::HandleShake() {
    ShakeEvent ev;
    shakeListeners_.ForEach([&](ShakeFn& fn, OwnerId owner) {
        scheduler_.Invoke(owner, [&] { fn(ev); });
        return false;
    });
}

void InputRouter::Clear() {
    // Only the screen-wide lists are emptied; the track and the capture stay as they are.
    touchListeners_.Clear();
    tapListeners_.Clear();
    shakeListeners_.Clear();
}

}  // namespace bm
