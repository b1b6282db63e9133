#pragma once

#include "engine/world/SceneObject.h"

namespace Engine {

/// Fades everything on its object and below it, or takes it out of the pointer's reach. Nested groups combine.
class CanvasGroup final : public Component {
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);

    /// False when a group on the object or above it is not interactable.
    static bool AllowsInteraction(const SceneObject& object);

    float alpha() const { return m_alpha; }
    /// Clamped to between 0 and 1.
    void SetAlpha(float alpha) { m_alpha = Clamp01(alpha); }

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);

    /// Without it the pointer passes through the group's graphics.
    bool blocksRaycasts = true;

    /// For components whose look depends on `AllowsInteraction`.
    class Listener {
    public:
        virtual ~Listener() = default;
        /// A group on the component's object or above it has changed its mind.
        virtual void OnCanvasGroupChanged() = 0;
    };

private:
    friend class Canvases;

    bool CanJoin(const SceneObject& object) const override { return !object.GetComponent<CanvasGroup>(); }
    void OnEnable() override;
    void OnDisable() override;
    void TellListeners();

    float m_alpha = 1;
    bool m_interactable = true;
};

}  // namespace Engine
