#include "app/Launcher.h"

#include "app/App.h"
#include "content/AssetService.h"
#include "content/ImageGroups.h"
#include "diagnostics/GUIConsole.h"
#include "diagnostics/Loger.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaManager.h"
#include "sdk/ChannelBridges.h"
#include "sdk/SDKPlatform.h"
#include "sdk/WebView.h"
#include "util/Tools.h"

namespace XFramework {
namespace {

constexpr std::string_view DefaultChannel = "202";
constexpr std::string_view ManifestBundle = "Bundles";
constexpr float OverseasFirstWait = 1.9F;
constexpr float FirstWait = 2.5F;

}  // namespace

void Launcher::Describe(Engine::TypeBuilder<Launcher>& type) {
    type.Saved("ConsoleEnabled", &Launcher::ConsoleEnabled)
        .Saved("LogEnabled", &Launcher::LogEnabled)
        .Saved("RunInBackground", &Launcher::RunInBackground)
        .Saved("targetFrameRate", &Launcher::targetFrameRate)
        .Saved("loading", &Launcher::loading)
        .Saved("splashTime", &Launcher::splashTime)
        .Saved("logoTime", &Launcher::logoTime);
}

void Launcher::Awake() { animator = GetComponent<Engine::Animator>(); }

void Launcher::Start() { StartRoutine(YieldStart()); }

Engine::Routine Launcher::YieldStart() {
    StartHost();
    ApplyDeviceSettings();
    const std::string channel = ChannelCode();
    SDKS::ThirdPartyMgr::Init(channel);
    const float firstWait = BeginSplash(channel);
    co_await Engine::Seconds(firstWait);

    // The content calls back before this returns, so the manifest is on its way before the later services start.
    App::Startup(Engine::Action(this, &Launcher::LogicStart));
    co_await Engine::Seconds(splashTime - firstWait);
    EndSplash();
}

void Launcher::StartHost() {
    LuaFramework::LuaManager::Init();
    SDKS::SDKPlatform::Init();
    UWebView::WebView::Init();
    UI::ImageGroupsManager::Initialize();
}

void Launcher::ApplyDeviceSettings() {
    Engine::Screen::sleepTimeout = Engine::Screen::NeverSleep;
    Engine::Application::runInBackground = RunInBackground;
    Engine::Application::targetFrameRate = targetFrameRate;
    GUIConsole::guiEnabled = ConsoleEnabled;
    // Exactly one of the log's two settings changes: its switch when logging is wanted, else its filter.
    if (LogEnabled)
        Engine::Log::SetEnabled(true);
    else
        Engine::Log::SetFilter(Engine::LogType::Error);
    Loger::logEnabled = LogEnabled;
}

std::string Launcher::ChannelCode() {
    const std::optional<std::string> version = Engine::Resources::LoadText("Version");
    if (!version) return std::string(DefaultChannel);
    const std::vector<std::string_view> fields = Engine::Split(*version, '.');
    // A version of one field names no channel; it counts as none.
    return fields.size() > 1 ? std::string(fields[1]) : std::string(DefaultChannel);
}

float Launcher::BeginSplash(const std::string& channel) {
    if (Tools::isOverseas(channel)) {
        splashTime = logoTime;
        return OverseasFirstWait;
    }
    if (animator) animator->Play("Splash");
    return FirstWait;
}

void Launcher::EndSplash() {
    // A script may have destroyed the host's object; the splash still ends.
    if (LuaFramework::LuaManager* host = LuaFramework::LuaManager::instance()) host->launchAniFinished = true;
    if (loading) loading->SetActive(true);
}

void Launcher::LogicStart() {
    Service::AssetService::instance()->LoadManifest(
        std::string(ManifestBundle), Engine::Action(this, [this] {
            LuaFramework::LuaManager::StartMain(Engine::Action(this, &Launcher::OnLaunchComplete));
        }));
}

void Launcher::OnLaunchComplete() {
    Engine::Destroy(this);
    Engine::Destroy(&sceneObject());
}

}  // namespace XFramework
