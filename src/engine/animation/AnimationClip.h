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

/// Keys for the properties of an object and of those below it, with the messages to send on the way. A data asset
/// that the states of controllers share; nothing changes it once it has been read.
class AnimationClip : public Asset {
public:
    static void Describe(TypeBuilder<AnimationClip>& type);

    /// Up to the last key or event.
    float length() const;

    std::vector<PropertyTrack> tracks;
    std::vector<AnimationEvent> events;
};

}  // namespace Engine
