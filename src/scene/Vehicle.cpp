#include "scene/Vehicle.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

using namespace Engine;

namespace {

/// Closer than this, two points are one.
constexpr float SameSpot = 0.00001f;
constexpr float ArrivedSquared = 1e-10f;
/// A curve search takes at most this many steps, however short the frame.
constexpr float MostSearchSteps = 100000;

/// The first time from one step on, by steps of a frame, at which `found` holds for the curve's value; the time of
/// the last key at the latest, and 0 for a frame that takes no time.
template <class Found>
float SearchCurve(const AnimationCurve& curve, float step, Found found) {
    if (!(step > 0)) return 0;
    const float end = curve.keys().empty() ? 0 : std::max(curve.keys().back().time, 0.0f);
    step = std::max(step, end / MostSearchSteps);
    float time = step;
    while (time < end && !found(curve.Evaluate(time))) time += step;
    return std::min(time, end);
}

float LastKeyTime(const AnimationCurve& curve) { return curve.keys().empty() ? 0 : curve.keys().back().time; }

Vector3 DirectionBetween(Vector3 from, Vector3 to) {
    const Vector3 way = to - from;
    const float length = glm::length(way);
    return length > SameSpot ? way / length : Vector3{0, 0, 0};
}

}  // namespace

void Vehicle::Describe(TypeBuilder<Vehicle>& type) {
    type.Saved("safeDistanceMin", &Vehicle::safeDistanceMin)
        .Saved("speedToSafeDistance", &Vehicle::speedToSafeDistance)
        .Saved("head", &Vehicle::head)
        .Saved("tail", &Vehicle::tail)
        .SavedOnly("m_maxSpeed", &Vehicle::m_maxSpeed)
        .SavedOnly("m_stationTime", &Vehicle::m_stationTime)
        .SavedOnly("m_launchCurve", &Vehicle::m_launchCurve)
        .SavedOnly("m_brakeCurve", &Vehicle::m_brakeCurve)
        .SavedOnly("m_stationCurve", &Vehicle::m_stationCurve)
        .Static("Init", &Vehicle::Init)
        .Static("ClearQueue", &Vehicle::ClearQueue)
        .StaticField("activeQueue", &VehicleQueue::active)
        .StaticField("active", &Vehicle::active)
        .StaticProperty("vqueue", [] { return vqueue.Get(); })
        .Method("CheckRun", &Vehicle::CheckRun)
        .Method("SetSpeed", &Vehicle::SetSpeed)
        .Method("SetPath", &Vehicle::SetPath)
        .Method("CanTake", &Vehicle::CanTake)
        .Property("onStation", [](const Vehicle& self) { return self.m_onStation; })
        .Property("onFinish", [](const Vehicle& self) { return self.m_onFinish; })
        .Property("maxSpeed", &Vehicle::maxSpeed, &Vehicle::SetMaxSpeed)
        .Property("stationTime", &Vehicle::stationTime, &Vehicle::SetStationTime)
        .Property("speed", &Vehicle::speed)
        .Property("pathIndex", &Vehicle::pathIndex);
}

void Vehicle::Init() {
    if (vqueue) return;
    SceneObject& object = SceneObject::Create("VehicleQueue");
    object.KeepAcrossScenes();
    vqueue = object.AddComponent<VehicleQueue>();
}

void Vehicle::ClearQueue() { VehicleQueue::Clear(); }

void Vehicle::Awake() {
    m_box = GetComponent<BoxCollider>();
    SetCollider(false);
}

void Vehicle::OnEnable() {
    ++m_starts;
    m_pause = true;
    SetCollider(false);
    if (m_path.empty()) return SetEnabled(false);
    m_brakeStation = false;
    m_station = false;
    m_stationFrameTime = LastKeyTime(m_stationCurve);
    transform().SetPosition(m_path.front());
    m_targetPosition = m_path.front();
    m_pathIndex = 1;
    TakeNextWaypoint();
    // A path of one waypoint has finished by now, and the vehicle still queues; its release makes it solid.
    m_speedTime = 0;
    m_safeDistance = std::max(safeDistanceMin, m_maxSpeed * speedToSafeDistance);
    m_speed = m_maxSpeed;
    VehicleQueue::Add(*this);
}

