#include "core/RegisterTypes.h"

#include "core/CoroutineService.h"
#include "core/MonoThread.h"
#include "core/Platform.h"
#include "core/Pool.h"
#include "core/PoolService.h"
#include "core/Settings.h"
#include "core/UpdateManifest.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {
namespace {

using Engine::Component;
using Engine::Register;

void RegisterRoutineHost() {
    Register<Service::CoroutineService, Component>("XFramework.Service.CoroutineService");
    // Scenes may carry one, but Lua has no business with it.
    Register<Service::MonoThread, Component>("XFramework.Service.MonoThread").Hidden();
}

void RegisterPools() {
    Register<Service::Pools::PoolTimeObject>("XFramework.Service.Pools.PoolTimeObject").Hidden();
    Register<Service::Pools::PoolOptions>("XFramework.Service.Pools.PoolOptions").Hidden();
    Register<Service::Pools::Pool, Component>("XFramework.Service.Pools.Pool").Hidden();
    Register<Service::PoolService, Component>("XFramework.Service.PoolService");
}

void RegisterPlatform() {
    Register<Platform>("XFramework.Platform");
    Register<Settings, Engine::Asset>("XFramework.Settings");
    Register<Settings::Item>("XFramework.Settings.Item").Hidden();
}

/// Only content reaches these.
void RegisterUpdateManifest() {
    using namespace Service::Updates;
    Register<FileList>("XFramework.Service.Updates.FileList").Hidden();
    Register<AssetModule>("XFramework.Service.Updates.AssetModule").Hidden();
    Register<AssetFile>("XFramework.Service.Updates.AssetFile").Hidden();
}

}  // namespace

void RegisterCoreTypes() {
    RegisterPlatform();
    RegisterRoutineHost();
    RegisterPools();
    RegisterUpdateManifest();
}

}  // namespace XFramework
