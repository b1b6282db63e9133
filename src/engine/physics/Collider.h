#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/world/Component.h"

namespace Engine {

class Collider;

/// What a component hears of a contact between a collider of its object and another one.
struct Collision {
    static void Describe(TypeBuilder<Collision>& type);

    /// The other object's collider.
    Ref<Collider> collider;
    /// Where the two touch, in world space, as last seen.
    std::vector<Vector3> contacts;
};

/// Overridden by components that want to hear of the contacts of their object's colliders. Solid pairs report
/// collisions; a pair where either side is a trigger reports trigger contacts with the other collider.
class CollisionHandler {
public:
    virtual ~CollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
};

/// A shape on a scene object that rays hit and other colliders touch. It belongs to the object's layer.
class Collider : public Component {
public:
    static void Describe(TypeBuilder<Collider>& type);
    ~Collider() override;

    /// A trigger reports contacts but is no solid.
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger) { m_isTrigger = isTrigger; }
    /// The shape's centre in the object's own space.
    Vector3 center() const { return m_center; }
    void SetCenter(Vector3 center);

    /// The physics world's handle of this collider, while it is enabled.
    struct Body;
    Body* body() const { return m_body.get(); }

protected:
    // Only a shape is a collider.
    Collider();

    void OnEnable() override;
    void OnDisable() override;
    /// The shape changed; an enabled collider takes the new one.
    void Reshape();

private:
    friend class PhysicsWorld;

    std::unique_ptr<Body> m_body;
    Vector3 m_center{0, 0, 0};
    bool m_isTrigger = false;
};

/// A box of `size`, turned and scaled with its object.
class BoxCollider final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    Vector3 size() const { return m_size; }
    void SetSize(Vector3 size);

private:
    Vector3 m_size{1, 1, 1};
};

/// A ball of `radius`, scaled by the largest of its object's scales.
class SphereCollider final : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& type);

    float radius() const { return m_radius; }
    void SetRadius(float radius);

private:
    float m_radius = 0.5f;
};

}  // namespace Engine
