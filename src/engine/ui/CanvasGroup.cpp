/*
 * Answers whether controls may be used, and tells listeners when that answer may have changed.
 * `AllowsInteraction` walks up the parents on each call and keeps no result, so one enabled group
 * that refuses outweighs those nearer the object. News goes the other way, down through the
 * children, to active components that are listeners. Changes of alpha or of `blocksRaycasts` send
 * none.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

void TellBelow(const Transform& transform) {
    for (const Ref<Component>& component : transform.sceneObject().components()) {
        auto* listener = component.As<CanvasGroup::Listener>();
        if (listener && component->isActiveAndEnabled()) listener->OnCanvasGroupChanged();
    }
    for (int i = 0; i < transform.childCount(); ++i) TellBelow(transform.GetChild(i));
}

}  // namespace

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Saved("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Saved("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable)
        .Saved("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        const auto* group = at->sceneObject().GetComponent<CanvasGroup>();
        if (group && group->isActiveAndEnabled() && !group->m_interactable) return false;
    }
    return true;
}

void CanvasGroup::SetInteractable(bool interactable) {
    if (std::exchange(m_interactable, interactable) != interactable && isActiveAndEnabled()) TellListeners();
}

void CanvasGroup::OnEnable() {
    // A group that allows interaction refuses nothing, so its coming or going changes no answer.
    if (!m_interactable) TellListeners();
}

void CanvasGroup::OnDisable() {
    if (!m_interactable) TellListeners();
}

void CanvasGroup::TellListeners() { TellBelow(transform()); }

}  // namespace Engine
