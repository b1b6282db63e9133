#pragma once

#include "engine/ui/PointerEvent.h"
#include "engine/world/RectTransform.h"

namespace XFramework {

/// A panel that a drag on its "imgDrag" handle moves inside `container`, and a drag on its "imgDrag1" handle resizes,
/// keeping 4:3. A hole rectangle follows it in both.
class PointerDragDragUIToResize : public Engine::Component, public Engine::PressHandler, public Engine::DragHandler {
public:
    static void Describe(Engine::TypeBuilder<PointerDragDragUIToResize>& type);

    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnDrag(Engine::PointerEvent& event) override;
    /// Works out how far the panel may move, so that it stays inside the container.
    void SetDragRange();
    /// The position held inside the move limits; z is kept.
    Engine::Vector3 DragRangeLimit(Engine::Vector3 position) const;

    Engine::Vector2 minSize{50, 50};
    Engine::Vector2 maxSize{500, 500};
    Engine::Ref<Engine::RectTransform> holeRectTransform;
    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::RectTransform> panelRectTransform;
    Engine::Vector2 originalLocalPointerPosition;
    Engine::Vector2 originalSizeDelta;
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    Engine::Vector3 offset{0};
    bool isUpLeft = false;
    bool isMove = false;

protected:
    void Awake() override { panelRectTransform = &rectTransform(); }

private:
    void Resize(const Engine::PointerEvent& event);
    void Move(const Engine::PointerEvent& event);
    /// Follows the pointer on the plane of `rect`, inside the limits.
    void Follow(Engine::RectTransform& rect, const Engine::PointerEvent& event) const;
};

}  // namespace XFramework
