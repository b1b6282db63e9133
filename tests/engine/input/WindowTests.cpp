/*
 * Runs a hidden window and the frame pacer for real, checking the pixels that were drawn and the
 * time that passed.
 */
#include <ctime>

#include "engine/base/Screen.h"
#include "engine/input/FramePacer.h"
#include "engine/input/Window.h"
#include "engine/render/Display.h"
#include "engine/render/Sheet.h"
#include "support/Testing.h"

namespace {

using namespace Engine;

TEST(Window, DrawsEveryFrameIntoItsOwnContextWithoutADisplay) {
    Screen::Resize(32, 32);
    Window window({.width = 32, .height = 32, .driver = "offscreen", .hidden = true});
    Display::AttachWindow();
    Sheet sheet;
    sheet.SetShown(true);
    sheet.AddRect({}, {0, 0, 16, 32}, {0, 0, 1, 1}, {255, 0, 0, 255});

    EXPECT_TRUE(window.PumpEvents());
    Testing::StepFrames(1);
    EXPECT_EQ(Display::drawCalls(), 0);  // the immediate-mode GUI is still to come
    // Stepping the frame drew nothing; the sheet is drawn by Present, which takes the count from 0
    // to 1.
    Display::Present(window.pixelWidth(), window.pixelHeight());
    window.Swap();
    EXPECT_EQ(Display::drawCalls(), 1);
    const Picture screen = Display::ReadPixels();
    // The red rectangle covers x from 0 to 16, so x 4 is red and x 28 stays black.
    EXPECT_EQ(screen.At(4, 4), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(screen.At(28, 4), (Color32{0, 0, 0, 255}));
}

TEST(FramePacer, SleepsUntilEachFrameIsDue) {
    FramePacer pacer;
    const auto start = FramePacer::Clock::now();
    const std::clock_t cpuStart = std::clock();
    double measured = 0;
    for (int frame = 0; frame < 20; ++frame) measured += pacer.Wait(100);
    const double elapsed = std::chrono::duration<double>(FramePacer::Clock::now() - start).count();
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    // Twenty waits at 100 a second take about 0.2 s; 0.19 leaves room for one wait of 0.01 s that
    // returns at once.
    EXPECT_GE(elapsed, 0.19);
    EXPECT_LT(elapsed, 0.5);
    EXPECT_NEAR(measured, elapsed, 0.05);
    EXPECT_LT(cpu, elapsed / 4);  // it sleeps rather than spins
}

}  // namespace
