/*
 * Copies a behaviour by creating one of its runtime type and setting each saved field; other
 * fields stay as created.
 */
#include "engine/animation/Playable.h"

#include "engine/base/Error.h"
#include "engine/meta/Type.h"

namespace Engine {

Ref<PlayableBehaviour> PlayableBehaviour::Clone() {
    const Type& type = TypeOf(*this);
    const Ref<PlayableBehaviour> clone = type.Create().As<PlayableBehaviour>();
    if (!clone) throw Error("a {} cannot be copied", type.fullName());
    for (const Field* field : type.savedFields()) field->Set(*clone, field->Get(*this));
    return clone;
}

}  // namespace Engine
