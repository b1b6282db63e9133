/*
 * Builds a Lua state around a Bridge and runs scripts, look-ups and collections in it. Work on the
 * state happens inside a Bridge::Visit, and results are read into Values before the visit ends. A
 * list of weak references to the bridges lets CollectGarbage reach the open VMs without keeping
 * them alive.
 */
#include "engine/script/LuaVm.h"

#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/script/LuaTypes.h"
#include "engine/script/LuaValues.h"

namespace Engine {
namespace {

// The size of a collector step, which Lua treats as if 1024 kilobytes had just been allocated.
constexpr int TickKilobytes = 1024;

/// Takes away what would run code from the disk, which only the loaders' checked scripts may do, and what could
/// corrupt the VM: forged bytecode, and the debug functions that reach into upvalues, stack slots and metatables.
constexpr std::string_view Prelude = R"(
    package.searchers = {package.searchers[1]}
    package.path, package.cpath, package.loadlib = "", "", nil

    loadfile, dofile = nil, nil

    local load = load
    function _G.load(chunk, name, _, ...) return load(chunk, name, "t", ...) end

    local kept = {traceback = true, getinfo = true, gethook = true, sethook = true}
    local getinfo = debug.getinfo
    for name in pairs(debug) do
        if not kept[name] then debug[name] = nil end
    end
    function debug.getinfo(level, ...)
        local info
        if type(level) == "number" then info = getinfo(level + 1, ...) else info = getinfo(level, ...) end
        if info then info.func = nil end
        return info
    end
)";

std::vector<std::weak_ptr<Bridge>>& Bridges() {
    static Immortal<std::vector<std::weak_ptr<Bridge>>> bridges;
    return *bridges;
}

int Print(lua_State* state) {
    std::string line;
    for (int i = 1, count = lua_gettop(state); i <= count; ++i) {
        // Respects "__tostring" and pushes the text as a new value, hence the pop below.
        // print("a", 2) logs a and 2 with a tab between them.
        luaL_tolstring(state, i, nullptr);
        line.append(i > 1 ? "\t" : "").append(TextAt(state, -1));
        lua_pop(state, 1);
    }
    Log::Info(line);
    return 0;
}

// Leaves the compiled function on top of the stack without running it. The mode "t" admits source
// text only, "bt" bytecode too.
void Compile(lua_State* state, std::string_view chunk, const std::string& name, const char* mode) {
    if (luaL_loadbufferx(state, chunk.data(), chunk.size(), name.c_str(), mode) != LUA_OK) {
        throw ScriptError(std::string(TextAt(state, -1)), "");
    }
}

/// One entry of package.searchers; its upvalue is the loader.
int Search(lua_State* state) {
    const std::string name = luaL_checkstring(state, 1);
    const std::optional<std::string> chunk = FromValue<LuaVm::Loader>(ReadValue(state, lua_upvalueindex(1)))(name);
    if (!chunk) {
        // A searcher that finds nothing gives a text, which require adds to its own error message.
        lua_pushfstring(state, "no script '%s'", name.c_str());
        return 1;
    }
    Compile(state, *chunk, "@" + name, "bt");
    return 1;
}

/// Runs protected, since the tables on the way may have metamethods.
int FollowPath(lua_State* state) {
    const std::string_view path = TextAt(state, 1);
    lua_pushglobaltable(state);
    for (const std::string_view name : Split(path, '.')) {
        // Without a result the caller reads nil, since CallProtected asks for one value. For
        // "a.b.c" with a.b = 5, the walk stops before c.
        if (!lua_istable(state, -1)) return 0;
        PushText(state, name);
        lua_gettable(state, -2);
        lua_remove(state, -2);
    }
    return 1;
}

/// Protected too: the global table itself may have metamethods.
int FollowGlobal(lua_State* state) {
    lua_pushglobaltable(state);
    // The whole name is one key, so "a.b" is not split as it is in FollowPath.
    lua_pushvalue(state, 1);
    lua_gettable(state, -2);
    return 1;
}

/// Calls one of the lookups above on the key, and reads what it found.
Value LookUp(Bridge& bridge, lua_CFunction lookup, std::string_view key) {
    const Bridge::Visit visit(bridge);
    lua_pushcfunction(visit.state, lookup);
    PushText(visit.state, key);
    CallProtected(visit.state, 1, 1);
    return ReadValue(visit.state, -1);
}

}  // namespace

