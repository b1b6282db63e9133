#include "lua/LuaManager.h"

#include "content/AssetService.h"
#include "core/CoroutineService.h"
#include "core/Platform.h"
#include "core/ScheduleService.h"
#include "engine/assets/Resources.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/script/Modules.h"
#include "engine/world/SceneObject.h"
#include "lua/LuaFileLoader.h"
#include "lua/SignatureLoader.h"

namespace LuaFramework {
namespace {

using Engine::Action;
using XFramework::Service::AssetService;

constexpr std::string_view ScriptBundle = "luascripts";
constexpr std::string_view ManifestBundle = "Bundles";
constexpr std::string_view ChunkName = "chunk";

std::pair<bool, std::optional<std::string>> ReadScript(const std::string& name) {
    return {LuaFileLoader::beZip, LuaFileLoader::Instance().ReadFile(name)};
}

Engine::LuaVm::Loader MakeSignedLoader() {
    const std::optional<std::string> key = Engine::Resources::LoadText("key_ras.pub");
    if (!key) throw Engine::Error("there is no packaged text \"key_ras.pub\" to check the scripts with");
    const Engine::Ref<SignatureLoader> loader =
        Engine::New<SignatureLoader>(*key, SignatureLoader::Source(&ReadScript));
    return static_cast<Engine::LuaVm::Loader>(*loader);
}

LuaManager& Host() {
    LuaManager* manager = LuaManager::instance();
    if (!manager) throw Engine::Error("the Lua host has not been made");
    return *manager;
}

}  // namespace

void LuaManager::Describe(Engine::TypeBuilder<LuaManager>& type) {
    type.Static("Init", &Init)
        .StaticProperty("instance", &instance)
        .Static("StartMain", &StartMain)
        .Static("UpdateFlow", &UpdateFlow)
        .Method("OnLuaInited", &LuaManager::OnLuaInited)
        .Method("AfterHotFix", &LuaManager::AfterHotFix)
        .Static("Dotring", &Dotring)
        .Static("Tick", &Tick)
        .Method("Disposed", &LuaManager::Disposed)
        .Static("AddSearchBundle", &AddSearchBundle)
        .Static("RemoveSearchBundle", &RemoveSearchBundle)
        .Method("OnZoom", &LuaManager::OnZoom)
        .Field("launchAniFinished", &LuaManager::launchAniFinished)
        .StaticField("tickInterval", &tickInterval);
}

void LuaManager::Init() {
    // Made once, before any script runs: a second call from Lua could otherwise change how scripts are checked.
    if (s_instance) return;
    Engine::SceneObject& object = Engine::SceneObject::Create("LuaManager");
    object.KeepAcrossScenes();
    s_instance = object.AddComponent<LuaManager>();
    LuaFileLoader::Init();
    LuaFileLoader::beZip = XFramework::Platform::SimulateAssetBundleInEditor() && Engine::Application::isEditor();
}

void LuaManager::Awake() { CreateVm(); }

void LuaManager::CreateVm() {
    luaenv = std::make_unique<Engine::LuaVm>();
    luaenv->AddModule("pb", &Engine::OpenPb);
    luaenv->AddModule("cjson", &Engine::OpenCjson);
    // Without the key the VM stays, but it can load no script.
    Engine::Guarded([&] { luaenv->AddLoader(MakeSignedLoader()); });
}

void LuaManager::DisposeVm() {
    if (!luaenv || !luaenv->isOpen()) return;
    luaenv->Tick();
    // Lua functions that others still hold are dropped when they are called from now on.
    luaenv->Close();
}

void LuaManager::StartMain(Action cb) {
    LuaManager& host = Host();
    // The script bundle may be there at once, and the main script may report that it is ready before it returns.
    host.onLuaInited = std::move(cb);
    AddSearchBundle(std::string(ScriptBundle), Action(&host, &LuaManager::RunMain));
}

void LuaManager::RunMain() {
    luaenv->Run("require('Basic/Main')", std::string(ChunkName));
    BindGlobals();
    started = true;
}

void LuaManager::UpdateFlow(Action action) {
    LuaManager& host = Host();
    AddSearchBundle(std::string(ScriptBundle), Action(&host, [&host, action] { host.RunUpdateFlow(action); }));
}

void LuaManager::RunUpdateFlow(const Action& action) {
    luaenv->Run("require('Basic/UpdateFlow')", std::string(ChunkName));
    action();
    started = true;
}

void LuaManager::BindGlobals() {
    onUpdate = luaenv->GetGlobalFunction<void()>("OnUpdate");
    onFixedUpdate = luaenv->GetGlobalFunction<void()>("OnFixedUpdate");
    onLateUpdate = luaenv->GetGlobalFunction<void()>("OnLateUpdate");
    onPause = luaenv->GetGlobalFunction<void()>("OnPause");
    onResume = luaenv->GetGlobalFunction<void()>("OnResume");
    onZoom = luaenv->GetGlobalFunction<void(bool)>("OnZoom");
    onQuit = luaenv->GetGlobalFunction<void()>("OnQuit");
}

void LuaManager::ClearGlobals() {
    for (Action* binding : {&onUpdate, &onFixedUpdate, &onLateUpdate, &onPause, &onResume, &onQuit}) {
        *binding = nullptr;
    }
    onZoom = nullptr;
}

void LuaManager::OnLuaInited() {
    // Cleared first, so that whatever the callback does, it runs once.
    if (const Action ready = std::exchange(onLuaInited, nullptr)) ready();
}

void LuaManager::Dotring(const std::string& str) { Host().luaenv->Run(str, std::string(ChunkName)); }

void LuaManager::Tick() { Host().luaenv->Tick(); }

void LuaManager::AddSearchBundle(const std::string& path, Action callBack) {
    LuaFileLoader::Instance().AddSearchBundle(path, callBack);
}

void LuaManager::RemoveSearchBundle(const std::string& name) { LuaFileLoader::Instance().RemoveSearchBundle(name); }

void LuaManager::OnZoom(bool args) {
    if (started) onZoom(args);
}

void LuaManager::Update() {
    if (!started) return;
    if (tickInterval > 0) {
        timer += Engine::Time::deltaTime();
        if (timer > tickInterval && luaenv->isOpen()) {
            timer = 0;
            luaenv->Tick();
        }
    }
    onUpdate();
}

void LuaManager::FixedUpdate() {
    if (started) onFixedUpdate();
}

void LuaManager::LateUpdate() {
    if (started) onLateUpdate();
}

void LuaManager::OnApplicationPause(bool paused) {
    if (!started) return;
    if (paused)
        Suspend();
    else
        onResume();
}

void LuaManager::OnApplicationFocus(bool focused) {
    if (!started) return;
    if (focused)
        onResume();
    else
        Suspend();
}

/// In the background, what the host and Lua hold of each other is let go of.
void LuaManager::Suspend() {
    luaenv->Tick();
    Engine::LuaVm::CollectGarbage();
    onPause();
}

void LuaManager::OnApplicationQuit() {
    if (!started) return;
    Engine::Guarded([&] { onQuit(); });
    ClearGlobals();
    DisposeVm();
}

void LuaManager::AfterHotFix() {
    Engine::Log::Info("HOTFIX trigger");
    // Two resets in the same moment would each open the script bundle, and the second open would fail.
    if (std::exchange(hotFixPending, true)) return;
    StartRoutine(YieldHotFix());
}

Engine::Routine LuaManager::YieldHotFix() {
    co_await Engine::Seconds(0.01);
    hotFixPending = false;
    Engine::Log::Info("HOTFIX begin");
    // Timers and routines of the old scripts would call into a VM that is about to go.
    XFramework::Service::ScheduleService::Dispose();
    XFramework::Service::ScheduleService::Init();
    XFramework::Service::CoroutineService::StopAllCoroutins();
    started = false;
    ClearGlobals();
    DisposeVm();
    LuaFileLoader::Instance().Dispose();
    CreateVm();
    ResetContent();
}

void LuaManager::ResetContent() {
    AssetService* content = AssetService::instance();
    if (!content) throw Engine::Error("a hot fix needs the asset service, which has not started");
    // Started again, the main script reports ready to no one: the launcher is long gone.
    content->AfterHotFix(
        Action(this, [content] { content->LoadManifest(std::string(ManifestBundle), [] { StartMain(nullptr); }); }));
}

}  // namespace LuaFramework
