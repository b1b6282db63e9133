/*
 * Declares a selectable control that takes pointer clicks and hands them on through an event
 * without arguments.
 */
#pragma once

#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button : public Selectable, public ClickHandler {
public:
    static void Describe(TypeBuilder<Button>& type);

    void OnPointerClick(PointerEvent& event) override;

    Event<> onClick;
};

}  // namespace Engine
