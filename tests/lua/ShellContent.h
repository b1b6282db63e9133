#pragma once

#include <map>
#include <string>

#include "engine/assets/ContentFiles.h"
#include "lua/ScriptKey.h"

namespace Testing {

/// A package as the packer lays it out, for the Lua host: the versions, the script key, a bundle-hash table with the
/// script bundle "luascripts", and the manifest. A hot fix's scripts are downloaded beside it.
class ShellContent {
public:
    /// Module name to source.
    using Scripts = std::map<std::string, std::string>;

    /// The assets of a script bundle with these modules, signed, named as the loader looks them up.
    Engine::ContentFiles Signed(const Scripts& scripts) const;

    /// Opens a package whose script bundle has these assets, and whose resources have `resources` beside the key and
    /// the versions, unless they have versions of their own.
    void Package(const Engine::ContentFiles& bundle, Engine::ContentFiles resources = {}, bool withTable = true);
    /// Starts the asset service and loads the manifest, as the launcher does.
    static void Start();
    /// Puts a script bundle file of these bytes in the downloaded-bundle folder, with the table and the version
    /// that lead to it.
    static void Download(const std::string& bundleFile);

    ScriptKey key;
};

}  // namespace Testing
