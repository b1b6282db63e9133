/*
 * Turns a pointer click that Accepts lets through into a call of onClick, which Describe registers
 * by name.
 */
#include "engine/ui/Button.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("onClick", &Button::onClick).Method("OnPointerClick", &Button::OnPointerClick);
}

void Button::OnPointerClick(PointerEvent& event) {
    if (Accepts(event)) onClick.Invoke();
}

}  // namespace Engine
