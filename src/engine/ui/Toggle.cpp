/*
 * Keeps a toggle's state, its checkmark and its group in agreement. Changes of state go through
 * `SetIsOn`, which fades the checkmark, switches the group's other toggles off and then reports;
 * `SetGroup` keeps the group's list of members.
 */
#include "engine/ui/Toggle.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

constexpr float CheckmarkFadeSeconds = 0.1f;

}  // namespace

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& type) {
    type.Saved("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    type.Saved("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Saved("checkmark", &Toggle::checkmark, &Toggle::SetCheckmark)
        .Saved("group", &Toggle::group, &Toggle::SetGroup)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("OnPointerClick", &Toggle::OnPointerClick);
}

void Toggle::SetIsOn(bool isOn) {
    // The state is stored before anything else runs, so a handler that sets the same value again
    // returns here.
    if (std::exchange(m_isOn, isOn) == isOn) return;
    ShowCheckmark(CheckmarkFadeSeconds);
    SwitchOthersOff();
    onValueChanged.Invoke(m_isOn);
}

void Toggle::SetCheckmark(Graphic* checkmark) {
    m_checkmark = checkmark;
    ShowCheckmark(0);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (m_group) std::erase(m_group->m_toggles, this);
    m_group = group;
    if (!group) return;
    std::erase_if(group->m_toggles, [](const Ref<Toggle>& toggle) { return !toggle; });
    group->m_toggles.emplace_back(this);
    if (isActiveAndEnabled()) SwitchOthersOff();
}

void Toggle::OnPointerClick(PointerEvent& event) {
    const bool mustStayOn = m_isOn && m_group && !m_group->allowSwitchOff;
    if (Accepts(event) && !mustStayOn) SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheckmark(0);
    SwitchOthersOff();
}

void Toggle::ShowCheckmark(float fadeSeconds) {
    if (m_checkmark) m_checkmark->FadeTint(Color::white().WithAlpha(m_isOn ? 1 : 0), fadeSeconds);
}

void Toggle::SwitchOthersOff() {
    if (!m_group) return;
    // Goes through a copy, because the handlers that `SetIsOn` calls may change the group's list.
    // `m_isOn` is read anew for each toggle, since a handler may also switch this one off.
    for (const Ref<Toggle>& other : std::vector(m_group->m_toggles)) {
        if (m_isOn && other && other != this) other->SetIsOn(false);
    }
}

}  // namespace Engine
