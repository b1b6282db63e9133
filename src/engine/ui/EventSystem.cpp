/*
 * Turns touches and the hovering mouse into events on scene objects. `Process` finds or creates a
 * `Pointer` for each input, which lives across frames and remembers what it hovers, presses and
 * drags. A pointer first moves and raycasts, then updates its hover, and only then handles press,
 * drag and release, since these rely on the current hit. Events leave through `Execute`, which
 * looks up the interface and function in the table of `RouteOf`. The list of pointers and the
 * selected control are shared statics.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"

namespace Engine {
namespace {

using EventType = PointerEventType;

// A touch with finger id 0 shares its `Pointer` with the mouse, because pointers are found by id
// alone.
constexpr int MouseId = 0;

template <class Handler>
Handler* AsHandler(const Ref<Component>& component) {
    return component && component->isActiveAndEnabled() ? component.As<Handler>() : nullptr;
}

/// The interface and the function that an event type stands for.
struct Route {
    template <class Handler, void (Handler::*Function)(PointerEvent&)>
    static constexpr Route To() {
        // The cast to a reference throws for a component without the interface, so `isHandledBy`
        // has to be asked before `deliver`.
        return {
            [](const Ref<Component>& component) { return AsHandler<Handler>(component) != nullptr; },
            [](Component& component, PointerEvent& event) { (dynamic_cast<Handler&>(component).*Function)(event); }};
    }

    bool (*isHandledBy)(const Ref<Component>&);
    void (*deliver)(Component&, PointerEvent&);
};

// The event type is the index into the table, so the entries must stay in the order of the enum's
// values.
const Route& RouteOf(EventType type) {
    static constexpr std::array routes{Route::To<HoverHandler, &HoverHandler::OnPointerEnter>(),
                                       Route::To<HoverHandler, &HoverHandler::OnPointerExit>(),
                                       Route::To<PressHandler, &PressHandler::OnPointerDown>(),
                                       Route::To<PressHandler, &PressHandler::OnPointerUp>(),
                                       Route::To<ClickHandler, &ClickHandler::OnPointerClick>(),
                                       Route::To<DragHandler, &DragHandler::OnBeginDrag>(),
                                       Route::To<DragHandler, &DragHandler::OnDrag>(),
                                       Route::To<DragHandler, &DragHandler::OnEndDrag>()};
    if (static_cast<size_t>(type) >= routes.size())
        throw Error("{} is not a pointer event type", static_cast<int>(type));
    return routes[static_cast<size_t>(type)];
}

SceneObject* ParentOf(const SceneObject& object) {
    return object.transform().parent() ? &object.transform().parent()->sceneObject() : nullptr;
}

/// Visits the hits from the front, until `visit` answers false.
template <class Visit>
void Raycast(Vector2 screenPoint, Visit visit) {
    // The buffer is reused by every raycast, so `visit` must not lead to another one while the
    // loop is running.
    static Immortal<std::vector<Graphic*>> graphics;
    graphics->clear();
    Canvases::GraphicsAt(screenPoint, *graphics);
    for (const Graphic* graphic : *graphics) {
        const Canvas* canvas = graphic->canvas();
        const auto* raycaster = canvas ? canvas->GetComponent<GraphicRaycaster>() : nullptr;
        // Graphics on a canvas without an active raycaster are skipped, and don't hide what lies
        // behind them.
        if (!raycaster || !raycaster->isActiveAndEnabled()) continue;
        if (!visit(PointerHit{graphic->sceneObject(), canvas->eventCamera()})) return;
    }
}

/// One finger, or the mouse, from when it appears until it goes.
class Pointer {
public:
    Pointer(int id, Vector2 position) : m_id(id) {
        m_event->pointerId = id;
        // Starting at the first known position makes the first `MoveTo` there yield a zero delta
        // instead of a jump.
        m_event->position = position;
    }

    int id() const { return m_id; }

    // A touch that began and is already up in the same frame gets both its press and its release
    // here. One that is up in a phase other than `Ended` is released without a click.
    void Follow(const Touch& touch) {
        MoveTo(touch.position);
        if (touch.phase == TouchPhase::Began)
            Press();
        else if (m_event->delta != Vector2())
            Drag();
        if (!touch.isDown()) Release(touch.phase == TouchPhase::Ended);
    }

    void MoveTo(Vector2 position) {
        // The exchange stores the new position and hands back the old one: from (10, 10) to (13,
        // 14) the delta is (3, 4).
        m_event->delta = position - std::exchange(m_event->position, position);
        m_event->currentHit = {};
        Raycast(position, [&](PointerHit hit) {
            m_event->currentHit = std::move(hit);
            return false;
        });
        UpdateHover();
    }

    void Leave() {
        Release(false);
        m_event->currentHit = {};
        UpdateHover();
    }

private:
    void Send(const Ref<SceneObject>& object, EventType type) { EventSystem::Execute(object.Get(), type, *m_event); }
    SceneObject* HandlerUnder(EventType type) const {
        return EventSystem::FindHandler(m_event->currentHit.sceneObject.Get(), type);
    }

    // The hovered objects are the one hit and all its parents. Moving from one button to another
    // in the same panel therefore sends an exit to the first and an enter to the second, while the
    // panel, being in both lists, hears nothing. Exits go out before enters.
    void UpdateHover() {
        std::vector<Ref<SceneObject>>& now = m_event->hovered;
        std::swap(now, m_hoveredBefore);
        now.clear();
        for (SceneObject* at = m_event->currentHit.sceneObject.Get(); at; at = ParentOf(*at)) now.emplace_back(at);
        for (const Ref<SceneObject>& object : m_hoveredBefore) {
            if (std::ranges::count(now, object) == 0) Send(object, EventType::Exit);
        }
        for (const Ref<SceneObject>& object : now) {
            if (std::ranges::count(m_hoveredBefore, object) == 0) Send(object, EventType::Enter);
        }
    }

    void Press() {
        m_event->delta = {};
        m_event->pressPosition = m_event->position;
        m_event->pressHit = m_event->currentHit;
        // Each target is the nearest handler at or above the hit, so a button may get the press
        // and click while a list around it gets the drag.
        m_pressed = HandlerUnder(EventType::Down);
        m_clicked = HandlerUnder(EventType::Click);
        m_dragged = HandlerUnder(EventType::Drag);
        const Selectable* selected = EventSystem::selected();
        // Done before the down event, so that a handler of that event can select something and
        // keep it selected.
        if (selected && m_pressed != &selected->sceneObject()) EventSystem::SetSelected(nullptr);
        Send(m_pressed, EventType::Down);
        Grab();
    }

    // Drag handlers hear of the press before any movement. If one of them drags at once, the
    // threshold is waived for the whole object.
    void Grab() {
        m_dragsAtOnce = false;
        if (!m_dragged) return;
        for (const Ref<Component>& component : std::vector(m_dragged->components())) {
            auto* handler = AsHandler<DragHandler>(component);
            if (!handler) continue;
            m_dragsAtOnce = m_dragsAtOnce || handler->dragsAtOnce();
            Guarded([&] { handler->OnGrab(*m_event); });
        }
    }

    void Drag() {
        if (!m_dragged) return;
        if (!m_event->dragging) {
            // Measured from the press, not from the last frame, so slow movement adds up. From (0,
            // 0) to (3, 4) is 5, which begins a drag at a threshold of 5 but not at 6.
            const float distance = glm::distance(m_event->position, m_event->pressPosition);
            if (!m_dragsAtOnce && distance < EventSystem::dragThreshold) return;
            BeginDrag();
        }
        Send(m_dragged, EventType::Drag);
    }

    /// A list that begins to scroll takes the pointer away from the button in it.
    void BeginDrag() {
        m_event->dragging = true;
        Send(m_dragged, EventType::BeginDrag);
        if (m_clicked != m_dragged) m_clicked = nullptr;
        // Emptying `m_pressed` here keeps `Release` from sending a second up event.
        if (m_pressed != m_dragged) Send(std::exchange(m_pressed, nullptr), EventType::Up);
    }

    void Release(bool mayClick) {
        // Decided first, since the release may close or uncover what is under the pointer.
        const bool isClick = mayClick && m_clicked && m_clicked == HandlerUnder(EventType::Click);
        Send(m_pressed, EventType::Up);
        if (isClick) Send(m_clicked, EventType::Click);
        if (m_event->dragging) Send(m_dragged, EventType::EndDrag);
        // Cleared after the events, so handlers of up, click and end of drag still see `dragging`
        // set.
        m_event->dragging = false;
        m_pressed = m_clicked = m_dragged = nullptr;
    }

    int m_id;
    Ref<PointerEvent> m_event = New<PointerEvent>();
    std::vector<Ref<SceneObject>> m_hoveredBefore;
    // The objects that will get this press's release, click and drag.
    Ref<SceneObject> m_pressed;
    Ref<SceneObject> m_clicked;
    Ref<SceneObject> m_dragged;
    bool m_dragsAtOnce = false;
};

std::vector<Pointer>& Pointers() {
    static Immortal<std::vector<Pointer>> pointers;
    return *pointers;
}

// The reference holds only until the next new pointer, which may move the vector's elements.
Pointer& PointerFor(int id, Vector2 position) {
    const auto found = std::ranges::find(Pointers(), id, &Pointer::id);
    return found != Pointers().end() ? *found : Pointers().emplace_back(id, position);
}

bool IsPresent(const Pointer& pointer) {
    return (pointer.id() == MouseId && Input::hoverPosition()) ||
           std::ranges::count(Input::touches(), pointer.id(), &Touch::fingerId) > 0;
}

Ref<Selectable>& Selected() {
    static Immortal<Ref<Selectable>> control;
    return *control;
}

}  // namespace

void EventSystem::Describe(TypeBuilder<EventSystem>& type) {
    type.StaticProperty("selected", &selected, &SetSelected).Static("RaycastAll", [](Vector2 screenPoint) {
        std::vector<Ref<SceneObject>> objects;
        for (const PointerHit& hit : RaycastAll(screenPoint)) objects.push_back(hit.sceneObject);
        return objects;
    });
}

std::vector<PointerHit> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<PointerHit> hits;
    Raycast(screenPoint, [&](PointerHit hit) {
        hits.push_back(std::move(hit));
        return true;
    });
    return hits;
}

// The search starts at the object itself and gives null when it runs out of parents.
SceneObject* EventSystem::FindHandler(SceneObject* object, PointerEventType type) {
    while (object && std::ranges::none_of(object->components(), RouteOf(type).isHandledBy)) object = ParentOf(*object);
    return object;
}

bool EventSystem::Execute(SceneObject* object, PointerEventType type, PointerEvent& event) {
    const Route& route = RouteOf(type);
    if (!object || std::ranges::none_of(object->components(), route.isHandledBy)) return false;
    // Loops over a copy, since a handler may add or remove components. Each is asked again before
    // delivery, because an earlier handler may have disabled it.
    for (const Ref<Component>& component : std::vector(object->components())) {
        if (route.isHandledBy(component)) Guarded([&] { route.deliver(*component, event); });
    }
    return true;
}

// Only the nearest handler gets the event; it doesn't travel on to the parents above.
SceneObject* EventSystem::ExecuteUpwards(SceneObject* object, PointerEventType type, PointerEvent& event) {
    SceneObject* handler = FindHandler(object, type);
    Execute(handler, type, event);
    return handler;
}

Selectable* EventSystem::selected() { return Selected().Get(); }

void EventSystem::SetSelected(Selectable* control) {
    if (selected() == control) return;
    // The new control is stored before either is told, so `selected()` already gives the new
    // answer inside `ShowState`.
    if (const Ref<Selectable> before = std::exchange(Selected(), control)) before->ShowState(false);
    if (control) control->ShowState(false);
}

void EventSystem::Process() {
    for (const Touch& touch : Input::touches()) PointerFor(touch.fingerId, touch.position).Follow(touch);
    if (const std::optional<Vector2> position = Input::hoverPosition())
        PointerFor(MouseId, *position).MoveTo(*position);
    // A pointer whose input is gone must leave before it is erased, or its hovered objects would
    // never get their exit, nor a held press its release.
    for (Pointer& pointer : Pointers()) {
        if (!IsPresent(pointer)) pointer.Leave();
    }
    std::erase_if(Pointers(), std::not_fn(IsPresent));
}

}  // namespace Engine
