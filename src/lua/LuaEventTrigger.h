#pragma once

#include <string>

#include "engine/ui/EventTrigger.h"

namespace LuaFramework {

/// An event trigger that also hands its object's drags, clicks, presses and releases to a Lua table, after its own
/// configured entries have run: "OnBeginDrag", "OnDrag", "OnEndDrag", "OnPointerClick", "OnPointerDown" and
/// "OnPointerUp" of the table at `moduleName`, each with the pointer event.
class LuaEventTrigger : public Engine::EventTrigger {
public:
    using PointerFunction = Engine::Delegate<void(Engine::PointerEvent&)>;

    static void Describe(Engine::TypeBuilder<LuaEventTrigger>& type);

    /// A dotted path from Lua's globals to the table; empty means the object's name.
    std::string moduleName;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Dispatch(Engine::PointerEventType type, Engine::PointerEvent& event) override;

private:
    struct Hook;
    static const Hook Hooks[];

    PointerFunction onBeginDrag;
    PointerFunction onDrag;
    PointerFunction onEndDrag;
    PointerFunction onPointerClick;
    PointerFunction onPointerDown;
    PointerFunction onPointerUp;
};

}  // namespace LuaFramework
