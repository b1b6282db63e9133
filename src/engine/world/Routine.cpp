/*
 * Runs routines as coroutines on behalf of components. A started routine has a handle in the
 * scheduler's list, and the handle keeps a stack of coroutines, from the started one to the
 * innermost. A co_await records its wait in the handle and suspends; ResumeAll then finds the
 * handles that are due in a step and runs each on to its next wait. Stopping marks a handle as
 * ended, and the end of a pass takes it off the list.
 */
#include "engine/world/Routine.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Component.h"

namespace Engine {
namespace {

constexpr size_t DeepestRoutine = 1000;

struct Scheduler {
    std::vector<Ref<RoutineHandle>> routines;
    uint64_t pass = 0;
};

Scheduler& TheScheduler() {
    static Immortal<Scheduler> scheduler;
    return *scheduler;
}

/// A routine in Lua's hands.
struct UnstartedRoutine : Object {
    Routine routine;
};

// What the function yields decides the wait: a waitable, another routine, a Wait, or one frame for
// anything else. The function and its steps live in the coroutine's frame, so destroying the
// coroutine also drops them.
Routine RunFunction(std::shared_ptr<Function> function) {
    const std::unique_ptr<Function::Steps> steps = function->Begin();
    while (true) {
        const std::optional<Value> yielded = steps->Next();
        if (!yielded) co_return;
        const Ref<Waitable> waitable = yielded->object().As<Waitable>();
        if (waitable)
            co_await waitable;
        else if (Convert<Routine>::Fits(*yielded) != Fit::No)
            co_await Convert<Routine>::From(*yielded);
        else if (Convert<Wait>::Fits(*yielded) == Fit::Exact)
            co_await Convert<Wait>::From(*yielded);
        else
            co_await NextFrame();
    }
}

}  // namespace

Wait::Wait(Kind kind, Delegate<bool()> predicate) : m_kind(kind), m_predicate(std::move(predicate)) {
    if (!m_predicate) throw Error("a wait for a condition needs a predicate");
}

void Wait::Describe(TypeBuilder<Wait>& type) {
    type.Static("Seconds", [](double seconds) -> Wait { return Seconds(seconds); })
        .Static("RealSeconds", [](double seconds) -> Wait { return RealSeconds(seconds); })
        .Static("EndOfFrame", []() -> Wait { return EndOfFrame(); })
        .Static("FixedStep", []() -> Wait { return FixedStep(); })
        .Static("Until", [](Delegate<bool()> predicate) -> Wait { return WaitUntil(std::move(predicate)); })
        .Static("While", [](Delegate<bool()> predicate) -> Wait { return WaitWhile(std::move(predicate)); });
}

Routine::promise_type::Pause Routine::promise_type::await_transform(const Wait& wait) {
    handle->WaitFor(wait);
    return {false, &failure};
}

Routine::promise_type::Pause Routine::promise_type::await_transform(const Ref<Waitable>& waitable) {
    const bool waits = handle->WaitFor(waitable);
    // A waitable that is done lets the routine go straight on, unless the routine has been
    // stopped: then it must suspend, so that it can end here.
    return {!waits && handle->isRunning(), &failure};
}

Routine::promise_type::Pause Routine::promise_type::await_transform(Routine&& inner) {
    const bool empty = !inner;
    if (!empty) handle->Enter(std::move(inner));
    return {empty, &failure};
}

void RoutineHandle::Describe(TypeBuilder<RoutineHandle>& type) {
    type.Property("isRunning", &RoutineHandle::isRunning);
}

RoutineHandle::RoutineHandle(Component& owner) : m_owner(owner) { ++owner.m_routineCount; }
RoutineHandle::~RoutineHandle() = default;

Ref<RoutineHandle> RoutineHandle::Start(Component& owner, Routine routine) {
    if (!routine) throw Error("there is no routine to start");
    const Ref<RoutineHandle> handle = New<RoutineHandle>(owner);
    // Listed before it first runs, so that StopAllOf finds it even during that run.
    TheScheduler().routines.push_back(handle);
    handle->Enter(std::move(routine));
    handle->Resume();
    return handle;
}

void RoutineHandle::StopAllOf(Component& owner) {
    const std::vector<Ref<RoutineHandle>>& routines = TheScheduler().routines;
    for (size_t i = routines.size(); i-- > 0 && owner.m_routineCount > 0;) {
        if (routines[i]->m_owner == &owner) routines[i]->Stop();
    }
}

void RoutineHandle::ResumeAll(Step step) {
    Scheduler& scheduler = TheScheduler();
    ++scheduler.pass;
    // The count is taken beforehand, so routines started during this pass are not visited. Ended
    // ones stay listed until the loop is over, which keeps the indices valid.
    for (size_t i = 0, count = scheduler.routines.size(); i < count; ++i) {
        RoutineHandle& handle = *scheduler.routines[i];
        // A routine goes on at most once in a pass.
        if (handle.m_ended || handle.m_waitPass == scheduler.pass) continue;
        bool due = false;
        if (!Guarded([&] { due = handle.IsDue(step); })) handle.Stop();
        if (due) handle.ResumeWithWaiters();
    }
    std::erase_if(scheduler.routines, [](const Ref<RoutineHandle>& handle) { return handle->m_ended; });
}

// Repeated calls count the owner down once. A coroutine cannot be destroyed while it executes, so
// the handle is then just marked, and Resume calls Stop again after the suspension.
void RoutineHandle::Stop() {
    if (!std::exchange(m_ended, true) && m_owner) --m_owner->m_routineCount;
    if (m_executing) return;
    m_wait = NextFrame();
    m_waitable = nullptr;
    m_waiters.clear();
    // Taken out of the handle first, so that a destructor which calls Stop again finds nothing to
    // free. The innermost goes first, since it may refer to locals of the outer ones.
    std::vector<Routine> stack = std::exchange(m_stack, {});
    while (!stack.empty()) stack.pop_back();
}

void RoutineHandle::WaitFor(const Wait& wait) {
    m_wait = wait;
    // Seconds(2) begun at time 10 is due at 12 on the scaled clock.
    m_due = wait.m_seconds + (wait.m_kind == Wait::Kind::Seconds ? Time::time() : Time::realtimeSinceStartup());
    m_waitFrame = Time::frameCount();
    m_waitPass = TheScheduler().pass;
    m_waitable = nullptr;
}

bool RoutineHandle::WaitFor(const Ref<Waitable>& waitable) {
    if (!waitable || !waitable->KeepWaiting()) return false;
    WaitFor(Wait(Wait::Kind::Waitable));
    // Set after the call above, which clears it.
    m_waitable = waitable;
    if (auto* other = waitable.As<RoutineHandle>()) other->m_waiters.emplace_back(this);
    return true;
}

void RoutineHandle::Enter(Routine routine) {
    if (m_stack.size() == DeepestRoutine) throw Error("routines are nested too deeply");
    routine.m_coroutine.promise().handle = this;
    m_stack.push_back(std::move(routine));
}

// The kind picks the step in which the wait can end. The test for a later frame holds even
// Seconds(0) until the next frame, while a fixed step or an end of frame may still come in the
// same one.
bool RoutineHandle::IsDue(Step step) {
    using Kind = Wait::Kind;
    const Kind kind = m_wait.m_kind;
    if (step != (kind == Kind::FixedStep ? Step::Fixed : kind == Kind::EndOfFrame ? Step::EndOfFrame : Step::Frame)) {
        return false;
    }
    const bool laterFrame = Time::frameCount() > m_waitFrame;
    switch (kind) {
        case Kind::NextFrame: return laterFrame;
        case Kind::Seconds: return laterFrame && Time::Reached(Time::time(), m_due);
        case Kind::RealSeconds: return laterFrame && Time::Reached(Time::realtimeSinceStartup(), m_due);
        case Kind::Waitable: return !m_waitable || !m_waitable->KeepWaiting();
        case Kind::Until:
        case Kind::While:
            // A predicate of a closed VM will never answer.
            if (!m_wait.m_predicate) Stop();
            return m_wait.m_predicate() == (kind == Kind::Until);
        default: return true;
    }
}

void RoutineHandle::Resume() {
    if (m_ended) return;
    m_executing = true;
    Guarded([&] { RunToNextWait(); });
    m_executing = false;
    if (m_ended || m_stack.empty()) Stop();
}

void RoutineHandle::RunToNextWait() {
    while (!m_ended && !m_stack.empty()) {
        const size_t depth = m_stack.size();
        const Routine::Coroutine innermost = m_stack.back().m_coroutine;
        innermost.resume();
        // A deeper stack means that the coroutine has entered an inner one, which runs next.
        // Otherwise it is waiting or done.
        if (m_stack.size() > depth) continue;
        if (!innermost.done()) return;

        // Read before the pop destroys the promise. The failure moves to the outer coroutine,
        // whose co_await rethrows it and which may catch it there; from the outermost it goes to
        // the guard in Resume.
        const std::exception_ptr failure = innermost.promise().failure;
        m_stack.pop_back();
        if (failure && (m_ended || m_stack.empty())) std::rethrow_exception(failure);
        if (failure) m_stack.back().m_coroutine.promise().failure = failure;
    }
}

/// Those that wait for a routine go on in the step in which it ends.
void RoutineHandle::ResumeWithWaiters() {
    if (m_waiters.empty()) return Resume();
    std::vector<Ref<RoutineHandle>> ready{this};
    for (size_t i = 0; i < ready.size(); ++i) {
        RoutineHandle& handle = *ready[i];
        // Copied, because Resume clears the list when the routine ends. If C waits for B and B for
        // A, the end of A lets B go on, and if that ends B, C follows in the same step.
        const std::vector<Ref<RoutineHandle>> waiters = handle.m_waiters;
        handle.Resume();
        for (const Ref<RoutineHandle>& waiter : waiters) {
            if (handle.m_ended && waiter->m_waitable == &handle) ready.push_back(waiter);
        }
    }
}

Fit Convert<Routine>::Fits(const Value& value) {
    const auto* unstarted = value.object().As<UnstartedRoutine>();
    return value.kind() == Value::Kind::Function || (unstarted && unstarted->routine) ? Fit::Exact : Fit::No;
}

Routine Convert<Routine>::From(const Value& value) {
    auto* unstarted = value.object().As<UnstartedRoutine>();
    // A wrapped routine is moved out, so it can be started once and no longer fits afterwards. A
    // function gets a new coroutine each time.
    return unstarted ? std::move(unstarted->routine) : RunFunction(value.function());
}

Value Convert<Routine>::To(Routine routine) {
    const Ref<UnstartedRoutine> unstarted = New<UnstartedRoutine>();
    unstarted->routine = std::move(routine);
    return unstarted;
}

}  // namespace Engine
