#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Object.h"

namespace XFramework::Pools {

/// Elements made once and handed out again: the last one given back is the next one handed out.
/// It only grows, until `Dispose`. Main thread only.
template <class T>
class Pool {
public:
    using Element = std::shared_ptr<T>;
    using CreateHandle = std::function<Element()>;
    using Handle = std::function<void(T&)>;

    Pool() : Pool(nullptr, nullptr, nullptr) {}
    /// Without a create handle, an element is a T made with its default constructor.
    Pool(CreateHandle createHandle, Handle getHandle, Handle releaseHandle)
        : m_CreateHandle(createHandle ? std::move(createHandle) : MakeDefault),
          m_GetHandle(std::move(getHandle)),
          m_ReleaseHandle(std::move(releaseHandle)) {}

    /// How many elements the pool has ever made.
    int countAll() const { return m_countAll; }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }
    int countActive() const { return countAll() - countInactive(); }

    Element Get() {
        Element element;
        if (m_Stack.empty()) {
            element = m_CreateHandle();
            ++m_countAll;
        } else {
            element = std::move(m_Stack.back());
            m_Stack.pop_back();
        }
        if (m_GetHandle) m_GetHandle(*element);
        return element;
    }

    /// Giving back the element that was given back last is a mistake that is logged, and changes nothing.
    void Release(const Element& element) {
        if (!element) return;
        if (!m_Stack.empty() && m_Stack.back() == element) {
            Engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ReleaseHandle) m_ReleaseHandle(*element);
        m_Stack.push_back(element);
    }

    /// Drops the idle elements. Those handed out still count as made.
    void Dispose() { m_Stack.clear(); }

private:
    static Element MakeDefault() { return std::make_shared<T>(); }

    std::vector<Element> m_Stack;
    CreateHandle m_CreateHandle;
    Handle m_GetHandle;
    Handle m_ReleaseHandle;
    int m_countAll = 0;
};

/// Empty lists to borrow, so that code that runs often needs no new list each time. One pool per element type.
template <class T>
class ListPool {
public:
    using List = std::shared_ptr<std::vector<T>>;

    /// An empty list.
    static List Get() { return s_ListPool().Get(); }
    /// Empties the list and keeps it for the next `Get`.
    static void Release(const List& list) { s_ListPool().Release(list); }
    static void Dispose() { s_ListPool().Dispose(); }

private:
    static Pool<std::vector<T>>& s_ListPool() {
        static Engine::Immortal<Pool<std::vector<T>>> pool(nullptr, nullptr,
                                                           [](std::vector<T>& list) { list.clear(); });
        return *pool;
    }
};

}  // namespace XFramework::Pools
