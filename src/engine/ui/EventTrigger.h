#pragma once

#include "engine/base/Event.h"
#include "engine/ui/PointerEvent.h"

namespace Engine {

/// Takes every pointer event of its object, and runs the entries that are configured for it.
class EventTrigger : public Component,
                     public HoverHandler,
                     public PressHandler,
                     public ClickHandler,
                     public DragHandler {
public:
    class Entry final : public Object {
    public:
        static void Describe(TypeBuilder<Entry>& type);

        PointerEventType eventType = PointerEventType::Click;
        /// What content can configure: a message without arguments, sent before the callback is raised.
        Ref<SceneObject> target;
        std::string message;
        Event<PointerEvent&> callback;
    };

    static void Describe(TypeBuilder<EventTrigger>& type);

    /// Adds an entry with this listener.
    void AddListener(PointerEventType type, const Delegate<void(PointerEvent&)>& listener);

    void OnPointerEnter(PointerEvent& event) override { Dispatch(PointerEventType::Enter, event); }
    void OnPointerExit(PointerEvent& event) override { Dispatch(PointerEventType::Exit, event); }
    void OnPointerDown(PointerEvent& event) override { Dispatch(PointerEventType::Down, event); }
    void OnPointerUp(PointerEvent& event) override { Dispatch(PointerEventType::Up, event); }
    void OnPointerClick(PointerEvent& event) override { Dispatch(PointerEventType::Click, event); }
    void OnBeginDrag(PointerEvent& event) override { Dispatch(PointerEventType::BeginDrag, event); }
    void OnDrag(PointerEvent& event) override { Dispatch(PointerEventType::Drag, event); }
    void OnEndDrag(PointerEvent& event) override { Dispatch(PointerEventType::EndDrag, event); }

    std::vector<Ref<Entry>> entries;

protected:
    /// Runs the entries of that type, in order.
    virtual void Dispatch(PointerEventType type, PointerEvent& event);
};

}  // namespace Engine
