#pragma once

#include <variant>

#include "engine/animation/AnimationClip.h"
#include "engine/base/Color.h"

namespace Engine {

class Transform;

/// A property track joined to the object that it drives, with its keys in the property's own type.
class BoundProperty {
public:
    /// Throws when the track's object, component or property is not there, or its keys do not suit it.
    BoundProperty(const PropertyTrack& track, Transform& root);

    /// Does nothing once the target is gone.
    void Apply(float time) const;

private:
    Ref<Object> m_target;
    const Field* m_field = nullptr;
    /// The member of the field's struct, when only that is animated.
    const Field* m_part = nullptr;
    std::variant<Keys<Value>, Keys<float>, Keys<Vector2>, Keys<Vector3>, Keys<Color>> m_keys;
};

}  // namespace Engine
