#include "core/ScheduleService.h"

#include <cmath>
#include <limits>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework::Service {
namespace {

using Engine::Ref;
using Engine::Value;
using Schedules::Schedule;
using Schedules::ScheduleCallback;
using Schedules::ScheduleState;

using List = std::vector<Ref<Schedule>>;

/// What one life of the service holds, from `Init` to `Dispose`.
struct Lists {
    /// Live schedules, in the order of creation.
    List m_Schedules;
    /// Finished schedules, by concrete class, waiting to be reused.
    std::unordered_map<std::type_index, List> m_Pool;
};

struct ServiceState {
    /// A walk of the lists shares them, so that a callback which drops them leaves the walk whole lists to stop on.
    std::shared_ptr<Lists> lists;
    /// The last id given.
    int32_t m_SID = 0;
    /// Counts the passes, so that a pass can tell that a callback has run another one.
    uint64_t passes = 0;
};

ServiceState& TheState() {
    static Engine::Immortal<ServiceState> state;
    return *state;
}

const std::shared_ptr<Lists>& ListsToUse() {
    if (!TheState().lists) throw Engine::Error("ScheduleService has no schedules until Init");
    return TheState().lists;
}

int32_t NextId() {
    int32_t& last = TheState().m_SID;
    // After two thousand million ids they start again rather than overflow.
    last = last == std::numeric_limits<int32_t>::max() ? 1 : last + 1;
    return last;
}

/// A walk of the list of schedules. It must stop once a callback has replaced the lists or run a pass of its own,
/// since either may have moved what it walks.
class Walk {
public:
    explicit Walk(std::shared_ptr<Lists> lists) : m_lists(std::move(lists)), m_passes(TheState().passes) {}

    bool IsCurrent() const { return TheState().lists == m_lists && TheState().passes == m_passes; }
    Lists& lists() const { return *m_lists; }

private:
    std::shared_ptr<Lists> m_lists;
    uint64_t m_passes;
};

void Recycle(Lists& lists, size_t index) {
    Ref<Schedule>& finished = lists.m_Schedules[index];
    const Schedule& schedule = *finished;
    lists.m_Pool[typeid(schedule)].push_back(std::move(finished));
    lists.m_Schedules.erase(lists.m_Schedules.begin() + static_cast<ptrdiff_t>(index));
}

/// The first schedule with that id, or none.
Ref<Schedule> Find(int32_t sid) {
    if (sid <= 0) return nullptr;
    for (const Ref<Schedule>& schedule : ListsToUse()->m_Schedules) {
        if (schedule->sid() == sid) return schedule;
    }
    return nullptr;
}

template <void (Schedule::*Operation)()>
void WithId(int32_t sid) {
    if (const Ref<Schedule> schedule = Find(sid)) ((*schedule).*Operation)();
}

/// A callback of `Complete` may add schedules of the same host, which must not be reached in turn; and it may
/// change the service, which ends the walk.
template <void (Schedule::*Operation)()>
void WithHost(const Value& host) {
    if (host.IsNil()) return;
    const Walk walk(ListsToUse());
    const List& schedules = walk.lists().m_Schedules;
    for (size_t index = 0, count = schedules.size(); index < count && walk.IsCurrent(); ++index) {
        const Ref<Schedule> schedule = schedules[index];
        if (!schedule->host.IsNil() && schedule->host == host) ((*schedule).*Operation)();
    }
}

/// A number that is no whole positive 32-bit value is no schedule's id.
int32_t IdOf(double number) {
    const bool isId = number >= 1 && number <= std::numeric_limits<int32_t>::max() && number == std::floor(number);
    return isId ? static_cast<int32_t>(number) : 0;
}

/// Scripts reach the id form with a number and the host form with anything else.
template <void (*ById)(int32_t), void (*ByHost)(const Value&)>
void DescribeBothForms(Engine::TypeBuilder<ScheduleService>& type, std::string_view name) {
    type.Static(name, [](double sid) { ById(IdOf(sid)); }).Static(name, [](const Value& host) { ByHost(host); });
}

}  // namespace

