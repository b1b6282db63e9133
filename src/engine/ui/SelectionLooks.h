#pragma once

#include <string>

#include "engine/assets/Sprite.h"
#include "engine/base/Color.h"

// The ways in which a control shows its state. `Show` does nothing without a fitting target, and given no state it
// takes the look off again.
namespace Engine {

class Animator;
class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

/// A value for each state.
template <class T>
struct PerState {
    const T& operator[](SelectionState state) const {
        const T* const values[] = {&normal, &highlighted, &pressed, &selected, &disabled};
        return *values[static_cast<size_t>(state)];
    }

    T normal, highlighted, pressed, selected, disabled;
};

struct StateColors : PerState<Color> {
    static void Describe(TypeBuilder<StateColors>& type);

    StateColors();
    void Show(Graphic* graphic, std::optional<SelectionState> state, bool instant) const;

    float multiplier = 1;
    /// In unscaled seconds.
    float fadeDuration = 0.1f;
};

/// An image shows its own sprite in the normal state, and in those that have none here.
struct StateSprites : PerState<Ref<Sprite>> {
    static void Describe(TypeBuilder<StateSprites>& type);

    void Show(Graphic* graphic, std::optional<SelectionState> state) const;
};

struct StateTriggers : PerState<std::string> {
    static void Describe(TypeBuilder<StateTriggers>& type);

    StateTriggers() : PerState{"Normal", "Highlighted", "Pressed", "Selected", "Disabled"} {}
    void Show(Animator* animator, std::optional<SelectionState> state) const;
};

}  // namespace Engine
