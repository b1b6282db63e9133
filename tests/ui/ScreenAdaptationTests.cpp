/*
 * Checks the components that fit cameras, canvases and panels to the screen's size and safe area.
 * The tests set up Screen and a few objects and read what the components made of them, mostly
 * after a stepped frame; the last one draws a whole page and samples its pixels. SafeAreaCanvas
 * keeps its offset and its safe area in static members, so they outlive a single panel.
 */
#include "engine/base/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/LuaTest.h"
#include "support/Testing.h"
#include "ui/ScreenAdaptation.h"

using namespace Engine;
using namespace XFramework;

namespace {

TEST(CameraAdjusting, ATallerScreenWidensTheViewByItsExtraHeight) {
    struct Case {
        int width, height;
        float fieldOfView;
    };
    // What counts is the shape, not the size. At 1080 by 2400 the screen is 2400 / 1920 = 1.25
    // times as tall as the reference for the same width, so 60 becomes 60 * 1.25 = 75. 1440 by
    // 2560 has the reference's shape and 1920 by 1080 is wider, so both keep 60.
    for (const Case& c : {Case{1080, 2400, 75}, Case{1440, 2560, 60}, Case{1080, 1920, 60}, Case{1920, 1080, 60}}) {
        Screen::Resize(c.width, c.height);
        SceneObject& object = SceneObject::Create("camera");
        auto& camera = object.AddComponent<Camera>();
        camera.fieldOfView = 60;
        object.AddComponent<CameraAdjust>().referenceResolution = {1080, 1920};
        Testing::StepFrames();
        EXPECT_FLOAT_EQ(camera.fieldOfView, c.fieldOfView) << c.width << "x" << c.height;
        Destroy(object);
    }
}

TEST(CanvasBinding, TheCanvasGoesInFrontOfTheMainCamera) {
    // This camera is made first and isn't marked as main, so the binding can't pass by taking the
    // first camera it finds.
    SceneObject::Create("side").AddComponent<Camera>();
    auto& camera = SceneObject::Create("Main Camera").AddComponent<Camera>();
    camera.isMain = true;
    SceneObject& object = SceneObject::Create("canvas");
    auto& canvas = object.AddComponent<Canvas>();
    object.AddComponent<CanvasBindCamera>();
    // No frame has been stepped, so the mode and the camera must be set as soon as the component
    // is added.
    EXPECT_EQ(canvas.renderMode(), RenderMode::Camera);
    EXPECT_EQ(canvas.camera(), &camera);
}

TEST(ScalerMatching, AScreenWiderThanTheReferenceMatchesHeight) {
    struct Case {
        int width, height;
        float match;
    };
    // The reference is 540 / 960 = 0.5625 wide for its height. 1080 by 2400 is 0.45, narrower, so
    // match becomes 0 for the width; 1440 by 1080 is 1.33 and 600 by 960 is 0.625, both wider, so
    // it becomes 1 for the height. An equal shape counts as not wider.
    for (const Case& c : {Case{540, 960, 0}, Case{1080, 2400, 0}, Case{1440, 1080, 1}, Case{600, 960, 1}}) {
        Screen::Resize(c.width, c.height);
        SceneObject& object = SceneObject::Create("canvas");
        object.AddComponent<Canvas>();
        auto& scaler = object.AddComponent<CanvasScaler>();
        scaler.referenceResolution = {540, 960};
        // Starts between the two possible results, so that 0 as well as 1 has to be written by the
        // component.
        scaler.match = 0.5f;
        auto& adjust = object.AddComponent<CanvasScalerAdjust>();
        SceneObject& other = SceneObject::Create("other");
        auto& otherScaler = other.AddComponent<CanvasScaler>();
        otherScaler.referenceResolution = {540, 960};
        otherScaler.match = 0.5f;
        other.AddComponent<UI::CanvasScaleMatch>();
        Testing::StepFrames();
        // The scaler was never assigned here; the component finds the one on its own object.
        EXPECT_EQ(adjust.scaler.Get(), &scaler);
        EXPECT_EQ(scaler.match, c.match) << c.width << "x" << c.height;
        EXPECT_EQ(otherScaler.match, c.match) << c.width << "x" << c.height;
        Destroy(object);
        Destroy(other);
    }
}

class SafeArea : public testing::Test {
protected:
    SafeArea() {
        // The safe area leaves out the top 60 of the 2400 pixels, as y is counted from the bottom.
        Screen::Resize(1080, 2400, Rect{0, 0, 1080, 2340});
        SceneObject& canvasObject = SceneObject::Create("canvas");
        canvasObject.AddComponent<Canvas>();
        panel = &SceneObject::Create("panel", &canvasObject.transform()).AddComponent<SafeAreaCanvas>();
    }