void Vehicle::OnDisable() {
    m_pathIndex = 0;
    m_speed = 0;
    m_brakeStation = false;
}

void Vehicle::SetSpeed(float speed) {
    m_speed = speed;
    m_speedTime = 0;
    SetSafeDistance();
}

void Vehicle::SetPath(std::vector<Vector3> path) {
    SetEnabled(false);
    m_path = std::move(path);
}

void Vehicle::SetCollider(bool enabled) {
    if (m_box) m_box->SetEnabled(enabled);
}

void Vehicle::TakeNextWaypoint() {
    if (!CanTake()) {
        const uint32_t starts = m_starts;
        m_onFinish.Invoke();
        // A listener that started the vehicle over keeps it going.
        if (starts != m_starts) return;
        SetEnabled(false);
        SetCollider(false);
        return;
    }
    m_targetPosition = m_path[m_pathIndex++];
    m_direction = DirectionBetween(transform().position(), m_targetPosition);
    // The vehicle faces its way, so that its head and tail lead and trail; a way straight up or down leaves it turned
    // as it was.
    if (glm::length(glm::cross(m_direction, Vector3{0, 1, 0})) > SameSpot)
        transform().SetRotation(LookRotation(m_direction));
}

bool Vehicle::CheckRun() {
    const std::optional<RaycastHit> hit = CastFrom(tail.Get(), LaunchDistance);
    m_pause = hit.has_value();
    if (m_pause) return false;
    SetCollider(true);
    return true;
}

bool Vehicle::IsPartOfMine(const RaycastHit& hit) const {
    return hit.collider && hit.collider->sceneObject().GetComponentInParent<Vehicle>() == this;
}

std::optional<RaycastHit> Vehicle::CastFrom(const Transform* origin, float distance) {
    const Ray ray{origin ? origin->position() : transform().position(), m_direction};
    // Mostly the nearest hit is another's, and the single cast is the cheap one.
    if (RaycastHit nearest; !Physics::Raycast(ray, nearest, distance)) {
        return std::nullopt;
    } else if (!IsPartOfMine(nearest)) {
        m_hit = nearest;
        return nearest;
    }
    for (RaycastHit& hit : Physics::RaycastAll(ray, distance)) {
        // The vehicle's own shapes are in no one's way, least of all its own.
        if (IsPartOfMine(hit)) {
            if (hit.collider.Get() == m_box.Get()) SetCollider(false);
            continue;
        }
        m_hit = hit;
        return hit;
    }
    return std::nullopt;
}

void Vehicle::LateUpdate() {
    if (m_pause || !active) return;
    const float deltaTime = Time::deltaTime();
    if (m_station) return WaitAtStation(deltaTime);
    if (!LookAhead(deltaTime)) return;
    Move(deltaTime);
    CheckArrival();
}

void Vehicle::WaitAtStation(float deltaTime) {
    m_stationTimer += deltaTime;
    if (m_stationTimer <= m_stationTime) return;
    m_station = false;
    m_stationTimer = 0;
}

bool Vehicle::LookAhead(float deltaTime) {
    if (const std::optional<RaycastHit> hit = CastFrom(head.Get(), m_safeDistance)) {
        const Vehicle* ahead = hit->collider->sceneObject().GetComponentInParent<Vehicle>();
        if (!ahead) return false;
        BrakeBehind(*ahead, deltaTime);
        return true;
    }
    if (m_brakeStation) return true;
    if (!StartStationApproach()) Accelerate(deltaTime);
    return true;
}

void Vehicle::BrakeBehind(const Vehicle& ahead, float deltaTime) {
    if (!m_braking) {
        m_braking = true;
        m_brakeRestTime = BRAKE_REST_TIMES;
        m_speedTime = 0;
        // A faster vehicle enters the brake curve where it runs at the vehicle's own speed.
        if (m_speed > ahead.m_speed) {
            m_speedTime = SearchCurve(m_brakeCurve, deltaTime, [&](float factor) {
                const float speed = factor * m_maxSpeed;
                return speed < m_speed || speed < 0.001f;
            });
        }
    }
    m_speedTime += deltaTime;
    m_speed = m_brakeCurve.Evaluate(m_speedTime) * m_maxSpeed;
    SetSafeDistance();
    m_brakeStation = false;
}

