/*
 * Turns a press and its release on the overlay into a valid click, an invalid one or nothing.
 * `Update` runs two timers: one enables clicks some time after a reset, the other marks a held
 * press as long. `OnPointerUp` judges the release by the flags they set, then clears those of the
 * press.
 */
#include "ui/GuideImage.h"

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/ScreenPoints.h"

namespace XFramework::UI {

void GuideImage::Describe(Engine::TypeBuilder<GuideImage>& type) {
    type.Saved("target", &GuideImage::target)
        .Saved("forceTarget", &GuideImage::forceTarget)
        .Saved("through", &GuideImage::through)
        .Field("onClick", &GuideImage::onClick)
        .Field("onClickInvalid", &GuideImage::onClickInvalid)
        .Field("pressTime", &GuideImage::pressTime)
        .Field("pressed", &GuideImage::pressed)
        .Field("isPressed", &GuideImage::isPressed)
        .Field("clickTime", &GuideImage::clickTime)
        .Field("enableClick", &GuideImage::enableClick)
        .Static("PassEvent", &GuideImage::PassEvent)
        .Method("Reset", &GuideImage::Reset)
        .Method("OnPointerDown", &GuideImage::OnPointerDown)
        .Method("OnPointerUp", &GuideImage::OnPointerUp);
}

void GuideImage::Reset() {
    enableClick = false;
    pressed = false;
    isPressed = false;
    // A caller that wants clicks passed on has to set this after the reset, not before.
    through = false;
    pressTime = 0;
    clickTime = 0;
}

void GuideImage::Update() {
    if (pressed) {
        // A press is timed in unscaled time, so it can become long while the game is paused; the
        // click delay below stands still then.
        pressTime += Engine::Time::unscaledDeltaTime();
        if (pressTime > LongPressSeconds) isPressed = true;
    }
    if (!enableClick) {
        clickTime += Engine::Time::deltaTime();
        if (clickTime >= ClickDelaySeconds) enableClick = true;
    }
}

void GuideImage::OnPointerDown(Engine::PointerEvent&) { pressed = true; }

void GuideImage::OnPointerUp(Engine::PointerEvent& event) {
    if (!isPressed && enableClick) {
        if (!forceTarget || LandsOnTarget(event)) {
            if (onClick) onClick();
            // This is read after the handler has run, so a handler that sets `through` or calls
            // `Reset` decides about this very click.
            if (through) PassEvent(event, Engine::PointerEventType::Click);
        } else if (onClickInvalid) {
            onClickInvalid();
        }
    }
    pressed = false;
    isPressed = false;
    pressTime = 0;
}

bool GuideImage::LandsOnTarget(const Engine::PointerEvent& event) const {
    // Without a target no click can land on it, so with `forceTarget` set each one is invalid.
    return target && Engine::ContainsScreenPoint(*target, event.position, event.pressCamera());
}

void GuideImage::PassEvent(Engine::PointerEvent& event, Engine::PointerEventType function) {
    const Engine::SceneObject* self = event.currentHit.sceneObject.Get();
    for (const Engine::PointerHit& hit : Engine::EventSystem::RaycastAll(event.position)) {
        Engine::SceneObject* object = hit.sceneObject.Get();
        // Skipping the object already hit keeps the overlay from receiving its own click again.
        if (!object || object == self) continue;
        if (Engine::EventSystem::ExecuteUpwards(object, function, event)) return;
    }
}

}  // namespace XFramework::UI
