#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"

namespace Engine {
class AssetBundle;
}

namespace LuaFramework {

/// Finds the bytes of the VM's modules: in the script bundle first, then among the packaged text resources under
/// "Lua/". It owns the script bundles that Lua asks for, until they are removed or the loader is disposed.
class LuaFileLoader : public Engine::Object {
public:
    /// Lets scripts pass unchecked. It is set once, before any script runs, and only in the editor's simulation of
    /// bundles; neither Lua nor content can reach it.
    static inline bool beZip = false;

    /// The loader; the first use after a `Dispose` makes a new, empty one.
    static LuaFileLoader& Instance();
    /// Gives the player its one search path, the script folder beside the application's data.
    static void Init();

    /// The script folder beside the application's data.
    static std::string luaDir();
    /// The downloaded-bundle folder.
    static std::string luaResDir();

    LuaFileLoader();

    /// False when the path is listed already. A "?" in a path stands for the module's name.
    bool AddSearchPath(const std::string& path, bool front);
    /// False when the path is not listed.
    bool RemoveSearchPath(const std::string& path);

    /// Opens the script bundle of that name, keeps it, and then calls back; asked for again, a kept bundle stays in
    /// use. Without such a bundle in the content it never calls back.
    void AddSearchBundle(const std::string& name, const Engine::Action& callBack);
    /// Unloads the bundle of that name with everything loaded from it, if it is kept.
    void RemoveSearchBundle(const std::string& name);

    /// The signed bytes of a module, or nothing when neither the script bundle nor the resources have it.
    std::optional<std::string> ReadFile(const std::string& fileName);

    /// The first search path that names an existing file for the module.
    std::optional<std::string> FindFile(const std::string& fileName) const;
    /// Where a module was looked for in vain, a line each, as Lua's `require` reports it.
    std::string FindFileError(const std::string& fileName) const;

    /// Forgets the search paths and unloads every kept bundle with its objects; the loader is no longer `Instance`.
    virtual void Dispose();

private:
    std::optional<std::string> ReadZipFile(const std::string& fileName);
    static std::optional<std::string> ReadResourceFile(const std::string& fileName);
    void Keep(const std::string& name, Engine::Ref<Engine::AssetBundle> bundle, const Engine::Action& callBack);

    std::vector<std::string> searchPaths;
    std::map<std::string, Engine::Ref<Engine::AssetBundle>, std::less<>> zipMap;
    bool disposed = false;

    static inline Engine::Ref<LuaFileLoader> instance;
};

}  // namespace LuaFramework
