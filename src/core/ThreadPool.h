#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace XFramework::Pools {

/// Threads of the shell's own that run one work item at a time and wait for the next. When every one is busy, a
/// new item gets a new thread; as items finish, the pool shrinks back to `capacity` threads. In the editors an item
/// runs at once on the thread that queues it. Items must not touch engine objects. Any thread may use it.
class ThreadPool {
public:
    class WorkThread;

    /// How many idle threads are kept.
    static inline std::atomic<int> capacity = 10;

    /// False, and nothing runs, without an action. An exception ends the item and is logged.
    static bool QueueUserWorkItem(std::function<void()> action);
    /// What a worker does when it has finished an item: it waits for the next, or leaves when there are too many.
    static void Release(WorkThread& worker);
    /// Ends every thread once its item is done, and waits for that; the pool starts afresh with the next item.
    static void Dispose();

    /// The threads that the pool holds now, busy or idle.
    static size_t workerCount();
    /// Blocks until no thread runs an item.
    static void WaitUntilIdle();
};

}  // namespace XFramework::Pools
