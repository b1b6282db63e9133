#pragma once

#include <string>
#include <vector>

#include "engine/animation/Keys.h"
#include "engine/assets/Asset.h"

namespace Engine {

/// The keys of one described property.
struct PropertyTrack {
    /// From the animator's object down to the one that is animated; empty for its own.
    std::string path;
    /// The component's full type name; empty for the transform, "Engine.SceneObject" for the object itself.
    std::string component;
    /// A property, or one part of it: "localScale", "color.a".
    std::string property;
    Keys<Value> keys;
};

/// A message that a clip sends to the animator's object when it passes a time.
struct AnimationEvent {
    float time = 0;
    std::string message;
};

/// One state of an animator, with the clip that it plays.
struct AnimatorState {
    /// Up to the last key or event.
    float Length() const;

    std::string name;
    std::vector<PropertyTrack> tracks;
    std::vector<AnimationEvent> events;
    bool loop = false;
    /// The trigger that leads here from any state.
    std::string trigger;
    /// The state that follows when the clip has ended.
    std::string next;
};

/// The states that animators share. Nothing changes them once they have been read.
class AnimatorController : public Asset {
public:
    static void Describe(TypeBuilder<AnimatorController>& type);

    std::vector<AnimatorState> states;
    /// Played when an animator is enabled; without one it waits for `Play` or a trigger.
    std::string defaultState;
};

}  // namespace Engine
