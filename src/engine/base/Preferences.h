#pragma once

#include <string>

namespace Engine {

/// Small texts by key that outlast the process, a file each in the persistent-data folder.
class Preferences {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    /// Throws for a key that is not a plain file name.
    static void SetString(const std::string& key, const std::string& value);
};

}  // namespace Engine
