#pragma once

#include <cstdint>

#include <string>

#include "engine/base/Delegate.h"
#include "engine/meta/Value.h"
#include "engine/web/WebRequest.h"

namespace XFramework::Service {
class ScheduleService;
}

namespace XFramework::Service::Schedules {

/// Where a schedule stands. No schedule ever enters one of the requests.
enum class ScheduleState : int32_t {
    Running = 0,
    StartRequest = 1,
    Unstarted = 2,
    SuspendRequest = 3,
    Suspended = 4,
    StopRequest = 5,
    Stoped = 6,
    DisposeRequest = 7,
    Disposed = 8,
};

class Schedule;

/// What a schedule calls; it is handed the schedule itself.
using ScheduleCallback = Engine::Delegate<void(Schedule&)>;

/// A timer in the list of `ScheduleService`, which steps it once a frame and names it by an id.
class Schedule : public Engine::Object {
public:
    static void Describe(Engine::TypeBuilder<Schedule>& type);

    /// Given by the service; -1 once disposed, and a new one when the service reuses the schedule.
    int32_t sid() const { return m_sid; }
    ScheduleState state() const { return m_state; }

    /// Lets go of what the schedule holds. The service takes it back at its next pass.
    virtual void Dispose();
    virtual void Start() = 0;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual void Reset() = 0;
    virtual void Complete() = 0;
    /// One step of the service's pass. A schedule that comes out `Disposed` leaves the list.
    virtual ScheduleState Update() = 0;
    virtual void Abort() = 0;

    /// Who the schedule belongs to; the service's operations by host find it by this.
    Engine::Value host;
    /// A value for the callback.
    Engine::Value args;

protected:
    Schedule() = default;

    ScheduleState m_state = ScheduleState::Unstarted;

private:
    friend class XFramework::Service::ScheduleService;

    void InternalInit(int32_t sid) {
        m_state = ScheduleState::Unstarted;
        m_sid = sid;
    }

    int32_t m_sid = 0;
};

/// A one-shot timer: once `interval` seconds have passed on its clock, it calls `schedule`.
class TimeSchedule : public Schedule {
public:
    static void Describe(Engine::TypeBuilder<TimeSchedule>& type);

    /// As `ScheduleService::Time`; they give the new schedule's id.
    static int32_t Start(const Engine::Value& host, float interval, bool ignoreTimeScale,
                         const ScheduleCallback& schedule);
    static int32_t Start(const Engine::Value& host, float interval, bool ignoreTimeScale, const Engine::Value& args,
                         const ScheduleCallback& schedule);

    void Dispose() override;
    void Start() override;
    void Suspend() override;
    void Resume() override;
    /// Back to `Unstarted`, from any state; it then waits in the list for a `Start`.
    void Reset() override;
    /// Stops the timer and calls `schedule`, whether or not it was due.
    void Complete() override;
    ScheduleState Update() override;
    /// Stops the timer without a call.
    void Abort() override;

    /// The clock of the timer: real time since start-up with `ignoreTimeScale`, else the scaled game time.
    double GetTime() const;
    /// The last frame's length on that clock.
    float GetDeltaTime() const;

    float interval = 0;
    bool ignoreTimeScale = false;
    ScheduleCallback schedule;

protected:
    friend class XFramework::Service::ScheduleService;

    /// Takes the settings of a new timer, before it starts.
    void Configure(const Engine::Value& host, float interval, bool ignoreTimeScale, const ScheduleCallback& schedule);
    bool IsDue() const;

    /// When the timer is due, on its clock.
    double m_NextTime = 0;
    /// What was left of the wait when the timer was suspended.
    double m_LeftTime = 0;
};

/// A repeating timer: a tick every `interval` seconds, `count` times, or without end when `count` is 0 or less.
class TickSchedule : public TimeSchedule {
public:
    static void Describe(Engine::TypeBuilder<TickSchedule>& type);

    static int32_t Start(const Engine::Value& host, float interval, int32_t count, bool doImmediately,
                         bool ignoreTimeScale, const ScheduleCallback& schedule);

    void Start() override;
    /// Repeating timers cannot be reset: this throws, and changes nothing.
    void Reset() override;
    /// Stops the timer without a call.
    void Complete() override;
    ScheduleState Update() override;

    int32_t didCount() const { return m_DidCount; }

    int32_t count = 0;
    /// Whether the first tick comes at once rather than after the first interval.
    bool doImmediately = false;

protected:
    friend class XFramework::Service::ScheduleService;

    /// Takes the settings of a new repeating timer, before it starts.
    void Configure(const Engine::Value& host, float interval, int32_t count, bool doImmediately, bool ignoreTimeScale,
                   const ScheduleCallback& schedule);

    int32_t m_DidCount = 0;
};

/// A repeating timer that also calls `completeSchedule` when it completes.
class HighTickSchedule : public TickSchedule {
public:
    static void Describe(Engine::TypeBuilder<HighTickSchedule>& type);

    using TickSchedule::Start;
    static int32_t Start(const Engine::Value& host, float interval, int32_t count, bool doImmediately,
                         bool ignoreTimeScale, const ScheduleCallback& schedule,
                         const ScheduleCallback& completeSchedule);

    void Dispose() override;
    void Complete() override;

    ScheduleCallback completeSchedule;
};

/// Watches a download of a URL once a frame, reports how far it has come, and hands it over when it is done.
class DownloadSchedule : public Schedule {
public:
    using BytesReport = Engine::Delegate<void(int64_t)>;
    using ProgressReport = Engine::Delegate<void(float)>;
    using CompleteReport = Engine::Delegate<void(Engine::WebRequest&)>;

    static void Describe(Engine::TypeBuilder<DownloadSchedule>& type);

    /// Creates one and starts the download; gives the new schedule's id.
    static int32_t Start(const std::string& url, const BytesReport& downloadBytesReport,
                         const ProgressReport& downloadProgressReport, const CompleteReport& downloadComplete);

    /// Also ends the download, if it still runs, and lets go of it.
    void Dispose() override;
    void Start() override;
    void Suspend() override {}
    void Resume() override {}
    void Reset() override {}
    void Complete() override { m_state = ScheduleState::Stoped; }
    ScheduleState Update() override;
    void Abort() override { m_state = ScheduleState::Stoped; }

    std::string url;
    BytesReport downloadBytesReport;
    ProgressReport downloadProgressReport;
    CompleteReport downloadComplete;

private:
    Engine::Ref<Engine::WebRequest> m_download;
};

class ScheduleExtensions {
public:
    static bool IsRunning(const Schedule* schedule) { return schedule && schedule->state() == ScheduleState::Running; }
    static bool IsValid(const Schedule* schedule) { return schedule && schedule->sid() > 0; }
};

}  // namespace XFramework::Service::Schedules
