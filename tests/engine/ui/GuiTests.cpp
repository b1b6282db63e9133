/*
 * Runs immediate-mode GUI code through real frames and checks layout, pointer handling, drawing
 * and error handling. A test assigns its content to draw, which the fixture's listener calls in
 * every pass; clicks and drags then feed events through it, and results come back through captured
 * variables. GUI positions count down from the top left, while pixels read from the screen count
 * up from the bottom.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Display.h"
#include "engine/render/Sheet.h"
#include "engine/ui/GuiLayout.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

/// Runs `draw` as the GUI's content in every pass, and moves the pointer in the GUI's top-left pixels.
class GuiTest : public testing::Test, protected Testing::GuiPointer {
protected:
    // The listener calls through the member, so a test can replace draw after construction without
    // registering again. It captures this, so the destructor has to remove it before the fixture
    // goes away.
    GuiTest() : m_drawer([this] { draw(); }) { Gui::onGui().AddListener(m_drawer); }
    ~GuiTest() override { Gui::onGui().RemoveListener(m_drawer); }

    // Starts as a callable that does nothing, because calling an empty std::function throws.
    std::function<void()> draw = [] {};

private:
    Action m_drawer;
};

TEST_F(GuiTest, GroupsStackTheirControlsAndShareWhatIsLeftWithFlexibleSpace) {
    std::vector<Rect> placed;
    draw = [&] {
        Gui::Window(
            1, {10, 20, 300, 200},
            [&](int) {
                // The group's height of 55 is the title row's 35 plus the 20 of the tools, so the
                // next control starts at 4 + 55 = 59.
                GuiLayout::BeginVertical(nullptr, {.height = 55});
                GuiLayout::BeginHorizontal(nullptr, {.height = 35});
                GuiLayout::Space(3);
                const Rect title = GuiLayout::GetRect(50, 35);
                // Takes what the row has left, 296 - 3 - 50 - 35 = 208, and so pushes the close
                // button against the right padding.
                GuiLayout::FlexibleSpace();
                const Rect close = GuiLayout::GetRect(35, 35);
                GuiLayout::EndHorizontal();
                const Rect tools = GuiLayout::GetRect(0, 20, {.expandWidth = true});
                GuiLayout::EndVertical();
                const Rect below = GuiLayout::GetRect(30, 10, {.width = 55});
                // The content runs in several passes; the rectangles kept are those the controls
                // are painted at.
                if (Gui::current().type == GuiEventType::Repaint) placed = {title, close, tools, below};
            },
            "", GuiStyle{.padding = {2, 2, 4, 4}});
    };
    Testing::StepFrames();

    // In the window's own pixels, inside its padding: 300 wide less 2 + 2.
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0], (Rect{5, 4, 50, 35}));
    EXPECT_EQ(placed[1], (Rect{298 - 35, 4, 35, 35}));
    EXPECT_EQ(placed[2], (Rect{2, 39, 296, 20}));
    EXPECT_EQ(placed[3], (Rect{2, 59, 55, 10}));
}

TEST_F(GuiTest, AButtonAnswersAPressReleasedOnItAndTheWindowIsDraggedElsewhere) {
    Rect window{100, 100, 200, 100};
    int clicks = 0;
    draw = [&] {
        // The window's place is handed in and the moved one taken back, so a drag lasts from pass
        // to pass.
        window = Gui::Window(
            7, window,
            [&](int) {
                // Adds one in the pass where the button reports its click and zero in the others,
                // so a click counts once. The button comes before DragWindow and so has the first
                // claim on a press.
                clicks += Gui::Button({10, 10, 50, 30}, "OK", Gui::skin().button);
                Gui::DragWindow();
            },
            "", Gui::skin().box);
    };
    Testing::StepFrames();

    Click({120, 120});
    EXPECT_EQ(clicks, 1);
    // Released away from the button: no click, and the press on the button does not move the window.
    Drag({120, 120}, {250, 180});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window.min(), (Vector2{100, 100}));
    // A press beside the button drags the window along with the pointer.
    Drag({200, 150}, {230, 110});
    // The pointer moves by (30, -40), which takes the window from (100, 100) to (130, 60).
    EXPECT_EQ(window.min(), (Vector2{130, 60}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, ADragCountsUpTheScreenAsTouchesDo) {
    std::vector<Vector2> deltas;
    draw = [&] {
        if (Gui::current().type == GuiEventType::MouseDrag) deltas.push_back(Gui::current().delta);
    };
    Drag({100, 300}, {130, 250});
    // Going from y 300 to 250 is upwards on the screen, so the delta is +50 although the GUI's own
    // y shrinks.
    EXPECT_EQ(deltas, (std::vector<Vector2>{{30, 50}}));
}

TEST_F(GuiTest, AScrollViewFollowsTheDragWithinItsContentAndHidesWhatIsOutside) {
    Vector2 scroll;
    std::vector<int> pressedRows;
    draw = [&] {
        Gui::Window(
            1, {0, 0, 200, 300},
            [&](int) {
                // The scroll position is kept by the caller: the view takes the old one and
                // returns the new one.
                scroll = GuiLayout::BeginScrollView(scroll, Gui::skin().box, {.width = 200, .height = 100});
                for (int row = 0; row < 10; ++row) {
                    const Rect place = GuiLayout::GetRect(0, 40, {.expandWidth = true});
                    const GuiEvent& event = Gui::current();
                    if (event.type == GuiEventType::MouseDown && place.Contains(event.mousePosition))
                        pressedRows.push_back(row);
                }
                GuiLayout::EndScrollView();
            },
            "", GuiStyle{});
    };
    Testing::StepFrames();

    Drag({50, 90}, {50, 30});
    // Dragging the content up by 90 - 30 = 60 scrolls down by 60.
    EXPECT_EQ(scroll, (Vector2{0, 60}));
    // 400 of content in a view of 100 scrolls at most 300.
    Drag({50, 90}, {50, -500});
    EXPECT_EQ(scroll, (Vector2{0, 300}));
    // The presses that began the drags landed on rows too, so they are dropped before the clicks
    // are checked. At a scroll of 300, a click at y 10 meets content at 310, within row 7 (280 to
    // 320).
    pressedRows.clear();
    Click({50, 10});
    // Below the view lies row 9 of the content, but nothing there can be seen, so nothing is pressed.
    Click({50, 150});
    EXPECT_EQ(pressedRows, (std::vector<int>{7}));
}

TEST_F(GuiTest, LabelsDrawChineseTextOverTintedBoxes) {
    const GuiStyle style{.alignment = Alignment::MiddleCenter, .fontSize = 32, .background = &Texture::white()};
    draw = [&] {
        // Tints the white background texture blue but leaves the text white, which is what lets
        // the two be told apart below.
        Gui::backgroundColor = Color{0, 0, 1, 1};
        Gui::Label({20, 20, 200, 60}, "控制台", style);
    };
    Testing::StepFrames();

    const Picture screen = Display::ReadPixels();
    // The box is blue; the text's white ink lies in its middle; the top left of the GUI is the top of the screen.
    EXPECT_EQ(screen.At(25, 960 - 25), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(screen.At(25, 25), (Color32{0, 0, 0, 255}));
    // The box has no red of its own, so a red value above 200 must come from the text. The rows
    // are GUI y 30 to 70, turned over into screen rows.
    int ink = 0;
    for (int y = 960 - 70; y < 960 - 30; ++y)
        for (int x = 60; x < 180; ++x) ink += screen.At(x, y).r > 200;
    EXPECT_GT(ink, 150);
}

TEST_F(GuiTest, AFailingListenerLosesOnlyItsOwnDrawing) {
    const Action failing([] {
        Gui::Window(
            3, {0, 0, 100, 100},
            [](int) {
                // The group is left open on purpose when the error is thrown; the second
                // listener's label must still land at its own place.
                GuiLayout::BeginVertical();
                throw Error("broken window");
            },
            "", GuiStyle{});
    });
    Gui::onGui().RemoveAllListeners();
    Gui::onGui().AddListener(failing);
    Gui::onGui().AddListener([] {
        Gui::backgroundColor = Color{1, 0, 0, 1};
        Gui::Label({200, 200, 20, 20}, "", GuiStyle{.background = &Texture::white()});
    });
    Testing::StepFrames();

    EXPECT_EQ(Display::ReadPixels().At(210, 960 - 210), (Color32{255, 0, 0, 255}));
    // The listener fails anew in every pass it reaches, so the check looks at what the errors say
    // and not at how many there are.
    EXPECT_THAT(Testing::TakeErrors(), testing::Each(testing::HasSubstr("broken window")));
}

TEST_F(GuiTest, NothingIsDrawnOnceNoOneListens) {
    draw = [] { Gui::Label({0, 0, 50, 50}, "x", GuiStyle{.background = &Texture::white()}); };
    Testing::StepFrames();
    // The sheet is shown while a listener exists and goes away in the first frame after the last
    // one is removed.
    EXPECT_TRUE(Gui::sheet().isShown());
    Gui::onGui().RemoveAllListeners();
    Testing::StepFrames();
    EXPECT_FALSE(Gui::sheet().isShown());
}

}  // namespace