void ScheduleService::Describe(Engine::TypeBuilder<ScheduleService>& type) {
    type.Constructor<>()
        .Property("servicename", &ScheduleService::servicename)
        .StaticField("active", &active)
        .Static("Init", &Init)
        .Static("Dispose", &Dispose)
        .Static("Update", &Update)
        .Static("Time", &Time)
        .Static("Loop", &Loop)
        .Static("Restart", [](double sid) { Restart(IdOf(sid)); });
    DescribeBothForms<&Start, &Start>(type, "Start");
    DescribeBothForms<&Suspend, &Suspend>(type, "Suspend");
    DescribeBothForms<&Resume, &Resume>(type, "Resume");
    DescribeBothForms<&Complete, &Complete>(type, "Complete");
    DescribeBothForms<&Abort, &Abort>(type, "Abort");
    DescribeBothForms<&Reset, &Reset>(type, "Reset");
}

void ScheduleService::Init() {
    ServiceState& state = TheState();
    state.lists = std::make_shared<Lists>();
    state.m_SID = 0;
    active = true;
}

void ScheduleService::Dispose() {
    const std::shared_ptr<Lists> lists = std::exchange(TheState().lists, nullptr);
    if (!lists) return;
    const List schedules = std::move(lists->m_Schedules);
    for (const Ref<Schedule>& schedule : schedules) schedule->Dispose();
    lists->m_Pool.clear();
}

void ScheduleService::Update() {
    if (!active || !TheState().lists) return;
    ++TheState().passes;
    const Walk walk(TheState().lists);
    Lists& lists = walk.lists();
    for (size_t index = 0; index < lists.m_Schedules.size();) {
        const Ref<Schedule> schedule = lists.m_Schedules[index];
        const ScheduleState state = schedule->Update();
        // What this pass leaves, the next one finds where it was.
        if (!walk.IsCurrent()) return;
        if (state == ScheduleState::Disposed)
            Recycle(lists, index);
        else
            ++index;
    }
}

int32_t ScheduleService::Time(const Value& host, float interval, bool ignoreTimeScale,
                              const ScheduleCallback& schedule) {
    Schedules::TimeSchedule& created = Create<Schedules::TimeSchedule>();
    created.Configure(host, interval, ignoreTimeScale, schedule);
    created.Start();
    return created.sid();
}

int32_t ScheduleService::Loop(const Value& host, float interval, int32_t count, bool doImmediately,
                              bool ignoreTimeScale, const ScheduleCallback& schedule) {
    Schedules::TickSchedule& created = Create<Schedules::TickSchedule>();
    created.Configure(host, interval, count, doImmediately, ignoreTimeScale, schedule);
    created.Start();
    return created.sid();
}

void ScheduleService::Start(int32_t sid) { WithId<&Schedule::Start>(sid); }
void ScheduleService::Suspend(int32_t sid) { WithId<&Schedule::Suspend>(sid); }
void ScheduleService::Resume(int32_t sid) { WithId<&Schedule::Resume>(sid); }
void ScheduleService::Complete(int32_t sid) { WithId<&Schedule::Complete>(sid); }
void ScheduleService::Abort(int32_t sid) { WithId<&Schedule::Abort>(sid); }
void ScheduleService::Reset(int32_t sid) { WithId<&Schedule::Reset>(sid); }

void ScheduleService::Restart(int32_t sid) {
    if (const Ref<Schedule> schedule = Find(sid)) {
        schedule->Reset();
        schedule->Start();
    }
}

void ScheduleService::Start(const Value& host) { WithHost<&Schedule::Start>(host); }
void ScheduleService::Suspend(const Value& host) { WithHost<&Schedule::Suspend>(host); }
void ScheduleService::Resume(const Value& host) { WithHost<&Schedule::Resume>(host); }
void ScheduleService::Complete(const Value& host) { WithHost<&Schedule::Complete>(host); }
void ScheduleService::Abort(const Value& host) { WithHost<&Schedule::Abort>(host); }
void ScheduleService::Reset(const Value& host) { WithHost<&Schedule::Reset>(host); }

Schedule& ScheduleService::Create(const std::type_info& type, Ref<Schedule> (*make)()) {
    Lists& lists = *ListsToUse();
    List& finished = lists.m_Pool[type];
    Ref<Schedule> schedule;
    if (finished.empty()) {
        schedule = make();
    } else {
        schedule = std::move(finished.back());
        finished.pop_back();
    }
    schedule->InternalInit(NextId());
    lists.m_Schedules.push_back(schedule);
    return *schedule;
}

}  // namespace XFramework::Service
