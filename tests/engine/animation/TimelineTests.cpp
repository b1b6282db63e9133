/*
 * Checks a director against a timeline by stepping frames of fixed length and comparing the texts
 * the probes wrote. Each Stage builds one track, hands it to a director and records the director's
 * events; the test then steps time, moves the playhead or changes the state, and reads the
 * results. The first step shows time 0, so n steps of length d end at (n - 1) * d unless the end
 * of the timeline comes sooner.
 */
#include "TimelineProbe.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/world/SceneObject.h"
#include "support/Testing.h"

using namespace Engine;
using AnimationTesting::ProbeClip;
using AnimationTesting::ProbeMarker;
using AnimationTesting::ProbeReceiver;
using AnimationTesting::ProbeTrack;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TimelineClip Clip(std::string label, double start, double duration, int caps = ClipCaps::None) {
    const Ref<ProbeClip> asset = New<ProbeClip>();
    asset->label = std::move(label);
    asset->caps = caps;
    return {.start = start, .duration = duration, .asset = asset};
}

Ref<Marker> Mark(double time, int number, bool retroactive = false) {
    const Ref<ProbeMarker> marker = New<ProbeMarker>();
    marker->time = time;
    marker->number = number;
    marker->retroactive = retroactive;
    return marker;
}

/// A director on its own object, with a probe track and a receiver for the track's markers.
struct Stage {
    explicit Stage(std::vector<TimelineClip> clips, std::vector<Ref<Marker>> markers = {},
                   DirectorWrapMode wrap = DirectorWrapMode::None) {
        // The list is static and still holds the lines of earlier stages, which would otherwise
        // come before this one's.
        ProbeTrack::frames.clear();
        track->name = "probe";
        track->clips = std::move(clips);
        track->markers = std::move(markers);
        timeline->tracks = {track};
        director.wrapMode = wrap;
        director.SetPlayableAsset(timeline.Get());
        // The listeners capture this stage, so they must be removed before it is gone; the
        // destructor does that.
        director.played.AddListener([this](PlayableDirector*) { events.push_back("played"); });
        director.paused.AddListener([this](PlayableDirector*) { events.push_back("paused"); });
        director.stopped.AddListener([this](PlayableDirector*) { events.push_back("stopped"); });
    }
    // The director outlives the stage, and stops when the world ends.
    ~Stage() {
        director.played.RemoveAllListeners();
        director.paused.RemoveAllListeners();
        director.stopped.RemoveAllListeners();
    }

    Ref<TimelineAsset> timeline = New<TimelineAsset>();
    Ref<ProbeTrack> track = New<ProbeTrack>();
    // The object comes before the receiver and the director, because members are initialized in
    // the order of declaration and both are added to it.
    SceneObject& object = SceneObject::Create("Director");
    ProbeReceiver& receiver = object.AddComponent<ProbeReceiver>();
    PlayableDirector& director = object.AddComponent<PlayableDirector>();
    std::vector<std::string> events;
};