    RectTransform& rect() const { return panel->rectTransform(); }

    SafeAreaCanvas* panel;
};

TEST_F(SafeArea, TheInsetsMoveEachEdgeOfTheSafeArea) {
    EXPECT_EQ(SafeAreaCanvas::safeArea, (Rect{0, 0, 1080, 2340})) << "until the first frame, the screen's own";
    // The four numbers are added to the left, right, top and bottom edge in that order: 0 + 20 =
    // 20, 1080 - 20 = 1060, 2340 - 30 = 2310 and 0 + 10 = 10. The anchors are these edges divided
    // by the screen's size.
    SafeAreaCanvas::safeOffset = {20, -20, -30, 10};
    Testing::StepFrames();
    EXPECT_EQ(rect().anchorMin(), Vector2(20.0f / 1080, 10.0f / 2400));
    EXPECT_EQ(rect().anchorMax(), Vector2(1060.0f / 1080, 2310.0f / 2400));
    // Once applied, this Rect holds the left, right, top and bottom edges, not a position and a
    // size.
    EXPECT_EQ(SafeAreaCanvas::safeArea, (Rect{20, 1060, 2310, 10}));
}

TEST_F(SafeArea, OnlyANewOffsetReanchorsThePanel) {
    Testing::StepFrames();
    EXPECT_EQ(rect().anchorMax(), Vector2(1, 2340.0f / 2400)) << "the first frame always applies";

    // Turning the device changes the safe area, which is not followed until the offset changes.
    Screen::Resize(1080, 2400, Rect{0, 60, 1080, 2340});
    // No change from the offset in force, so the next frame leaves the anchors alone although the
    // screen's safe area now starts at 60.
    SafeAreaCanvas::safeOffset = {0, 0, 0, 0};
    Testing::StepFrames();
    EXPECT_EQ(rect().anchorMin(), Vector2(0, 0));
    // The new offset makes the panel read the screen again: the bottom is 60 + 5 = 65, and the top
    // is 60 + 2340 = 2400, the full height, which gives an anchor of 1.
    SafeAreaCanvas::safeOffset = {0, 0, 0, 5};
    Testing::StepFrames();
    EXPECT_EQ(rect().anchorMin(), Vector2(0, 65.0f / 2400));
    EXPECT_EQ(rect().anchorMax(), Vector2(1, 1));
}

class SafeAreaInLua : public Testing::LuaTest {};

TEST_F(SafeAreaInLua, ScriptsChangeTheInsetsAndReadTheEdges) {
    Screen::Resize(1080, 2400, Rect{0, 0, 1080, 2340});
    // The first offset is applied by a stepped frame, the second by calling UpdateSafeArea without
    // one. The right edge, held in y, goes from 1080 to 1080 - 20 = 1060.
    Run(R"(
        local SafeAreaCanvas = XFramework.SafeAreaCanvas
        same({SafeAreaCanvas.IsEditorSimulatorView(), SafeAreaCanvas.IsEditorGameView()}, {false, false})
        local object = Engine.SceneObject("panel")
        local panel = object:AddComponent(SafeAreaCanvas)
        local offset = SafeAreaCanvas.safeOffset
        offset.x = 20
        SafeAreaCanvas.safeOffset = offset
        step()
        local area = SafeAreaCanvas.safeArea
        same({area.x, area.y, area.width, area.height}, {20, 1080, 2340, 0})
        same(panel.m_lastSafeOffset.x, 20)
        offset.y = -20
        SafeAreaCanvas.safeOffset = offset
        panel:UpdateSafeArea()
        same(SafeAreaCanvas.safeArea.y, 1060)
        assert(panel.m_panel ~= nil)
        assert(rawequal(panel:SetDontDestroy(), panel))
    )");
}

// A portrait page: a bar at the top and at the bottom of the safe area and a square in the middle, on a canvas that
// chooses its match by the screen.
class Page : public testing::Test {
protected:
    static constexpr Color32 Red{255, 0, 0, 255};
    static constexpr Color32 Blue{0, 0, 255, 255};
    static constexpr Color32 Green{0, 255, 0, 255};
    static constexpr Color32 Black{0, 0, 0, 255};

