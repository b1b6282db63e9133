#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/world/Component.h"

namespace LuaFramework {

/// Hands Lua the marked objects of a piece of UI: every object below it whose name contains "@", by name, down to the
/// next tool of its kind, which keeps what lies below it.
class LuaUITool : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LuaUITool>& type);

    /// Collects the marked objects anew, depth first, children in order. A name met twice keeps its first object.
    void BindGameObject();
    int GetSize() const { return static_cast<int>(m_gameObjectList.size()); }

    /// The marked objects in the order they were found; stored with the object.
    std::vector<Engine::Ref<Engine::SceneObject>> m_gameObjectList;
    std::map<std::string, Engine::Ref<Engine::SceneObject>, std::less<>> m_gameObjectDic;

protected:
    void Awake() override;

private:
    void Collect(const Engine::Transform& parent);
    /// False, with the error logged, when the name is taken.
    bool Add(Engine::SceneObject& object);
};

}  // namespace LuaFramework
