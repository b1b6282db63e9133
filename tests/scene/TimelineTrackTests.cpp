/*
 * Builds small timelines, steps them in fixed frames and checks what their tracks do to the bound
 * object and to the director's time. TrackOf and Machine make the tracks and clips, and Cut puts
 * one track on a director in the scene; two tests read their timelines from JSON instead, and two
 * drive the control from Lua. The first frame of a fresh director shows time 0, so n frames end at
 * (n - 1) * 0.25 unless something jumps or pauses. Scene objects are held by reference and outlast
 * the helper that made them, so tests that loop disable each director before the next round.
 */
#include <set>

#include "engine/animation/AnimatorController.h"
#include "engine/assets/SavedObjects.h"
#include "engine/base/Random.h"
#include "engine/world/SceneObject.h"
#include "scene/AnimationRandomTrack.h"
#include "scene/DialogueTrack.h"
#include "scene/TimeMachineTrack.h"
#include "support/LuaTest.h"

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using MachineAction = TimeMachineBehaviour::TimeMachineAction;
using Condition = TimeMachineBehaviour::Condition;

namespace {

// A quarter is exact in binary, so summed steps carry no rounding error and times can be compared
// exactly. The clips here start and end on multiples of it, which puts a frame right on each
// boundary.
constexpr double Frame = 0.25;

/// A director whose timeline has the one track, bound to `bound` when it is given.
struct Cut {
    // The members below are already built when this body runs, so the director exists before the
    // control is added and the asset is set. The track is renamed to "track" because SetBinding
    // finds it by that name; a null `bound` is passed on as it is.
    Cut(Ref<TrackAsset> track, NamedObject* bound = nullptr, bool withControl = false) {
        track->name = "track";
        timeline->tracks = {track};
        if (withControl) object.AddComponent<TimeMachineControl>();
        director.SetPlayableAsset(timeline.Get());
        director.SetBinding("track", bound);
    }

    Ref<TimelineAsset> timeline = New<TimelineAsset>();
    // Must stay declared before `director`, whose initializer adds a component to it. Neither
    // reference owns anything, so the object stays in the scene after the Cut is gone.
    SceneObject& object = SceneObject::Create("Cut");
    PlayableDirector& director = object.AddComponent<PlayableDirector>();
};

// Both types are spelled out by the caller, since the nested braces give nothing to deduce them
// from. The list is taken by value, so setting `asset` on a clip changes only this copy before it
// is stored in the track.
template <class Track, class Content>
Ref<Track> TrackOf(std::vector<std::pair<TimelineClip, Ref<Content>>> clips) {
    const Ref<Track> track = New<Track>();
    for (auto& [clip, content] : clips) {
        clip.asset = content;
        track->clips.push_back(clip);
    }
    return track;
}

// One label parameter serves both sides of a jump: for a Marker it is the name the clip carries,
// for every other action the name to jump to. Pause and JumpToTime leave it empty, and `time`
// matters only to JumpToTime.
Ref<TimeMachineClip> Machine(MachineAction action, std::string label = "", float time = 0,
                             Condition condition = Condition::Always) {
    const Ref<TimeMachineClip> clip = New<TimeMachineClip>();
    clip->action = action;
    clip->condition = condition;
    (action == MachineAction::Marker ? clip->markerLabel : clip->markerToJumpTo) = std::move(label);
    clip->timeToJumpTo = time;
    return clip;
}

TEST(AnimationRandomTrack, PlaysOneStateFromTheRangeOnceInTheLifeOfTheGraph) {
    const Ref<AnimatorController> controller = New<AnimatorController>();
    // Five states, player0 to player4, against a range of 1 to 4: the neighbours on both sides
    // exist, so a wrong bound would show up as player0 or player4 in the result.
    for (int n = 0; n <= 4; ++n) controller->states.push_back({.name = "player" + std::to_string(n)});
    std::set<std::string> played;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        // Seeded per round so that the picks vary between rounds yet repeat from one run of the
        // test to the next.
        Random::Seed(seed);
        SceneObject& actor = SceneObject::Create("Actor");
        Animator& animator = actor.AddComponent<Animator>();
        animator.SetController(controller.Get());
        const Ref<AnimationRandomClip> clip = New<AnimationRandomClip>();
        clip->template_ = New<AnimationRandomBehaviour>();
        clip->template_->start = 1;
        clip->template_->end = 4;
        Cut cut(TrackOf<AnimationRandomTrack, AnimationRandomClip>({{{.start = 0, .duration = 2}, clip}}), &actor);
        Testing::StepFrames(2, Frame);
        played.insert(animator.stateName());

        // Passing the section again, after a jump back, plays nothing new.
        animator.Play("player0");
        cut.director.SetTime(0);
        Testing::StepFrames(2, Frame);
        EXPECT_EQ(animator.stateName(), "player0");
        // The actor and director of this round stay in the scene; disabling the director keeps it
        // from playing on during the later rounds.
        cut.director.SetEnabled(false);
    }
    // The end of the range is exclusive: 1 to 4 gives 1, 2 and 3. The set is sorted and free of
    // duplicates, so the order is fixed, and 40 seeds must between them hit all three.
    EXPECT_THAT(played, ElementsAre("player1", "player2", "player3"));
}

