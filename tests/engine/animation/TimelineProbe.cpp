/*
 * Turns timeline playback into text that tests can compare. A probe clip hands its label to the
 * behaviour it creates, and the track's mixer reads the labels back from its inputs to write one
 * line per processed frame. The mixer's lines go to a static list shared by all probe tracks,
 * while each receiver keeps its own.
 */
#include "TimelineProbe.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"

using namespace Engine;

namespace AnimationTesting {
namespace {

class ProbeMixer : public PlayableBehaviour {
public:
    void ProcessFrame(Playable& playable) override {
        std::string frame;
        for (const PlayableInput& input : playable.inputs()) {
            if (input.weight <= 0) continue;
            if (!frame.empty()) frame += " ";
            frame += input.As<ProbeBehaviour>()->label + ":" + FloatToText(input.weight) + "@" +
                     FloatToText(static_cast<float>(input.time));
        }
        // Pushed even when no input has weight, so a frame without an active clip shows up as an
        // empty string.
        ProbeTrack::frames.push_back(frame);
    }
};

}  // namespace

Ref<PlayableBehaviour> ProbeClip::CreatePlayable(PlayableGraph&, SceneObject&) {
    const Ref<ProbeBehaviour> behaviour = New<ProbeBehaviour>();
    behaviour->label = label;
    return behaviour;
}

Ref<PlayableBehaviour> ProbeTrack::CreateTrackMixer(PlayableGraph&, SceneObject&, int) { return New<ProbeMixer>(); }

void ProbeReceiver::OnNotify(const Playable&, const Notification& notification, Object* context) {
    // The cast gives null for a context that is not a director, and the text then ends in "@-1".
    const auto* director = dynamic_cast<PlayableDirector*>(context);
    heard.push_back(std::to_string(notification.id()) + "@" +
                    FloatToText(director ? static_cast<float>(director->time()) : -1));
}

void RegisterTimelineProbes() {
    Register<ProbeBehaviour, PlayableBehaviour>("Test.ProbeBehaviour").Hidden();
    Register<ProbeMixer, PlayableBehaviour>("Test.ProbeMixer").Hidden();
    Register<ProbeClip, PlayableAsset>("Test.ProbeClip").Hidden();
    Register<ProbeTrack, TrackAsset>("Test.ProbeTrack").Hidden();
    Register<ProbeMarker, Marker>("Test.ProbeMarker").Hidden();
    Register<ProbeReceiver, Component>("Test.ProbeReceiver").Hidden();
}

}  // namespace AnimationTesting
