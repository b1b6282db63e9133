/*
 * Checks the RectTransform helpers from both sides: the corner fetchers and short setters through
 * Lua, and the layout presets through C++ function pointers. The presets run on a rectangle whose
 * fields were first set to unusual values, so that what a preset resets and what it leaves alone
 * can both be seen.
 */
#include "engine/world/SceneObject.h"
#include "support/LuaTest.h"
#include "util/RectTransformExtension.h"

using namespace Engine;
using XFramework::Extension::RectTransformExtension;

namespace {

using Rects = Testing::LuaTest;

TEST_F(Rects, CornerFetchersFillOneSharedArray) {
    // Both fetchers write into one array, so a later fetch replaces what an earlier caller still
    // holds. The second rectangle, 20 by 40 around (100, 50), spans x 90 to 110 and y 30 to 70,
    // and "first" then reads those numbers. The order is bottom left, top left, top right, bottom
    // right. After the local fetch "first" holds a 2 by 4 rectangle around zero: x from -1, y up
    // to 2.
    Run(R"(
        local function rect(x, y, w, h)
            local t = Engine.SceneObject().transform
            t.sizeDelta = Engine.Vector2(w, h)
            t.position = Engine.Vector3(x, y, 0)
            return t
        end
        local first = rect(0, 0, 10, 10):FetchWorldCorners()
        local second = rect(100, 50, 20, 40):FetchWorldCorners()
        assert(first == second)
        local corners = {}
        for i = 1, 4 do corners[i] = {first[i].x, first[i].y} end
        same(corners, {{90, 30}, {90, 70}, {110, 70}, {110, 30}})
        same(#rect(100, 50, 2, 4):FetchLocalCorners(), 4)
        same({first[1].x, first[3].y}, {-1, 2})
    )");
}

TEST_F(Rects, EveryPresetAnchorsCentresAndFitsTheRectangleToItsAnchors) {
    using Preset = RectTransform& (*)(RectTransform&);
    // Anchors are fractions of the parent, with (0, 0) at the bottom left and (1, 1) at the top
    // right. Equal minimum and maximum pin the rectangle to a point, and differing ones stretch it
    // along that axis.
    const struct {
        Preset layout;
        Vector2 anchorMin;
        Vector2 anchorMax;
    } presets[] = {
        {&RectTransformExtension::LayoutNormal, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {&RectTransformExtension::LayoutTopLeft, {0, 1}, {0, 1}},
        {&RectTransformExtension::LayoutTopMiddle, {0.5f, 1}, {0.5f, 1}},
        {&RectTransformExtension::LayoutTopRight, {1, 1}, {1, 1}},
        {&RectTransformExtension::LayoutMiddleLeft, {0, 0.5f}, {0, 0.5f}},
        {&RectTransformExtension::LayoutMiddleRight, {1, 0.5f}, {1, 0.5f}},
        {&RectTransformExtension::LayoutBottomLeft, {0, 0}, {0, 0}},
        {&RectTransformExtension::LayoutBottomMiddle, {0.5f, 0}, {0.5f, 0}},
        {&RectTransformExtension::LayoutBottomRight, {1, 0}, {1, 0}},
        {&RectTransformExtension::LayoutStretchTop, {0, 1}, {1, 1}},
        {&RectTransformExtension::LayoutStretchBottom, {0, 0}, {1, 0}},
        {&RectTransformExtension::LayoutStretchLeft, {0, 0}, {0, 1}},
        {&RectTransformExtension::LayoutStretchRight, {1, 0}, {1, 1}},
        {&RectTransformExtension::LayoutStretch4, {0, 0}, {1, 1}},
        {&RectTransformExtension::LayoutStretchMiddleHorizontal, {0, 0.5f}, {1, 0.5f}},
        {&RectTransformExtension::LayoutStretchMiddleVertical, {0.5f, 0}, {0.5f, 1}},
        {&RectTransformExtension::LayoutUIRoot, {0, 0}, {1, 1}},
    };
    RectTransform& parent = SceneObject::Create("parent").rectTransform();
    parent.SetSizeDelta({200, 100});
    for (const auto& [layout, anchorMin, anchorMax] : presets) {
        RectTransform& rect = SceneObject::Create("rect", &parent).rectTransform();
        // None of these values is what a preset should leave behind, apart from the z of 7 and the
        // scale of 3, which must survive every preset but LayoutUIRoot.
        rect.SetAnchorMin({0.2f, 0.3f});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({30, 40});
        rect.SetAnchoredPosition3D({5, 6, 7});
        rect.SetLocalScale(Vector3(3));
        // LayoutUIRoot ends with the same anchors as LayoutStretch4 but also clears z and sets the
        // scale back to 1.
        const bool isRoot = layout == &RectTransformExtension::LayoutUIRoot;

        EXPECT_EQ(&layout(rect), &rect);
        EXPECT_EQ(rect.anchorMin(), anchorMin);
        EXPECT_EQ(rect.anchorMax(), anchorMax);
        EXPECT_EQ(rect.pivot(), Vector2(0.5f));
        EXPECT_EQ(rect.sizeDelta(), Vector2(0));
        EXPECT_EQ(rect.anchoredPosition3D(), Vector3(0, 0, isRoot ? 0 : 7));
        EXPECT_EQ(rect.localScale(), Vector3(isRoot ? 1 : 3));
        // With a size delta of zero the size is the parent's size times the anchor span. For
        // LayoutStretchTop that is (200, 100) * (1, 0) = (200, 0).
        EXPECT_EQ(rect.rect().size(), parent.rect().size() * (anchorMax - anchorMin));
    }
}

TEST_F(Rects, LuaReachesThreePresetsAndTheShortSetters) {
    // The Y and Z setters take three numbers but use just their own axis, so (1, 2, 3) becomes (1,
    // 8, 3) and then (1, 8, -1). SetSizeDelta likewise ignores its third number. The setters in
    // the loop return nothing and so cannot be chained, unlike SetSizeDelta, which returns the
    // transform.
    Run(R"(
        local r = Engine.SceneObject().transform
        assert(rawequal(r:LayoutNormal(), r) and rawequal(r:LayoutStretch4(), r) and rawequal(r:LayoutUIRoot(), r))
        fails("LayoutTopLeft: there is no such member", function() return r.LayoutTopLeft end)

        r:SetAnchoredPosition3D(1, 2, 3):SetAnchoredPosition3DY(7, 8, 9):SetAnchoredPosition3DZ(0, 0, -1)
        same({r:GetAnchoredPosition3D()}, {1, 8, -1})
        assert(rawequal(r:SetSizeDelta(4, 5, 6), r))
        same({r:GetSizeDelta()}, {4, 5})
        for set, get in pairs {SetOffsetMax = "offsetMax", SetOffsetMin = "offsetMin", SetPivot = "pivot",
                               SetAnchoredPosition = "anchoredPosition", SetAnchorMax = "anchorMax",
                               SetAnchorMin = "anchorMin"} do
            same(select("#", r[set](r, 0.25, 0.75)), 0)
            same({r[get].x, r[get].y}, {0.25, 0.75})
        end

        r.localRotation = Engine.Quaternion.Euler(0, 0, 30)
        r:ResetRect()
        same({{r:GetAnchoredPosition3D()}, {r:GetLocalScale()}, {r:GetLocalEulerAngle()}}, {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}})
    )");
}

}  // namespace
