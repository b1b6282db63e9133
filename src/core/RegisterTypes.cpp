#include "core/RegisterTypes.h"

#include "core/CoroutineService.h"
#include "core/MonoThread.h"
#include "core/Pool.h"
#include "core/PoolService.h"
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

}  // namespace

void RegisterCoreTypes() {
    RegisterRoutineHost();
    RegisterPools();
}

}  // namespace XFramework
