/*
 * Runs timers and downloads as small state machines that `ScheduleService` steps through `Update`.
 * The static `Start` functions obtain a schedule from the service, fill in its settings, start it
 * and give back its id; settings come first because starting reads them. `Update` acts only on a
 * `Running` schedule, then turns `Stoped` into `Disposed`, which tells the service to drop it.
 * `Complete` and `Abort` therefore only mark the schedule as stopped, and its references are
 * cleared at the next `Update`.
 */
#include "core/Schedules.h"

#include "core/ScheduleService.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework::Service::Schedules {

using Engine::Value;

void Schedule::Describe(Engine::TypeBuilder<Schedule>& type) {
    type.Field("host", &Schedule::host)
        .Field("args", &Schedule::args)
        .Property("sid", &Schedule::sid)
        .Property("state", &Schedule::state);
}

// Leaves `m_state` alone, so each override sets `Disposed` itself after calling this. With an id
// of -1, `ScheduleExtensions::IsValid` gives false.
void Schedule::Dispose() {
    host = nullptr;
    args = nullptr;
    m_sid = -1;
}

void TimeSchedule::Describe(Engine::TypeBuilder<TimeSchedule>& type) {
    type.Constructor<>()
        .Method("GetTime", &TimeSchedule::GetTime)
        .Method("GetDeltaTime", &TimeSchedule::GetDeltaTime)
        .Method("Abort", &TimeSchedule::Abort)
        .Method("Complete", &TimeSchedule::Complete)
        .Method("Dispose", &TimeSchedule::Dispose)
        .Method("Reset", &TimeSchedule::Reset)
        .Method("Resume", &TimeSchedule::Resume)
        .Method("Start", Engine::Overload<>(&TimeSchedule::Start))
        .Method("Suspend", &TimeSchedule::Suspend)
        .Method("Update", &TimeSchedule::Update)
        .Static("Start", Engine::Overload<const Value&, float, bool, const ScheduleCallback&>(&TimeSchedule::Start))
        .Static("Start", Engine::Overload<const Value&, float, bool, const Value&, const ScheduleCallback&>(
                             &TimeSchedule::Start))
        .Field("interval", &TimeSchedule::interval)
        .Field("ignoreTimeScale", &TimeSchedule::ignoreTimeScale)
        .Field("schedule", &TimeSchedule::schedule);
}

int32_t TimeSchedule::Start(const Value& host, float interval, bool ignoreTimeScale, const ScheduleCallback& schedule) {
    return ScheduleService::Time(host, interval, ignoreTimeScale, schedule);
}

// Takes the schedule from the service directly because `ScheduleService::Time` has no parameter
// for `args`.
int32_t TimeSchedule::Start(const Value& host, float interval, bool ignoreTimeScale, const Value& args,
                            const ScheduleCallback& schedule) {
    TimeSchedule& created = ScheduleService::Create<TimeSchedule>();
    created.Configure(host, interval, ignoreTimeScale, schedule);
    created.args = args;
    created.Start();
    return created.sid();
}

void TimeSchedule::Configure(const Value& host, float interval, bool ignoreTimeScale,
                             const ScheduleCallback& schedule) {
    this->host = host;
    this->interval = interval;
    this->ignoreTimeScale = ignoreTimeScale;
    this->schedule = schedule;
}

// `interval` and `ignoreTimeScale` keep their values, so a reused timer depends on `Configure` to
// replace them.
void TimeSchedule::Dispose() {
    schedule = nullptr;
    Schedule::Dispose();
    m_state = ScheduleState::Disposed;
}

// With an interval of 2.5 at clock 10, the timer is due at 12.5. A second call while it runs is
// ignored and does not push that time back.
void TimeSchedule::Start() {
    if (m_state != ScheduleState::Unstarted) return;
    m_NextTime = GetTime() + interval;
    m_state = ScheduleState::Running;
}

