#include <lua.hpp>

#include "engine/script/LuaVm.h"
#include "engine/world/SceneObject.h"
#include "support/Bench.h"
#include "util/RegisterTypes.h"

// What the bridge adds to a call from Lua, against the same work bound by hand with the Lua C API.
namespace {

using Engine::Transform;
using Engine::Vector3;

/// Iterations of a Lua loop in one timed run.
constexpr int Loops = 10000;

constexpr const char* HandBoundType = "Bench.HandBoundTransform";

/// The transform that the hand-bound functions reach; a userdata of theirs holds a pointer to it.
Transform* handBoundTarget = nullptr;

Transform& CheckTransform(lua_State* state) {
    return **static_cast<Transform**>(luaL_checkudata(state, 1, HandBoundType));
}

constexpr const char* HandBoundVector = "Bench.HandBoundVector3";

/// A getter as one would write it by hand: the position as a new userdata of three floats.
int LocalPosition(lua_State* state) {
    const Vector3 position = CheckTransform(state).localPosition();
    *static_cast<Vector3*>(lua_newuserdatauv(state, sizeof(Vector3), 0)) = position;
    luaL_setmetatable(state, HandBoundVector);
    return 1;
}

int ChildCount(lua_State* state) {
    lua_pushinteger(state, CheckTransform(state).childCount());
    return 1;
}

/// Gives back its receiver, as the bound method does.
int SetLocalPosition(lua_State* state) {
    Transform& transform = CheckTransform(state);
    const auto x = static_cast<float>(luaL_checknumber(state, 2));
    const auto y = static_cast<float>(luaL_checknumber(state, 3));
    const auto z = static_cast<float>(luaL_checknumber(state, 4));
    transform.SetLocalPosition({x, y, z});
    lua_settop(state, 1);
    return 1;
}

/// The module "handbound": the target as a userdata whose methods are found in a table, and the property getters.
int OpenHandBound(lua_State* state) {
    luaL_newmetatable(state, HandBoundVector);
    lua_pop(state, 1);
    luaL_newmetatable(state, HandBoundType);
    lua_newtable(state);
    lua_pushcfunction(state, &SetLocalPosition);
    lua_setfield(state, -2, "SetLocalPosition");
    lua_setfield(state, -2, "__index");
    lua_pop(state, 1);

    lua_newtable(state);
    *static_cast<Transform**>(lua_newuserdatauv(state, sizeof(Transform*), 0)) = handBoundTarget;
    luaL_setmetatable(state, HandBoundType);
    lua_setfield(state, -2, "transform");
    lua_pushcfunction(state, &LocalPosition);
    lua_setfield(state, -2, "localPosition");
    lua_pushcfunction(state, &ChildCount);
    lua_setfield(state, -2, "childCount");
    return 1;
}

class Bridge {
public:
    Bridge() : m_transform(Engine::SceneObject::Create("measured").transform()) {
        handBoundTarget = &Engine::SceneObject::Create("hand-bound").transform();
        m_lua.AddModule("handbound", &OpenHandBound);
        m_lua.SetGlobal("t", Engine::ToValue(m_transform));
        m_lua.Run("hand = require('handbound')");
    }

    /// A function of the loop count, whose body is a loop around `statement`.
    Engine::Delegate<void(int)> Loop(const std::string& prelude, const std::string& statement) {
        const std::string source = "return function(n) " + prelude + " for i = 1, n do " + statement + " end end";
        return Engine::FromValue<Engine::Delegate<void(int)>>(m_lua.Run(source));
    }

    void Compare(benchmark::State& state, const Engine::Delegate<void(int)>& ours,
                 const Engine::Delegate<void(int)>& yardstick) {
        Bench::Compare(
            state, [&] { ours(Loops); }, [&] { yardstick(Loops); });
        state.counters["ns_per_call"] = state.counters["ours_us"] * 1000 / Loops;
    }

private:
    Transform& m_transform;
    Engine::LuaVm m_lua;
};

/// A property of a number: the getter's call against the bridge's look-up of the member.
void NumberPropertyRead(benchmark::State& state) {
    Bridge bridge;
    bridge.Compare(state, bridge.Loop("local t = t", "local n = t.childCount"),
                   bridge.Loop("local t, f = hand.transform, hand.childCount", "local n = f(t)"));
}

/// A property of a vector, which both sides give as a new userdata.
void VectorPropertyRead(benchmark::State& state) {
    Bridge bridge;
    bridge.Compare(state, bridge.Loop("local t = t", "local p = t.localPosition"),
                   bridge.Loop("local t, f = hand.transform, hand.localPosition", "local p = f(t)"));
}

void MethodCall(benchmark::State& state) {
    Bridge bridge;
    bridge.Compare(state, bridge.Loop("local t = t", "t:SetLocalPosition(i, 2, 3)"),
                   bridge.Loop("local t = hand.transform", "t:SetLocalPosition(i, 2, 3)"));
}

}  // namespace

BENCHMARK(NumberPropertyRead);
BENCHMARK(VectorPropertyRead);
BENCHMARK(MethodCall);

void Bench::RegisterTypes() { XFramework::RegisterUtilTypes(); }
