/*
 * Plays skeletal clips on a timeline by posing the bound skeleton anew each frame from the
 * playhead's time. The track creates one mixer, and the clips create the behaviours that the mixer
 * reads as its inputs. On the first frame with a usable skeleton the mixer takes the component
 * over. From then on each frame clears the mixer's track, sets the clips, poses the skeleton and
 * rebuilds the mesh, in that order. `OnPlayableDestroy` gives the component its saved flag back.
 */
#include "scene/SpineTrack.h"

#include "engine/animation/PlayableDirector.h"
#include "engine/meta/TypeBuilder.h"

using namespace Engine;

namespace {

/// The component that a director binds a track to, by itself or by its object.
template <class T>
T* BoundAs(NamedObject* bound) {
    // A scene object is asked for its component; anything else must be the component itself. An
    // empty binding fails both casts and gives null.
    if (auto* object = dynamic_cast<SceneObject*>(bound)) return object->GetComponent<T>();
    return dynamic_cast<T*>(bound);
}

}  // namespace

void SpineTimelineClipBehaviour::Describe(TypeBuilder<SpineTimelineClipBehaviour>& type) {
    type.Saved("animationReference", &SpineTimelineClipBehaviour::animationReference)
        .Saved("loop", &SpineTimelineClipBehaviour::loop);
}

void SpineTimelineClip::Describe(TypeBuilder<SpineTimelineClip>& type) {
    type.Saved("template", &SpineTimelineClip::template_);
}

Ref<PlayableBehaviour> SpineTimelineClip::CreatePlayable(PlayableGraph&, SceneObject&) {
    // Without a template the clip gets a behaviour with no animation, which `SetClips` skips.
    return template_ ? template_->Clone() : New<SpineTimelineClipBehaviour>();
}

int SpineTimelineClip::clipCaps() const {
    const int all = ClipCaps::Extrapolation | ClipCaps::ClipIn | ClipCaps::SpeedMultiplier | ClipCaps::Blending;
    // A template that loops but names no animation has nothing to repeat, so it doesn't get the
    // looping capability.
    return template_ && template_->animationReference && template_->loop ? all | ClipCaps::Looping : all;
}

double SpineTimelineClip::duration() const {
    const SkeletalAnimation* animation =
        template_ && template_->animationReference ? template_->animationReference->animation() : nullptr;
    return animation ? animation->duration : 0;
}

void SpineTimelineMixerBehaviour::Describe(TypeBuilder<SpineTimelineMixerBehaviour>& type) {
    type.Saved("trackIndex", &SpineTimelineMixerBehaviour::trackIndex)
        .Field("markers", &SpineTimelineMixerBehaviour::markers)
        .Field("timelineAnimationState", &SpineTimelineMixerBehaviour::timelineAnimationState)
        .Field("affectedSkeletonAnimation", &SpineTimelineMixerBehaviour::affectedSkeletonAnimation)
        .Field("affectedSkeletonGraphic", &SpineTimelineMixerBehaviour::affectedSkeletonGraphic)
        .Field("isSkeletonGraphic", &SpineTimelineMixerBehaviour::isSkeletonGraphic)
        .Field("originalFreezeState", &SpineTimelineMixerBehaviour::originalFreezeState);
}

void SpineTimelineMixerBehaviour::ProcessFrame(Playable& playable) {
    auto* animation = playable.Binding<SkeletonAnimation>();
    // The scene component takes precedence; the graphic is looked up only when there is none, so
    // at most one of the two is driven.
    auto* graphic = animation ? nullptr : playable.Binding<SkeletonGraphic>();
    if (!animation && !graphic) return;
    // `TakeOver` leaves the state null while the skeleton is missing, so it is tried again in the
    // next frame; once it succeeds it isn't repeated, which keeps the saved flag from being
    // overwritten with the mixer's own.
    if (!timelineAnimationState) TakeOver(animation, graphic);
    if (!timelineAnimationState) return;
    // Clears what the last frame set, so that a gap between clips shows the setup pose and the
    // first clip has no old animation to fade from.
    timelineAnimationState->SetEmptyAnimation(trackIndex, 0);
    SetClips(playable);
    Pose();
    RebuildMesh();
}

void SpineTimelineMixerBehaviour::TakeOver(SkeletonAnimation* animation, SkeletonGraphic* graphic) {
    Skeleton* skeleton = animation ? animation->skeleton() : graphic->skeleton();
    if (!skeleton) return;
    // The state is the mixer's own, so the skeleton's own tracks are left as they were. The mixer sets every fade
    // itself, so the state needs none of the data's.
    timelineAnimationState = New<AnimationState>(New<AnimationStateData>(skeleton->data()));
    isSkeletonGraphic = graphic != nullptr;
    if (graphic) {
        affectedSkeletonGraphic = graphic;
        // The flag has to be read before it is changed. Its sense differs by kind: a graphic that
        // was playing saves false here, while a component that was playing saves true below.
        originalFreezeState = graphic->freeze;
        graphic->freeze = true;
    } else {
        affectedSkeletonAnimation = animation;
        originalFreezeState = animation->enabled();
        animation->SetEnabled(false);
    }
}