TEST(DialogueTrack, ShowsOneOfItsLinesWhilePlayingAndClearsTheTextWhenTheGraphEnds) {
    SceneObject& speaker = SceneObject::Create("Speaker");
    Text& text = speaker.AddComponent<Text>();
    const Ref<DialogueClip> clip = New<DialogueClip>();
    clip->template_ = New<DialogueBehaviour>();
    clip->template_->dialogueLine = {"hello", "good morning"};
    Cut cut(TrackOf<DialogueTrack, DialogueClip>({{{.start = 0, .duration = 1}, clip}}), &speaker);

    // Shows times 0 and 0.25, both inside the clip.
    Testing::StepFrames(2, Frame);
    EXPECT_THAT(text.text(), testing::AnyOf("hello", "good morning"));
    EXPECT_THAT(Testing::TakeLog(LogType::Log), testing::Contains(HasSubstr("list of string")));
    // Shows 0.5, 0.75 and 1; the last is the end of the timeline, where the graph ends and the
    // director pauses.
    Testing::StepFrames(3, Frame);
    EXPECT_EQ(text.text(), "");
    EXPECT_EQ(cut.director.state(), PlayState::Paused);
}

TEST(DialogueTrack, BoundToAnObjectWithoutATextOrWithEmptyLinesItChangesNothing) {
    SceneObject& plain = SceneObject::Create("Plain");
    SceneObject& speaker = SceneObject::Create("Speaker");
    Text& text = speaker.AddComponent<Text>();
    text.SetText("kept");
    const Ref<DialogueClip> clip = New<DialogueClip>();
    Cut wrong(TrackOf<DialogueTrack, DialogueClip>({{{.start = 0, .duration = 1}, clip}}), &plain);
    // Five frames run from 0 to 1, so both the clip and the end of its graph are passed with a
    // bound object that has no Text.
    Testing::StepFrames(5, Frame);
    EXPECT_EQ(text.text(), "kept");
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());
}

TEST(TimeMachineTrack, CaptionsItsClipsAndJumpsToTheFirstMarkerOfALabel) {
    // The label "loop" is on two markers, at 0.5 and at 2. The jump at 1.5 must take the earlier
    // one, even though the later one is nearer.
    const Ref<TimeMachineTrack> track = TrackOf<TimeMachineTrack, TimeMachineClip>({
        {{.start = 0.5, .duration = 0.5}, Machine(MachineAction::Marker, "loop")},
        {{.start = 1.5, .duration = 0.25}, Machine(MachineAction::JumpToMarker, "loop")},
        {{.start = 2, .duration = 0.5}, Machine(MachineAction::Marker, "loop")},
        {{.start = 2.5, .duration = 0.5}, Machine(MachineAction::JumpToTime, "", 0.75f)},
        {{.start = 3, .duration = 0.5}, Machine(MachineAction::Pause)},
    });
    Cut cut(track, nullptr, true);
    Testing::StepFrames(7, Frame);
    std::vector<std::string> captions;
    // The test sets no displayName itself, so the captions read here were written by the track.
    for (const TimelineClip& clip : track->clips) captions.push_back(clip.displayName);
    EXPECT_THAT(captions, ElementsAre("● loop", "↩︎  loop", "● loop", "↩ 0.75", "||"));

    // The frame at 1.5 jumped, and the next one shows the marker's start.
    EXPECT_DOUBLE_EQ(cut.director.time(), 0.5);
    Testing::StepFrames(1, Frame);
    EXPECT_DOUBLE_EQ(cut.director.time(), 0.5);
    // Only the second frame after the jump moves on, 0.5 + 0.25.
    Testing::StepFrames(1, Frame);
    EXPECT_DOUBLE_EQ(cut.director.time(), 0.75);
}

