/*
 * Registers the framework's types with the engine under the full names by which content and
 * scripts know them. RegisterCoreTypes is the one way in and runs a function for each group of
 * types. The second template argument, where there is one, names the base type. Hidden types are
 * still registered, so scenes and other content can hold them, but scripts cannot make them by
 * name.
 */
#include "core/RegisterTypes.h"

#include "core/CoroutineService.h"
#include "core/DontDestroyOnLoad.h"
#include "core/MonoThread.h"
#include "core/Platform.h"
#include "core/Pool.h"
#include "core/PoolService.h"
#include "core/ScheduleService.h"
#include "core/Settings.h"
#include "core/UpdateManifest.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {
namespace {

using Engine::Component;
using Engine::Register;

void RegisterApplication() { Register<DontDestroyOnLoad, Component>("XFramework.DontDestroyOnLoad").Hidden(); }

void RegisterSchedules() {
    using namespace Service::Schedules;
    // The strings repeat the enumerators letter for letter, "Stoped" included, so whoever refers
    // to a state by name has to use the same spelling.
    Engine::RegisterEnum<ScheduleState>("XFramework.Service.Schedules.ScheduleState",
                                        {{"Running", ScheduleState::Running},
                                         {"StartRequest", ScheduleState::StartRequest},
                                         {"Unstarted", ScheduleState::Unstarted},
                                         {"SuspendRequest", ScheduleState::SuspendRequest},
                                         {"Suspended", ScheduleState::Suspended},
                                         {"StopRequest", ScheduleState::StopRequest},
                                         {"Stoped", ScheduleState::Stoped},
                                         {"DisposeRequest", ScheduleState::DisposeRequest},
                                         {"Disposed", ScheduleState::Disposed}});
    // Within this group a base is registered before the types that name it: Schedule, then
    // TimeSchedule, TickSchedule and HighTickSchedule. Keep that order when adding one.
    Register<Schedule>("XFramework.Service.Schedules.Schedule").Hidden();
    Register<TimeSchedule, Schedule>("XFramework.Service.Schedules.TimeSchedule");
    // Scripts are handed these in callbacks, and reach their members there, but cannot make them.
    Register<TickSchedule, TimeSchedule>("XFramework.Service.Schedules.TickSchedule").Hidden();
    Register<HighTickSchedule, TickSchedule>("XFramework.Service.Schedules.HighTickSchedule").Hidden();
    // Derives from Schedule directly, so it has none of the members of TimeSchedule.
    Register<DownloadSchedule, Schedule>("XFramework.Service.Schedules.DownloadSchedule").Hidden();
    // Registered without Component as its base, unlike the pool and coroutine services: its
    // operations are static and need no scene object.
    Register<Service::ScheduleService>("XFramework.Service.ScheduleService");
}

void RegisterRoutineHost() {
    Register<Service::CoroutineService, Component>("XFramework.Service.CoroutineService");
    // Scenes may carry one, but Lua has no business with it.
    Register<Service::MonoThread, Component>("XFramework.Service.MonoThread").Hidden();
}

void RegisterPools() {
    Register<Service::Pools::PoolTimeObject>("XFramework.Service.Pools.PoolTimeObject").Hidden();
    Register<Service::Pools::PoolOptions>("XFramework.Service.Pools.PoolOptions").Hidden();
    // Scripts do not start from this type. They get a pool from PoolService, the only type of this
    // group that is not hidden, through GetPool or its Pools field.
    Register<Service::Pools::Pool, Component>("XFramework.Service.Pools.Pool").Hidden();
    Register<Service::PoolService, Component>("XFramework.Service.PoolService");
}

void RegisterPlatform() {
    Register<Platform>("XFramework.Platform");
    Register<Settings, Engine::Asset>("XFramework.Settings");
    // A nested type takes the name of its outer type plus a dot and its own name.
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

// The group functions have internal linkage, so a new one has no effect until it is called from
// here.
void RegisterCoreTypes() {
    RegisterApplication();
    RegisterPlatform();
    RegisterSchedules();
    RegisterRoutineHost();
    RegisterPools();
    RegisterUpdateManifest();
}

}  // namespace XFramework