// Sets at most two clips, in input order. Weights serve only to tell whether a clip is active; the
// strength of the fade comes from the second clip's own time.
void SpineTimelineMixerBehaviour::SetClips(const Playable& playable) {
    bool first = true;
    for (const PlayableInput& input : playable.inputs()) {
        const auto* clip = input.As<SpineTimelineClipBehaviour>();
        SkeletalAnimation* animation =
            clip && input.weight != 0 && clip->animationReference ? clip->animationReference->animation() : nullptr;
        if (!animation) continue;
        const auto time = static_cast<float>(input.time);
        TrackEntry& entry = timelineAnimationState->SetAnimation(trackIndex, *animation, clip->loop);
        // The playhead dictates the position, so scrubbing or jumping gives the same pose as
        // playing up to that point.
        entry.trackTime = time;
        if (first) {
            // The pose is made afresh each frame: the first clip fades from nothing, whatever fades the data sets.
            entry.mixDuration = 0;
            // The animation state drops a current entry that was never applied when another is
            // set. Without this mark the second clip would replace the first outright instead of
            // fading from it.
            entry.MarkApplied();
            first = false;
            continue;
        }
        // The second clip fades in over a second, as far as the playhead has come into it; any further clip is left
        // out.
        entry.mixTime = time;
        // Both are in seconds, so 0.25 s into the second clip the fade is a quarter done, and from
        // 1 s on the second clip has taken over.
        entry.mixDuration = 1;
        return;
    }
}

void SpineTimelineMixerBehaviour::Pose() {
    // Lifts the freeze for the time of posing and rebuilding; `RebuildMesh` puts it back, even
    // when `Pose` returns early for want of a skeleton.
    if (affectedSkeletonGraphic) affectedSkeletonGraphic->freeze = false;
    Skeleton* skeleton =
        affectedSkeletonGraphic ? affectedSkeletonGraphic->skeleton() : affectedSkeletonAnimation->skeleton();
    if (!skeleton) return;
    // Bones and slots that the current clips don't key would otherwise keep their values from the
    // last frame.
    skeleton->SetToSetupPose();
    // A step of 0 leaves the times that `SetClips` took from the playhead as they are.
    timelineAnimationState->Update(0);
    timelineAnimationState->Apply(*skeleton);
    // World transforms are derived from the local values that `Apply` has just written, so this
    // must come last.
    skeleton->UpdateWorldTransform();
}

void SpineTimelineMixerBehaviour::RebuildMesh() {
    if (affectedSkeletonAnimation) affectedSkeletonAnimation->UpdateMesh();
    if (affectedSkeletonGraphic) {
        affectedSkeletonGraphic->UpdateMesh();
        affectedSkeletonGraphic->freeze = true;
    }
}

void SpineTimelineMixerBehaviour::OnPlayableDestroy(Playable&) {
    // There is no editing of timelines in the player, so a component needs no re-initialising when handed back.
    if (!timelineAnimationState) return;
    // Only the reference that `TakeOver` filled is set, so the saved flag goes back to the kind of
    // component it was read from.
    if (affectedSkeletonGraphic) affectedSkeletonGraphic->freeze = originalFreezeState;
    if (affectedSkeletonAnimation) affectedSkeletonAnimation->SetEnabled(originalFreezeState);
}

void SpineTrack::Describe(TypeBuilder<SpineTrack>& type) { type.Saved("template", &SpineTrack::template_); }

Ref<PlayableBehaviour> SpineTrack::CreateTrackMixer(PlayableGraph&, SceneObject&, int) {
    // The mixer is a clone, so the state and references it gathers while playing stay off the
    // track's template.
    const Ref<SpineTimelineMixerBehaviour> mixer =
        template_ ? template_->Clone().As<SpineTimelineMixerBehaviour>() : New<SpineTimelineMixerBehaviour>();
    mixer->markers = markers;
    return mixer;
}

void SkeletonAnimationTrack::GatherProperties(PlayableDirector& director, PropertyCollector& collector) {
    // Names the flag that the mixer changes on a component. The binding is looked up by the
    // track's name, so the two must match.
    if (auto* bound = BoundAs<SkeletonAnimation>(director.GetBinding(name))) collector.push_back({bound, "m_Enabled"});
}

void SkeletonGraphicTrack::GatherProperties(PlayableDirector& director, PropertyCollector& collector) {
    // The counterpart for a graphic, whose playing is held by `freeze` instead of the enabled
    // flag.
    if (auto* bound = BoundAs<SkeletonGraphic>(director.GetBinding(name))) collector.push_back({bound, "freeze"});
}
