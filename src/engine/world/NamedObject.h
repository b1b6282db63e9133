#pragma once

#include <string>

#include "engine/base/Object.h"

namespace Engine {

/// What content is made of, and what can be copied and destroyed: scene objects, components and assets.
class NamedObject : public Object {
public:
    static void Describe(TypeBuilder<NamedObject>& type);

    virtual const std::string& name() const = 0;
    virtual void SetName(std::string name) = 0;

    /// Destroys the object at once. `Destroy` is the usual way.
    virtual void DestroyNow() { End(); }
};

/// Destroys the object late in this frame. Null is ignored.
void Destroy(NamedObject* object);
inline void Destroy(NamedObject& object) { Destroy(&object); }
template <class T>
void Destroy(const Ref<T>& object) {
    Destroy(object.Get());
}

/// Carries out every `Destroy` so far. The frame calls it after the late updates.
void DestroyDoomed();

}  // namespace Engine
