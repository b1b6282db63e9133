#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/script/LuaVm.h"
#include "engine/world/Component.h"

namespace LuaFramework {

/// The host of the process's one Lua VM, on the object "LuaManager": it runs Lua's main script, forwards the engine's
/// frame, pause, focus, zoom and quit events to Lua's global event functions, and builds the VM anew for a hot fix.
/// Every script that the VM runs has passed the signature check.
class LuaManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LuaManager>& type);

    /// Null before `Init`; it never changes after.
    static LuaManager* instance() { return s_instance.Get(); }
    /// Makes the object "LuaManager", kept across scenes, with the host and its VM. The host is made once.
    static void Init();
    /// Opens the script bundle, runs Lua's main script and starts forwarding events. Lua reports that it is ready
    /// through `OnLuaInited`, which calls `cb` once.
    static void StartMain(Engine::Action cb);
    /// Opens the script bundle, runs the update-flow script, then calls `action`. No event function is bound.
    static void UpdateFlow(Engine::Action action);
    /// Runs the text as a chunk; its error is the caller's.
    static void Dotring(const std::string& str);
    /// A VM tick now.
    static void Tick();
    static void AddSearchBundle(const std::string& path, Engine::Action callBack);
    static void RemoveSearchBundle(const std::string& name);

    /// The global function of exactly that name, or an empty callback.
    template <class Signature>
    static Engine::Delegate<Signature> GetFunc(std::string_view name) {
        Engine::LuaVm* vm = OpenVm();
        return vm ? vm->GetGlobalFunction<Signature>(name) : nullptr;
    }
    /// The function at a path of nested tables from the globals, as "UI.Panel.Open"; an empty callback when Lua
    /// defines none there.
    template <class Signature>
    static Engine::Delegate<Signature> GetFuncInPath(std::string_view name) {
        Engine::LuaVm* vm = OpenVm();
        return vm ? vm->GetFunction<Signature>(name) : nullptr;
    }

    /// Lua's report that it is ready.
    void OnLuaInited();
    /// Starts the hot-fix reset: in 0.01 s the schedules, the routines, the VM and the script bundles are dropped,
    /// the content is reset, and the main script runs again on a new VM.
    void AfterHotFix();
    /// Whether the event functions are unbound: from quit, and through a reset until the main script has run again.
    bool Disposed() const { return !onUpdate; }
    /// A pinch of the camera, while it zooms (true) and when it ends (false).
    void OnZoom(bool args);

    /// Set when the splash has ended.
    bool launchAniFinished = false;
    /// Scaled seconds between VM ticks; 0 or less ticks only when the application goes to the background.
    static inline float tickInterval = 10;

private:
    /// Null before `Init`, and while no VM is open.
    static Engine::LuaVm* OpenVm() {
        LuaManager* manager = instance();
        return manager && manager->luaenv && manager->luaenv->isOpen() ? manager->luaenv.get() : nullptr;
    }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    void CreateVm();
    void DisposeVm();
    void RunMain();
    void RunUpdateFlow(const Engine::Action& action);
    void BindGlobals();
    void ClearGlobals();
    void Suspend();
    Engine::Routine YieldHotFix();
    void ResetContent();

    std::unique_ptr<Engine::LuaVm> luaenv;
    Engine::Action onUpdate;
    Engine::Action onFixedUpdate;
    Engine::Action onLateUpdate;
    Engine::Action onPause;
    Engine::Action onResume;
    Engine::Action onQuit;
    Engine::Delegate<void(bool)> onZoom;
    float timer = 0;
    bool started = false;
    Engine::Action onLuaInited;
    bool hotFixPending = false;

    static inline Engine::Ref<LuaManager> s_instance;
};

}  // namespace LuaFramework