    static void Build() {
        SceneObject& root = SceneObject::Create("UIRoot");
        root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>().referenceResolution = {540, 960};
        root.AddComponent<UI::CanvasScaleMatch>();
        SceneObject& panel = SceneObject::Create("SafeArea", &root.transform());
        panel.AddComponent<SafeAreaCanvas>();
        // With a size delta of zero the panel spans exactly its anchors, which SafeAreaCanvas
        // sets.
        panel.transform().rectTransform().SetSizeDelta({0, 0});
        Bar(panel, "top", 1, {1, 0, 0, 1});
        Bar(panel, "bottom", 0, {0, 0, 1, 1});
        Image& square = SceneObject::Create("square", &panel.transform()).AddComponent<Image>();
        square.SetColor({0, 1, 0, 1});
        square.rectTransform().SetSizeDelta({200, 200});
    }

    // Stretches a bar over the panel's width at one edge, where 1 is the top and 0 the bottom. The
    // pivot sits at the same edge as the anchors, so the 80 units of height grow inwards and stay
    // within the panel.
    static void Bar(SceneObject& panel, const std::string& name, float edge, Color color) {
        Image& bar = SceneObject::Create(name, &panel.transform()).AddComponent<Image>();
        bar.SetColor(color);
        RectTransform& rect = bar.rectTransform();
        rect.SetAnchorMin({0, edge});
        rect.SetAnchorMax({1, edge});
        rect.SetPivot({0.5f, edge});
        rect.SetSizeDelta({0, 80});
        rect.SetAnchoredPosition({0, 0});
    }
};

TEST_F(Page, FitsThePortraitReferenceATallAndAWideScreen) {
    struct Case {
        int width, height;
        Rect safe;
        // Screen pixels for each unit of the canvas.
        float scale;
    };
    for (const Case& c : {Case{540, 960, {0, 0, 540, 960}, 1}, Case{1080, 2400, {0, 60, 1080, 2280}, 2},
                          Case{1440, 1080, {40, 0, 1360, 1080}, 1.125f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::Resize(c.width, c.height, c.safe);
        // The offset is static, so it is cleared to keep the expected edges those of the case's
        // own safe area.
        SafeAreaCanvas::safeOffset = {};
        Build();
        Testing::StepFrames();
        const Picture screen = Display::ReadPixels();
        // Pixels count from 0, so the last one inside lies one below the maximum: x 40 and width
        // 1360 end at 1399. The samples keep 2 pixels away from an edge, so rounding there doesn't
        // decide the result.
        const int left = int(c.safe.x), right = int(c.safe.xMax()) - 1;
        const int bottom = int(c.safe.y), top = int(c.safe.yMax()) - 1;
        const int bar = int(80 * c.scale);
        EXPECT_EQ(screen.At(left + 2, top - 2), Red);
        EXPECT_EQ(screen.At(right - 2, top - bar + 2), Red);
        EXPECT_EQ(screen.At(right - 2, top - bar - 2), Black);
        EXPECT_EQ(screen.At(left + 2, bottom + 2), Blue);
        EXPECT_EQ(screen.At(right - 2, bottom + bar - 2), Blue);
        if (c.safe.x > 0) {
            EXPECT_EQ(screen.At(left - 2, top - 2), Black) << "beside the safe area";
        }
        if (c.safe.y > 0) {
            EXPECT_EQ(screen.At(left + 2, bottom - 2), Black) << "below the safe area";
        }
        const Vector2 middle = c.safe.center();
        // Half of the 200 unit square is 100 units, which is 112 whole pixels at a scale of 1.125.
        const int half = int(100 * c.scale);
        EXPECT_EQ(screen.At(int(middle.x) - half + 2, int(middle.y) + half - 2), Green);
        EXPECT_EQ(screen.At(int(middle.x) + half + 2, int(middle.y)), Black);
        EXPECT_EQ(screen.At(int(middle.x), int(middle.y) - half - 2), Black);
        // The page is looked up by name, so this one has to be gone before the next case builds
        // another "UIRoot".
        Destroy(*SceneObject::Find("UIRoot"));
        Testing::StepFrames();
    }
}

}  // namespace
