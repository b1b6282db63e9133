#pragma once

#include "engine/base/Delegate.h"
#include "engine/ui/EventSystem.h"
#include "ui/HoleImage.h"

namespace XFramework::UI {

/// The overlay of a tutorial step: a hole image that takes a click only half a second after it appears, ignores a
/// press held longer than a second, may ask for the click to land on `target`, and may pass it to the UI beneath.
class GuideImage : public HoleImage, public Engine::PressHandler {
public:
    static void Describe(Engine::TypeBuilder<GuideImage>& type);

    /// Starts the delay before clicks count again, and clears `through`.
    void Reset();
    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent& event) override;
    /// Gives the event to the first UI under the pointer, other than what the pointer hits now, that handles it.
    static void PassEvent(Engine::PointerEvent& event, Engine::PointerEventType function);

    Engine::Ref<Engine::RectTransform> target;
    /// A click off `target` is then invalid.
    bool forceTarget = true;
    /// A valid click also reaches the UI under the overlay.
    bool through = false;
    Engine::Action onClick;
    Engine::Action onClickInvalid;

    /// Unscaled seconds of the press so far.
    float pressTime = 0;
    bool pressed = false;
    /// The press has become a long one.
    bool isPressed = false;
    /// Scaled seconds since the last reset, until clicks are enabled.
    float clickTime = 0;
    bool enableClick = false;

private:
    static constexpr float LongPressSeconds = 1;
    static constexpr float ClickDelaySeconds = 0.5f;

    void Update() override;
    bool LandsOnTarget(const Engine::PointerEvent& event) const;
};

}  // namespace XFramework::UI
