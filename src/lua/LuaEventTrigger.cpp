#include "lua/LuaEventTrigger.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaManager.h"

namespace LuaFramework {

using Engine::PointerEventType;

/// Which event goes to which function of the table.
struct LuaEventTrigger::Hook {
    PointerEventType type;
    std::string_view name;
    PointerFunction LuaEventTrigger::*function;
};

const LuaEventTrigger::Hook LuaEventTrigger::Hooks[] = {
    {PointerEventType::BeginDrag, ".OnBeginDrag", &LuaEventTrigger::onBeginDrag},
    {PointerEventType::Drag, ".OnDrag", &LuaEventTrigger::onDrag},
    {PointerEventType::EndDrag, ".OnEndDrag", &LuaEventTrigger::onEndDrag},
    {PointerEventType::Click, ".OnPointerClick", &LuaEventTrigger::onPointerClick},
    {PointerEventType::Down, ".OnPointerDown", &LuaEventTrigger::onPointerDown},
    {PointerEventType::Up, ".OnPointerUp", &LuaEventTrigger::onPointerUp},
};

void LuaEventTrigger::Describe(Engine::TypeBuilder<LuaEventTrigger>& type) {
    type.Saved("moduleName", &LuaEventTrigger::moduleName);
}

void LuaEventTrigger::Awake() {
    if (moduleName.empty()) moduleName = sceneObject().name();
}

// Looked up at the first frame rather than at creation, so that a script which adds the trigger can still fill in the
// table before its functions are needed.
void LuaEventTrigger::Start() {
    for (const Hook& hook : Hooks) {
        this->*hook.function =
            LuaManager::GetFuncInPath<void(Engine::PointerEvent&)>(moduleName + std::string(hook.name));
    }
}

void LuaEventTrigger::OnDestroy() {
    for (const Hook& hook : Hooks) this->*hook.function = nullptr;
}

void LuaEventTrigger::Dispatch(PointerEventType type, Engine::PointerEvent& event) {
    EventTrigger::Dispatch(type, event);
    for (const Hook& hook : Hooks) {
        if (hook.type != type) continue;
        if (const PointerFunction& function = this->*hook.function) function(event);
        return;
    }
}

}  // namespace LuaFramework