// Keeps the remaining wait rather than the due time, since the clock goes on meanwhile. A timer
// due at 12.5 and suspended at 11 has 1.5 left; resumed at 20, it is due at 21.5. An overdue timer
// keeps a negative rest and is due as soon as it resumes.
void TimeSchedule::Suspend() {
    if (m_state != ScheduleState::Running) return;
    m_LeftTime = m_NextTime - GetTime();
    m_state = ScheduleState::Suspended;
}

void TimeSchedule::Resume() {
    if (m_state != ScheduleState::Suspended) return;
    m_NextTime = GetTime() + m_LeftTime;
    m_state = ScheduleState::Running;
}

// The settings and the host stay, so a following `Start` runs the same wait again. The old
// `m_NextTime` does no harm, as `IsDue` looks at it only while `Running`.
void TimeSchedule::Reset() { m_state = ScheduleState::Unstarted; }

// The state changes before the call so that the callback may `Reset` and `Start` this timer again;
// set afterwards, `Stoped` would undo that. It also means that a callback that throws leaves the
// timer stopped, not due again.
void TimeSchedule::Complete() {
    m_state = ScheduleState::Stoped;
    schedule(*this);
}

ScheduleState TimeSchedule::Update() {
    if (IsDue()) Complete();
    // Reads the state afresh, because the callback may have restarted the timer, which then stays
    // in the list.
    if (m_state == ScheduleState::Stoped) Dispose();
    return m_state;
}

void TimeSchedule::Abort() { m_state = ScheduleState::Stoped; }

// The flag is read at each call while `m_NextTime` belongs to the clock used at `Start` or
// `Resume`, so `ignoreTimeScale` must not change while the timer runs.
double TimeSchedule::GetTime() const {
    return ignoreTimeScale ? Engine::Time::realtimeSinceStartup() : Engine::Time::time();
}

float TimeSchedule::GetDeltaTime() const {
    return ignoreTimeScale ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
}

bool TimeSchedule::IsDue() const {
    return m_state == ScheduleState::Running && Engine::Time::Reached(GetTime(), m_NextTime);
}

void TickSchedule::Describe(Engine::TypeBuilder<TickSchedule>& type) {
    type.Field("count", &TickSchedule::count)
        .Field("doImmediately", &TickSchedule::doImmediately)
        .Property("didCount", &TickSchedule::didCount);
}

int32_t TickSchedule::Start(const Value& host, float interval, int32_t count, bool doImmediately, bool ignoreTimeScale,
                            const ScheduleCallback& schedule) {
    return ScheduleService::Loop(host, interval, count, doImmediately, ignoreTimeScale, schedule);
}

void TickSchedule::Configure(const Value& host, float interval, int32_t count, bool doImmediately, bool ignoreTimeScale,
                             const ScheduleCallback& schedule) {
    TimeSchedule::Configure(host, interval, ignoreTimeScale, schedule);
    this->count = count;
    this->doImmediately = doImmediately;
}

// `doImmediately` makes the due time now, but the tick itself still comes from `Update`, never
// from inside this call. At clock 10 with an interval of 2, the first tick is due at 10 with it
// and at 12 without.
void TickSchedule::Start() {
    if (m_state != ScheduleState::Unstarted) return;
    m_DidCount = 0;
    m_NextTime = GetTime() + (doImmediately ? 0 : interval);
    m_state = ScheduleState::Running;
}

void TickSchedule::Reset() { throw Engine::Error("Reset of a repeating schedule is not implemented"); }

// Replaces the one-shot version, which would call `schedule` once more after the last tick.
void TickSchedule::Complete() { m_state = ScheduleState::Stoped; }

