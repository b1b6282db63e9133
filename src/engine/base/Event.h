#pragma once

#include <memory>
#include <vector>

#include "engine/base/Delegate.h"

namespace Engine {

struct EventSignature;

/// The listeners of an `Event`, whatever its arguments. This is the object that Lua holds.
class EventListeners : public Object {
public:
    using List = std::vector<std::shared_ptr<DelegateTarget>>;

    void Add(std::shared_ptr<DelegateTarget> listener);
    void Remove(const DelegateTarget* listener);
    void Clear() { m_list.reset(); }
    bool IsEmpty() const;

    /// The listeners as they are now; later changes leave this list alone. Null when there are none.
    std::shared_ptr<const List> Snapshot() const { return m_list; }

    /// How dynamic values become this event's arguments; set when the event is first handed out as a value.
    const EventSignature* signature = nullptr;

private:
    List& Edit();

    std::shared_ptr<List> m_list;
};

/// A list of callbacks, called in the order they were added. Listeners may add, remove and destroy freely: a call
/// reaches those that were listed when it began and are still alive. Copies of an event share its listeners.
template <class... Args>
class Event {
public:
    using Listener = Delegate<void(Args...)>;

    constexpr Event() = default;
    explicit Event(Ref<EventListeners> listeners) : m_listeners(std::move(listeners)) {}
    Event(const Event& other) : m_listeners(other.listeners()) {}
    Event& operator=(const Event& other) {
        if (this != &other) m_listeners = other.listeners();
        return *this;
    }

    void AddListener(const Listener& listener) { listeners().Add(listener.target()); }
    /// Removes the last listener that equals this one.
    void RemoveListener(const Listener& listener) { listeners().Remove(listener.target().get()); }
    void RemoveAllListeners() { listeners().Clear(); }
    bool HasListeners() const { return m_listeners && !m_listeners->IsEmpty(); }

    /// An exception from a listener leaves the call, so later listeners miss it.
    void Invoke(Args... args) const {
        ForEach([&](typename Listener::Target& listener) { listener.Call(args...); });
    }

    template <class Visit>
    void ForEach(Visit visit) const {
        if (!m_listeners) return;
        if (const auto list = m_listeners->Snapshot()) {
            for (const auto& listener : *list) {
                if (listener->IsAlive()) visit(static_cast<typename Listener::Target&>(*listener));
            }
        }
    }

    EventListeners& listeners() const {
        if (!m_listeners) m_listeners = New<EventListeners>();
        return *m_listeners;
    }

private:
    mutable Ref<EventListeners> m_listeners;
};

}  // namespace Engine