bool Vehicle::StartStationApproach() {
    if (!(m_speed > 0) || !CanTake()) return false;
    m_stationDistance = glm::distance(transform().position(), m_targetPosition);
    m_stationTimer = m_stationDistance / m_speed;
    if (m_stationTimer > m_stationFrameTime) return false;
    m_braking = false;
    m_brakeStation = true;
    m_stationTimer = 0;
    m_lastStationDis = 0;
    m_stationStartPosition = transform().position();
    return true;
}

void Vehicle::Accelerate(float deltaTime) {
    if (m_braking) {
        if (m_brakeRestTime > 0) m_brakeRestTime -= deltaTime;
        if (m_brakeRestTime > 0) return;
        m_braking = false;
        // The speed held through the rest is where the launch curve takes over, from the next frame.
        m_speedTime = SearchCurve(m_launchCurve, deltaTime, [&](float factor) {
            const float speed = factor * m_maxSpeed;
            return speed > m_speed || speed >= m_maxSpeed;
        });
        return;
    }
    if (m_speed < m_maxSpeed) {
        m_speedTime += deltaTime;
        m_speed = m_launchCurve.Evaluate(m_speedTime) * m_maxSpeed;
        SetSafeDistance();
    } else {
        m_speed = m_maxSpeed;
    }
}

void Vehicle::Move(float deltaTime) {
    Transform& placed = transform();
    if (m_brakeStation) {
        m_stationTimer += deltaTime;
        const float progress = m_stationCurve.Evaluate(m_stationTimer);
        // The end of the curve lands on the station itself, which a sum of floats may miss.
        placed.SetPosition(progress >= 1 ? m_targetPosition : Lerp(m_stationStartPosition, m_targetPosition, progress));
        // A frame that takes no time, at a time scale of 0, tells nothing of the speed.
        if (deltaTime > 0) m_speed = (progress * m_stationDistance - m_lastStationDis) / deltaTime;
        m_lastStationDis = progress * m_stationDistance;
        SetSafeDistance();
    } else if (m_speed > 0) {
        placed.SetPosition(MoveTowards(placed.position(), m_targetPosition, m_speed * deltaTime));
    }
}

void Vehicle::CheckArrival() {
    const Vector3 way = m_targetPosition - transform().position();
    if (glm::dot(way, way) >= ArrivedSquared) return;
    m_brakeStation = false;
    m_braking = false;
    m_stationTimer = 0;
    m_speed = 0;
    m_speedTime = 0;
    if (CanTake()) {
        m_station = true;
        const uint32_t starts = m_starts;
        m_onStation.Invoke();
        // A listener may have stopped the vehicle, or started it over on another path, which it must not skip.
        if (starts != m_starts || !isActiveAndEnabled()) return;
    }
    TakeNextWaypoint();
}

void VehicleQueue::Describe(TypeBuilder<VehicleQueue>& type) {
    type.Static("Add", &VehicleQueue::Add)
        .Static("Clear", &VehicleQueue::Clear)
        .StaticField("active", &active)
        // Scripts may look at the queue, but only the vehicles' enabling and the queue's release change it.
        .StaticProperty("s_Queue",
                        [] {
                            std::vector<Vehicle*> waiting;
                            for (const Ref<Vehicle>& vehicle : s_Queue) {
                                if (vehicle) waiting.push_back(vehicle.Get());
                            }
                            return waiting;
                        })
        .StaticProperty("s_vehicle", [] { return s_vehicle.Get(); });
}

void VehicleQueue::Add(Vehicle& vehicle) { s_Queue.emplace_back(vehicle); }

void VehicleQueue::Clear() { s_Queue.clear(); }

void VehicleQueue::LateUpdate() {
    if (!active) return;
    // A destroyed vehicle counts as none. One queued twice, once for each enabling, leaves on the first entry: the
    // second would stop it on its way.
    while (!s_vehicle && !s_Queue.empty()) {
        s_vehicle = s_Queue.front();
        s_Queue.pop_front();
        if (s_vehicle && !s_vehicle->m_pause) s_vehicle = nullptr;
    }
    if (s_vehicle && s_vehicle->CheckRun()) s_vehicle = nullptr;
}
