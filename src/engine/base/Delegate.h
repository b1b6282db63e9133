#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/Object.h"

namespace Engine {

/// The part of a callback that does not depend on its signature.
class DelegateTarget {
public:
    virtual ~DelegateTarget() = default;
    /// False once what would be called is gone: a destroyed owner, a closed VM.
    virtual bool IsAlive() const { return true; }
    virtual bool SameAs(const DelegateTarget& other) const { return this == &other; }
};

template <class Signature>
class Delegate;

/// A callback into C++ or Lua. It may replace or destroy itself while it runs. Calling one that is empty, or whose
/// target is gone, does nothing and gives a default result. Two are equal when they call the same function on the
/// same owner; a lambda that captures equals only its own copies.
template <class Result, class... Args>
class Delegate<Result(Args...)> {
public:
    class Target : public DelegateTarget {
    public:
        virtual Result Call(Args... args) = 0;
    };

    constexpr Delegate() = default;
    constexpr Delegate(std::nullptr_t) {}
    explicit Delegate(std::shared_ptr<Target> target) : m_target(std::move(target)) {}

    template <class Function>
    requires(!std::is_same_v<Function, Delegate> && std::is_invocable_r_v<Result, Function&, Args...>)
        Delegate(Function function)
        : m_target(std::make_shared<Free<Function>>(std::move(function))) {}

    /// Calls a member function of `owner`, or a lambda that may capture it, for as long as `owner` is alive.
    template <std::derived_from<Object> Owner, class Function>
    Delegate(Owner* owner, Function function)
        : m_target(std::make_shared<Owned<Owner, Function>>(owner, std::move(function))) {}

    Result operator()(Args... args) const {
        if (!*this) return Result();
        const std::shared_ptr<Target> running = m_target;
        return running->Call(std::forward<Args>(args)...);
    }

    explicit operator bool() const { return m_target && m_target->IsAlive(); }
    bool operator==(const Delegate& other) const {
        return m_target && other.m_target ? m_target->SameAs(*other.m_target) : m_target == other.m_target;
    }
    const std::shared_ptr<Target>& target() const { return m_target; }

private:
    template <class Function>
    static bool SameFunction(const Function& a, const Function& b) {
        if constexpr (std::is_scalar_v<Function>)
            return a == b;
        else
            return std::is_empty_v<Function> || &a == &b;
    }

    template <class Function>
    struct Free final : Target {
        explicit Free(Function function) : function(std::move(function)) {}
        Result Call(Args... args) override { return static_cast<Result>(function(std::forward<Args>(args)...)); }
        bool SameAs(const DelegateTarget& other) const override {
            const auto* same = dynamic_cast<const Free*>(&other);
            return same && SameFunction(function, same->function);
        }
        Function function;
    };

    template <class Owner, class Function>
    struct Owned final : Target {
        Owned(Owner* owner, Function function) : owner(owner), function(std::move(function)) {}
        Result Call(Args... args) override {
            if constexpr (std::is_member_function_pointer_v<Function>)
                return static_cast<Result>((*owner.*function)(std::forward<Args>(args)...));
            else
                return static_cast<Result>(function(std::forward<Args>(args)...));
        }
        bool IsAlive() const override { return static_cast<bool>(owner); }
        bool SameAs(const DelegateTarget& other) const override {
            const auto* same = dynamic_cast<const Owned*>(&other);
            return same && owner == same->owner && SameFunction(function, same->function);
        }
        Ref<Owner> owner;
        Function function;
    };

    std::shared_ptr<Target> m_target;
};

using Action = Delegate<void()>;

}  // namespace Engine
