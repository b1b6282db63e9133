#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Error.h"

namespace XFramework {

/// Callbacks and executors by key, of any shape from no argument to four. A key keeps its callables in the
/// order they were added, each once; a call walks them in that order and reaches each with the arguments that it
/// was given. The argument types are a callable's shape: `AddListener<int>(key, f)` lists `f` as taking an int,
/// and `Dispatch(key, 1)` calls those of that shape. A listed callable of another shape is an error when its turn
/// comes. Callables may add and remove others while they run; a call reaches those listed when it began.
/// Main thread only.
template <class TKey>
class Eventer {
public:
    template <class... Args>
    using Callback = Engine::Delegate<void(Args...)>;
    template <class Result, class... Args>
    using Executor = Engine::Delegate<Result(Args...)>;
    using Callables = std::vector<std::shared_ptr<Engine::DelegateTarget>>;

    void Clear() { m_CallbackHandlers.clear(); }

    template <class... Args>
    void AddListener(const TKey& key, std::type_identity_t<Callback<Args...>> callback) {
        Add(key, callback.target());
    }
    template <class Result, class... Args>
    void AddExecutor(const TKey& key, std::type_identity_t<Executor<Result, Args...>> executor) {
        Add(key, executor.target());
    }
    template <class... Args>
    void RemoveListener(const TKey& key, std::type_identity_t<Callback<Args...>> callback) {
        Remove(key, callback.target());
    }
    template <class Result, class... Args>
    void RemoveExecutor(const TKey& key, std::type_identity_t<Executor<Result, Args...>> executor) {
        Remove(key, executor.target());
    }

    template <class... Args>
    void Dispatch(const TKey& key, Args... args) const {
        ForEach<void, Args...>(key, [&](auto& callback) { callback.Call(args...); });
    }

    /// With no `Result`, the same as `Dispatch`. Otherwise the results of the key's executors, in order; nothing
    /// when the key has none.
    template <class Result = void, class... Args>
    auto Execut(const TKey& key, Args... args) const {
        if constexpr (std::is_void_v<Result>) {
            Dispatch(key, args...);
        } else {
            std::optional<std::vector<Result>> results;
            if (m_CallbackHandlers.contains(key)) Execut(key, results.emplace(), args...);
            return results;
        }
    }
    /// Adds the result of each of the key's executors to `results`.
    template <class Result, class... Args>
    void Execut(const TKey& key, std::vector<Result>& results, Args... args) const {
        ForEach<Result, Args...>(key, [&](auto& executor) { results.push_back(executor.Call(args...)); });
    }
    /// Runs all the key's executors and gives the result of the last; the default when the key has none.
    template <class Result, class... Args>
    Result Execut0(const TKey& key, Args... args) const {
        Result result{};
        ForEach<Result, Args...>(key, [&](auto& executor) { result = executor.Call(args...); });
        return result;
    }

    /// Whether `source` lists a callable that calls the same function on the same owner as `b`.
    static bool Exist(const Callables& source, const Engine::DelegateTarget& b) {
        return std::any_of(source.begin(), source.end(), [&](const auto& each) { return each->SameAs(b); });
    }

private:
    void Add(const TKey& key, std::shared_ptr<Engine::DelegateTarget> callable) {
        if (!callable) return;
        std::shared_ptr<const Callables>& list = m_CallbackHandlers[key];
        if (list && Exist(*list, *callable)) return;
        auto edited = list ? std::make_shared<Callables>(*list) : std::make_shared<Callables>();
        edited->push_back(std::move(callable));
        list = std::move(edited);
    }

    void Remove(const TKey& key, const std::shared_ptr<Engine::DelegateTarget>& callable) {
        const auto found = m_CallbackHandlers.find(key);
        if (!callable || found == m_CallbackHandlers.end()) return;
        auto edited = std::make_shared<Callables>(*found->second);
        const auto last =
            std::find_if(edited->rbegin(), edited->rend(), [&](auto& each) { return each->SameAs(*callable); });
        if (last != edited->rend()) edited->erase(std::next(last).base());
        if (edited->empty())
            m_CallbackHandlers.erase(found);
        else
            found->second = std::move(edited);
    }

    /// Calls `call` with each callable of the key as a `Delegate<Result(Args...)>` target.
    template <class Result, class... Args, class Call>
    void ForEach(const TKey& key, Call call) const {
        const auto found = m_CallbackHandlers.find(key);
        if (found == m_CallbackHandlers.end()) return;
        // The list is never changed in place, so this one stays as it is whatever the callables do.
        const std::shared_ptr<const Callables> list = found->second;
        for (size_t i = 0; i < list->size(); ++i) {
            auto* callable = dynamic_cast<typename Engine::Delegate<Result(Args...)>::Target*>((*list)[i].get());
            if (!callable) throw Engine::CastError("listed callable {} has another shape than this call", i + 1);
            if (callable->IsAlive()) call(*callable);
        }
    }

    std::map<TKey, std::shared_ptr<const Callables>> m_CallbackHandlers;
};

/// The key of an `EnumEventer`: an enumerator of any enumeration. Enumerators of two enumerations differ.
class EnumKey {
public:
    template <class E>
    requires std::is_enum_v<E> EnumKey(E enumerator) : m_type(typeid(E)), m_value(static_cast<int64_t>(enumerator)) {}

    bool operator<(const EnumKey& other) const {
        return m_type != other.m_type ? m_type < other.m_type : m_value < other.m_value;
    }
    bool operator==(const EnumKey& other) const = default;

private:
    std::type_index m_type;
    int64_t m_value;
};

class EnumEventer : public Eventer<EnumKey> {
public:
    EnumEventer() = default;
};

class IntEventer : public Eventer<int32_t> {
public:
    IntEventer() = default;
};

class StringEventer : public Eventer<std::string> {
public:
    StringEventer() = default;
};

}  // namespace XFramework
