#include "engine/physics/Physics.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/World.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"

namespace Engine {

struct Collider::Body {
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
};

Collider::Collider() = default;
Collider::~Collider() = default;

namespace {

/// Bullet needs an end to every ray; nothing in a scene lies further.
constexpr float LongestRay = 1e6f;
/// Points closer than this count as touching: resting shapes hover at about this distance.
constexpr btScalar TouchDistance = 1e-3f;

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

struct CollisionSpace {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    // Touching pairs are wanted only in fixed steps: finding them there, rather than on every move, keeps a frame of
    // many moving colliders cheap. A moving collider's box in the broadphase also reaches ahead along its way, by half
    // its size, so that it is taken out of the broadphase's tree and put back every few frames and not in each: that
    // costs a step down the tree, which grows with the number of colliders. Queries still test the exact shapes.
    CollisionSpace() {
        broadphase.m_deferedcollide = true;
        broadphase.m_prediction = 1;
    }
};

btCollisionWorld& Space() {
    // Outlives every collider, whichever static holds the last one.
    static Immortal<CollisionSpace> space;
    return space->world;
}

Collider& ColliderOf(const btCollisionObject& object) { return *static_cast<Collider*>(object.getUserPointer()); }

/// One pair of touching colliders, the lower address first.
struct Contact {
    Ref<Collider> first;
    Ref<Collider> second;
    bool trigger = false;
    std::vector<Vector3> points;
};
using ContactKey = std::pair<const Collider*, const Collider*>;

struct State {
    std::vector<Collider*> colliders;
    std::map<ContactKey, Contact> contacts;
    int64_t syncedFrame = -1;
};

State& state() {
    static Immortal<State> state;
    return *state;
}

ContactKey KeyOf(const Collider& a, const Collider& b) { return &a < &b ? ContactKey{&a, &b} : ContactKey{&b, &a}; }

Vector3 Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
        return std::make_unique<btBoxShape>(ToBullet(Abs(box->size()) * 0.5f));
    return std::make_unique<btSphereShape>(std::abs(dynamic_cast<const SphereCollider&>(collider).radius()));
}

/// A box stretches with its object; a ball stays round, at the largest of the three scales.
btVector3 ScalingOf(const Collider& collider, Vector3 lossyScale) {
    const Vector3 scale = Abs(lossyScale);
    if (dynamic_cast<const BoxCollider*>(&collider)) return ToBullet(scale);
    const float largest = std::max({scale.x, scale.y, scale.z});
    return {largest, largest, largest};
}

void Place(Collider& collider) {
    const Transform& transform = collider.transform();
    const Quaternion rotation = transform.rotation();
    const Vector3 scale = transform.lossyScale();
    const Vector3 centre = transform.position() + rotation * (collider.center() * scale);
    btCollisionObject& object = collider.body()->object;
    object.getCollisionShape()->setLocalScaling(ScalingOf(collider, scale));
    object.setWorldTransform(
        btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(centre)));
    if (object.getBroadphaseHandle()) Space().updateSingleAabb(&object);
}

bool InMask(const btCollisionObject& object, int layerMask) {
    return (static_cast<uint32_t>(layerMask) & (1u << (ColliderOf(object).sceneObject().layer() & 31))) != 0;
}

void SyncOnceThisFrame() {
    if (state().syncedFrame != Time::frameCount()) Physics::SyncTransforms();
}

/// The components of a collider's object that hear of its contacts, held so that any of them may go meanwhile.
std::vector<Ref<Component>> HandlersOf(const Collider& collider) {
    std::vector<Ref<Component>> found;
    for (CollisionHandler* handler : collider.sceneObject().GetComponents<CollisionHandler>()) {
        if (auto* component = dynamic_cast<Component*>(handler)) found.emplace_back(component);
    }
    return found;
}

enum class Phase { Enter, Stay, Exit };

