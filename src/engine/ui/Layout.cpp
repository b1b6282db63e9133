/*
 * Collects the layouts that have changed and rebuilds each from its root, widths before heights.
 * `MarkLayoutDirty` climbs to the outermost object that arranges the marked one and queues it;
 * `RebuildDirtyLayouts` later drains that queue in rounds. `RebuildLayoutNow` skips the queue and
 * arranges from the given object down. All of them share one `LayoutQueue`.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/world/SceneObject.h"

namespace Engine {
namespace {

/// Layouts that keep marking each other go on in the next frame.
constexpr int MostRoundsPerFrame = 4;

// Two lists, so that marks made during a rebuild do not alter the one being walked.
struct LayoutQueue {
    std::vector<Ref<RectTransform>> marked;
    std::vector<Ref<RectTransform>> due;
    /// The layout being rebuilt, which its own results must not mark again.
    const RectTransform* rebuilding = nullptr;
    uint64_t rebuildCount = 0;
};

LayoutQueue& Queue() {
    static Immortal<LayoutQueue> queue;
    return *queue;
}

/// Keeps the wish of the highest priority, and the largest among equals.
struct Wish {
    // A negative or NaN wish returns before it touches the priority, so it cannot silence a lower
    // one. After 50 at priority 0, -1 at priority 1 changes nothing, 20 at priority 1 replaces the
    // 50, and 30 at priority 1 raises it to 30.
    void Offer(float wish, int wishPriority) {
        if (!(wish >= 0) || wishPriority < priority) return;
        value = wishPriority > priority ? wish : std::max(value, wish);
        priority = wishPriority;
    }

    float value = 0;
    int priority = std::numeric_limits<int>::min();
};

template <class T, class Visit>
void ForEachEnabled(const Transform& transform, Visit visit) {
    const std::vector<Ref<Component>>& components = transform.sceneObject().components();
    // Starts at the second component; the first is never visited.
    for (size_t i = 1; i < components.size(); ++i) {
        T* match = components[i].As<T>();
        if (match && components[i]->isActiveAndEnabled()) visit(*match);
    }
}

bool HasController(const Transform& transform, bool mustArrangeChildren) {
    bool found = false;
    ForEachEnabled<LayoutController>(transform, [&](const LayoutController& controller) {
        found = found || !mustArrangeChildren || controller.arrangesChildren();
    });
    return found;
}

// Stops at the first parent that does not arrange its children, so an object outside such a parent
// is its own root.
RectTransform& LayoutRoot(RectTransform& rect) {
    Transform* root = &rect;
    while (root->parent() && HasController(*root->parent(), true)) root = root->parent();
    return root->rectTransform();
}

// The object's own size comes first because its children are placed within it, and they in turn
// are visited once they have their length.
void Arrange(const Transform& transform, int axis) {
    FitOwnSize(transform.rectTransform(), axis);
    bool arrangedChildren = false;
    ForEachEnabled<LayoutController>(transform, [&](LayoutController& controller) {
        if (!controller.arrangesChildren()) return;
        controller.ArrangeLayout(axis);
        arrangedChildren = true;
    });
    for (int i = 0; arrangedChildren && i < transform.childCount(); ++i) Arrange(transform.GetChild(i), axis);
}

int Depth(const Transform& transform) { return transform.parent() ? Depth(*transform.parent()) + 1 : 0; }

/// Replaces each marked object by the root of its layout, once, with outer layouts first.
void ReduceToRoots(std::vector<Ref<RectTransform>>& rects) {
    // Empty references go first, as the next line dereferences the rest.
    std::erase_if(rects, [](const Ref<RectTransform>& rect) { return !rect; });
    for (Ref<RectTransform>& rect : rects) rect = LayoutRoot(*rect);
    // The identity breaks ties in depth, which puts equal references side by side, as
    // `std::unique` needs.
    std::ranges::sort(rects, {},
                      [](const Ref<RectTransform>& rect) { return std::pair(Depth(*rect), rect.identity()); });
    rects.erase(std::unique(rects.begin(), rects.end()), rects.end());
}

}  // namespace

LayoutSize MeasureLayout(const RectTransform& rect, int axis) {
    Wish min, preferred, flexible;
    ForEachEnabled<LayoutSource>(rect, [&](LayoutSource& source) {
        const LayoutSize size = source.MeasureLayout(axis);
        const int priority = source.layoutPriority();
        min.Offer(size.min, priority);
        preferred.Offer(size.preferred, priority);
        flexible.Offer(size.flexible, priority);
    });
    // A minimum of 40 with a preferred 25 gives 40 for both.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

void FitOwnSize(const RectTransform& rect, int axis) {
    ForEachEnabled<LayoutController>(rect, [&](LayoutController& controller) {
        if (!controller.arrangesChildren()) controller.ArrangeLayout(axis);
    });
}

void MarkLayoutDirty(RectTransform& rect) {
    LayoutQueue& queue = Queue();
    RectTransform& root = LayoutRoot(rect);
    if (&root == queue.rebuilding || !HasController(root, false)) return;
    // Catches only immediate repeats; `ReduceToRoots` removes the others.
    if (queue.marked.empty() || queue.marked.back() != &root) queue.marked.emplace_back(root);
}

void RebuildLayoutNow(RectTransform& rect) {
    LayoutQueue& queue = Queue();
    ++queue.rebuildCount;
    // The outer value is put back afterwards, so one rebuild can run inside another.
    const RectTransform* outer = std::exchange(queue.rebuilding, &rect);
    Guarded([&] {
        Arrange(rect, 0);
        Arrange(rect, 1);
    });
    queue.rebuilding = outer;
}

void RebuildDirtyLayouts() {
    LayoutQueue& queue = Queue();
    // A filled `due` means that a pass is under way, and a call from within it must not disturb
    // the list.
    if (!queue.due.empty()) return;
    for (int round = 0; round < MostRoundsPerFrame && !queue.marked.empty(); ++round) {
        std::swap(queue.marked, queue.due);
        ReduceToRoots(queue.due);
        for (const Ref<RectTransform>& root : queue.due) {
            // An earlier rebuild in this round may have removed the object or its controller.
            if (root && HasController(*root, false)) RebuildLayoutNow(*root);
        }
        queue.due.clear();
    }
}

uint64_t LayoutRebuildCount() { return Queue().rebuildCount; }

}  // namespace Engine
