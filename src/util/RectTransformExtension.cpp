/*
 * Places UI rectangles by named presets and sets or reads their parts as plain numbers, mainly for
 * Lua. A preset is a pair of anchors; `Layout` applies it and then clears offsets, size and
 * position, so the presets differ in their anchors alone. Most functions change the rectangle
 * passed in and keep nothing, but the corner functions share one static array.
 */
#include "util/RectTransformExtension.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework::Extension {
namespace {

using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

// Anchors are fractions of the parent's size, from (0, 0) at the bottom left to (1, 1) at the top
// right. Equal anchors pin the rectangle to a point; where they differ on an axis, it stretches
// along that axis.
struct Preset {
    Vector2 anchorMin;
    Vector2 anchorMax;
};

constexpr Preset Normal{{0.5f, 0.5f}, {0.5f, 0.5f}};
constexpr Preset TopLeft{{0, 1}, {0, 1}};
constexpr Preset TopMiddle{{0.5f, 1}, {0.5f, 1}};
constexpr Preset TopRight{{1, 1}, {1, 1}};
constexpr Preset MiddleLeft{{0, 0.5f}, {0, 0.5f}};
constexpr Preset MiddleRight{{1, 0.5f}, {1, 0.5f}};
constexpr Preset BottomLeft{{0, 0}, {0, 0}};
constexpr Preset BottomMiddle{{0.5f, 0}, {0.5f, 0}};
constexpr Preset BottomRight{{1, 0}, {1, 0}};
// From (0, 1) to (1, 1) the anchors span the whole width at the top edge, and with no size added
// the height is 0. The other edge presets work in the same way.
constexpr Preset StretchTop{{0, 1}, {1, 1}};
constexpr Preset StretchBottom{{0, 0}, {1, 0}};
constexpr Preset StretchLeft{{0, 0}, {0, 1}};
constexpr Preset StretchRight{{1, 0}, {1, 1}};
constexpr Preset Stretch4{{0, 0}, {1, 1}};
constexpr Preset StretchMiddleHorizontal{{0, 0.5f}, {1, 0.5f}};
constexpr Preset StretchMiddleVertical{{0.5f, 0}, {0.5f, 1}};

// The pivot is the same for every preset, also for corners: a rectangle pinned to the top left and
// then given a size grows evenly around that corner, half of it outside the parent.
constexpr Vector2 Centre{0.5f, 0.5f};

void Anchor(RectTransform& rect, const Preset& preset) {
    rect.SetAnchorMin(preset.anchorMin);
    rect.SetAnchorMax(preset.anchorMax);
    rect.SetPivot(Centre);
}

// The anchors come first, since the zeros that follow are measured from them. A zero size delta
// means no size beyond the anchors, not an empty rectangle: a stretched one still has the span
// between its anchors.
RectTransform& Layout(RectTransform& rect, const Preset& preset) {
    Anchor(rect, preset);
    rect.SetOffsets(Vector2(0), Vector2(0));
    rect.SetSizeDelta(Vector2(0));
    rect.SetAnchoredPosition(Vector2(0));
    return rect;
}

// `axis` is 0 for x, 1 for y and 2 for z. The whole position is read, changed in one component and
// written back: (1, 2, 3) with axis 1 and given (7, 8, 9) becomes (1, 8, 3).
RectTransform& SetAnchoredAxis(RectTransform& rect, int axis, Vector3 given) {
    Vector3 position = rect.anchoredPosition3D();
    position[axis] = given[axis];
    rect.SetAnchoredPosition3D(position);
    return rect;
}

}  // namespace

// Shared by the local and the world corners, so a reference from one call shows the values of the
// next. Copy the corners to keep them or to compare two rectangles.
RectTransformExtension::Corners RectTransformExtension::s_corners;

// Names here are what scripts call, so renaming one breaks its callers. The two getters are
// wrapped because the binding passes results as pointers, while the functions take references.
void RectTransformExtension::Describe(Engine::TypeBuilder<RectTransform>& type) {
    // Of the presets, Lua has only these three.
    type.Method("LayoutNormal", &LayoutNormal)
        .Method("LayoutStretch4", &LayoutStretch4)
        .Method("LayoutUIRoot", &LayoutUIRoot)
        .Method("FetchLocalCorners", &FetchLocalCorners)
        .Method("FetchWorldCorners", &FetchWorldCorners)
        .Method("SetAnchoredPosition3DX", &SetAnchoredPosition3DX)
        .Method("SetAnchoredPosition3DY", &SetAnchoredPosition3DY)
        .Method("SetAnchoredPosition3DZ", &SetAnchoredPosition3DZ)
        .Method("SetAnchoredPosition3D", &SetAnchoredPosition3D)
        .Method("GetAnchoredPosition3D", [](const RectTransform& rect, float* x, float* y,
                                            float* z) { GetAnchoredPosition3D(rect, *x, *y, *z); })
        .Method("SetSizeDelta", &SetSizeDelta)
        .Method("GetSizeDelta", [](const RectTransform& rect, float* x, float* y) { GetSizeDelta(rect, *x, *y); })
        .Method("ResetRect", &ResetRect)
        .Method("SetOffsetMax", &SetOffsetMax)
        .Method("SetOffsetMin", &SetOffsetMin)
        .Method("SetAnchoredPosition", &SetAnchoredPosition)
        .Method("SetAnchorMax", &SetAnchorMax)
        .Method("SetAnchorMin", &SetAnchorMin)
        .Method("SetPivot", &SetPivot);
}

