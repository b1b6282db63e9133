/*
 * Adds press, release and click events of its own to a button, and shows the button's state on a
 * list of further targets, each in its own way. Pointer handlers check that the button is live
 * before they raise anything. State changes all pass through DoStateTransition, which applies the
 * disabled override, lets the base button show the state and then hands it to ShowOn for each
 * target. InstantClearState takes the same targets back to their plain look through ClearOn.
 */
#include "ui/NButton.h"

#include "engine/animation/Animator.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI {

using Engine::PointerEvent;
using Engine::SelectionState;

void NButton::TransitionInfo::Describe(Engine::TypeBuilder<TransitionInfo>& type) {
    type.SavedOnly("m_transition", &TransitionInfo::m_transition)
        .SavedOnly("m_colorBlock", &TransitionInfo::m_colorBlock)
        .SavedOnly("m_spriteState", &TransitionInfo::m_spriteState)
        .SavedOnly("m_animationTriggers", &TransitionInfo::m_animationTriggers)
        .SavedOnly("m_targetGraphic", &TransitionInfo::m_targetGraphic)
        .Property("transition", &TransitionInfo::transition)
        .Property("colorBlock", [](const TransitionInfo& info) { return info.m_colorBlock; })
        .Property("spriteState", [](const TransitionInfo& info) { return info.m_spriteState; })
        .Property("animationTriggers", [](const TransitionInfo& info) { return info.m_animationTriggers; })
        .Property("targetGraphic", &TransitionInfo::targetGraphic);
}

void NButton::Describe(Engine::TypeBuilder<NButton>& type) {
    type.StaticField("grayMaterial", &grayMaterial)
        .Field("data", &NButton::data)
        .Saved("disableState", &NButton::disableState)
        .Field("onDown", &NButton::onDown)
        .Field("onUp", &NButton::onUp)
        .Field("onClickn", &NButton::m_Onclickn)
        .Field("onPressed", &NButton::m_OnPressed)
        .Property("isPressed", &NButton::isPressed)
        .SavedOnly("m_transitions", &NButton::m_transitions)
        .Method("SetBreakClick", &NButton::SetBreakClick)
        .Method("OnPointerClick", &NButton::OnPointerClick)
        .Method("OnPointerDown", &NButton::OnPointerDown)
        .Method("OnPointerUp", &NButton::OnPointerUp)
        .Method("OnPointerExit", &NButton::OnPointerExit)
        .Method("SetDisableState", &NButton::SetDisableState);
}

// The button's own events follow whether it takes input now, canvas groups included, so that a button that shows
// itself disabled raises none of them.
void NButton::OnPointerDown(PointerEvent& event) {
    // The base button gets the event even when this one is not live; only what follows is held
    // back.
    Button::OnPointerDown(event);
    if (!IsLive()) return;
    // Set before the event is raised, because press and release raise the same m_OnPressed with
    // just the button as argument, and a listener has to tell them apart by the button's state.
    m_isPressed = true;
    m_OnPressed.Invoke(this);
    onDown.Invoke();
}

void NButton::OnPointerUp(PointerEvent& event) {
    Button::OnPointerUp(event);
    if (!IsLive()) return;
    m_isPressed = false;
    m_OnPressed.Invoke(this);
    onUp.Invoke();
}

void NButton::OnPointerClick(PointerEvent& event) {
    // Unlike in the press and release handlers, the check comes before the base call, so a button
    // that is not live passes no click on at all.
    if (!IsLive()) return;
    m_isPressed = false;
    // A break handler takes the click over: neither the base button's click nor m_Onclickn
    // follows.
    if (m_OnBreakClick) {
        m_OnBreakClick(this);
        return;
    }
    Button::OnPointerClick(event);
    m_Onclickn.Invoke(this);
}

void NButton::OnPointerExit(PointerEvent& event) {
    Button::OnPointerExit(event);
    // Comes after the base call, so that the normal state is the one left showing when the pointer
    // leaves.
    if (IsLive()) DoStateTransition(SelectionState::Normal, false);
}

void NButton::SetDisableState(bool disabled) {
    // Must be stored before the transition, which reads it: with the old true still in place, the
    // Normal asked for on enabling would be turned back into Disabled.
    disableState = disabled;
    DoStateTransition(disabled ? SelectionState::Disabled : SelectionState::Normal, true);
}

void NButton::DoStateTransition(SelectionState state, bool instant) {
    // While the flag is set, whatever state is asked for becomes Disabled, for the base button as
    // well as the targets, so a highlight or press cannot show through.
    if (disableState) state = SelectionState::Disabled;
    Button::DoStateTransition(state, instant);
    for (const TransitionInfo& target : m_transitions) {
        // Targets are left alone while the button's object is inactive in the hierarchy; the base
        // call above is made regardless.
        if (sceneObject().activeInHierarchy()) ShowOn(target, state, instant);
    }
}

void NButton::InstantClearState() {
    Button::InstantClearState();
    for (const TransitionInfo& target : m_transitions) ClearOn(target);
}

void NButton::ShowOn(const TransitionInfo& target, SelectionState state, bool instant) const {
    Engine::Graphic* graphic = target.targetGraphic();
    switch (target.transition()) {
        case NTransition::ColorTint: target.colorBlock().Show(graphic, state, instant); break;
        // The normal state shows the image's own sprite.
        case NTransition::SpriteSwap:
            target.spriteState().Show(graphic, state == SelectionState::Normal ? std::nullopt : std::optional(state));
            break;
        // Animation does not use the target graphic: Trigger works on the animator of the button's
        // own object.
        case NTransition::Animation: Trigger(target.animationTriggers(), target.animationTriggers()[state]); break;
        case NTransition::Gray:
            // Any state but Disabled passes null, which takes the gray material off again. The
            // material is static, one for all buttons.
            if (graphic) graphic->SetMaterial(state == SelectionState::Disabled ? grayMaterial.Get() : nullptr);
            break;
        case NTransition::None: break;
    }
}

// Mirrors ShowOn case by case, so a new kind of transition needs a branch in both.
void NButton::ClearOn(const TransitionInfo& target) const {
    Engine::Graphic* graphic = target.targetGraphic();
    switch (target.transition()) {
        case NTransition::ColorTint: target.colorBlock().Show(graphic, std::nullopt, true); break;
        case NTransition::SpriteSwap: target.spriteState().Show(graphic, std::nullopt); break;
        case NTransition::Animation: Trigger(target.animationTriggers(), target.animationTriggers().normal); break;
        case NTransition::Gray:
            if (graphic) graphic->SetMaterial(nullptr);
            break;
        case NTransition::None: break;
    }
}

void NButton::Trigger(const Engine::StateTriggers& triggers, const std::string& trigger) const {
    Engine::Animator* animator = GetComponent<Engine::Animator>();
    // An empty trigger name returns before the resets, so a state without a trigger leaves the
    // animator as it was.
    if (!animator || !animator->isActiveAndEnabled() || !animator->controller() || trigger.empty()) return;
    // All four are reset before the new one is set, so that a quick press and release does not
    // leave the pressed trigger waiting beside the next. The order matters: the new trigger is
    // usually one of the four, and a later reset would clear it.
    for (const std::string* stale : {&triggers.normal, &triggers.pressed, &triggers.highlighted, &triggers.disabled}) {
        animator->ResetTrigger(*stale);
    }
    animator->SetTrigger(trigger);
}

}  // namespace XFramework::UI
