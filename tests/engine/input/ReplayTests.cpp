/*
 * Checks how pointer input is replayed from text, and the time that a touch reports. Text is
 * parsed into events ordered by frame; PostForNextFrame then hands on what is due, and the frame
 * stepped after it shows the result in Input. The last test posts its actions to Input directly,
 * with no replay in between.
 */
#include "engine/base/Time.h"
#include "engine/input/InputReplay.h"
#include "support/Testing.h"

namespace {

using namespace Engine;
using Kind = PointerAction::Kind;

TEST(InputReplay, ReadsALineAnEventInTheOrderOfFrames) {
    // Frame 3 stands first in the text but comes out fourth, because events are ordered by frame.
    // The two events of frame 1 keep the order in which they were written. Comments, blank lines
    // and extra spaces add no event.
    const InputReplay replay = InputReplay::Parse(R"(# frame event numbers
3 up 10 20
1 down 10 20   # finger 0
1  move 12.5 20 1
2 wheel -2 270 480

4 leave
)");
    const std::vector<InputReplay::Event>& events = replay.events();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].frame, 1);
    EXPECT_EQ(events[0].action.kind, Kind::Down);
    EXPECT_EQ(events[1].action.kind, Kind::Move);
    EXPECT_EQ(events[1].action.position, Vector2(12.5f, 20));
    EXPECT_EQ(events[1].action.fingerId, 1);
    EXPECT_TRUE(events[2].wheel);
    EXPECT_EQ(events[2].notches, -2);
    EXPECT_EQ(events[2].action.position, Vector2(270, 480));
    EXPECT_EQ(events[3].action.kind, Kind::Up);
    EXPECT_EQ(events[4].action.kind, Kind::Leave);
}

TEST(InputReplay, NamesTheLineThatIsNotAnEvent) {
    // "down" takes two numbers and an optional finger, so one number or four are refused. In the
    // first case a good line comes before the bad one, which shows that the message counts lines
    // of the text.
    const std::pair<const char*, const char*> cases[] = {
        {"1 down 1 2\n2 jump 1 2", "line 2 of the input: \"jump\" is not an event"},
        {"x down 1 2", "line 1 of the input: \"x\" is not a frame number"},
        {"0 down 1 2", "frames are counted from 1"},
        {"1 down 1", "\"down\" takes 2 numbers"},
        {"1 down 1 2 3 4", "\"down\" takes 2 numbers"},
        {"1 wheel 1 2", "\"wheel\" takes 3 numbers"},
        {"1 move 1 2x", "\"2x\" is not a position"},
        {"1 down 1 2 -1", "fingers are counted from 0"},
        {"5", "the frame 5 has no event"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            InputReplay::Parse(text);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(message));
        }
    }
}

TEST(InputReplay, DeliversEachEventInTheFrameThatItNames) {
    InputReplay replay = InputReplay::Parse("2 down 10 10\n3 move 30 10\n4 up 30 10\n6 wheel 1 5 5\n");
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 6; ++frame) {
        // Posting comes before the step, because the step turns posted actions into the touches
        // read below.
        replay.PostForNextFrame();
        Testing::StepFrames(1);
        ASSERT_EQ(Time::frameCount(), frame);
        std::string line = std::to_string(frame) + ":";
        // Each touch is written as phase@x: the down in frame 2 gives "0@10" and the lift in frame
        // 4 gives "3@30", after which frame 5 has no touch left.
        for (const Touch& touch : Input::touches()) {
            line += " " + std::to_string(static_cast<int>(touch.phase)) + "@" + std::to_string(int(touch.position.x));
        }
        if (Input::wheelDelta() != 0) line += " wheel " + std::to_string(int(Input::wheelDelta()));
        seen.push_back(line);
    }
    EXPECT_THAT(seen, testing::ElementsAre("1:", "2: 0@10", "3: 1@30", "4: 3@30", "5:", "6: wheel 1"));
}

}  // namespace

namespace {

// A finger that rests for a while and then moves reports the whole rest as the time of its move, as a fling's speed
// needs.
TEST(Touches, AMoveTakesTheTimeSinceTheFingerLastMoved) {
    Input::Post({Kind::Down, {10, 10}});
    Testing::StepFrames(1, 0.1);
    // Three still frames of 0.1 s add up to 0.3 and the frame of the move makes it 0.4; the count
    // then starts anew, so the next move reports 0.1.
    Testing::StepFrames(3, 0.1);
    EXPECT_NEAR(Input::touches().at(0).deltaTime, 0.3, 1e-4) << "resting";
    Input::Post({Kind::Move, {40, 10}});
    Testing::StepFrames(1, 0.1);
    EXPECT_EQ(Input::touches().at(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::touches().at(0).deltaTime, 0.4, 1e-4);
    Input::Post({Kind::Move, {50, 10}});
    Testing::StepFrames(1, 0.1);
    EXPECT_NEAR(Input::touches().at(0).deltaTime, 0.1, 1e-4);
}

}  // namespace
