#pragma once

#include <functional>

namespace Engine {

bool IsMainThread();

/// The threads for work that must not hold up a frame. A job shares only plain data with the main thread
/// (a `std::shared_ptr` to atomics, say): never a `Ref`, a `Delegate` or a `Value`.
class WorkerPool {
public:
    /// An exception ends the job and is logged.
    static void Run(std::function<void()> job);

    /// Blocks until every job has ended.
    static void WaitUntilIdle();

    /// Drops the jobs that have not begun and waits for the others. It also runs when the process exits.
    static void Stop();
    /// True during `Stop`; a long job looks at it now and then and gives up.
    static bool IsStopping();
};

}  // namespace Engine
