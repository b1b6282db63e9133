#include "engine/animation/AnimatorController.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

float AnimatorState::Length() const {
    float length = 0;
    for (const PropertyTrack& track : tracks) length = std::max(length, track.keys.duration());
    for (const AnimationEvent& event : events) length = std::max(length, event.time);
    return length;
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
    type.SavedOnly("states", &AnimatorController::states).SavedOnly("defaultState", &AnimatorController::defaultState);
}

}  // namespace Engine