void Tell(CollisionHandler& handler, Phase phase, const Contact& contact, Collider& other) {
    if (contact.trigger) {
        switch (phase) {
            case Phase::Enter: return handler.OnTriggerEnter(other);
            case Phase::Stay: return handler.OnTriggerStay(other);
            case Phase::Exit: return handler.OnTriggerExit(other);
        }
    }
    const Collision collision{other, contact.points};
    switch (phase) {
        case Phase::Enter: return handler.OnCollisionEnter(collision);
        case Phase::Stay: return handler.OnCollisionStay(collision);
        case Phase::Exit: return handler.OnCollisionExit(collision);
    }
}

/// Tells the object of `self` about `other`. Either may have gone by then, after an earlier listener's work.
void TellSide(const Ref<Collider>& self, const Ref<Collider>& other, Phase phase, const Contact& contact) {
    if (!self || !other) return;
    for (const Ref<Component>& component : HandlersOf(*self)) {
        if (!component || !component->isActiveAndEnabled() || !other) continue;
        Guarded([&] { Tell(dynamic_cast<CollisionHandler&>(*component), phase, contact, *other); });
    }
}

void TellBoth(Phase phase, const Contact& contact) {
    TellSide(contact.first, contact.second, phase, contact);
    TellSide(contact.second, contact.first, phase, contact);
}

std::map<ContactKey, Contact> FindContacts() {
    std::map<ContactKey, Contact> found;
    btDispatcher& dispatcher = *Space().getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        std::vector<Vector3> points;
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (point.getDistance() <= TouchDistance) points.push_back(FromBullet(point.getPositionWorldOnB()));
        }
        if (points.empty()) continue;
        Collider& a = ColliderOf(*manifold.getBody0());
        Collider& b = ColliderOf(*manifold.getBody1());
        // The shapes of one object make up one body, which does not touch itself.
        if (&a.sceneObject() == &b.sceneObject()) continue;
        const ContactKey key = KeyOf(a, b);
        Contact& contact = found[key];
        contact.first = const_cast<Collider*>(key.first);
        contact.second = const_cast<Collider*>(key.second);
        contact.trigger = a.isTrigger() || b.isTrigger();
        contact.points.insert(contact.points.end(), points.begin(), points.end());
    }
    return found;
}

/// Keeps out what the mask leaves out, for either kind of ray result.
template <class Base>
struct MaskedRay : Base {
    MaskedRay(const btVector3& from, const btVector3& to, int mask) : Base(from, to), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return InMask(*static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask);
    }
    int layerMask;
};

RaycastHit MakeHit(const btCollisionObject* object, btScalar fraction, const btVector3& point, const btVector3& normal,
                   float length) {
    return RaycastHit{&ColliderOf(*object), FromBullet(point), FromBullet(normal.normalized()), fraction * length};
}

/// The ray's end, or nothing when it has no direction or no length.
std::optional<std::pair<Ray, float>> Prepare(Ray ray, float maxDistance) {
    const float length = std::min(maxDistance, LongestRay);
    if (!(length > 0) || glm::dot(ray.direction, ray.direction) < 1e-12f) return std::nullopt;
    ray.direction = Normalized(ray.direction);
    return std::pair{ray, length};
}

}  // namespace

void PhysicsWorld::Add(Collider& collider) {
    auto body = std::make_unique<Collider::Body>();
    body->shape = MakeShape(collider);
    body->object.setCollisionShape(body->shape.get());
    body->object.setUserPointer(&collider);
    // Contacts are reported, never resolved: nothing here is pushed apart.
    body->object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    collider.m_body = std::move(body);
    Place(collider);
    Space().addCollisionObject(&collider.m_body->object);
    state().colliders.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (!collider.m_body) return;
    Space().removeCollisionObject(&collider.m_body->object);
    collider.m_body.reset();
    std::erase(state().colliders, &collider);
    std::vector<Contact> ended;
    for (auto it = state().contacts.begin(); it != state().contacts.end();) {
        if (it->first.first == &collider || it->first.second == &collider) {
            ended.push_back(std::move(it->second));
            it = state().contacts.erase(it);
        } else {
            ++it;
        }
    }
    // Only the other side hears of it: this one is going, and may be half torn down.
    for (const Contact& contact : ended) {
        const bool firstGoes = contact.first.Get() == &collider;
        TellSide(firstGoes ? contact.second : contact.first, firstGoes ? contact.first : contact.second, Phase::Exit,
                 contact);
    }
}

