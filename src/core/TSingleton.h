#pragma once

#include <atomic>
#include <mutex>
#include <type_traits>

#include "engine/base/Error.h"

namespace XFramework {

/// The one T of the process, made on first use and never torn down. A T keeps its default constructor private and
/// names `TSingleton<T>` a friend, so that nothing else can make a second one; a T whose default constructor is
/// public is refused when it is first asked for. Any thread may ask.
template <class T>
class TSingleton {
public:
    static T& Instance() {
        if (T* instance = _instance.load(std::memory_order_acquire)) return *instance;
        const std::scoped_lock lock(syslock);
        // Another thread may have made it while this one waited.
        if (T* instance = _instance.load(std::memory_order_relaxed)) return *instance;
        if constexpr (std::is_default_constructible_v<T>) {
            throw Engine::Error("class must contain a private constructor");
        } else {
            // Never deleted, so that it can be used in any order while the process exits.
            T* made = new T();
            _instance.store(made, std::memory_order_release);
            return *made;
        }
    }

    virtual ~TSingleton() = default;

    // Steps that a singleton may give itself. Nothing calls them.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

protected:
    TSingleton() = default;

private:
    static inline std::atomic<T*> _instance = nullptr;
    static inline std::mutex syslock;
};

}  // namespace XFramework
