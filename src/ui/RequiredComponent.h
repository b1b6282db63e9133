#pragma once

#include "engine/base/Error.h"
#include "engine/meta/Type.h"
#include "engine/world/Component.h"

namespace XFramework::UI {

/// The component of type `T` on the object of `owner`, which needs it to work. Without it the scene was put together
/// wrongly, and the error names the object and the missing type.
template <class T>
T& RequiredComponent(const Engine::Component& owner) {
    T* found = owner.GetComponent<T>();
    if (!found) {
        throw Engine::Error("the {} of \"{}\" needs a {} on its object", Engine::TypeOf(owner).name(), owner.name(),
                            Engine::TypeOf<T>().name());
    }
    return *found;
}

}  // namespace XFramework::UI