// Both anchors and the pivot are at the centre, so a size set afterwards spreads evenly around the
// middle of the parent.
RectTransform& RectTransformExtension::LayoutNormal(RectTransform& rect) {
    Anchor(rect, Normal);
    rect.SetSizeDelta(Vector2(0));
    rect.SetAnchoredPosition(Vector2(0));
    return rect;
}

// In a parent 200 wide and 100 high, `TopRight` puts the centre of the rectangle at (200, 100)
// from the bottom left, and `StretchLeft` makes it 0 wide and 100 high along the left edge.
RectTransform& RectTransformExtension::LayoutTopLeft(RectTransform& rect) { return Layout(rect, TopLeft); }
RectTransform& RectTransformExtension::LayoutTopMiddle(RectTransform& rect) { return Layout(rect, TopMiddle); }
RectTransform& RectTransformExtension::LayoutTopRight(RectTransform& rect) { return Layout(rect, TopRight); }
RectTransform& RectTransformExtension::LayoutMiddleLeft(RectTransform& rect) { return Layout(rect, MiddleLeft); }
RectTransform& RectTransformExtension::LayoutMiddleRight(RectTransform& rect) { return Layout(rect, MiddleRight); }
RectTransform& RectTransformExtension::LayoutBottomLeft(RectTransform& rect) { return Layout(rect, BottomLeft); }
RectTransform& RectTransformExtension::LayoutBottomMiddle(RectTransform& rect) { return Layout(rect, BottomMiddle); }
RectTransform& RectTransformExtension::LayoutBottomRight(RectTransform& rect) { return Layout(rect, BottomRight); }
RectTransform& RectTransformExtension::LayoutStretchTop(RectTransform& rect) { return Layout(rect, StretchTop); }
RectTransform& RectTransformExtension::LayoutStretchBottom(RectTransform& rect) { return Layout(rect, StretchBottom); }
RectTransform& RectTransformExtension::LayoutStretchLeft(RectTransform& rect) { return Layout(rect, StretchLeft); }
RectTransform& RectTransformExtension::LayoutStretchRight(RectTransform& rect) { return Layout(rect, StretchRight); }
RectTransform& RectTransformExtension::LayoutStretch4(RectTransform& rect) { return Layout(rect, Stretch4); }
RectTransform& RectTransformExtension::LayoutStretchMiddleHorizontal(RectTransform& rect) {
    return Layout(rect, StretchMiddleHorizontal);
}
RectTransform& RectTransformExtension::LayoutStretchMiddleVertical(RectTransform& rect) {
    return Layout(rect, StretchMiddleVertical);
}

// `Layout` clears the position in two dimensions only; `ResetRect` then writes all three and
// clears rotation and scale, leaving anchors and size delta as set.
RectTransform& RectTransformExtension::LayoutUIRoot(RectTransform& rect) {
    Layout(rect, Stretch4);
    return ResetRect(rect);
}

RectTransformExtension::Corners& RectTransformExtension::FetchLocalCorners(const RectTransform& rect) {
    // The assignment fills the shared array and yields a reference to it, not to the temporary
    // result.
    return s_corners = rect.LocalCorners();
}

RectTransformExtension::Corners& RectTransformExtension::FetchWorldCorners(const RectTransform& rect) {
    return s_corners = rect.WorldCorners();
}

RectTransform& RectTransformExtension::SetAnchoredPosition3DX(RectTransform& rect, float x, float y, float z) {
    return SetAnchoredAxis(rect, 0, {x, y, z});
}
RectTransform& RectTransformExtension::SetAnchoredPosition3DY(RectTransform& rect, float x, float y, float z) {
    return SetAnchoredAxis(rect, 1, {x, y, z});
}
RectTransform& RectTransformExtension::SetAnchoredPosition3DZ(RectTransform& rect, float x, float y, float z) {
    return SetAnchoredAxis(rect, 2, {x, y, z});
}

RectTransform& RectTransformExtension::SetAnchoredPosition3D(RectTransform& rect, float x, float y, float z) {
    rect.SetAnchoredPosition3D({x, y, z});
    return rect;
}

void RectTransformExtension::GetAnchoredPosition3D(const RectTransform& rect, float& x, float& y, float& z) {
    const Vector3 position = rect.anchoredPosition3D();
    x = position.x;
    y = position.y;
    z = position.z;
}

RectTransform& RectTransformExtension::SetSizeDelta(RectTransform& rect, float x, float y, float) {
    rect.SetSizeDelta({x, y});
    return rect;
}

void RectTransformExtension::GetSizeDelta(const RectTransform& rect, float& x, float& y) {
    x = rect.sizeDelta().x;
    y = rect.sizeDelta().y;
}

// The neutral scale is 1, as 0 would collapse the rectangle. Anchors, pivot and size delta are not
// touched, so a stretched rectangle stays stretched.
RectTransform& RectTransformExtension::ResetRect(RectTransform& rect) {
    rect.SetAnchoredPosition3D(Vector3(0));
    rect.SetLocalRotation(Engine::Quaternion());
    rect.SetLocalScale(Vector3(1));
    return rect;
}

}  // namespace XFramework::Extension
