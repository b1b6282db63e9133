#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/world/Transform.h"

class VehicleQueue;

/// A bus, a tram or the like that drives along a list of waypoints. It waits at every waypoint between the first
/// and the last (a station), keeps its distance from the vehicle ahead, and leaves its first waypoint only when the
/// launch queue lets it. It is driven late in each frame, in scaled time.
class Vehicle : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Vehicle>& type);

    /// Makes the queue's object, unless one stands.
    static void Init();
    /// Empties the launch queue; the vehicle whose launch is pending stays pending.
    static void ClearQueue();
    /// While false no vehicle moves.
    static inline bool active = true;
    static inline Engine::Ref<VehicleQueue> vqueue;

    /// Whether the road ahead of the tail is clear; a clear road also makes the vehicle solid and lets it drive.
    bool CheckRun();
    void SetSpeed(float speed);
    /// Disables the vehicle and gives it a copy of these waypoints; it starts on them when it is enabled again.
    void SetPath(std::vector<Engine::Vector3> path);
    /// Whether a waypoint is left after the current target.
    bool CanTake() const { return m_pathIndex < static_cast<int>(m_path.size()); }

    float maxSpeed() const { return m_maxSpeed; }
    void SetMaxSpeed(float speed) { m_maxSpeed = speed; }
    float stationTime() const { return m_stationTime; }
    void SetStationTime(float time) { m_stationTime = time; }
    float speed() const { return m_speed; }
    /// The index of the waypoint that the vehicle drives to: 1 right after it is enabled.
    float pathIndex() const { return static_cast<float>(std::max(m_pathIndex - 1, 0)); }
    /// Raised on arriving at a station.
    const Engine::Event<>& onStation() const { return m_onStation; }
    /// Raised on arriving at the last waypoint, just before the vehicle disables itself.
    const Engine::Event<>& onFinish() const { return m_onFinish; }

    float safeDistanceMin = 5;
    /// Look-ahead distance per unit of speed.
    float speedToSafeDistance = 1;
    /// Where the look-ahead ray and the launch ray start.
    Engine::Ref<Engine::Transform> head;
    Engine::Ref<Engine::Transform> tail;

private:
    friend class VehicleQueue;

    /// How long a vehicle that has braked behind another holds its speed once the road is clear.
    static constexpr float BRAKE_REST_TIMES = 1;
    /// How far the ray from the tail looks for a clear road before the queue lets the vehicle go.
    static constexpr float LaunchDistance = 15;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void TakeNextWaypoint();
    void WaitAtStation(float deltaTime);
    /// False when something that is no vehicle stands in the way: then nothing more happens this frame.
    bool LookAhead(float deltaTime);
    /// The nearest collider along the ray that is not a part of this vehicle.
    std::optional<Engine::RaycastHit> CastFrom(const Engine::Transform* origin, float distance);
    bool IsPartOfMine(const Engine::RaycastHit& hit) const;
    void BrakeBehind(const Vehicle& ahead, float deltaTime);
    bool StartStationApproach();
    void Accelerate(float deltaTime);
    void Move(float deltaTime);
    void CheckArrival();
    void SetSafeDistance() { m_safeDistance = std::max(safeDistanceMin, m_speed * speedToSafeDistance); }
    void SetCollider(bool enabled);

    float m_maxSpeed = 0;
    float m_stationTime = 3;
    std::vector<Engine::Vector3> m_path;
    Engine::AnimationCurve m_launchCurve;
    Engine::AnimationCurve m_brakeCurve;
    Engine::AnimationCurve m_stationCurve;
    Engine::Ref<Engine::BoxCollider> m_box;

    Engine::Vector3 m_targetPosition{0, 0, 0};
    Engine::Vector3 m_direction{0, 0, 0};
    int m_pathIndex = 0;
    float m_safeDistance = 0;
    float m_speed = 0;
    float m_speedTime = 0;
    bool m_braking = false;
    float m_brakeRestTime = 0;
    bool m_brakeStation = false;
    bool m_station = false;
    Engine::Vector3 m_stationStartPosition{0, 0, 0};
    float m_stationFrameTime = 0;
    float m_stationDistance = 0;
    float m_stationTimer = 0;
    float m_lastStationDis = 0;
    Engine::RaycastHit m_hit;
    Engine::Event<> m_onStation;
    Engine::Event<> m_onFinish;
    bool m_pause = true;
    /// Counts the enablings, so that a listener that starts the vehicle over is not undone.
    uint32_t m_starts = 0;
};

/// Lets the vehicles that have been enabled leave their first waypoint one at a time, in the order they came,
/// each once the road ahead of it is clear. It lives on the object "VehicleQueue", kept across scene loads.
class VehicleQueue : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<VehicleQueue>& type);

    static void Add(Vehicle& vehicle);
    static void Clear();

    /// Whether the queue lets vehicles go; until then every enabled vehicle waits at its first waypoint.
    static inline bool active = false;
    static inline std::deque<Engine::Ref<Vehicle>> s_Queue;
    /// The vehicle whose launch is pending; empty for none.
    static inline Engine::Ref<Vehicle> s_vehicle;

private:
    void LateUpdate() override;
    void OnDestroy() override { Clear(); }
};
