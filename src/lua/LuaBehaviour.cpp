#include "lua/LuaBehaviour.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaManager.h"

namespace LuaFramework {

void LuaBehaviour::Describe(Engine::TypeBuilder<LuaBehaviour>& type) {
    type.Saved("moduleName", &LuaBehaviour::moduleName);
}

void LuaBehaviour::Awake() {
    if (moduleName.empty()) moduleName = sceneObject().name();
    m_Awake = LuaManager::GetFuncInPath<void(Engine::SceneObject&)>(moduleName + ".Awake");
    m_Start = LuaManager::GetFuncInPath<void()>(moduleName + ".Start");
    m_Destroy = LuaManager::GetFuncInPath<void()>(moduleName + ".Destroy");
    if (m_Awake) m_Awake(sceneObject());
}

void LuaBehaviour::Start() {
    if (m_Start) m_Start();
}

void LuaBehaviour::OnDestroy() {
    // Forgotten first, so that an error in the script's own clean-up still leaves nothing behind.
    const Engine::Action destroy = std::exchange(m_Destroy, nullptr);
    m_Awake = nullptr;
    m_Start = nullptr;
    // Between a quit or a hot fix and the next main script, the scripts are not there to hear of it.
    const LuaManager* host = LuaManager::instance();
    if (destroy && host && !host->Disposed()) destroy();
}

}  // namespace LuaFramework
