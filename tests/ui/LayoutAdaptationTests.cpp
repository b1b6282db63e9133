/*
 * Checks the components that fit interface elements to their surroundings: sorting depth, text
 * boxes, a looping grid, a panel that is dragged and resized, and a tool that binds language keys.
 * Each fixture builds a small tree with round sizes so that the results can be worked out by hand.
 * Most components act when a frame is stepped, so the tests set fields first and then step;
 * UpdateDepth, the pointer handlers and BindKey are called directly and act at once. The last test
 * reaches the depth, window animation and language components from Lua.
 */
#include <cmath>
#include <limits>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "support/LuaTest.h"
#include "ui/LocalizationPrefabTool.h"
#include "ui/LoopGridLayoutGroup.h"
#include "ui/PointerDragDragUIToResize.h"
#include "ui/TextFitters.h"
#include "ui/UIDepth.h"

using namespace Engine;
using namespace XFramework;

namespace {

class Depth : public testing::Test {
protected:
    // Two canvases lie above the window: the outer one has order 100 and a name that starts with
    // UI, the nearer one has order 7 and another name. The sum in a result therefore shows which
    // of them was used.
    Depth() : root(SceneObject::Create("UIRoot")) {
        root.AddComponent<Canvas>().SetSortingOrder(100);
        SceneObject& inner = SceneObject::Create("Inner", &root.transform());
        inner.AddComponent<Canvas>().SetSortingOrder(7);
        window = &SceneObject::Create("window", &inner.transform());
    }

    SceneObject& root;
    SceneObject* window;
};

TEST_F(Depth, InUiModeTheObjectGetsACanvasSortedAboveTheUiRoot) {
    auto& depth = window->AddComponent<UIDepth>();
    // The fields are set after the component is added but before the first frame, which is when it
    // applies them: 100 + 3 gives 103.
    depth.order = 3;
    depth.isUI = true;
    depth.interactable = true;
    Testing::StepFrames();
    const Canvas* own = window->GetComponent<Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->overrideSorting());
    EXPECT_EQ(own->sortingOrder(), 103) << "the nearest canvas named UI..., not the inner one";
    EXPECT_NE(window->GetComponent<GraphicRaycaster>(), nullptr);
}

TEST_F(Depth, OtherwiseTheRenderersBelowAreSortedLeavingItsOwnWhenAsked) {
    auto& own = window->AddComponent<SpriteRenderer>();
    auto& below = SceneObject::Create("below", &window->transform()).AddComponent<SpriteRenderer>();
    auto& depth = window->AddComponent<UIDepth>();
    depth.includeSelf = false;
    depth.isAnima2D = false;
    Testing::StepFrames();
    // The object's own renderer keeps 0 because includeSelf is off. The one below gets the root's
    // 100 plus the default order of 1.
    EXPECT_EQ(own.sortingOrder, 0);
    EXPECT_EQ(below.sortingOrder, 101);

    depth.includeSelf = true;
    depth.order = 5;
    // A canvas passed in is used in place of the search for the UI root, so the sum is the inner
    // canvas's 7 plus 5.
    depth.UpdateDepth(window->transform().parent()->GetComponent<Canvas>());
    EXPECT_EQ(own.sortingOrder, 12);
    EXPECT_EQ(below.sortingOrder, 12);

    depth.isAnima2D = true;
    // Without an argument the UI root is looked up again, which gives 100 + 5.
    depth.UpdateDepth();
    EXPECT_EQ(below.sortingOrder, 105);
    EXPECT_EQ(Testing::TakeErrors().size(), 2u) << "the count of sprite renderers and the root's order";

    // Orders at the ends of the integers stay there rather than wrapping to the other end.
    depth.isAnima2D = false;
    // The largest integer plus the root's 100 does not fit, so the result stops at the largest.
    // The smallest plus the inner canvas's 7 does fit and is kept exactly.
    depth.order = std::numeric_limits<int32_t>::max();
    depth.UpdateDepth();
    EXPECT_EQ(below.sortingOrder, std::numeric_limits<int>::max());
    depth.order = std::numeric_limits<int32_t>::min();
    depth.UpdateDepth(window->transform().parent()->GetComponent<Canvas>());
    EXPECT_EQ(below.sortingOrder, std::numeric_limits<int>::min() + 7);
}

