#pragma once

#include <array>
#include <vector>

#include "engine/world/NamedObject.h"
#include "engine/world/Routine.h"

namespace Engine {

class RectTransform;
class SceneObject;
class Transform;

/// A behaviour on a scene object. An exception ends the callback that it leaves, and is logged.
class Component : public NamedObject {
public:
    static void Describe(TypeBuilder<Component>& type);

    SceneObject& sceneObject() const { return *m_sceneObject; }
    Transform& transform() const;
    RectTransform& rectTransform() const;

    /// A component goes by its object's name.
    const std::string& name() const final;
    void SetName(std::string name) final;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// True from `OnEnable` to `OnDisable`.
    bool isActiveAndEnabled() const { return m_running; }
    bool isAwake() const { return m_awake; }

    /// The object's `GetComponent`; SceneObject.h defines it.
    template <class T>
    T* GetComponent() const;

    /// Runs the routine up to its first wait. It ends with this component, and when the object is deactivated.
    /// On an inactive object it logs an error and gives nothing.
    Ref<RoutineHandle> StartRoutine(Routine routine);
    void StopRoutine(const Ref<RoutineHandle>& routine);
    void StopAllRoutines();

protected:
    /// False makes the object refuse this component.
    virtual bool CanJoin(const SceneObject&) const { return true; }

    /// Once, when the object is first active; saved fields have their values by then.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, at the beginning of the first frame after `OnEnable`, and before any per-frame callback.
    virtual void Start() {}
    virtual void OnDisable() {}
    /// Only after an `Awake`.
    virtual void OnDestroy() {}

    // These reach every component that is awake on an active object.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // These reach it while it is active and enabled.
    /// The object's rectangle has another size or pivot.
    virtual void OnRectChanged() {}
    /// The object, or one above it, has another parent.
    virtual void OnParentChanged() {}
    /// A direct child has come or gone.
    virtual void OnChildrenChanged() {}
    /// A direct child has another rectangle, or has been activated or deactivated.
    virtual void OnChildChanged() {}

    void End() override;

private:
    friend class Frame;
    friend class RectTransform;
    friend class RoutineHandle;
    friend class SceneObject;
    friend class Transform;

    enum Tick : uint8_t { FixedTick, FrameTick, LateTick, TickCount };
    static constexpr int32_t Unlisted = -1;
    static constexpr int32_t Declined = -2;

    // A component that does not override one of these leaves its list on the first call, and costs frames nothing.
    virtual void FixedUpdate() { Decline(FixedTick); }
    virtual void Update() { Decline(FrameTick); }
    virtual void LateUpdate() { Decline(LateTick); }

    static std::vector<Component*>& TickList(Tick tick);
    static void RunStarts();
    static void RunTicks(Tick tick);

    void Refresh();
    void SetRunning(bool running);
    void JoinTicks();
    void LeaveTick(Tick tick);
    void Decline(Tick tick);
    void BeginEnding();

    SceneObject* m_sceneObject = nullptr;
    std::array<int32_t, TickCount> m_slots{Unlisted, Unlisted, Unlisted};
    uint32_t m_routineCount = 0;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_waking = false;
    bool m_running = false;
    bool m_started = false;
    bool m_ending = false;
};

}  // namespace Engine
