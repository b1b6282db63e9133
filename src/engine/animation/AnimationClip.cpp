/*
 * Tells the type system what a clip saves, and works its length out afresh from tracks and events.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
    type.SavedOnly("tracks", &AnimationClip::tracks)
        .SavedOnly("events", &AnimationClip::events)
        .Property("length", &AnimationClip::length);
}

float AnimationClip::length() const {
    float length = 0;
    for (const PropertyTrack& track : tracks) length = std::max(length, track.keys.duration());
    // Tracks up to 1 and an event at 1.5 give 1.5; an empty clip gives 0.
    for (const AnimationEvent& event : events) length = std::max(length, event.time);
    return length;
}

}  // namespace Engine