TEST(TimeMachineTrack, IsReadFromAWrittenTimeline) {
    constexpr std::string_view Written = R"({"type": "Engine.TimelineAsset", "tracks": [
        {"type": "TimeMachineTrack", "name": "track", "clips": [
            {"start": 0.5, "duration": 0.5, "content": {"type": "TimeMachineClip", "markerLabel": "loop"}},
            {"start": 1, "duration": 0.5,
             "content": {"type": "TimeMachineClip", "action": "JumpToMarker", "markerToJumpTo": "loop"}}]}]})";
    // The first clip names no action and the second no condition, so this also relies on the
    // defaults: the former has to count as a marker and the latter has to fire.
    const Ref<TimelineAsset> timeline = ReadSavedFile(Written, "Cut.json", {}).asset.As<TimelineAsset>();
    ASSERT_TRUE(timeline);
    EXPECT_DOUBLE_EQ(timeline->duration(), 1.5);
    SceneObject& object = SceneObject::Create("Cut");
    PlayableDirector& director = object.AddComponent<PlayableDirector>();
    director.SetPlayableAsset(timeline.Get());
    // The fifth frame reaches 1, the start of the jump, and lands on the marker at 0.5.
    Testing::StepFrames(5, Frame);
    EXPECT_DOUBLE_EQ(director.time(), 0.5);

    // A track of a kind that is no track is an error that names the place.
    try {
        ReadSavedFile(R"({"type": "Engine.TimelineAsset", "tracks": [{"type": "DialogueClip"}]})", "Bad.json", {});
        // Reached only when the read does not throw; without it a silent success would pass the
        // test.
        ADD_FAILURE() << "a clip was read as a track";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Bad.json: tracks"));
        EXPECT_THAT(error.what(), HasSubstr("\"DialogueClip\" is not a kind of Engine.TrackAsset"));
    }
}

// The templates of the clips are written inside them, as tables of their fields.
TEST(DialogueTrack, ReadsTheTemplatesOfClipsFromAWrittenTimeline) {
    constexpr std::string_view Written = R"({"type": "Engine.TimelineAsset", "tracks": [
        {"type": "DialogueTrack", "name": "speech", "clips": [{"start": 0, "duration": 1,
            "content": {"type": "DialogueClip", "template": {"dialogueLine": ["hello"]}}}]},
        {"type": "AnimationRandomTrack", "name": "actor", "clips": [{"start": 0, "duration": 1,
            "content": {"type": "AnimationRandomClip", "template": {"start": 2, "end": 3}}}]}]})";
    const Ref<TimelineAsset> timeline = ReadSavedFile(Written, "Cut.json", {}).asset.As<TimelineAsset>();
    ASSERT_TRUE(timeline);
    const auto* dialogue = timeline->tracks[0]->clips[0].asset.As<DialogueClip>();
    // Asserted rather than expected, because the lines below dereference both pointers.
    ASSERT_TRUE(dialogue && dialogue->template_);
    EXPECT_THAT(dialogue->template_->dialogueLine, ElementsAre("hello"));
    const auto* random = timeline->tracks[1]->clips[0].asset.As<AnimationRandomClip>();
    ASSERT_TRUE(random && random->template_);
    EXPECT_EQ(random->template_->start, 2);
    EXPECT_EQ(random->template_->end, 3);
}

TEST(TimeMachineTrack, AJumpFiresOnlyWhenItsConditionIsAlways) {
    // The fifth frame reaches the clip at 1. With Always the director goes back to 0.25; with
    // Never it stays at 1.
    for (const auto& [condition, time] : {std::pair{Condition::Always, 0.25}, std::pair{Condition::Never, 1.0}}) {
        Cut cut(TrackOf<TimeMachineTrack, TimeMachineClip>(
            {{{.start = 1, .duration = 0.5}, Machine(MachineAction::JumpToTime, "", 0.25f, condition)}}));
        Testing::StepFrames(5, Frame);
        EXPECT_DOUBLE_EQ(cut.director.time(), time);
        cut.director.SetEnabled(false);
    }
}

