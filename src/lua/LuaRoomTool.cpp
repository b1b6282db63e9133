/*
 * Gathers a room's places from the object tree into two lists that run in parallel: the entry at
 * one index of `m_nav` is the path point of the place at that index of `m_go`. Both lists start
 * empty, so `GetSize` gives 0 until `BindGameObject` has run.
 */
#include "lua/LuaRoomTool.h"

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace LuaFramework {
namespace {

/// The direct child of that name; `Transform::Find` would also take a path.
Engine::Transform* ChildNamed(const Engine::Transform& parent, std::string_view name) {
    for (Engine::Transform* child : parent.children()) {
        if (child->sceneObject().name() == name) return child;
    }
    return nullptr;
}

}  // namespace

void LuaRoomTool::Describe(Engine::TypeBuilder<LuaRoomTool>& type) {
    type.Field("m_go", &LuaRoomTool::m_go)
        .Field("m_nav", &LuaRoomTool::m_nav)
        .Method("BindGameObject", &LuaRoomTool::BindGameObject)
        .Method("GetSize", &LuaRoomTool::GetSize);
}

void LuaRoomTool::BindGameObject() {
    m_go.clear();
    m_nav.clear();
    const Engine::Transform* points = ChildNamed(transform(), "points");
    if (!points) {
        Engine::Log::Error("{} has no child \"points\" to take the places of the room from", sceneObject().name());
        return;
    }
    for (Engine::Transform* place : points->children()) {
        // The place goes in before its path point is looked for: if the second of three places
        // lacks one, `m_go` ends with two entries, `m_nav` with one, and `GetSize` gives 2.
        m_go.emplace_back(&place->sceneObject());
        Engine::Transform* point = ChildNamed(*place, "Point1");
        if (!point) {
            Engine::Log::Error(place->sceneObject().name() + "号节点没有寻路点");
            return;
        }
        m_nav.emplace_back(point);
    }
}

}  // namespace LuaFramework
