/*
 * Makes the Lua host and the script-facing components known to the engine's type registry, under
 * their full dotted names. One call to `RegisterLuaTypes` does it all, the host first and then the
 * rest.
 */
#include "lua/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "lua/LuaBehaviour.h"
#include "lua/LuaCollisionTrigger.h"
#include "lua/LuaEventTrigger.h"
#include "lua/LuaManager.h"
#include "lua/LuaRoomTool.h"
#include "lua/LuaUITool.h"
#include "lua/PositionSyncer.h"
#include "lua/ZelmoUtil.h"

namespace XFramework {
namespace {

void RegisterScriptedComponents() {
    using namespace LuaFramework;
    // The second type argument names the base, so `LuaBehaviour` is registered ahead of
    // `LuaCollisionTrigger`, which derives from it.
    Engine::Register<LuaBehaviour, Engine::Component>("LuaFramework.LuaBehaviour");
    Engine::Register<LuaCollisionTrigger, LuaBehaviour>("LuaFramework.LuaCollisionTrigger");
    Engine::Register<LuaEventTrigger, Engine::EventTrigger>("LuaFramework.LuaEventTrigger");
    Engine::Register<LuaUITool, Engine::Component>("LuaFramework.LuaUITool");
    Engine::Register<LuaRoomTool, Engine::Component>("LuaFramework.LuaRoomTool");
    Engine::Register<PositionSyncer, Engine::Component>("LuaFramework.PositionSyncer");
    using LockAxis = PositionSyncer::LockAxis;
    // The values are single bits that `PositionSyncer` tests one by one, so a set such as X with Z
    // is 5, which has no name here.
    Engine::RegisterEnum<LockAxis>(
        "LuaFramework.PositionSyncer.LockAxis",
        {{"None", LockAxis::None}, {"X", LockAxis::X}, {"Y", LockAxis::Y}, {"Z", LockAxis::Z}});
    Engine::Register<ZelmoUtil>("LuaFramework.ZelmoUtil");
}

}  // namespace

// The script loaders serve the host alone; Lua never sees them.
void RegisterLuaTypes() {
    Engine::Register<LuaFramework::LuaManager, Engine::Component>("LuaFramework.LuaManager");
    RegisterScriptedComponents();
}

}  // namespace XFramework
