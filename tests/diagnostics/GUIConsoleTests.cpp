#include <cstdlib>
#include <string>

#include "diagnostics/GUIConsole.h"
#include "engine/base/Files.h"
#include "engine/base/Screen.h"
#include "engine/render/Display.h"
#include "engine/render/Sheet.h"
#include "engine/ui/UiFixture.h"
#include "engine/world/SceneObject.h"

using Engine::LogType;
using Engine::Vector2;
using XFramework::GUIConsole;

namespace {

/// A console in the scene, on a screen wide enough for the whole open window. Points are pixels from the top left.
class Console : public testing::Test, protected Testing::GuiPointer {
protected:
    Console() {
        Engine::Screen::Resize(1280, 720);
        console = &Engine::SceneObject::Create("Console").AddComponent<GUIConsole>();
        Testing::StepFrames();
    }

    /// The "三" button of the collapsed bar at (10, 10).
    static void Open() { Click({148, 30}); }
    /// The first row of the list, which is the newest line shown.
    static void ClickFirstRow() { Click({100, 85}); }

    GUIConsole* console = nullptr;
};

TEST_F(Console, KeepsTheNewestLinesAndCountsEveryOneButAsserts) {
    for (int i = 0; i < 667; ++i) Engine::Log::Info("line {}", i);
    Engine::Log::Warning("slow");
    Engine::Log::Write(LogType::Assert, "ignored");
    Engine::Log::Write(LogType::Exception, "thrown", "at top");
    Testing::TakeErrors();

    const auto& logs = console->logs();
    ASSERT_EQ(logs.size(), 666u);
    EXPECT_EQ(logs.front().condition, "line 3");
    EXPECT_EQ(logs.back().condition, "thrown");
    EXPECT_EQ(logs.back().stackTrace, "at top");
    EXPECT_EQ(logs.back().ToString(), "thrown\nat top");
    EXPECT_EQ(logs.back().time.size(), 19u);
    EXPECT_EQ(console->count(LogType::Log), 667);
    EXPECT_EQ(console->count(LogType::Warning), 1);
    EXPECT_EQ(console->count(LogType::Error), 1);

    console->Clear();
    EXPECT_TRUE(console->logs().empty());
    EXPECT_EQ(console->count(LogType::Log), 0);
    EXPECT_EQ(console->count(LogType::Error), 0);
}

TEST_F(Console, TakesLinesOnlyWhileEnabledAndDrawsOnlyWhileTheGuiIsOn) {
    console->SetEnabled(false);
    Engine::Log::Info("missed");
    console->SetEnabled(true);
    GUIConsole::guiEnabled = false;
    Engine::Log::Info("taken");
    Testing::StepFrames();
    EXPECT_EQ(console->logs().size(), 1u);
    EXPECT_FALSE(Engine::Gui::sheet().isShown());

    GUIConsole::guiEnabled = true;
    Testing::StepFrames();
    EXPECT_TRUE(Engine::Gui::sheet().isShown());
}

TEST_F(Console, OpensSelectsFiltersAndClearsWithThePointer) {
    Engine::Log::Info("first");
    Engine::Log::Warning("second");
    Engine::Log::Write(LogType::Error, "third", "trace of third");
    Testing::TakeErrors();

    ClickFirstRow();
    EXPECT_FALSE(console->isOpen());
    Open();
    ASSERT_TRUE(console->isOpen());
    EXPECT_EQ(GUIConsole::windowRect, (Engine::Rect{10, 10, 700, 400}));

    ClickFirstRow();
    EXPECT_EQ(console->selectedIndex(), 2);
    ASSERT_TRUE(console->preview());
    EXPECT_EQ(console->preview()->ToString(), "third\ntrace of third");

    // The error filter is the rightmost button of the tool row; with errors hidden the warning comes first.
    Click({675, 58});
    ClickFirstRow();
    EXPECT_EQ(console->selectedIndex(), 1);

    // "Clear" sits at the left of the tool row; the selection stays, the preview goes.
    Click({40, 58});
    EXPECT_TRUE(console->logs().empty());
    EXPECT_EQ(console->selectedIndex(), 1);
    EXPECT_FALSE(console->preview());

    // "X" closes it to the bar, which opens it again at the size it had.
    Click({690, 30});
    EXPECT_FALSE(console->isOpen());
    EXPECT_EQ(GUIConsole::windowRect.size(), (Vector2{160, 40}));
    Open();
    EXPECT_EQ(GUIConsole::windowRect.size(), (Vector2{700, 400}));
}

TEST_F(Console, TheSeparatorAndTheResizeHandleFollowThePointerWithinTheirLimits) {
    Open();
    // The separator lies at 10 + 3 + 55 + 1 + 234.5 + 1 from the top; 335 pixels share the two panes.
    const float separator = 10 + 3 + 55 + 1 + 234.5f + 1 + 5;
    Drag({300, separator}, {300, separator - 67});
    EXPECT_FLOAT_EQ(console->separatorShare(), 0.5f);
    Drag({300, separator - 67}, {300, separator + 500});
    EXPECT_FLOAT_EQ(console->separatorShare(), 0.8f);
    Drag({300, separator + 33.5f}, {300, 0});
    EXPECT_FLOAT_EQ(console->separatorShare(), 0.2f);
    EXPECT_EQ(GUIConsole::windowRect.min(), (Vector2{10, 10}));

    // The handle is the 50-pixel square at the bottom right.
    Drag({690, 390}, {610, 440});
    EXPECT_EQ(GUIConsole::windowRect, (Engine::Rect{10, 10, 620, 450}));
    Drag({610, 440}, {-1000, -1000});
    EXPECT_EQ(GUIConsole::windowRect.size(), (Vector2{250, 150}));
    Drag({230, 130}, {20000, 20000});
    EXPECT_EQ(GUIConsole::windowRect.size(), (Vector2{9000, 5000}));
}

TEST_F(Console, IsDraggedByItsBarWhenCollapsed) {
    Drag({40, 30}, {140, 230});
    EXPECT_EQ(GUIConsole::windowRect, (Engine::Rect{110, 210, 160, 40}));
}

/// Writes the screen as a PNG into the folder named by XF_PICTURES, for a person to look at.
void Keep(const Engine::Picture& screen, const std::string& name) {
    if (const char* folder = std::getenv("XF_PICTURES"))
        Engine::WriteFile(std::string(folder) + "/" + name, screen.EncodePng());
}

TEST_F(Console, TheOpenConsoleShowsChineseLinesInColouredRows) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1280, 720}, std::pair{540, 1200}}) {
        Engine::Screen::Resize(width, height);
        Engine::Log::Info("加载完成：主界面");
        Engine::Log::Warning("网络延迟较高，正在重试");
        Engine::Log::Write(LogType::Error, "找不到资源 图标.png", "调用栈：\nMain.lua:12\nBoot.lua:3");
        Testing::TakeErrors();
        if (!console->isOpen()) Open();
        ClickFirstRow();
        ASSERT_TRUE(console->preview());
        Testing::StepFrames();

        const Engine::Picture screen = Engine::Display::ReadPixels();
        Keep(screen, "console-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
        const int rows = height;
        auto at = [&](int x, int y) { return screen.At(x, rows - 1 - y); };
        // The title bar is opaque dark grey; the tool row below it a little lighter.
        EXPECT_EQ(at(400, 15), (Engine::Color32{31, 31, 31, 255}));
        EXPECT_EQ(at(400, 52), (Engine::Color32{41, 41, 41, 255}));
        // The selected first row is blue; the second row is grey.
        EXPECT_GT(at(500, 85).b, at(500, 85).r + 40);
        EXPECT_EQ(at(500, 120).r, at(500, 120).b);
        // Each row has the ink of its Chinese text beside the icon, and the preview shows the stack trace.
        for (const int top : {70, 105, 140}) {
            int ink = 0;
            for (int y = top; y < top + 30; ++y)
                for (int x = 50; x < 300; ++x) ink += at(x, y).g > 120;
            EXPECT_GT(ink, 100) << "row at " << top << " on " << width << "x" << height;
        }
        int previewInk = 0;
        for (int y = 310; y < 400; ++y)
            for (int x = 15; x < 300; ++x) previewInk += at(x, y).g > 120;
        EXPECT_GT(previewInk, 200);
        console->Clear();
    }
}

}  // namespace
