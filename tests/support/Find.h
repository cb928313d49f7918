#pragma once
// The one walk over a display tree that the tests share: root and every object under it, depth first
// in drawing order (a group before its children, children back to front), with or without what is
// hidden, and the finders built on it.

#include <functional>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace bm::test {

/// What the walk leaves out, with everything under it.
enum class Hidden {
    Kept,       // nothing
    Invisible,  // an object whose visible is off
    Unseen,     // that, and an object whose alpha is 0
};

/// Calls visit on root and on each object under it in drawing order until visit returns true;
/// true when it did.
inline bool Walk(const DisplayObject& root, const std::function<bool(const DisplayObject&)>& visit,
                 Hidden hidden = Hidden::Kept) {
    if (hidden != Hidden::Kept && !root.visible) return false;
    if (hidden == Hidden::Unseen && root.alpha <= 0) return false;
    if (visit(root)) return true;
    if (const auto* group = dynamic_cast<const Group*>(&root))
        for (const ObjectRef& child : group->Children())
            if (Walk(*child, visit, hidden)) return true;
    return false;
}

/// The first object of the walk for which match holds, or nullptr.
inline const DisplayObject* Find(const DisplayObject& root,
                                 const std::function<bool(const DisplayObject&)>& match,
                                 Hidden hidden = Hidden::Kept) {
    const DisplayObject* found = nullptr;
    Walk(
        root, [&](const DisplayObject& object) { return match(object) ? (found = &object, true) : false; },
        hidden);
    return found;
}
inline DisplayObject* Find(DisplayObject& root, const std::function<bool(const DisplayObject&)>& match,
                           Hidden hidden = Hidden::Kept) {
    return const_cast<DisplayObject*>(Find(static_cast<const DisplayObject&>(root), match, hidden));
}

/// Every object of the walk of type T (Image, Text, Group, Line), in drawing order.
template <typename T>
std::vector<const T*> AllOf(const DisplayObject& root, Hidden hidden = Hidden::Kept) {
    std::vector<const T*> found;
    Walk(
        root,
        [&](const DisplayObject& object) {
            if (const auto* t = dynamic_cast<const T*>(&object)) found.push_back(t);
            return false;
        },
        hidden);
    return found;
}

/// The first object of that name, or nullptr.
inline DisplayObject* Named(DisplayObject& root, const std::string& name, Hidden hidden = Hidden::Kept) {
    return Find(
        root, [&](const DisplayObject& object) { return object.name == name; }, hidden);
}
/// The first text showing exactly that, or nullptr.
inline const Text* TextShowing(const DisplayObject& root, const std::string& text,
                               Hidden hidden = Hidden::Kept) {
    return static_cast<const Text*>(Find(
        root,
        [&](const DisplayObject& object) {
            const auto* t = dynamic_cast<const Text*>(&object);
            return t && t->GetText() == text;
        },
        hidden));
}

}  // namespace bm::test
