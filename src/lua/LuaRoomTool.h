#pragma once

#include <vector>

#include "engine/world/Component.h"

namespace LuaFramework {

/// Hands Lua the places of a room: each child of its child "points", and beside it that child's path point "Point1".
class LuaRoomTool : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LuaRoomTool>& type);

    /// Collects the places anew. It stops, with an error, at the first place that has no path point, which is then
    /// the one place in `m_go` without a partner in `m_nav`.
    void BindGameObject();
    int GetSize() const { return static_cast<int>(m_go.size()); }

    std::vector<Engine::Ref<Engine::SceneObject>> m_go;
    std::vector<Engine::Ref<Engine::Transform>> m_nav;
};

}  // namespace LuaFramework
