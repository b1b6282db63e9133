#pragma once

#include <array>

#include "engine/world/RectTransform.h"

namespace XFramework::Extension {

/// Layout presets and short setters of rect transforms for Lua and the UI code. The presets and the setters of the
/// anchored position give back the rectangle that they were called on.
class RectTransformExtension {
public:
    using RectTransform = Engine::RectTransform;
    using Corners = std::array<Engine::Vector3, 4>;

    /// What Lua sees of these, as methods of every rect transform.
    static void Describe(Engine::TypeBuilder<RectTransform>& type);

    // Each preset sets the anchors, a centred pivot, and zero offsets, size and anchored position: so a rectangle
    // anchored at a point ends with no size at that point, and a stretched one fills its anchors exactly.
    static RectTransform& LayoutNormal(RectTransform& rect);
    static RectTransform& LayoutTopLeft(RectTransform& rect);
    static RectTransform& LayoutTopMiddle(RectTransform& rect);
    static RectTransform& LayoutTopRight(RectTransform& rect);
    static RectTransform& LayoutMiddleLeft(RectTransform& rect);
    static RectTransform& LayoutMiddleRight(RectTransform& rect);
    static RectTransform& LayoutBottomLeft(RectTransform& rect);
    static RectTransform& LayoutBottomMiddle(RectTransform& rect);
    static RectTransform& LayoutBottomRight(RectTransform& rect);
    static RectTransform& LayoutStretchTop(RectTransform& rect);
    static RectTransform& LayoutStretchBottom(RectTransform& rect);
    static RectTransform& LayoutStretchLeft(RectTransform& rect);
    static RectTransform& LayoutStretchRight(RectTransform& rect);
    static RectTransform& LayoutStretch4(RectTransform& rect);
    static RectTransform& LayoutStretchMiddleHorizontal(RectTransform& rect);
    static RectTransform& LayoutStretchMiddleVertical(RectTransform& rect);
    /// Stretched over its parent, also with no depth, rotation or scale of its own.
    static RectTransform& LayoutUIRoot(RectTransform& rect);

    /// Bottom left, top left, top right, bottom right. Every call fills and returns the same array.
    static Corners& FetchLocalCorners(const RectTransform& rect);
    static Corners& FetchWorldCorners(const RectTransform& rect);

    // Each takes three numbers and sets only the component that it names.
    static RectTransform& SetAnchoredPosition3DX(RectTransform& rect, float x, float y, float z);
    static RectTransform& SetAnchoredPosition3DY(RectTransform& rect, float x, float y, float z);
    static RectTransform& SetAnchoredPosition3DZ(RectTransform& rect, float x, float y, float z);
    static RectTransform& SetAnchoredPosition3D(RectTransform& rect, float x, float y, float z);
    static void GetAnchoredPosition3D(const RectTransform& rect, float& x, float& y, float& z);

    /// The third number is ignored.
    static RectTransform& SetSizeDelta(RectTransform& rect, float x, float y, float z);
    static void GetSizeDelta(const RectTransform& rect, float& x, float& y);

    /// No anchored position, rotation or scale of its own.
    static RectTransform& ResetRect(RectTransform& rect);

    static void SetOffsetMax(RectTransform& rect, float x, float y) { rect.SetOffsetMax({x, y}); }
    static void SetOffsetMin(RectTransform& rect, float x, float y) { rect.SetOffsetMin({x, y}); }
    static void SetAnchoredPosition(RectTransform& rect, float x, float y) { rect.SetAnchoredPosition({x, y}); }
    static void SetAnchorMax(RectTransform& rect, float x, float y) { rect.SetAnchorMax({x, y}); }
    static void SetAnchorMin(RectTransform& rect, float x, float y) { rect.SetAnchorMin({x, y}); }
    static void SetPivot(RectTransform& rect, float x, float y) { rect.SetPivot({x, y}); }

private:
    static Corners s_corners;
};

}  // namespace XFramework::Extension
