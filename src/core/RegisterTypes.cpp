#include "core/RegisterTypes.h"

#include "core/CoroutineService.h"
#include "core/MonoThread.h"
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

}  // namespace

void RegisterCoreTypes() {
    RegisterRoutineHost();
}

}  // namespace XFramework
