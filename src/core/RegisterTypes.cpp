#include "core/RegisterTypes.h"

#include "core/DontDestroyOnLoad.h"
#include "core/ScheduleService.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {

void RegisterCoreTypes() {
    using namespace Service::Schedules;
    Engine::Register<DontDestroyOnLoad, Engine::Component>("XFramework.DontDestroyOnLoad").Hidden();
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
    Engine::Register<Schedule>("XFramework.Service.Schedules.Schedule").Hidden();
    Engine::Register<TimeSchedule, Schedule>("XFramework.Service.Schedules.TimeSchedule");
    // Scripts are handed these in callbacks, and reach the members of a one-shot timer on them.
    Engine::Register<TickSchedule, TimeSchedule>("XFramework.Service.Schedules.TickSchedule").Hidden();
    Engine::Register<HighTickSchedule, TickSchedule>("XFramework.Service.Schedules.HighTickSchedule").Hidden();
    Engine::Register<Service::ScheduleService>("XFramework.Service.ScheduleService");
}

}  // namespace XFramework
