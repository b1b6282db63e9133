/*
 * Folds the interactable, pressed and hovered flags of a control, with the event system's
 * selection, into one state to show. Setters and pointer handlers change a flag and then call
 * ShowState, which works the state out afresh and passes it through the virtual DoStateTransition
 * to Show, where the transition mode picks a tint, a sprite or a trigger.
 */
#include "engine/ui/Selectable.h"

#include "engine/animation/Animator.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    type.Saved("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Saved("transition", &Selectable::transition, &Selectable::SetTransition)
        .Saved("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic)
        .Saved("colors", &Selectable::colors, &Selectable::SetColors)
        .Saved("sprites", &Selectable::sprites, &Selectable::SetSprites)
        .Saved("triggers", &Selectable::triggers, &Selectable::SetTriggers)
        .Method("OnPointerEnter", &Selectable::OnPointerEnter)
        .Method("OnPointerExit", &Selectable::OnPointerExit)
        .Method("OnPointerDown", &Selectable::OnPointerDown)
        .Method("OnPointerUp", &Selectable::OnPointerUp);
}

void Selectable::SetInteractable(bool interactable) {
    if (std::exchange(m_interactable, interactable) == interactable) return;
    // A control that stops being interactable gives up the selection, so it does not come back as
    // Selected merely by being made interactable again.
    if (!interactable && EventSystem::selected() == this) EventSystem::SetSelected(nullptr);
    ShowState(false);
}

bool Selectable::IsLive() const {
    return isActiveAndEnabled() && m_interactable && CanvasGroup::AllowsInteraction(sceneObject());
}

SelectionState Selectable::state() const {
    // The order of the tests is the precedence: a control that is held, hovered and selected shows
    // Pressed, and one that is not live shows Disabled whatever its flags say.
    if (!IsLive()) return SelectionState::Disabled;
    if (m_pressed) return SelectionState::Pressed;
    if (m_hovered) return SelectionState::Highlighted;
    return EventSystem::selected() == this ? SelectionState::Selected : SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEvent&) {
    // Kept even while the control is not live, so one made interactable under a resting pointer
    // goes to Highlighted.
    m_hovered = true;
    ShowState(false);
}

void Selectable::OnPointerExit(PointerEvent&) {
    m_hovered = false;
    ShowState(false);
}

void Selectable::OnPointerDown(PointerEvent& event) {
    if (!Accepts(event)) return;
    m_pressed = true;
    EventSystem::SetSelected(this);
    ShowState(false);
}

void Selectable::OnPointerUp(PointerEvent& event) {
    // Unlike a press, a release does not ask IsLive: a control that stops being live while held
    // must still let go of m_pressed.
    if (event.button != PointerButton::Primary) return;
    m_pressed = false;
    ShowState(false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) { Show(state, instant); }

void Selectable::InstantClearState() {
    m_hovered = m_pressed = false;
    Show(std::nullopt, true);
}

void Selectable::OnDisable() {
    if (EventSystem::selected() == this) EventSystem::SetSelected(nullptr);
    InstantClearState();
}

void Selectable::ShowState(bool instant) {
    // Flags may change while the control is inactive; OnEnable then shows the state that they add
    // up to.
    if (isActiveAndEnabled()) DoStateTransition(state(), instant);
}

void Selectable::Show(std::optional<SelectionState> state, bool instant) {
    // Only the current transition's look is touched, so ChangeLook has to take the old look off
    // before it stores a new setting.
    if (m_transition == Transition::ColorTint) m_colors.Show(targetGraphic(), state, instant);
    if (m_transition == Transition::SpriteSwap) m_sprites.Show(targetGraphic(), state);
    if (m_transition == Transition::Animation) m_triggers.Show(GetComponent<Animator>(), state);
}

}  // namespace Engine
