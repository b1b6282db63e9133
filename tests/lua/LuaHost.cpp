#include "lua/LuaHost.h"

#include <algorithm>

#include "core/CoroutineService.h"
#include "core/ScheduleService.h"
#include "engine/assets/Resources.h"

namespace Testing {

using LuaFramework::LuaManager;

LuaHost::LuaHost() {
    XFramework::Service::ScheduleService::Init();
    XFramework::Service::CoroutineService::Init();
}

void LuaHost::MountResources(Engine::ContentFiles files) {
    files["key_ras.pub.txt"] = content.key.PublicKeyText();
    Engine::Resources::Mount(std::move(files));
}

void LuaHost::Boot(const ShellContent::Scripts& scripts) {
    content.Package(content.Signed(scripts));
    ShellContent::Start();
    LuaManager::Init();
    LuaManager::StartMain([this] { ++ready; });
    ASSERT_TRUE(StepUntil([] { return !LuaManager::instance()->Disposed(); }));
    // The frame that ran the main script may have reached some of its functions already.
    if (LuaManager::GetFunc<void()>("ResetSeen")) LuaManager::GetFunc<void()>("ResetSeen")();
}

std::vector<std::string> LuaHost::HostLines() {
    std::vector<std::string> lines = TakeLog(Engine::LogType::Log);
    std::erase_if(lines,
                  [](const std::string& line) { return !line.starts_with("HOTFIX") && !line.starts_with("lua: "); });
    return lines;
}

void LuaHost::HotFix() {
    LuaManager::Dotring("LuaFramework.LuaManager.instance:AfterHotFix()");
    ASSERT_TRUE(StepUntil([] { return LuaManager::instance()->Disposed(); }));
    ASSERT_TRUE(StepUntil([] { return !LuaManager::instance()->Disposed(); }));
}

}  // namespace Testing
