/*
 * Posts made-up finger and wheel input, steps frames and checks the pinch gestures that a listener
 * on the same object receives. A gesture starts, may go on and then ends, and its delta is the
 * change of the gap between the fingers, or the wheel's notches times wheelStep.
 */
#include "PinchListener.h"
#include "engine/input/Input.h"
#include "engine/world/SceneObject.h"
#include "support/Testing.h"

namespace {

using namespace Engine;
using InputTesting::PinchListener;
using Kind = PointerAction::Kind;

// Members are initialised in the order of their declaration, so object has to stay first: the
// other two are added to it.
struct Pinching {
    SceneObject& object = SceneObject::Create("Pinched");
    PinchRecognizer& recognizer = object.AddComponent<PinchRecognizer>();
    PinchListener& listener = object.AddComponent<PinchListener>();

    // Both fingers are posted before the frame is stepped, so their moves count together. They
    // share the height 100, which makes the gap simply right minus left.
    void Fingers(Kind kind, float left, float right) {
        Input::Post({kind, {left, 100}, 0});
        Input::Post({kind, {right, 100}, 1});
        Testing::StepFrames(1);
    }
};

TEST(PinchRecognizer, TwoFingersPinchOnceTheGapHasChangedEnoughAndEndWhenOneLifts) {
    Pinching pinch;
    pinch.Fingers(Kind::Down, 100, 200);
    // Three pixels are below the threshold of five; they count once the pinch is under way.
    pinch.Fingers(Kind::Move, 99, 202);
    EXPECT_TRUE(pinch.listener.heard.empty());
    // The gap is now 109 against 100 at the start. The first delta is therefore 9 and includes the
    // 3 pixels held back before.
    pinch.Fingers(Kind::Move, 97, 206);
    // Nothing moves in this frame, and no gesture may be sent for it.
    pinch.Fingers(Kind::Move, 97, 206);
    // The gap falls from 109 to 87, a delta of -22.
    pinch.Fingers(Kind::Move, 107, 194);
    Input::Post({Kind::Up, {194, 100}, 1});
    Testing::StepFrames(2);

    const std::vector<PinchGesture>& heard = pinch.listener.heard;
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].state, GestureState::Started);
    EXPECT_EQ(heard[0].delta, 9);
    // The position is the middle between the fingers: (97 + 206) / 2 = 151.5.
    EXPECT_EQ(heard[0].position, Vector2(151.5f, 100));
    EXPECT_EQ(heard[1].state, GestureState::InProgress);
    EXPECT_EQ(heard[1].delta, -22);
    EXPECT_EQ(heard[2].state, GestureState::Ended);
    EXPECT_EQ(heard[2].delta, 0);
    // The end reports the last middle, (107 + 194) / 2 = 150.5, although one finger has lifted.
    EXPECT_EQ(heard[2].position, Vector2(150.5f, 100));
}

TEST(PinchRecognizer, TheWheelPinchesUnderThePointerUntilItRests) {
    Pinching pinch;
    Input::PostWheel(1, {40, 50});
    Testing::StepFrames(1, 0.05);
    Input::PostWheel(-2, {40, 50});
    Testing::StepFrames(1, 0.05);
    // It rests after 0.15 s without a notch.
    Testing::StepFrames(2, 0.05);
    // Only 0.1 s have passed since the last notch, so the pinch is still open; the next two frames
    // take it past the limit.
    EXPECT_EQ(pinch.listener.heard.size(), 2u);
    Testing::StepFrames(2, 0.05);

    const std::vector<PinchGesture>& heard = pinch.listener.heard;
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].state, GestureState::Started);
    EXPECT_EQ(heard[0].delta, pinch.recognizer.wheelStep);
    EXPECT_EQ(heard[0].position, Vector2(40, 50));
    EXPECT_EQ(heard[1].state, GestureState::InProgress);
    EXPECT_EQ(heard[1].delta, -2 * pinch.recognizer.wheelStep);
    EXPECT_EQ(heard[2].state, GestureState::Ended);
}

TEST(PinchRecognizer, DisablingEndsAPinchUnderWay) {
    Pinching pinch;
    Input::PostWheel(1, {0, 0});
    Testing::StepFrames(1);
    pinch.recognizer.SetEnabled(false);
    // No frame is stepped after disabling, so the end must be sent at once.
    ASSERT_EQ(pinch.listener.heard.size(), 2u);
    EXPECT_EQ(pinch.listener.heard[1].state, GestureState::Ended);
    // One finger is no pinch.
    pinch.recognizer.SetEnabled(true);
    Input::Post({Kind::Down, {0, 0}, 0});
    Testing::StepFrames(1);
    // A move of 50 pixels is far above the threshold, so only the missing second finger keeps a
    // pinch from starting.
    Input::Post({Kind::Move, {50, 0}, 0});
    Testing::StepFrames(2);
    EXPECT_EQ(pinch.listener.heard.size(), 2u);
}

}  // namespace
