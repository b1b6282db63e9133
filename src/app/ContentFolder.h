#pragma once

#include <map>
#include <string>

#include "engine/assets/ContentFiles.h"

namespace XFramework {

/// The files of a content folder, the source that `pack` makes a package of. Each part is named from its own folder.
struct ContentFolder {
    /// Reads the folder; throws for a part that a content folder does not have, or a file outside its parts.
    /// Files and folders whose names begin with "." are left out.
    static ContentFolder Read(const std::string& folder);

    /// Packaged resources, named by their paths: "Version.txt", "Lua/Basic/Main.lua".
    Engine::ContentFiles resources;
    /// Packaged scenes: "First.json".
    Engine::ContentFiles scenes;
    /// Lua modules by their paths: "Basic/Main.lua".
    Engine::ContentFiles scripts;
    /// The bundles by name, and the language bundles by name.
    std::map<std::string, Engine::ContentFiles> bundles;
    std::map<std::string, Engine::ContentFiles> languages;
};

}  // namespace XFramework
