/*
 * Pushes made-up SDL events into the queue and checks what Input and the components make of them.
 * A test queues events, then Frame lets the window take them and steps once, after which Input can
 * be read. The window has half the screen's width and height, so positions are doubled and turned
 * upside down on the way.
 */
#include <SDL.h>

#include "engine/base/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/Window.h"
#include "engine/world/SceneObject.h"
#include "support/Testing.h"

namespace {

using namespace Engine;

/// Hears the application go to the background and come back.
class PauseListener : public Component {
public:
    std::vector<bool> heard;

private:
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

/// A window half as large as the screen, whose events are made up here.
class WindowEvents : public testing::Test {
protected:
    // The window member is built before this body runs, so the screen gets its size after the
    // window exists.
    WindowEvents() { Screen::Resize(64, 64); }

    static void Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        // SDL copies the event into its queue, so the local may go out of scope here.
        SDL_PushEvent(&event);
    }
    static void Motion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    static void WindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }
    static void Wheel(float notches, int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.preciseY = notches;
        event.wheel.mouseX = x;
        event.wheel.mouseY = y;
        SDL_PushEvent(&event);
    }

    /// Takes the events into the next frame.
    void Frame() {
        EXPECT_TRUE(window.PumpEvents());
        Testing::StepFrames(1);
    }

    Window window{{.width = 32, .height = 32, .driver = "offscreen", .hidden = true}};
};

TEST_F(WindowEvents, TheLeftButtonIsFingerZeroInScreenPixelsFromTheBottomLeft) {
    // The right button goes down first and must leave no touch, or the count below would not be 1.
    Button(SDL_MOUSEBUTTONDOWN, 3, 4, SDL_BUTTON_RIGHT);
    Button(SDL_MOUSEBUTTONDOWN, 8, 4);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The centre of the window's pixel is what gets scaled: x is (8 + 0.5) * 2 = 17, and y,
    // counted from the bottom, is 64 - (4 + 0.5) * 2 = 55.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(17, 55));

    Motion(10, 4);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 0));

    Button(SDL_MOUSEBUTTONUP, 10, 4);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // With the button up, motion makes no touch and moves only the hover position, here to 0.5 * 2
    // = 1 and 64 - 31.5 * 2 = 1.
    Motion(0, 31);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::hoverPosition(), Vector2(1, 1));
}

TEST_F(WindowEvents, TheWheelTurnsInNotchesWhereThePointerIsAndQuittingEndsThePump) {
    Wheel(-2, 16, 16);
    Frame();
    EXPECT_EQ(Input::wheelDelta(), -2);
    EXPECT_EQ(Input::pointerPosition(), Vector2(33, 31));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.PumpEvents());
    EXPECT_FALSE(window.PumpEvents());  // the request to close stands
}

TEST_F(WindowEvents, AMinimisedWindowPausesTheGameOnceUntilItIsShownAgain) {
    auto& listener = SceneObject::Create("listener").AddComponent<PauseListener>();
    Frame();
    // All six events wait for a single pump, so each change has to be told, not just the final
    // state. The second minimise and the maximise after the restore change nothing and are not
    // heard.
    for (const Uint8 what : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                             SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}) {
        WindowEvent(what);
    }
    Frame();
    EXPECT_EQ(listener.heard, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
