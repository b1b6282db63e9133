#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/meta/Convert.h"

struct lua_State;

namespace Engine {

class Bridge;

/// A Lua virtual machine that sees every registered type. An error of a script comes back as a `ScriptError`.
/// Its `require` reaches only the modules and loaders added here, never the disk.
class LuaVm {
public:
    /// From a module's name to its chunk, or to nothing. What it throws becomes the error of the `require`.
    using Loader = Delegate<std::optional<std::string>(const std::string&)>;

    LuaVm();
    LuaVm(const LuaVm&) = delete;
    LuaVm& operator=(const LuaVm&) = delete;
    ~LuaVm();

    void AddModule(const std::string& name, int (*open)(lua_State*));
    void AddLoader(const Loader& loader);

    /// Runs source text and gives its first result.
    Value Run(std::string_view source, const std::string& chunkName = "chunk");

    /// The value at a dotted path from the globals; nil when there is none.
    Value Get(std::string_view path);
    /// The global of exactly that name, dots and all; nil when there is none.
    Value GetGlobal(std::string_view name);
    void SetGlobal(std::string_view name, const Value& value);

    /// Empty when there is no function at the path.
    template <class Signature>
    Delegate<Signature> GetFunction(std::string_view path) {
        return AsFunction<Signature>(Get(path));
    }
    template <class Signature>
    Delegate<Signature> GetGlobalFunction(std::string_view name) {
        return AsFunction<Signature>(GetGlobal(name));
    }

    /// Gives the collector a push, so that a script which allocates little still lets go of what it has dropped.
    void Tick();
    /// A full collection in every open VM.
    static void CollectGarbage();

    /// From now on the VM's functions are dropped when called, and using the VM itself throws. If a script is
    /// running, the state is freed when it returns.
    void Close();
    bool isOpen() const;

private:
    template <class Signature>
    static Delegate<Signature> AsFunction(const Value& found) {
        return found.kind() == Value::Kind::Function ? FromValue<Delegate<Signature>>(found) : nullptr;
    }

    std::shared_ptr<Bridge> m_bridge;
};

}  // namespace Engine
