#pragma once

#include <string>

#include "engine/world/Component.h"

namespace LuaFramework {

/// Scripts a scene object from a Lua table: the table at `moduleName` hears of the component's creation ("Awake",
/// with the object), its first frame ("Start") and its destruction ("Destroy"). Functions the table lacks are skipped.
class LuaBehaviour : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LuaBehaviour>& type);

    /// A dotted path from Lua's globals to the table; empty means the object's name.
    std::string moduleName;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Looked up once, at creation: a hot fix that comes later leaves them pointing into the old VM, which drops the
    // calls.
    Engine::Delegate<void(Engine::SceneObject&)> m_Awake;
    Engine::Action m_Start;
    Engine::Action m_Destroy;
};

}  // namespace LuaFramework
