#pragma once

#include "engine/base/Event.h"
#include "engine/meta/Value.h"
#include "engine/ui/Toggle.h"

namespace XFramework::UI {

/// A toggle that also shows one of two scene objects, or both, by its state, and tells Lua of a change with itself.
class NToggle : public Engine::Toggle {
public:
    /// How the two objects follow the toggle: `Checked` keeps the base shown, `Swap` shows one or the other.
    enum class TransitionType { None = 0, Checked = 1, Swap = 2 };
    using NToggleEvent = Engine::Event<NToggle*>;

    static void Describe(Engine::TypeBuilder<NToggle>& type);

    NToggle();

    TransitionType m_TransitionType = TransitionType::None;
    Engine::Ref<Engine::SceneObject> m_BaseGameObject;
    Engine::Ref<Engine::SceneObject> m_CheckedGameObject;
    NToggleEvent m_OnValueChangedn;
    Engine::Value data;

protected:
    void Start() override;

private:
    void OnToggled(bool isOn);
    void ShowObjects();
};

}  // namespace XFramework::UI