TEST(DepthWithoutCanvas, ItLogsAndChangesNothing) {
    // The name starts with UI but there is no canvas on it, so it does not count as a root. The
    // object gets no canvas of its own either, although isUI is set.
    SceneObject& object = SceneObject::Create("UIThing");
    auto& renderer = object.AddComponent<SpriteRenderer>();
    object.AddComponent<UIDepth>().isUI = true;
    Testing::StepFrames();
    EXPECT_EQ(Testing::TakeErrors(), std::vector<std::string>{"root canvas not found."});
    EXPECT_EQ(object.GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(renderer.sortingOrder, 0);
}

class TextBoxes : public Testing::UiTest {};

TEST_F(TextBoxes, ABoxTakesLinesForItsTextEveryFifthFrame) {
    Text& text = Add<Text>("text", {0, 0, 10, 10});
    auto& adapt = text.sceneObject().AddComponent<TextBoxSizeAdapt>();
    // Four frames leave the box as it was, and the fifth resizes it.
    Testing::StepFrames(4);
    EXPECT_EQ(text.rectTransform().sizeDelta(), Vector2(10, 10));
    Testing::StepFrames();
    // The width is fixed at 530 and each line is 36 high. An empty text gives 0 full widths plus 2
    // lines, so 72.
    EXPECT_EQ(text.rectTransform().sizeDelta(), Vector2(530, 72)) << "an empty text leaves a line to spare";
    EXPECT_EQ(adapt.nm, 0);

    text.SetText(std::string(300, 'W'));
    text.SetFontSize(30);
    Testing::StepFrames(5);
    // A preferred width of 1100, for example, holds two full widths of 530, so the box gets 2 + 2
    // = 4 lines and a height of 144.
    const float lines = std::floor(text.preferredWidth() / 530) + 2;
    // Makes sure the text is wider than one line; otherwise the height would be the same 72 as
    // before.
    ASSERT_GT(lines, 2);
    EXPECT_EQ(text.rectTransform().sizeDelta(), Vector2(530, 36 * lines));
}

TEST_F(TextBoxes, AnImageFitsItsHeightToTheTextLateInTheFrame) {
    Text& text = Add<Text>("text", {0, 0, 200, 10});
    text.SetText("one\ntwo\nthree");
    Image& image = Add<Image>("back", {0, 0, 300, 20});
    auto& fit = image.sceneObject().AddComponent<ImageFit>();
    Testing::StepFrames();
    EXPECT_EQ(image.rectTransform().sizeDelta(), Vector2(300, 20)) << "without a text it stays";
    fit.m_Text = &text;
    Testing::StepFrames();
    // The image started 20 high. A text higher than 30 makes the fitted height more than 40, so a
    // match cannot be left over from the start.
    ASSERT_GT(text.preferredHeight(), 30);
    // The image keeps its own width and takes the text's preferred height plus 10.
    EXPECT_EQ(image.rectTransform().sizeDelta(), Vector2(300, text.preferredHeight() + 10));
}

// Two fixed columns of 100 x 50 cells, 10 apart across and 5 down.
class LoopGrid : public Testing::UiTest {
protected:
    LoopGrid() : grid(Add<LoopGridLayoutGroup>("grid", {-200, -200, 400, 400})) {
        grid.SetCellSize({100, 50});
        grid.SetSpacing({10, 5});
        grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        grid.SetConstraintCount(2);
        for (int i = 0; i < 3; ++i) children.push_back(&Add<Image>("cell", {0, 0, 10, 10}, &grid.transform()));
        // One child is inactive so that the tests can show it still takes a cell.
        children[1]->sceneObject().SetActive(false);
    }

    // Positions are compared as differences between children, so the tests do not depend on where
    // the grid puts its first cell.
    Vector2 At(int child) const { return children[size_t(child)]->rectTransform().anchoredPosition(); }

    LoopGridLayoutGroup& grid;
    std::vector<Image*> children;
};

TEST_F(LoopGrid, MaxCountSizesTheGridForAllItsCellsAndStartIndexShiftsTheChildren) {
    grid.SetMaxCount(10);
    Testing::StepFrames();
    EXPECT_EQ(grid.GetCellCout(), 10);
    // Ten cells in two columns make five rows. Each takes 50 + 5, and the last needs no gap after
    // it, so the height is 270, although there are just three children.
    EXPECT_EQ(grid.rectTransform().sizeDelta().y, 5 * 55 - 5) << "five rows of two";
    EXPECT_EQ(At(1) - At(0), Vector2(110, 0)) << "inactive children take their cells too";
    EXPECT_EQ(At(2) - At(0), Vector2(0, -55));
    EXPECT_EQ(children[1]->rectTransform().sizeDelta(), Vector2(100, 50));
    const Vector2 first = At(0);

    // The start index counts from 1. Cell 4 is the second column of the second row, one step of
    // 110 across and 55 down; the next child takes cell 5, the first column of the third row.
    grid.SetStartIndex(4);
    Testing::StepFrames();
    EXPECT_EQ(At(0) - first, Vector2(110, -55)) << "the first child takes the fourth cell";
    EXPECT_EQ(At(1) - first, Vector2(0, -110));

    // A maximum of 0 means that the children are counted instead, the inactive one included: three
    // cells in two rows, 105 high.
    grid.SetMaxCount(0);
    Testing::StepFrames();
    EXPECT_EQ(grid.GetCellCout(), 3);
    EXPECT_EQ(grid.rectTransform().sizeDelta().y, 2 * 55 - 5);
}

TEST_F(LoopGrid, AFlexibleGridFitsColumnsToItsWidthAndAGridWithoutCellsStaysFinite) {
    grid.SetConstraint(GridLayoutGroup::Constraint::Flexible);
    // Two columns need 100 + 10 + 100 = 210, which fits in 250; a third would need 320.
    grid.rectTransform().SetSizeDelta({250, 400});
    Testing::StepFrames();
    EXPECT_EQ(grid.rectTransform().sizeDelta().y, 2 * 55 - 5) << "two columns fit, so three cells take two rows";

    for (Image* child : children) Destroy(child->sceneObject());
    // With cell size and spacing both 0, one step along the grid is 0 as well. Dividing the width
    // by it would give infinity or no number, and that must not reach the sizes.
    grid.SetCellSize({0, 0});
    grid.SetSpacing({0, 0});
    grid.SetStartAxis(GridLayoutGroup::Axis::Vertical);
    Testing::StepFrames(2);
    EXPECT_EQ(grid.GetCellCout(), 0);
    for (const int axis : {0, 1}) {
        const LayoutSize size = grid.MeasureLayout(axis);
        EXPECT_TRUE(std::isfinite(size.min) && std::isfinite(size.preferred)) << axis;
        EXPECT_TRUE(std::isfinite(grid.rectTransform().sizeDelta()[axis])) << axis;
    }
}

// A 300 x 225 panel in the middle of a container the size of the screen.
class DragPanel : public Testing::UiTest {
protected:
    DragPanel()
        : container(Add<Image>("container", {-270, -480, 540, 960})),
          panel(Add<PointerDragDragUIToResize>("panel", {-150, -112.5f, 300, 225})),
          hole(Add<Image>("hole", {-150, -112.5f, 300, 225})),
          handle(SceneObject::Create("imgDrag", &panel.transform())),
          corner(SceneObject::Create("imgDrag1", &panel.transform())) {
        for (RectTransform* rect : {&container.rectTransform(), &panel.rectTransform(), &hole.rectTransform()}) {
            // With pivots and positions in the middle, the panel's position on the screen is (270,
            // 480), which the numbers in the tests below start from.
            rect->SetPivot({0.5f, 0.5f});
            rect->SetAnchoredPosition({0, 0});
        }
        panel.container = &container.rectTransform();
        panel.holeRectTransform = &hole.rectTransform();
        // A frame is stepped so that the panel has started before the first press.
        Testing::StepFrames();
    }

    void Press(SceneObject& on, Vector2 at) {
        // The hovered object decides what a drag does: imgDrag moves the panel and imgDrag1
        // resizes it. OnDrag gets the same event with a new position.
        event->hovered = {&on};
        event->position = at;
        panel.OnPointerDown(*event);
    }
    void DragTo(Vector2 at) {
        event->position = at;
        panel.OnDrag(*event);
    }

    Image& container;
    PointerDragDragUIToResize& panel;
    Image& hole;
    SceneObject& handle;
    SceneObject& corner;
    Ref<PointerEvent> event = New<PointerEvent>();
};

TEST_F(DragPanel, ResizingKeepsFourToThreeAndStopsAtTheLimits) {
    Press(corner, {400, 400});
    EXPECT_FALSE(panel.isMove);
    EXPECT_FALSE(panel.isUpLeft) << "pressed right of and below the middle";
    DragTo({450, 400});
    // 50 to the right makes the width 300 + 50, and the height follows as three quarters of it,
    // 262.5. The width is held between 50 and 500, and the height keeps the ratio at both ends.
    EXPECT_EQ(panel.rectTransform().sizeDelta(), Vector2(350, 262.5f));
    DragTo({800, 400});
    EXPECT_EQ(panel.rectTransform().sizeDelta(), Vector2(500, 375));
    EXPECT_EQ(hole.rectTransform().sizeDelta(), Vector2(500, 375));
    DragTo({0, 400});
    EXPECT_EQ(panel.rectTransform().sizeDelta(), Vector2(50, 37.5f));

    // Pressed at the top left, a drag to the left grows it.
    Press(corner, {150, 550});
    EXPECT_TRUE(panel.isUpLeft);
    DragTo({100, 550});
    EXPECT_EQ(panel.rectTransform().sizeDelta(), Vector2(100, 75));
}

TEST_F(DragPanel, MovingKeepsThePanelAndItsHoleInsideTheLimits) {
    Press(handle, {280, 490});
    EXPECT_TRUE(panel.isMove);
    // The offset is the panel's position less the pointer's, 270 - 280 and 480 - 490. Adding it
    // during a drag keeps the panel from jumping to the pointer.
    EXPECT_EQ(panel.offset, Vector3(-10, -10, 0));
    // The limits are worked out on a tenth of each size.
    EXPECT_FLOAT_EQ(panel.minX, 258);
    EXPECT_FLOAT_EQ(panel.maxX, 282);
    EXPECT_FLOAT_EQ(panel.minY, 443.25f);
    EXPECT_FLOAT_EQ(panel.maxY, 516.75f);

    // The pointer at (285, 480) plus the offset of -10 gives (275, 470), which is inside the
    // limits and is kept as it is.
    DragTo({285, 480});
    EXPECT_EQ(panel.transform().position(), Vector3(275, 470, 0));
    DragTo({1000, -1000});
    EXPECT_EQ(panel.transform().position(), Vector3(282, 443.25f, 0));
    EXPECT_EQ(hole.transform().position(), Vector3(282, 443.25f, 0));
    // The limits hold x and y; z is passed through unchanged.
    EXPECT_EQ(panel.DragRangeLimit({0, 1000, 7}), Vector3(258, 516.75f, 7));

    // Any other object pressed keeps the mode; without a hole the drag does nothing.
    Press(container.sceneObject(), {280, 490});
    EXPECT_TRUE(panel.isMove);
    panel.holeRectTransform = nullptr;
    DragTo({260, 450});
    EXPECT_EQ(panel.transform().position(), Vector3(282, 443.25f, 0));
}

TEST_F(DragPanel, LocalizationToolsTellTheKindOfElement) {
    auto& onImage = hole.sceneObject().AddComponent<LocalizationPrefabTool>();
    // BindKey stores the key and sets the type from the element it finds on the object: 2 for an
    // image here, 1 for a text in the Lua test.
    EXPECT_TRUE(onImage.BindKey(12));
    EXPECT_EQ(onImage.type, 2);
    EXPECT_EQ(onImage.languageKey, 12);
    EXPECT_EQ(onImage.mImage(), &hole);
    EXPECT_EQ(onImage.mText(), nullptr);

    auto& bare = handle.AddComponent<LocalizationPrefabTool>();
    // A value that stands for neither an image nor a text here, so the check below can tell that
    // BindKey left the type alone.
    bare.type = 9;
    EXPECT_FALSE(bare.BindKey(0));
    EXPECT_EQ(bare.type, 9) << "an object without an element keeps its kind";
}

class AdaptersInLua : public Testing::LuaTest {};

TEST_F(AdaptersInLua, ScriptsReachDepthWindowsAndLocalizationTools) {
    // UpdateDepth works at once, so the order of 40 + 2 can be read without stepping a frame.
    // AddComponentSafe returns the canvas that is already there and adds a raycaster only because
    // the object has none. PlayOpen without an animator raises an error that names it, while the
    // open and close events work without one. SetInactive hands back the same object, so calls can
    // be chained.
    Run(R"(
        local root = Engine.SceneObject("UIRoot")
        root:AddComponent(Engine.Canvas).sortingOrder = 40
        local object = Engine.SceneObject("window")
        object.transform.parent = root.transform
        local depth = object:AddComponent(XFramework.UIDepth)
        same({depth.order, depth.isUI, depth.interactable, depth.includeSelf, depth.isAnima2D},
             {1, false, false, true, false})
        depth.isUI = true
        depth.order = 2
        depth:UpdateDepth()
        same(object:GetComponent(Engine.Canvas).sortingOrder, 42)
        assert(depth:AddComponentSafe(Engine.Canvas) == object:GetComponent(Engine.Canvas))
        local raycaster = depth:AddComponentSafe(Engine.GraphicRaycaster)
        assert(raycaster ~= nil and raycaster == object:GetComponent(Engine.GraphicRaycaster))

        local window = object:AddComponent(UIWindowAnimation)
        local heard = {}
        window.onOpen:AddListener(function() heard[#heard + 1] = "open" end)
        window.onClose:AddListener(function() heard[#heard + 1] = "close" end)
        window:OnOpenUI()
        window:OnCloseUI()
        same(heard, {"open", "close"})
        fails("animator", function() window:PlayOpen() end)
        assert(window.animator == nil)

        local label = Engine.SceneObject("label")
        local text = label:AddComponent(Engine.Text)
        local tool = label:AddComponent(LocalizationPrefabTool)
        same({tool:BindKey(7), tool.type, tool.languageKey}, {true, 1, 7})
        assert(tool.mText == text and tool.mImage == nil and tool.mRawImage == nil)
        tool.type = 3
        same(tool.type, 3)
        assert(rawequal(tool:SetInactive(), tool))
    )");
}

}  // namespace
