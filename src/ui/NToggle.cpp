/*
 * Keeps two scene objects in step with the toggle's state and passes a change on with the toggle
 * as argument. The constructor hooks `OnToggled` to the base event, and `Start` applies the state
 * once for a toggle that has not changed yet.
 */
#include "ui/NToggle.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI {

void NToggle::Describe(Engine::TypeBuilder<NToggle>& type) {
    type.Saved("transitionType", &NToggle::m_TransitionType)
        .Saved("baseGameObject", &NToggle::m_BaseGameObject)
        .Saved("checkedGameObject", &NToggle::m_CheckedGameObject)
        .Field("onValueChangedn", &NToggle::m_OnValueChangedn)
        .Field("data", &NToggle::data);
}

NToggle::NToggle() { onValueChanged.AddListener({this, &NToggle::OnToggled}); }

void NToggle::Start() {
    Toggle::Start();
    ShowObjects();
}

void NToggle::OnToggled(bool) {
    // The objects switch first, so listeners find them in the new state.
    ShowObjects();
    m_OnValueChangedn.Invoke(this);
}

void NToggle::ShowObjects() {
    const bool on = isOn();
    auto show = [](const Engine::Ref<Engine::SceneObject>& object, bool active) {
        if (object) object->SetActive(active);
    };
    switch (m_TransitionType) {
        case TransitionType::Checked:
            show(m_BaseGameObject, true);
            show(m_CheckedGameObject, on);
            break;
        case TransitionType::Swap:
            show(m_BaseGameObject, !on);
            show(m_CheckedGameObject, on);
            break;
        // Both objects keep whatever active state they have.
        case TransitionType::None: break;
    }
}

}  // namespace XFramework::UI
