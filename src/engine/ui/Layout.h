#pragma once

#include "engine/world/RectTransform.h"

// Layout runs for the widths (axis 0) and then for the heights (axis 1): objects are measured from the leaves up, and
// arranged from the root down. It runs only for what has been marked.
namespace Engine {

/// The room that something asks for along one axis. A negative part expresses no wish.
struct LayoutSize {
    float min = -1;
    float preferred = -1;
    /// Its share of the room that is left once everything has its preferred length.
    float flexible = -1;

    bool operator==(const LayoutSize&) const = default;
};

/// A component that asks for room, such as a text or an image.
class LayoutSource {
public:
    /// The object has its final width by the time that its height is asked for.
    virtual LayoutSize MeasureLayout(int axis) = 0;
    /// Of an object's sources, those of the highest priority that express a wish decide.
    virtual int layoutPriority() const { return 0; }

protected:
    ~LayoutSource() = default;
};

/// A component that sizes its own object, or places its children.
class LayoutController {
public:
    virtual void ArrangeLayout(int axis) = 0;
    virtual bool arrangesChildren() const = 0;

protected:
    ~LayoutController() = default;
};

/// What the object's enabled sources ask for together; no part is negative.
LayoutSize MeasureLayout(const RectTransform& rect, int axis);

/// Lets the components that size the object itself do so now, for a parent that goes by that size.
void FitOwnSize(const RectTransform& rect, int axis);

/// Says that what the object asks for has changed. The layout that it takes part in, if any, is rebuilt before the
/// frame's meshes are.
void MarkLayoutDirty(RectTransform& rect);
/// Lays out the object, and what it arranges, at once.
void RebuildLayoutNow(RectTransform& rect);
/// Carries out every `MarkLayoutDirty` so far. The frame calls it.
void RebuildDirtyLayouts();

/// How many layouts have been rebuilt since the start.
uint64_t LayoutRebuildCount();

}  // namespace Engine
