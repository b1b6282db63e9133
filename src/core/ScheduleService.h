#pragma once

#include <concepts>
#include <typeinfo>

#include "core/IService.h"
#include "core/Schedules.h"

namespace XFramework::Service {

/// The one list of timers, which the application steps once a frame. Scripts name a timer by the id that it is
/// given, counted from 1, or by its host. Finished timers are kept by class and reused, so steady use makes nothing.
///
/// Callbacks may do anything to the service, also dispose or re-create it or run a pass of their own: a pass that
/// finds its list replaced, or another pass run in the meantime, stops there, and the next pass goes on.
class ScheduleService : public Engine::Object, public IService {
public:
    static void Describe(Engine::TypeBuilder<ScheduleService>& type);

    std::string_view servicename() const override { return "ScheduleService"; }

    /// A new, empty list with ids from 1, and a new store of finished schedules. The old list is dropped as it is.
    static void Init();
    /// Disposes every schedule and drops the list and the store. Until the next `Init` the service has no list:
    /// `Update` does nothing, and creating or finding a schedule is an error.
    static void Dispose();
    /// One pass: steps each schedule once, in the order of creation, also those created during the pass.
    static void Update();

    /// A one-shot timer, started; gives its id.
    static int32_t Time(const Engine::Value& host, float interval, bool ignoreTimeScale,
                        const Schedules::ScheduleCallback& schedule);
    /// A repeating timer, started; gives its id.
    static int32_t Loop(const Engine::Value& host, float interval, int32_t count, bool doImmediately,
                        bool ignoreTimeScale, const Schedules::ScheduleCallback& schedule);

    // These reach the first schedule with that id. Ids of 0 or less, and those that no schedule has, are ignored.
    static void Start(int32_t sid);
    static void Suspend(int32_t sid);
    static void Resume(int32_t sid);
    static void Complete(int32_t sid);
    static void Abort(int32_t sid);
    static void Reset(int32_t sid);
    /// `Reset`, then `Start`.
    static void Restart(int32_t sid);

    // These reach, in list order, every schedule whose host equals `host`; nil is ignored. Those created meanwhile
    // are left alone.
    static void Start(const Engine::Value& host);
    static void Suspend(const Engine::Value& host);
    static void Resume(const Engine::Value& host);
    static void Complete(const Engine::Value& host);
    static void Abort(const Engine::Value& host);
    static void Reset(const Engine::Value& host);

    /// A schedule of that class at the end of the list, in state `Unstarted` with a new id: a finished one when
    /// there is one, else a new one. A reused schedule keeps the settings that `Dispose` leaves.
    template <std::derived_from<Schedules::Schedule> T>
    static T& Create() {
        return static_cast<T&>(Create(typeid(T), [] { return Engine::Ref<Schedules::Schedule>(Engine::New<T>()); }));
    }

    /// While false, `Update` does nothing.
    static inline bool active = false;

private:
    static Schedules::Schedule& Create(const std::type_info& type, Engine::Ref<Schedules::Schedule> (*make)());
};

}  // namespace XFramework::Service
