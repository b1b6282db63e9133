/*
 * Describes a pointer's record to the type system, and gives the cameras of its two hits.
 */
#include "engine/ui/PointerEvent.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace Engine {

void PointerEvent::Describe(TypeBuilder<PointerEvent>& type) {
    type.Constructor<>()
        .Field("pointerId", &PointerEvent::pointerId)
        .Field("button", &PointerEvent::button)
        .Field("position", &PointerEvent::position)
        .Field("delta", &PointerEvent::delta)
        .Field("pressPosition", &PointerEvent::pressPosition)
        .ReadOnly("dragging", &PointerEvent::dragging)
        .Property("hovered", [](PointerEvent& self) { return self.hovered; })
        .Property("currentObject", [](PointerEvent& self) { return self.currentHit.sceneObject; })
        .Property("pressObject", [](PointerEvent& self) { return self.pressHit.sceneObject; })
        .Property("pressCamera", &PointerEvent::pressCamera)
        .Property("enterCamera", &PointerEvent::enterCamera);
}

// Stays with the press wherever the pointer goes, so a drag such as that of `ScrollRect` maps all
// its points through one camera.
Camera* PointerEvent::pressCamera() const { return pressHit.camera.Get(); }
Camera* PointerEvent::enterCamera() const { return currentHit.camera.Get(); }

}  // namespace Engine