void PhysicsWorld::Reshape(Collider& collider) {
    btCollisionObject& object = collider.m_body->object;
    collider.m_body->shape = MakeShape(collider);
    object.setCollisionShape(collider.m_body->shape.get());
    Space().getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                                            Space().getDispatcher());
    Place(collider);
}

void RaycastHit::Describe(TypeBuilder<RaycastHit>& type) {
    type.Constructor<>()
        .Property("collider", [](const RaycastHit& self) { return self.collider.Get(); })
        .Field("point", &RaycastHit::point)
        .Field("normal", &RaycastHit::normal)
        .Field("distance", &RaycastHit::distance);
}

bool Physics::Raycast(Ray ray, RaycastHit& hit, float maxDistance, int layerMask) {
    const auto prepared = Prepare(ray, maxDistance);
    if (!prepared) return false;
    SyncOnceThisFrame();
    const auto& [line, length] = *prepared;
    const btVector3 from = ToBullet(line.origin);
    const btVector3 to = ToBullet(line.GetPoint(length));
    MaskedRay<btCollisionWorld::ClosestRayResultCallback> result(from, to, layerMask);
    Space().rayTest(from, to, result);
    if (!result.hasHit()) return false;
    hit = MakeHit(result.m_collisionObject, result.m_closestHitFraction, result.m_hitPointWorld,
                  result.m_hitNormalWorld, length);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Ray ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    const auto prepared = Prepare(ray, maxDistance);
    if (!prepared) return hits;
    SyncOnceThisFrame();
    const auto& [line, length] = *prepared;
    const btVector3 from = ToBullet(line.origin);
    const btVector3 to = ToBullet(line.GetPoint(length));
    MaskedRay<btCollisionWorld::AllHitsRayResultCallback> result(from, to, layerMask);
    Space().rayTest(from, to, result);
    for (int i = 0; i < result.m_collisionObjects.size(); ++i) {
        hits.push_back(MakeHit(result.m_collisionObjects[i], result.m_hitFractions[i], result.m_hitPointWorld[i],
                               result.m_hitNormalWorld[i], length));
    }
    std::ranges::sort(hits, {}, &RaycastHit::distance);
    return hits;
}

void Physics::SyncTransforms() {
    state().syncedFrame = Time::frameCount();
    for (Collider* collider : state().colliders) Place(*collider);
}

void Physics::StepContacts() {
    SyncTransforms();
    Space().performDiscreteCollisionDetection();
    std::map<ContactKey, Contact> now = FindContacts();
    std::vector<std::pair<Phase, Contact>> news;
    news.reserve(now.size());
    for (auto& [key, contact] : now) {
        news.emplace_back(state().contacts.contains(key) ? Phase::Stay : Phase::Enter, contact);
    }
    for (auto& [key, contact] : state().contacts) {
        if (!now.contains(key)) news.emplace_back(Phase::Exit, std::move(contact));
    }
    state().contacts = std::move(now);
    // Told after the new set is in place, so that a listener that disables a collider ends only what is current.
    for (const auto& [phase, contact] : news) {
        const bool current =
            contact.first && contact.second && state().contacts.contains(KeyOf(*contact.first, *contact.second));
        if (phase == Phase::Exit || current) TellBoth(phase, contact);
    }
}

void Physics::Describe(TypeBuilder<Physics>& type) {
    type.Static("Raycast",
                [](Ray ray, RaycastHit* hit, float maxDistance, int layerMask) {
                    return Raycast(ray, *hit, maxDistance, layerMask);
                },
                {Value(Infinity), Value(DefaultRaycastLayers)});
}

}  // namespace Engine
