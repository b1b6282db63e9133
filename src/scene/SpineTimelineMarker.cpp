/*
 * Turns timeline markers into changes on the skeletons of the receiver's object. `OnNotify` picks
 * out the skeletal markers, has `Find` fill in the components, then works in three steps: `Carry`
 * changes the animation states, the flips change the skeletons, and the time scale goes to the
 * components. A component that is absent, or has no skeleton or state yet, is passed over in the
 * steps that need it.
 */
#include "scene/SpineTimelineMarker.h"

#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

using namespace Engine;
using MarkerAction = SpineTimelineMarker::SpineTimelineAction;

void SpineTimelineMarker::Describe(TypeBuilder<SpineTimelineMarker>& type) {
    type.Saved("action", &SpineTimelineMarker::action)
        .Saved("trackIndex", &SpineTimelineMarker::trackIndex)
        .Saved("animationReference", &SpineTimelineMarker::animationReference)
        .Saved("loop", &SpineTimelineMarker::loop)
        .Saved("changeTimeScale", &SpineTimelineMarker::changeTimeScale)
        .Saved("timeScale", &SpineTimelineMarker::timeScale);
}

void SpineTimelineNotificationReceiver::Describe(TypeBuilder<SpineTimelineNotificationReceiver>& type) {
    type.Field("skeletonAnimation", &SpineTimelineNotificationReceiver::skeletonAnimation)
        .Field("skeletonGraphic", &SpineTimelineNotificationReceiver::skeletonGraphic);
}

void SpineTimelineNotificationReceiver::Find() {
    // The search runs once, on the first skeletal marker, even if it finds nothing; a component
    // added later is not picked up. References that were set beforehand are kept.
    if (std::exchange(m_found, true)) return;
    if (!skeletonAnimation) skeletonAnimation = GetComponent<SkeletonAnimation>();
    if (!skeletonGraphic) skeletonGraphic = GetComponent<SkeletonGraphic>();
}

void SpineTimelineNotificationReceiver::OnNotify(const Playable&, const Notification& notification, Object*) {
    const auto* marker = dynamic_cast<const SpineTimelineMarker*>(&notification);
    // Notifications of other kinds can reach the same receiver and are ignored.
    if (!marker) return;
    Find();
    const std::vector<Skeleton*> skeletons{skeletonAnimation ? skeletonAnimation->skeleton() : nullptr,
                                           skeletonGraphic ? skeletonGraphic->skeleton() : nullptr};
    const std::vector<AnimationState*> states{skeletonAnimation ? skeletonAnimation->animationState() : nullptr,
                                              skeletonGraphic ? skeletonGraphic->animationState() : nullptr};
    for (AnimationState* state : states) {
        if (state) Carry(*marker, *state);
    }
    for (Skeleton* skeleton : skeletons) {
        if (!skeleton) continue;
        // Negating keeps the size and makes the flip a toggle: a scale of 0.5 becomes -0.5, and a
        // second marker brings back 0.5.
        if (marker->action == MarkerAction::FlipX) skeleton->scaleX = -skeleton->scaleX;
        if (marker->action == MarkerAction::FlipY) skeleton->scaleY = -skeleton->scaleY;
    }
    // The time scale is independent of the action, so a flip marker can change the speed too.
    if (!marker->changeTimeScale) return;
    if (skeletonAnimation) skeletonAnimation->timeScale = marker->timeScale;
    if (skeletonGraphic) skeletonGraphic->timeScale = marker->timeScale;
}

void SpineTimelineNotificationReceiver::Carry(const SpineTimelineMarker& marker, AnimationState& state) const {
    switch (marker.action) {
        case MarkerAction::SetAnimation: {
            SkeletalAnimation* animation = marker.animationReference ? marker.animationReference->animation() : nullptr;
            // Covers both a marker without a reference and a reference without an animation. The
            // exception leaves `OnNotify` before the time scale is set.
            if (!animation) throw Error("a skeletal marker at {} s names no animation", marker.time);
            state.SetAnimation(marker.trackIndex, *animation, marker.loop);
            break;
        }
        // The 0 is the mix duration: the track empties at once instead of fading out.
        case MarkerAction::SetEmptyAnimation: state.SetEmptyAnimation(marker.trackIndex, 0); break;
        // Flips need the skeleton rather than its animation state, so `OnNotify` does them.
        case MarkerAction::FlipX:
        case MarkerAction::FlipY: break;
    }
}
