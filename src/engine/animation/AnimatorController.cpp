/*
 * Finds the states of a controller by name and picks the one that an animator starts in.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
    type.SavedOnly("states", &AnimatorController::states).SavedOnly("defaultState", &AnimatorController::defaultState);
}

const AnimatorState* AnimatorController::DefaultState() const {
    // A default that is named but missing gives null and does not fall back to the first state.
    if (!defaultState.empty()) return FindState(defaultState);
    return states.empty() ? nullptr : &states.front();
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    const auto found = std::ranges::find(states, name, &AnimatorState::name);
    return found == states.end() ? nullptr : &*found;
}

}  // namespace Engine
