#pragma once

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/SelectionLooks.h"

namespace Engine {

/// A control that shows whether it is hovered, pressed, selected or disabled.
class Selectable : public Component, public HoverHandler, public PressHandler, public CanvasGroup::Listener {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };

    static void Describe(TypeBuilder<Selectable>& type);

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    /// Whether it takes input now: active, enabled, interactable, and in no canvas group that forbids it.
    bool IsLive() const;

    Transition transition() const { return m_transition; }
    void SetTransition(Transition transition) { ChangeLook(m_transition, transition); }
    /// What is tinted or has its sprite swapped; the graphic on its own object unless another is set.
    Graphic* targetGraphic() const { return m_targetGraphic ? m_targetGraphic.Get() : GetComponent<Graphic>(); }
    void SetTargetGraphic(Ref<Graphic> graphic) { ChangeLook(m_targetGraphic, std::move(graphic)); }
    StateColors colors() const { return m_colors; }
    void SetColors(StateColors colors) { ChangeLook(m_colors, colors); }
    StateSprites sprites() const { return m_sprites; }
    void SetSprites(StateSprites sprites) { ChangeLook(m_sprites, std::move(sprites)); }
    StateTriggers triggers() const { return m_triggers; }
    void SetTriggers(StateTriggers triggers) { ChangeLook(m_triggers, std::move(triggers)); }

    SelectionState state() const;

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

protected:
    /// Shows a state.
    virtual void DoStateTransition(SelectionState state, bool instant);
    /// Forgets the pointer and takes every look off, as it is disabled.
    virtual void InstantClearState();

    /// Whether the event is one that works this control now.
    bool Accepts(const PointerEvent& event) const { return event.button == PointerButton::Primary && IsLive(); }

    void OnEnable() override { ShowState(true); }
    void OnDisable() override;

private:
    friend class EventSystem;

    template <class T>
    void ChangeLook(T& setting, T value) {
        if (isActiveAndEnabled()) Show(std::nullopt, true);
        setting = std::move(value);
        ShowState(true);
    }

    void OnCanvasGroupChanged() override { ShowState(false); }
    void OnParentChanged() override { ShowState(true); }
    void ShowState(bool instant);
    void Show(std::optional<SelectionState> state, bool instant);

    bool m_interactable = true;
    Transition m_transition = Transition::ColorTint;
    Ref<Graphic> m_targetGraphic;
    StateColors m_colors;
    StateSprites m_sprites;
    StateTriggers m_triggers;
    bool m_hovered = false;
    bool m_pressed = false;
};

}  // namespace Engine
