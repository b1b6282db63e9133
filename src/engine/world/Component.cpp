/*
 * Moves a component through waking, running, starting and ending, and calls the running ones tick
 * by tick. `Refresh` works out whether the component should run and passes that to `SetRunning`,
 * which queues one that has not started in `AwaitingStart` and puts a started one straight on the
 * tick lists. `RunStarts` works off that queue, so it must come before `RunTicks` if a new
 * component is to tick in the same frame. The tick lists hold raw pointers, and `m_slots` keeps a
 * component's index in them, so leaving needs no search.
 */
#include "engine/world/Component.h"

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Scenes.h"

namespace Engine {
namespace {

std::vector<Ref<Component>>& AwaitingStart() {
    static Immortal<std::vector<Ref<Component>>> components;
    return *components;
}

/// A component cannot stand alone, so one that Lua constructs gets an object named after its class.
Value CreateOnNewObject(const Type& type) {
    SceneObject& object = SceneObject::Create(std::string(type.name()));
    if (Component* component = object.AddComponent(type)) return ToValue(component);
    // The object was made only to carry the component, so a refusal removes it before the throw.
    object.DestroyNow();
    throw Error("a {} cannot be made", type.fullName());
}

}  // namespace

void Component::Describe(TypeBuilder<Component>& type) {
    type.Maker(&CreateOnNewObject)
        .Saved("enabled", &Component::enabled, &Component::SetEnabled)
        .Property("sceneObject", &Component::sceneObject)
        .Property("transform", &Component::transform)
        .Method("GetComponent", [](Component& self, const Type& of) { return self.sceneObject().GetComponent(of); })
        .Method("StartRoutine", &Component::StartRoutine)
        .Method("StopRoutine", &Component::StopRoutine)
        .Method("StopAllRoutines", &Component::StopAllRoutines);
}

Transform& Component::transform() const { return m_sceneObject->transform(); }
RectTransform& Component::rectTransform() const { return m_sceneObject->rectTransform(); }
const std::string& Component::name() const { return m_sceneObject->name(); }
void Component::SetName(std::string name) { m_sceneObject->SetName(std::move(name)); }

void Component::SetEnabled(bool enabled) {
    m_enabled = enabled;
    Refresh();
}

Ref<RoutineHandle> Component::StartRoutine(Routine routine) {
    if (!m_ending && m_sceneObject->activeInHierarchy()) return RoutineHandle::Start(*this, std::move(routine));
    Log::Error("A routine cannot start on \"{}\": the object is not active", name());
    return nullptr;
}

void Component::StopRoutine(const Ref<RoutineHandle>& routine) {
    if (routine) routine->Stop();
}

void Component::StopAllRoutines() { RoutineHandle::StopAllOf(*this); }

/// Brings the component in line with its object. Every callback may change what is wanted, so each step looks anew.
void Component::Refresh() {
    // An `Awake` that calls `SetEnabled` comes back here and is turned away by `m_waking`, so
    // `OnEnable` does not run inside `Awake`. The outer call picks up the change in its last line.
    if (!m_sceneObject || m_waking) return;
    const auto isActive = [&] { return !m_ending && m_sceneObject->activeInHierarchy(); };
    if (!m_awake && isActive()) {
        // Set before the call, so an `Awake` that throws still counts and is not run again.
        m_awake = m_waking = true;
        Guarded([&] { Awake(); });
        m_waking = false;
    }
    if (!isActive()) StopAllRoutines();
    SetRunning(m_enabled && isActive());
}

void Component::SetRunning(bool running) {
    if (std::exchange(m_running, running) == running) return;
    if (!running) {
        for (const Tick tick : {FixedTick, FrameTick, LateTick}) LeaveTick(tick);
        Guarded([&] { OnDisable(); });
        return;
    }
    // Disabling and enabling again before the first start queues the component twice; `RunStarts`
    // passes over the second entry because `m_started` is set by then.
    if (m_started)
        JoinTicks();
    else
        AwaitingStart().emplace_back(this);
    Guarded([&] { OnEnable(); });
}

void Component::BeginEnding() {
    // With the flag up, `Refresh` takes the component for inactive and `StartRoutine` refuses, so
    // an `OnDisable` or `OnDestroy` that enables it cannot set it running again. A second call
    // returns at once, which lets `End` follow an earlier `BeginEnding`.
    if (std::exchange(m_ending, true)) return;
    StopAllRoutines();
    SetRunning(false);
    if (m_awake) Guarded([&] { OnDestroy(); });
}

void Component::End() {
    BeginEnding();
    if (m_sceneObject) m_sceneObject->Remove(*this);
    NamedObject::End();
}

void Component::RunStarts() {
    // What a start enables is started in the same pass.
    for (size_t i = 0; i < AwaitingStart().size(); ++i) {
        Component* component = AwaitingStart()[i].Get();
        // The order of these tests matters. A component that was disabled while it waited is
        // skipped with `m_started` still false, so enabling it later queues it again.
        if (!component || !component->m_running || std::exchange(component->m_started, true)) continue;
        // Joins before `Start`, so a `Start` that disables the component finds its slots filled
        // and takes it off the lists.
        component->JoinTicks();
        Guarded([&] { component->Start(); });
    }
    AwaitingStart().clear();
}

std::vector<Component*>& Component::TickList(Tick tick) {
    static Immortal<std::array<std::vector<Component*>, TickCount>> lists;
    return (*lists)[tick];
}

void Component::JoinTicks() {
    for (const Tick tick : {FixedTick, FrameTick, LateTick}) {
        if (m_slots[tick] != Unlisted) continue;
        m_slots[tick] = static_cast<int32_t>(TickList(tick).size());
        TickList(tick).push_back(this);
    }
}

// Clears the entry without erasing it, so no index shifts under a walk in `RunTicks`. A declined
// slot is negative too and stays declined, so `JoinTicks` does not list it again after a disable
// and enable.
void Component::LeaveTick(Tick tick) {
    if (m_slots[tick] >= 0) TickList(tick)[std::exchange(m_slots[tick], Unlisted)] = nullptr;
}

void Component::Decline(Tick tick) {
    LeaveTick(tick);
    m_slots[tick] = Declined;
}

void Component::RunTicks(Tick tick) {
    // A switch, since GCC 12 with the undefined-behaviour sanitizer calls the first of a table of member functions.
    const auto call = [tick](Component& component) {
        switch (tick) {
            case FixedTick: return component.FixedUpdate();
            case FrameTick: return component.Update();
            default: return component.LateUpdate();
        }
    };
    std::vector<Component*>& list = TickList(tick);

    // A component that leaves only empties its slot; the gaps are closed here, where nothing walks the list.
    if (std::erase(list, nullptr) > 0) {
        // With A, B and C at 0, 1 and 2, B's leaving empties entry 1 and the erase moves C there.
        // C's slot must then say 1, or its own leaving would clear the wrong entry.
        for (size_t i = 0; i < list.size(); ++i) list[i]->m_slots[tick] = static_cast<int32_t>(i);
    }
    // The count is taken up front, so a component that joins during the walk waits for the next
    // one.
    for (size_t i = 0, count = list.size(); i < count; ++i) {
        if (Component* component = list[i]) Guarded([&] { call(*component); });
    }
}

}  // namespace Engine
