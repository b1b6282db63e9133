#pragma once

#include "engine/physics/Collider.h"
#include "lua/LuaBehaviour.h"

namespace LuaFramework {

/// A `LuaBehaviour` whose table also hears of its object's collisions: "OnCollisionEnter", "OnCollisionStay" and
/// "OnCollisionExit", each with the object and the collision.
class LuaCollisionTrigger final : public LuaBehaviour, public Engine::CollisionHandler {
public:
    static void Describe(Engine::TypeBuilder<LuaCollisionTrigger>& type);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

    using Handler = Engine::Delegate<void(Engine::SceneObject&, Engine::Collision)>;
    // Looked up after the table's "Awake", which may still define them.
    Handler m_onEnter;
    Handler m_onExit;
    Handler m_onStay;
};

}  // namespace LuaFramework
