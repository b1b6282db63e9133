#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Engine {

/// One state of an animator, with the clip that it plays.
struct AnimatorState {
    /// The clip's; 0 without one.
    float Length() const { return clip ? clip->length() : 0; }

    std::string name;
    /// None makes a state that ends at once, or stands still when it loops.
    Ref<AnimationClip> clip;
    /// How fast the clip runs, beside the animator's own speed.
    float speed = 1;
    bool loop = false;
    /// The trigger that leads here from any state.
    std::string trigger;
    /// The state that follows when the clip has ended.
    std::string next;
};

/// The states that animators share, as a data asset. Nothing changes them once they have been read.
class AnimatorController : public Asset {
public:
    static void Describe(TypeBuilder<AnimatorController>& type);

    /// The named default state, else the first; null without states.
    const AnimatorState* DefaultState() const;
    const AnimatorState* FindState(std::string_view name) const;

    std::vector<AnimatorState> states;
    /// Entered when an animator is enabled.
    std::string defaultState;
};

}  // namespace Engine