LuaVm::LuaVm() : m_bridge(std::make_shared<Bridge>()) {
    // Clears out the VMs that are gone, so the list does not grow with each one ever made.
    std::erase_if(Bridges(), [](const std::weak_ptr<Bridge>& bridge) { return bridge.expired(); });
    Bridges().push_back(m_bridge);

    const Bridge::Visit visit(*m_bridge);
    luaL_openlibs(visit.state);
    lua_register(visit.state, "print", &Shielded<Print>);
    OpenValues(visit.state);
    OpenTypes(visit.state);
    // Comes after luaL_openlibs, because it edits the package and debug tables made there. Run
    // opens a second visit inside this one.
    Run(Prelude, "prelude");
}

LuaVm::~LuaVm() { Close(); }

void LuaVm::AddModule(const std::string& name, int (*open)(lua_State*)) {
    const Bridge::Visit visit(*m_bridge);
    // require looks in this table first, and the opener runs when the module is first required.
    luaL_getsubtable(visit.state, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(visit.state, open);
    lua_setfield(visit.state, -2, name.c_str());
}

void LuaVm::AddLoader(const Loader& loader) {
    const Value searchers = Get("package.searchers");
    const Bridge::Visit visit(*m_bridge);
    PushValue(visit.state, ToValue(loader));
    lua_pushcclosure(visit.state, &Shielded<Search>, 1);
    // Appended at the end, and require asks in order. The prelude leaves one searcher, the one for
    // preloaded modules, so the first loader gets index 2 and added modules take precedence over
    // loaders.
    searchers.collection().Set(searchers.Items().size() + 1, ReadValue(visit.state, -1));
}

Value LuaVm::Run(std::string_view source, const std::string& chunkName) {
    const Bridge::Visit visit(*m_bridge);
    // With "=" Lua shows the name as it stands in messages; the "@" in Search marks it as a file
    // name.
    Compile(visit.state, source, "=" + chunkName, "t");
    CallProtected(visit.state, 0, 1);
    return ReadValue(visit.state, -1);
}

Value LuaVm::Get(std::string_view path) { return LookUp(*m_bridge, &Shielded<FollowPath>, path); }

Value LuaVm::GetGlobal(std::string_view name) { return LookUp(*m_bridge, &Shielded<FollowGlobal>, name); }

void LuaVm::SetGlobal(std::string_view name, const Value& value) {
    const Bridge::Visit visit(*m_bridge);
    lua_pushglobaltable(visit.state);
    PushText(visit.state, name);
    PushValue(visit.state, value);
    // A raw store, so metamethods of the global table do not run, whereas GetGlobal respects them.
    lua_rawset(visit.state, -3);
}

void LuaVm::Tick() {
    // The temporary visit lasts until the end of the full expression, and so through the whole
    // step.
    if (isOpen()) lua_gc(Bridge::Visit(*m_bridge).state, LUA_GCSTEP, TickKilobytes);
}

void LuaVm::CollectGarbage() {
    // Walks a copy, because a finalizer may lead to code that creates a VM and thereby changes the
    // list. The lock keeps each bridge alive during its own collection.
    for (const std::weak_ptr<Bridge>& each : std::vector(Bridges())) {
        const std::shared_ptr<Bridge> bridge = each.lock();
        if (bridge && bridge->isOpen()) lua_gc(Bridge::Visit(*bridge).state, LUA_GCCOLLECT);
    }
}

void LuaVm::Close() { m_bridge->Close(); }
bool LuaVm::isOpen() const { return m_bridge->isOpen(); }

}  // namespace Engine