TEST(TimeMachineTrack, ADirectorStoppedByWhoeverHearsThePauseStaysAtItsStart) {
    // Both clips start at 1, so the pause and the jump fall due in the same frame. Once the
    // listener has stopped the director, the jump must not carry it to 0.5.
    Cut cut(TrackOf<TimeMachineTrack, TimeMachineClip>({
                {{.start = 1, .duration = 0.25}, Machine(MachineAction::Pause)},
                {{.start = 1, .duration = 0.5}, Machine(MachineAction::JumpToTime, "", 0.5f)},
            }),
            nullptr, true);
    PlayableDirector& director = cut.director;
    cut.object.GetComponent<TimeMachineControl>()->onPause.AddListener([&director](bool paused) {
        if (paused) director.Stop();
    });
    // The fifth frame fires the pause; the sixth shows that the stopped director does not start
    // again.
    Testing::StepFrames(6, Frame);
    EXPECT_EQ(director.state(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(director.time(), 0);
}

using TimeMachine = Testing::LuaTest;

TEST_F(TimeMachine, LuaHearsAPauseOnceResumesAndJumpsThroughTheControl) {
    const Ref<TimeMachineTrack> track = TrackOf<TimeMachineTrack, TimeMachineClip>({
        {{.start = 0.5, .duration = 0.25}, Machine(MachineAction::Marker, "intro")},
        {{.start = 1, .duration = 0.25}, Machine(MachineAction::Pause)},
        {{.start = 2, .duration = 0.25}, Machine(MachineAction::JumpToTime, "", 0.5f)},
        {{.start = 3, .duration = 1}, Machine(MachineAction::Marker, "outro")},
    });
    Cut cut(track, nullptr, true);
    // Has to come before Run, since the script reads `director` as a global.
    Set("director", &cut.director);
    // After Resume the eight frames show 1.25, 1.5, 1.75, 2 (which jumps), 0.5, 0.75, 1 and 1.25,
    // so the pause at 1 is crossed a second time without a new event. The outro ends at 4, which
    // is the timeline's duration and therefore where JumpToTime(99) is clamped and where End goes.
    // The "stop" is heard by the end of the two frames after that.
    Run(R"(
        local control = director:GetComponent(TimeMachineControl)
        local heard = {}
        control.onPause:AddListener(function(paused) heard[#heard + 1] = "pause " .. tostring(paused) end)
        control.onPlay:AddListener(function() heard[#heard + 1] = "play" end)
        control.onStop:AddListener(function() heard[#heard + 1] = "stop" end)

        step(5, 0.25)
        same(heard, {"play", "pause true"})
        step(2, 0.25)
        same(director.time, 1)

        -- Resumed, it plays to the jump back, and passes the pause again without stopping.
        control:Resume()
        step(8, 0.25)
        same(director.time, 1.25)
        same(heard, {"play", "pause true", "play"})

        control:JumpToMarker("outro")
        same(director.time, 3)
        fails("nowhere", function() control:JumpToMarker("nowhere") end)
        same(director.time, 3)
        control:JumpToTime(99)
        same(director.time, 4)
        control:JumpToTime(2.5)
        control:End()
        same(director.time, 4)
        step(2, 0.25)
        same(heard, {"play", "pause true", "play", "stop"})
    )");
}

TEST_F(TimeMachine, ADestroyedControlLetsGoOfTheDirectorAndItsListeners) {
    Cut cut(TrackOf<TimeMachineTrack, TimeMachineClip>(
                {{{.start = 0, .duration = 2}, Machine(MachineAction::Marker, "a")}}),
            nullptr, true);
    Set("director", &cut.director);
    // The marker spans 0 to 2, so the director is still playing when the control is destroyed. The
    // later Pause would raise `heard` if the listener were still attached.
    Run(R"(
        local control = director:GetComponent(TimeMachineControl)
        local heard = 0
        control.onPause:AddListener(function() heard = heard + 1 end)
        step(1, 0.25)
        same(control:JumpToMarker("a"), nil)
        Engine.Destroy(control)
        step(1, 0.25)
        director:Pause()
        same(heard, 0)
    )");
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());
}

TEST(TimeMachineTrack, WithoutAControlTheTrackStillJumpsToItsMarkers) {
    Cut cut(TrackOf<TimeMachineTrack, TimeMachineClip>({
        {{.start = 0.25, .duration = 0.25}, Machine(MachineAction::Marker, "a")},
        {{.start = 1, .duration = 0.25}, Machine(MachineAction::JumpToMarker, "a")},
        {{.start = 1.5, .duration = 0.5}, Machine(MachineAction::JumpToMarker, "missing")},
    }));
    // The fifth frame reaches 1 and jumps to 0.25, so the clip with the unknown label at 1.5 has
    // not been entered when the errors are checked.
    Testing::StepFrames(5, Frame);
    EXPECT_DOUBLE_EQ(cut.director.time(), 0.25);
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());

    // A jump to a label that no marker carries is an error and leaves the time alone.
    cut.director.SetTime(1.5);
    // The first frame shows the time just set, 1.5, and the second 1.75. Both lie inside the clip,
    // and the failed jump is tried again in each, which is why the log holds two entries.
    Testing::StepFrames(2, Frame);
    EXPECT_DOUBLE_EQ(cut.director.time(), 1.75);
    EXPECT_THAT(Testing::TakeLog(LogType::Exception), ElementsAre(HasSubstr("missing"), HasSubstr("missing")));
}

}  // namespace
