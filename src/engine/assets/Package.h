#pragma once

#include <string>

#include "engine/assets/ContentFiles.h"

namespace Engine {

/// The application's one zip file: resources/, scenes/ and, under assets/, the files that are opened by path.
class Package {
public:
    /// Makes the file the application's data path and mounts its resources and scenes. Throws when it cannot be read.
    static void Open(const std::string& path);
    static std::string Build(ContentFiles resources, ContentFiles scenes, ContentFiles assets);

    /// Reads a file by its path, or one inside a package by "jar:file://PACKAGE!/assets/...". Any thread may call it.
    static std::string Read(const std::string& location);
};

}  // namespace Engine
