#pragma once

#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Toggle;

/// Of the toggles that name it as their group, at most one is on.
class ToggleGroup final : public Component {
public:
    static void Describe(TypeBuilder<ToggleGroup>& type);

    /// Whether a click may switch off the toggle that is on.
    bool allowSwitchOff = false;

private:
    friend class Toggle;

    std::vector<Ref<Toggle>> m_toggles;
};

/// A control that a click switches on and off.
class Toggle : public Selectable, public ClickHandler {
public:
    static void Describe(TypeBuilder<Toggle>& type);

    bool isOn() const { return m_isOn; }
    /// A change is reported after the group's other toggles have been switched off.
    void SetIsOn(bool isOn);

    /// Shown only while it is on.
    Graphic* checkmark() const { return m_checkmark.Get(); }
    void SetCheckmark(Graphic* checkmark);
    ToggleGroup* group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEvent& event) override;

    Event<bool> onValueChanged;

protected:
    void OnEnable() override;

private:
    void ShowCheckmark(float fadeSeconds);
    void SwitchOthersOff();

    bool m_isOn = false;
    Ref<Graphic> m_checkmark;
    Ref<ToggleGroup> m_group;
};

}  // namespace Engine
