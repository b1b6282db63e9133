#pragma once

#include <coroutine>
#include <exception>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/meta/Value.h"

namespace Engine {

class Component;
class RoutineHandle;

/// Something that a routine can wait for, such as a load or a request. It is asked once a frame.
class Waitable : public Object {
public:
    virtual bool KeepWaiting() = 0;
};

/// What a routine waits for; one of the types below.
class Wait {
public:
    static void Describe(TypeBuilder<Wait>& type);

protected:
    enum class Kind { NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, While, Waitable };

    explicit Wait(Kind kind, double seconds = 0) : m_kind(kind), m_seconds(seconds) {}
    Wait(Kind kind, Delegate<bool()> predicate);

private:
    friend class RoutineHandle;

    Kind m_kind;
    double m_seconds = 0;
    Delegate<bool()> m_predicate;
};

struct NextFrame : Wait {
    NextFrame() : Wait(Kind::NextFrame) {}
};
/// Scaled time, and at least until the next frame.
struct Seconds : Wait {
    explicit Seconds(double seconds) : Wait(Kind::Seconds, seconds) {}
};
struct RealSeconds : Wait {
    explicit RealSeconds(double seconds) : Wait(Kind::RealSeconds, seconds) {}
};
/// Until the frame has been drawn.
struct EndOfFrame : Wait {
    EndOfFrame() : Wait(Kind::EndOfFrame) {}
};
struct FixedStep : Wait {
    FixedStep() : Wait(Kind::FixedStep) {}
};
/// The predicate is asked once in each frame's routine step, starting with the next such step.
struct WaitUntil : Wait {
    explicit WaitUntil(Delegate<bool()> predicate) : Wait(Kind::Until, std::move(predicate)) {}
};
struct WaitWhile : Wait {
    explicit WaitWhile(Delegate<bool()> predicate) : Wait(Kind::While, std::move(predicate)) {}
};

/// Work over several frames, as a coroutine. It does nothing until `Component::StartRoutine` runs it.
///
/// It can `co_await` a `Wait`; a `Ref` to a `Waitable`, which goes straight on when that is empty or done; or another
/// `Routine`, which then runs as a part of this one and passes its exception on.
///
/// Take arguments by value and hold objects by `Ref` across a wait; only the component that runs the routine is
/// sure to outlast it. GCC 12 destroys twice a lambda or an aggregate that is written inside a `co_await`
/// expression, so put one that owns anything into a variable first.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Coroutine = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_coroutine(std::exchange(other.m_coroutine, {})) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(m_coroutine, other.m_coroutine);
        return *this;
    }
    ~Routine() {
        if (m_coroutine) m_coroutine.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(m_coroutine); }

private:
    friend class RoutineHandle;

    explicit Routine(Coroutine coroutine) : m_coroutine(coroutine) {}

    Coroutine m_coroutine;
};

struct Routine::promise_type {
    struct Pause {
        bool await_ready() const noexcept { return ready; }
        void await_suspend(Coroutine) const noexcept {}
        void await_resume() const {
            if (*failure) std::rethrow_exception(std::exchange(*failure, nullptr));
        }
        bool ready;
        std::exception_ptr* failure;
    };

    Routine get_return_object() { return Routine(Coroutine::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    Pause await_transform(const Wait& wait);
    Pause await_transform(const Ref<Waitable>& waitable);
    Pause await_transform(Routine&& inner);

    RoutineHandle* handle = nullptr;
    /// What ended this routine, or the inner one that it is waiting for.
    std::exception_ptr failure;
};

/// One started routine. Another routine can wait for it to end.
class RoutineHandle final : public Waitable {
public:
    /// The moments in a frame at which routines go on.
    enum class Step { Fixed, Frame, EndOfFrame };

    static void Describe(TypeBuilder<RoutineHandle>& type);
    /// Runs the routine up to its first wait.
    static Ref<RoutineHandle> Start(Component& owner, Routine routine);
    static void StopAllOf(Component& owner);
    static void ResumeAll(Step step);

    explicit RoutineHandle(Component& owner);
    ~RoutineHandle() override;

    bool isRunning() const { return !m_ended; }
    bool KeepWaiting() override { return isRunning(); }
    /// A routine that stops itself runs on to its next wait, and ends there.
    void Stop();

private:
    friend struct Routine::promise_type;

    void WaitFor(const Wait& wait);
    bool WaitFor(const Ref<Waitable>& waitable);
    void Enter(Routine routine);
    bool IsDue(Step step);
    void Resume();
    void RunToNextWait();
    void ResumeWithWaiters();

    Ref<Component> m_owner;
    /// The started routine, then each inner one that the one before it is waiting for.
    std::vector<Routine> m_stack;
    bool m_ended = false;
    bool m_executing = false;

    Wait m_wait = NextFrame();
    double m_due = 0;
    int64_t m_waitFrame = 0;
    uint64_t m_waitPass = 0;
    Ref<Waitable> m_waitable;
    std::vector<Ref<RoutineHandle>> m_waiters;
};

/// To Lua a routine is a function that yields, or one that the shell has made and not started.
template <>
struct Convert<Routine> {
    static std::string Name() { return "routine"; }
    static Fit Fits(const Value& value);
    static Routine From(const Value& value);
    static Value To(Routine routine);
};

}  // namespace Engine
