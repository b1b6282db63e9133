#pragma once

#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/base/Event.h"
#include "engine/meta/Value.h"
#include "engine/ui/Button.h"

namespace XFramework::UI {

/// A button with events for Lua (a click that hands over the button, press and release, a click that replaces the
/// whole), a disabled look that it can be held in, and further graphics that show its state, greyed among them.
class NButton : public Engine::Button {
public:
    using NButtonEvent = Engine::Event<>;
    using NButtonClickEvent = Engine::Event<NButton*>;
    using NButtonPressEvent = Engine::Event<NButton*>;

    enum class NTransition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3, Gray = 4 };

    /// One more graphic that shows the button's state.
    class TransitionInfo {
    public:
        static void Describe(Engine::TypeBuilder<TransitionInfo>& type);

        TransitionInfo() = default;
        TransitionInfo(NTransition transition, Engine::Ref<Engine::Graphic> targetGraphic,
                       Engine::StateColors colorBlock = {}, Engine::StateSprites spriteState = {},
                       Engine::StateTriggers animationTriggers = {})
            : m_transition(transition),
              m_colorBlock(colorBlock),
              m_spriteState(std::move(spriteState)),
              m_animationTriggers(std::move(animationTriggers)),
              m_targetGraphic(std::move(targetGraphic)) {}

        NTransition transition() const { return m_transition; }
        const Engine::StateColors& colorBlock() const { return m_colorBlock; }
        const Engine::StateSprites& spriteState() const { return m_spriteState; }
        const Engine::StateTriggers& animationTriggers() const { return m_animationTriggers; }
        Engine::Graphic* targetGraphic() const { return m_targetGraphic.Get(); }

    private:
        NTransition m_transition = NTransition::ColorTint;
        Engine::StateColors m_colorBlock;
        Engine::StateSprites m_spriteState;
        Engine::StateTriggers m_animationTriggers;
        Engine::Ref<Engine::Graphic> m_targetGraphic;
    };

    static void Describe(Engine::TypeBuilder<NButton>& type);

    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent& event) override;
    void OnPointerExit(Engine::PointerEvent& event) override;
    void OnPointerClick(Engine::PointerEvent& event) override;

    /// Called with the button in place of the whole click while it is set; null removes it.
    void SetBreakClick(Engine::Delegate<void(NButton*)> action) { m_OnBreakClick = std::move(action); }
    /// Holds the button in its disabled look, or lets it go back to the normal one, at once.
    void SetDisableState(bool disabled);

    bool isPressed() const { return m_isPressed; }
    NButtonClickEvent& onClickn() { return m_Onclickn; }
    NButtonPressEvent& onPressed() { return m_OnPressed; }
    /// Applied in this order, after the button's own look.
    std::vector<TransitionInfo>& transitions() { return m_transitions; }

    /// Put on the `Gray` targets of every button while it shows itself disabled.
    static inline Engine::Ref<Engine::Material> grayMaterial;

    Engine::Value data;
    bool disableState = false;
    NButtonEvent onDown;
    NButtonEvent onUp;

protected:
    void DoStateTransition(Engine::SelectionState state, bool instant) override;
    void InstantClearState() override;

private:
    void ShowOn(const TransitionInfo& target, Engine::SelectionState state, bool instant) const;
    void ClearOn(const TransitionInfo& target) const;
    /// Sets the trigger on the button's own animator, after taking back the others that a state of its own may have
    /// left; the selected one stays.
    void Trigger(const Engine::StateTriggers& triggers, const std::string& trigger) const;

    NButtonClickEvent m_Onclickn;
    Engine::Delegate<void(NButton*)> m_OnBreakClick;
    NButtonPressEvent m_OnPressed;
    bool m_isPressed = false;
    std::vector<TransitionInfo> m_transitions;
};

}  // namespace XFramework::UI
