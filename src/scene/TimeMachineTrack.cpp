/*
 * Steers a director from clips on its own timeline. When the graph is built, the track captions
 * its clips and collects the marker start times into a mixer, and each clip creates a behaviour
 * holding its settings. The mixer then binds its marker lookup to the `TimeMachineControl` beside
 * the director, so that calls from outside and jump clips share one table. Each frame it goes
 * through its inputs and carries out the active ones whose condition is met.
 */
#include "scene/TimeMachineTrack.h"

#include "engine/animation/PlayableGraph.h"
#include "engine/base/Error.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"

using namespace Engine;
using TimeMachineAction = TimeMachineBehaviour::TimeMachineAction;

void TimeMachineBehaviour::Describe(TypeBuilder<TimeMachineBehaviour>& type) {
    type.Saved("action", &TimeMachineBehaviour::action)
        .Saved("condition", &TimeMachineBehaviour::condition)
        .Saved("markerToJumpTo", &TimeMachineBehaviour::markerToJumpTo)
        .Saved("markerLabel", &TimeMachineBehaviour::markerLabel)
        .Saved("timeToJumpTo", &TimeMachineBehaviour::timeToJumpTo)
        .Saved("clipExecuted", &TimeMachineBehaviour::clipExecuted)
        .Method("ConditionMet", &TimeMachineBehaviour::ConditionMet);
}

void TimeMachineClip::Describe(TypeBuilder<TimeMachineClip>& type) {
    type.Saved("template", &TimeMachineClip::template_)
        .Saved("action", &TimeMachineClip::action)
        .Saved("condition", &TimeMachineClip::condition)
        .Saved("markerToJumpTo", &TimeMachineClip::markerToJumpTo)
        .Saved("markerLabel", &TimeMachineClip::markerLabel)
        .Saved("timeToJumpTo", &TimeMachineClip::timeToJumpTo);
}

Ref<PlayableBehaviour> TimeMachineClip::CreatePlayable(PlayableGraph&, SceneObject&) {
    const Ref<TimeMachineBehaviour> behaviour =
        template_ ? template_->Clone().As<TimeMachineBehaviour>() : New<TimeMachineBehaviour>();
    // The clip's own fields win over the template's. `clipExecuted` is not among them: it comes
    // from the template, or starts false, and is later set on this behaviour rather than on the
    // clip.
    behaviour->action = action;
    behaviour->condition = condition;
    behaviour->markerToJumpTo = markerToJumpTo;
    behaviour->markerLabel = markerLabel;
    behaviour->timeToJumpTo = timeToJumpTo;
    return behaviour;
}

void TimeMachineMixerBehaviour::Describe(TypeBuilder<TimeMachineMixerBehaviour>& type) {
    type.Field("markerClips", &TimeMachineMixerBehaviour::markerClips)
        .Field("director", &TimeMachineMixerBehaviour::director)
        .Field("control", &TimeMachineMixerBehaviour::control);
}

void TimeMachineMixerBehaviour::OnPlayableCreate(Playable& playable) {
    director = playable.graph().resolver();
    // A graph that is already torn down must not bind a lookup to the control.
    if (!director || playable.graph().tornDown()) return;
    control = director->GetComponent<TimeMachineControl>();
    // This replaces any earlier lookup, so with several time-machine tracks on one director the
    // mixer created last answers for the control. Jump clips still use their own mixer's table.
    if (control) control->onGetMarker = {this, &TimeMachineMixerBehaviour::MarkerTime};
}

double TimeMachineMixerBehaviour::MarkerTime(const std::string& label) const {
    const auto found = markerClips.find(label);
    // An unknown label throws instead of giving a default such as 0, which would send the playhead
    // to the start unnoticed.
    if (found == markerClips.end()) throw Error("no marker is labelled \"{}\"", label);
    return found->second;
}

void TimeMachineMixerBehaviour::ProcessFrame(Playable& playable) {
    for (const PlayableInput& input : playable.inputs()) {
        auto* clip = input.As<TimeMachineBehaviour>();
        // A weight of 0 means that the playhead is outside the clip. `clipExecuted` holds back a
        // pause that has already fired, and `Condition::Never` switches a clip off altogether.
        if (clip && input.weight > 0 && !clip->clipExecuted && clip->ConditionMet()) Carry(*clip);
        // Whoever hears of a pause may stop the director, or destroy it; the clips after it then have nothing to
        // steer, and a jump would move a stopped director away from its start.
        if (!director || playable.graph().tornDown()) return;
    }
}

void TimeMachineMixerBehaviour::Carry(TimeMachineBehaviour& clip) {
    switch (clip.action) {
        // The jumps stay armed: they fire again in every frame that the playhead spends inside them.
        case TimeMachineAction::JumpToTime: director->SetTime(clip.timeToJumpTo); break;
        // Lands on the start of the marker's clip, as `CreateTrackMixer` recorded it.
        case TimeMachineAction::JumpToMarker: director->SetTime(MarkerTime(clip.markerToJumpTo)); break;
        case TimeMachineAction::Pause:
            director->Pause();
            // Without this the clip would pause again in the next frame after a resume, as the
            // playhead is still inside it, and the sequence could never get past.
            clip.clipExecuted = true;
            break;
        // Markers are only targets; their work was done when the track filled `markerClips`.
        case TimeMachineAction::Marker: break;
    }
}

Ref<PlayableBehaviour> TimeMachineTrack::CreateTrackMixer(PlayableGraph&, SceneObject&, int) {
    // The table must be complete before the mixer is returned, since it is not filled anywhere
    // else. For clips labelled "loop" at 2 s and at 6 s it holds 2.
    const Ref<TimeMachineMixerBehaviour> mixer = New<TimeMachineMixerBehaviour>();
    // Taken by reference because `Caption` writes the display name into the track's own clip.
    for (TimelineClip& clip : clips) {
        const auto* content = clip.asset.As<TimeMachineClip>();
        // Clips with another kind of asset keep their name and add no marker.
        if (!content) continue;
        Caption(clip, *content);
        // Of several markers with one label, the first in the track is the one jumped to.
        if (content->action == TimeMachineAction::Marker)
            mixer->markerClips.try_emplace(content->markerLabel, clip.start);
    }
    return mixer;
}

// Overwrites the display name whenever a mixer is created, so a name given by hand does not last.
// A marker labelled "Intro" becomes "● Intro".
void TimeMachineTrack::Caption(TimelineClip& clip, const TimeMachineClip& content) {
    switch (content.action) {
        case TimeMachineAction::Marker: clip.displayName = "● " + content.markerLabel; break;
        case TimeMachineAction::JumpToTime: clip.displayName = "↩ " + FloatToText(content.timeToJumpTo); break;
        case TimeMachineAction::JumpToMarker: clip.displayName = "↩︎  " + content.markerToJumpTo; break;
        case TimeMachineAction::Pause: clip.displayName = "||"; break;
    }
}