TEST(Timeline, TheDirectorPlaysPausesResumesAndStopsAtTheEnd) {
    Stage stage({Clip("a", 0, 1)});
    EXPECT_DOUBLE_EQ(stage.director.duration(), 1);

    // It starts by itself in its first frame, and shows time 0 there.
    Testing::StepFrames(1, 0.25);
    EXPECT_EQ(stage.director.state(), PlayState::Playing);
    Testing::StepFrames(2, 0.25);
    EXPECT_DOUBLE_EQ(stage.director.time(), 0.5);

    stage.director.Pause();
    Testing::StepFrames(2, 0.25);
    // Paused frames neither move the time nor reach the mixer: the list still ends with the frame
    // at 0.5.
    EXPECT_DOUBLE_EQ(stage.director.time(), 0.5);
    EXPECT_THAT(ProbeTrack::frames, ElementsAre("a:1@0", "a:1@0.25", "a:1@0.5"));

    stage.director.Resume();
    Testing::StepFrames(1, 0.25);
    EXPECT_DOUBLE_EQ(stage.director.time(), 0.75);
    // This step reaches exactly 1, which already counts as the end. The time goes back to 0, and
    // the state reads Paused although the event is "stopped" and not a second "paused".
    Testing::StepFrames(1, 0.25);
    EXPECT_EQ(stage.director.state(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(stage.director.time(), 0);
    EXPECT_THAT(stage.events, ElementsAre("played", "paused", "played", "stopped"));

    // Once stopped it needs Play, not Resume; setting the time never goes below 0.
    stage.director.Resume();
    stage.director.SetTime(-3);
    Testing::StepFrames(1, 0.25);
    EXPECT_EQ(stage.director.state(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(stage.director.time(), 0);
}

TEST(Timeline, AtTheEndTheWrapModeStopsHoldsOrStartsOver) {
    struct Case {
        DirectorWrapMode wrap;
        PlayState state;
        double time;
        const char* lastFrame;
    };
    // Four steps of 0.375 give 0, 0.375, 0.75 and 1.125. None stops without showing another frame,
    // so the last text is from 0.75. Hold clamps to 1, where the clip is over, and so writes an
    // empty text. Loop carries the surplus over: 1.125 - 1 = 0.125.
    for (const Case& expected : {Case{DirectorWrapMode::None, PlayState::Paused, 0, "a:1@0.75"},
                                 Case{DirectorWrapMode::Hold, PlayState::Playing, 1, ""},
                                 Case{DirectorWrapMode::Loop, PlayState::Playing, 0.125, "a:1@0.125"}}) {
        SCOPED_TRACE(static_cast<int>(expected.wrap));
        Stage stage({Clip("a", 0, 1)}, {}, expected.wrap);
        Testing::StepFrames(4, 0.375);
        EXPECT_EQ(stage.director.state(), expected.state);
        EXPECT_DOUBLE_EQ(stage.director.time(), expected.time);
        // An assertion that ends the test, since back() on an empty vector is undefined.
        ASSERT_FALSE(ProbeTrack::frames.empty());
        EXPECT_EQ(ProbeTrack::frames.back(), expected.lastFrame);
        // Holding and looping directors are still playing and outlive their stage; left enabled,
        // they could go on writing into the list that the next case reads.
        stage.director.SetEnabled(false);
    }
}

TEST(Timeline, OverlappingClipsThatBlendCrossfadeAndEachKeepsItsOwnTime) {
    constexpr int Blend = ClipCaps::Blending;
    Stage stage({Clip("a", 0, 2, Blend), Clip("b", 1, 2, Blend),
                 Clip("c", 3, 1, ClipCaps::SpeedMultiplier | ClipCaps::ClipIn)});
    // Changed in place before the first step, so the director has not played anything yet.
    TimelineClip& fast = stage.track->clips[2];
    fast.timeScale = 2;
    fast.clipIn = 0.5;

    Testing::StepFrames(9, 0.5);
    // At time 1 clip b has begun but has no weight yet, so only a appears. At 1.5 the overlap from
    // 1 to 2 is half over and both weigh 0.5. Clip c shows clipIn + elapsed * timeScale: 0.5 at
    // its start and 0.5 + 0.5 * 2 = 1.5 half a unit later. The ninth step reaches 4, the end, and
    // adds no text.
    EXPECT_THAT(ProbeTrack::frames, ElementsAre("a:1@0", "a:1@0.5", "a:1@1", "a:0.5@1.5 b:0.5@0.5", "b:1@1", "b:1@1.5",
                                                "c:1@0.5", "c:1@1.5"));
    EXPECT_EQ(stage.events.back(), "stopped");
}

TEST(Timeline, MarkersFireOnceWhenPassedAgainAfterATurnBackAndOnlyRetroactiveOnesWhenJumpedOver) {
    Stage stage({Clip("a", 0, 2)}, {Mark(0, 1), Mark(0.5, 2), Mark(0.6, 3), Mark(1, 4), Mark(1, 5, true)});
    Testing::StepFrames(3, 0.25);
    // A marker fires when the playhead lands exactly on it, at 0 as well as at 0.5. The number
    // after the @ is the director's time, not the marker's.
    EXPECT_THAT(stage.receiver.heard, ElementsAre("1@0", "2@0.5"));

    // One long frame passes three, in their order.
    stage.receiver.heard.clear();
    Testing::StepFrames(1, 0.75);
    EXPECT_THAT(stage.receiver.heard, ElementsAre("3@1.25", "4@1.25", "5@1.25"));

    // Turned back, the playhead passes those after its landing again.
    stage.receiver.heard.clear();
    stage.director.SetTime(0.4);
    Testing::StepFrames(2, 0.25);
    // From 0.4 a step of 0.25 lands on 0.65, past 0.5 and 0.6 but short of 1. Markers 4 and 5
    // therefore lie ahead of the playhead again when the next jump passes over them.
    EXPECT_THAT(stage.receiver.heard, ElementsAre("2@0.65", "3@0.65"));

    // Jumped over, a plain marker is skipped; a retroactive one still comes.
    stage.receiver.heard.clear();
    stage.director.SetTime(1.5);
    Testing::StepFrames(2, 0.25);
    EXPECT_THAT(stage.receiver.heard, ElementsAre("5@1.5"));
}

TEST(Timeline, ALoopingDirectorPassesItsMarkersInEveryLap) {
    Stage stage({Clip("a", 0, 1)}, {Mark(0.5, 1)}, DirectorWrapMode::Loop);
    Testing::StepFrames(8, 0.375);
    // The times are 0, 0.375, 0.75, then 0.125, 0.5, 0.875, then 0.25, 0.625. The marker at 0.5 is
    // heard once in each lap, at the first time that reaches it.
    EXPECT_THAT(stage.receiver.heard, ElementsAre("1@0.75", "1@0.5", "1@0.625"));
}

TEST(Timeline, ADirectorWithoutATimelineOrDisabledDoesNothing) {
    SceneObject& object = SceneObject::Create("Empty");
    PlayableDirector& director = object.AddComponent<PlayableDirector>();
    // Play without a timeline leaves the state Paused and logs no error; the check at the end of
    // the test covers this part too.
    director.Play();
    Testing::StepFrames(2, 0.25);
    EXPECT_EQ(director.state(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(director.duration(), 0);

    Stage stage({Clip("a", 0, 1)});
    Testing::StepFrames(2, 0.25);
    stage.director.SetEnabled(false);
    // Disabling stops the director within the call: no frame is stepped between it and these
    // checks.
    EXPECT_THAT(stage.events, ElementsAre("played", "stopped"));
    EXPECT_DOUBLE_EQ(stage.director.time(), 0);
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());
}

}  // namespace
