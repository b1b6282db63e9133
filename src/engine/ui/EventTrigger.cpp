/*
 * Runs configurable entries when pointer events reach the object. The handlers in the header pass
 * their event type to `Dispatch`, which runs the entries of that type in list order. Entries come
 * from saved content or from `AddListener`.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void EventTrigger::Entry::Describe(TypeBuilder<Entry>& type) {
    type.Record()
        .Constructor<>()
        .Saved("eventType", &Entry::eventType)
        .Saved("target", &Entry::target)
        .Saved("message", &Entry::message)
        .Field("callback", &Entry::callback);
}

void EventTrigger::Describe(TypeBuilder<EventTrigger>& type) {
    type.Saved("entries", &EventTrigger::entries)
        .Method("AddListener", &EventTrigger::AddListener)
        .Method("OnPointerEnter", &EventTrigger::OnPointerEnter)
        .Method("OnPointerExit", &EventTrigger::OnPointerExit)
        .Method("OnPointerDown", &EventTrigger::OnPointerDown)
        .Method("OnPointerUp", &EventTrigger::OnPointerUp)
        .Method("OnPointerClick", &EventTrigger::OnPointerClick)
        .Method("OnBeginDrag", &EventTrigger::OnBeginDrag)
        .Method("OnDrag", &EventTrigger::OnDrag)
        .Method("OnEndDrag", &EventTrigger::OnEndDrag);
}

void EventTrigger::AddListener(PointerEventType type, const Delegate<void(PointerEvent&)>& listener) {
    const Ref<Entry> entry = New<Entry>();
    entry->eventType = type;
    entry->callback.AddListener(listener);
    entries.push_back(entry);
}

void EventTrigger::Dispatch(PointerEventType type, PointerEvent& event) {
    // Walks a copy of the list, so that a message or callback can change `entries` without
    // upsetting the loop. An entry added meanwhile first runs at the next dispatch.
    for (const Ref<Entry>& entry : std::vector(entries)) {
        if (!entry || entry->eventType != type) continue;
        // An entry without a target, such as one made by `AddListener`, only raises its callback.
        if (entry->target) entry->target->SendMessage(entry->message);
        entry->callback.Invoke(event);
    }
}

}  // namespace Engine
