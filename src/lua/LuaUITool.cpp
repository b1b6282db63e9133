#include "lua/LuaUITool.h"

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace LuaFramework {

void LuaUITool::Describe(Engine::TypeBuilder<LuaUITool>& type) {
    type.Saved("m_gameObjectList", &LuaUITool::m_gameObjectList)
        .Field("m_gameObjectDic", &LuaUITool::m_gameObjectDic)
        .Method("BindGameObject", &LuaUITool::BindGameObject)
        .Method("GetSize", &LuaUITool::GetSize);
}

// The stored list may have been edited by hand: a name given twice keeps its first object in the map.
void LuaUITool::Awake() {
    m_gameObjectDic.clear();
    for (const Engine::Ref<Engine::SceneObject>& object : m_gameObjectList) {
        if (object) Add(*object);
    }
}

void LuaUITool::BindGameObject() {
    m_gameObjectList.clear();
    m_gameObjectDic.clear();
    Collect(transform());
}

void LuaUITool::Collect(const Engine::Transform& parent) {
    for (Engine::Transform* child : std::vector(parent.children())) {
        Engine::SceneObject& object = child->sceneObject();
        if (object.name().find('@') != std::string::npos && Add(object)) m_gameObjectList.emplace_back(&object);
        // What lies below a tool of its own is that tool's.
        if (!object.GetComponent<LuaUITool>()) Collect(*child);
    }
}

bool LuaUITool::Add(Engine::SceneObject& object) {
    const auto [where, added] = m_gameObjectDic.try_emplace(object.name(), &object);
    if (!added) Engine::Log::Error("节点名字重复：" + object.name());
    return added;
}

}  // namespace LuaFramework
