/*
 * Holds the default values and saved fields of the three looks, and applies them: a tint faded on
 * a graphic, an override sprite on an image, or a trigger set on an animator. Each Show picks the
 * value for the state through PerState's index operator, and a neutral one when there is no state.
 */
#include "engine/ui/SelectionLooks.h"

#include "engine/animation/Animator.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Image.h"

namespace Engine {
namespace {

constexpr Color Gray(float level) { return {level, level, level, 1}; }

// Leaves out normal, which the sprites do not save; colours and triggers add it themselves before
// they call this.
template <class Look>
TypeBuilder<Look>& DescribeOtherStates(TypeBuilder<Look>& type) {
    return type.Saved("highlighted", &Look::highlighted)
        .Saved("pressed", &Look::pressed)
        .Saved("selected", &Look::selected)
        .Saved("disabled", &Look::disabled);
}

}  // namespace

void StateColors::Describe(TypeBuilder<StateColors>& type) {
    DescribeOtherStates(type.Saved("normal", &StateColors::normal))
        .Saved("multiplier", &StateColors::multiplier)
        .Saved("fadeDuration", &StateColors::fadeDuration);
}

void StateSprites::Describe(TypeBuilder<StateSprites>& type) { DescribeOtherStates(type); }

void StateTriggers::Describe(TypeBuilder<StateTriggers>& type) {
    DescribeOtherStates(type.Saved("normal", &StateTriggers::normal));
}

// In the member order of PerState: normal, highlighted, pressed, selected, disabled. Pressed is
// thus the 0.75 grey, and disabled is both darker and partly transparent.
StateColors::StateColors() : PerState{Gray(1), Gray(0.94f), Gray(0.75f), Gray(1), Gray(0.6f).WithAlpha(0.6f)} {}

void StateColors::Show(Graphic* graphic, std::optional<SelectionState> state, bool instant) const {
    if (graphic) graphic->FadeTint(state ? (*this)[*state] * multiplier : Color::white(), instant ? 0 : fadeDuration);
}

void StateSprites::Show(Graphic* graphic, std::optional<SelectionState> state) const {
    if (auto* image = dynamic_cast<Image*>(graphic)) image->SetOverrideSprite(state ? (*this)[*state].Get() : nullptr);
}

void StateTriggers::Show(Animator* animator, std::optional<SelectionState> state) const {
    const std::string& trigger = state ? (*this)[*state] : normal;
    // An empty name leaves the animator as it is, with the triggers of earlier states not reset
    // either.
    if (!animator || !animator->isActiveAndEnabled() || !animator->controller() || trigger.empty()) return;
    // All five are reset first, so that a trigger set for an earlier state and not yet used cannot
    // fire beside the new one.
    for (const std::string* stale : {&normal, &pressed, &highlighted, &disabled, &selected}) {
        animator->ResetTrigger(*stale);
    }
    animator->SetTrigger(trigger);
}

}  // namespace Engine
