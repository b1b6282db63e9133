#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lua/LuaManager.h"
#include "lua/ShellContent.h"
#include "support/Testing.h"

namespace Testing {

/// The Lua host over a package with signed scripts, with the services that a hot fix resets.
class LuaHost : public testing::Test {
protected:
    LuaHost();

    /// Packaged resources as they stand, beside the application's key.
    void MountResources(Engine::ContentFiles files);

    /// Makes the host over a package whose script bundle has these modules, and runs the main script.
    void Boot(const ShellContent::Scripts& scripts);
    void Boot(std::string_view main) { Boot({{"Basic/Main", std::string(main)}}); }

    /// What the host and the scripts have logged since last asked; the content's own lines are left out.
    static std::vector<std::string> HostLines();

    /// What a Lua expression gives in the host's VM.
    template <class T>
    static T Lua(const std::string& expression) {
        LuaFramework::LuaManager::Dotring("function Probe() return " + expression + " end");
        return LuaFramework::LuaManager::GetFunc<T()>("Probe")();
    }

    /// Has Lua ask for a hot fix, and steps frames until the new main script has bound its functions.
    static void HotFix();

    ShellContent content;
    int ready = 0;
};

}  // namespace Testing
