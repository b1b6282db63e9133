#include "lua/LuaCollisionTrigger.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaManager.h"

namespace LuaFramework {

void LuaCollisionTrigger::Describe(Engine::TypeBuilder<LuaCollisionTrigger>&) {}

void LuaCollisionTrigger::Awake() {
    LuaBehaviour::Awake();
    m_onEnter =
        LuaManager::GetFuncInPath<void(Engine::SceneObject&, Engine::Collision)>(moduleName + ".OnCollisionEnter");
    m_onExit =
        LuaManager::GetFuncInPath<void(Engine::SceneObject&, Engine::Collision)>(moduleName + ".OnCollisionExit");
    m_onStay =
        LuaManager::GetFuncInPath<void(Engine::SceneObject&, Engine::Collision)>(moduleName + ".OnCollisionStay");
}

void LuaCollisionTrigger::OnDestroy() {
    LuaBehaviour::OnDestroy();
    m_onEnter = nullptr;
    m_onExit = nullptr;
    m_onStay = nullptr;
}

void LuaCollisionTrigger::OnCollisionEnter(const Engine::Collision& collision) {
    if (m_onEnter) m_onEnter(sceneObject(), collision);
}

void LuaCollisionTrigger::OnCollisionStay(const Engine::Collision& collision) {
    if (m_onStay) m_onStay(sceneObject(), collision);
}

void LuaCollisionTrigger::OnCollisionExit(const Engine::Collision& collision) {
    if (m_onExit) m_onExit(sceneObject(), collision);
}

}  // namespace LuaFramework