// With an interval of 1, a tick due at 10 and a frame at 13.5, this pass and the next three tick
// once each, for 10, 11, 12 and 13; the timer then waits for 14.
ScheduleState TickSchedule::Update() {
    if (IsDue()) {
        // From the due time rather than from now, so that a long frame is caught up one tick a pass.
        m_NextTime += interval;
        // Counted before the call, so `didCount` reads 1 during the first tick. The due time has
        // moved on too, so a callback that suspends the timer saves the wait for the next tick.
        ++m_DidCount;
        const auto completeWhenCounted = [this] {
            // `>=` also ends a timer whose `count` was lowered below the ticks already made.
            // `Complete` is virtual, which is how `HighTickSchedule` gets its closing call.
            if (count > 0 && m_DidCount >= count) Complete();
        };
        try {
            schedule(*this);
        } catch (...) {
            // A tick that throws still counts, or the timer would outlive its count.
            completeWhenCounted();
            // Skips the disposal below; a timer that has counted out stays `Stoped` until its next
            // `Update` disposes it.
            throw;
        }
        completeWhenCounted();
    }
    if (m_state == ScheduleState::Stoped) Dispose();
    return m_state;
}

void HighTickSchedule::Describe(Engine::TypeBuilder<HighTickSchedule>& type) {
    type.Field("completeSchedule", &HighTickSchedule::completeSchedule);
}

int32_t HighTickSchedule::Start(const Value& host, float interval, int32_t count, bool doImmediately,
                                bool ignoreTimeScale, const ScheduleCallback& schedule,
                                const ScheduleCallback& completeSchedule) {
    HighTickSchedule& created = ScheduleService::Create<HighTickSchedule>();
    created.Configure(host, interval, count, doImmediately, ignoreTimeScale, schedule);
    created.completeSchedule = completeSchedule;
    created.Start();
    return created.sid();
}

// `TickSchedule` inherits `TimeSchedule::Dispose`, which clears the rest and sets `Disposed`.
void HighTickSchedule::Dispose() {
    completeSchedule = nullptr;
    TickSchedule::Dispose();
}

// Reached when the count is full, or earlier when someone completes the timer by hand. `Abort`
// does not come through here, so it ends the timer without `completeSchedule`.
void HighTickSchedule::Complete() {
    m_state = ScheduleState::Stoped;
    completeSchedule(*this);
}

void DownloadSchedule::Describe(Engine::TypeBuilder<DownloadSchedule>& type) {
    type.ReadOnly("url", &DownloadSchedule::url);
}

int32_t DownloadSchedule::Start(const std::string& url, const BytesReport& downloadBytesReport,
                                const ProgressReport& downloadProgressReport, const CompleteReport& downloadComplete) {
    DownloadSchedule& created = ScheduleService::Create<DownloadSchedule>();
    created.url = url;
    created.downloadBytesReport = downloadBytesReport;
    created.downloadProgressReport = downloadProgressReport;
    created.downloadComplete = downloadComplete;
    created.Start();
    return created.sid();
}

void DownloadSchedule::Dispose() {
    downloadBytesReport = nullptr;
    downloadProgressReport = nullptr;
    downloadComplete = nullptr;
    // The member is emptied before the request is disposed, so a repeated `Dispose` finds nothing
    // to end, while the local reference holds the request until the call returns.
    if (const Engine::Ref<Engine::WebRequest> download = std::exchange(m_download, nullptr)) download->Dispose();
    Schedule::Dispose();
    m_state = ScheduleState::Disposed;
}

void DownloadSchedule::Start() {
    if (m_state != ScheduleState::Unstarted) return;
    m_download = Engine::WebRequest::Get(url);
    m_download->SendWebRequest();
    m_state = ScheduleState::Running;
}

ScheduleState DownloadSchedule::Update() {
    if (m_state == ScheduleState::Running && m_download) {
        // Holds the request through the callbacks, as one of them may dispose this schedule and so
        // clear `m_download`.
        const Engine::Ref<Engine::WebRequest> download = m_download;
        downloadBytesReport(static_cast<int64_t>(download->downloadedBytes()));
        downloadProgressReport(download->downloadProgress());
        if (download->isDone()) {
            // Only `isDone` was tested, so judging the result is up to the callback. It must take
            // what it needs before returning, because `Complete` leads to the request's disposal
            // further down in this same call.
            downloadComplete(*download);
            Complete();
        }
    }
    if (m_state == ScheduleState::Stoped) Dispose();
    return m_state;
}

}  // namespace XFramework::Service::Schedules
