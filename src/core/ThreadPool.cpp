#include "core/ThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"

namespace XFramework::Pools {
namespace {

/// Stays open, once set, for every waiter until it is reset.
class ManualResetEvent {
public:
    explicit ManualResetEvent(bool signalled) : m_signalled(signalled) {}

    void Set() {
        const std::scoped_lock lock(m_mutex);
        m_signalled = true;
        m_changed.notify_all();
    }
    void Reset() {
        const std::scoped_lock lock(m_mutex);
        m_signalled = false;
    }
    void Wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_signalled; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled;
};

}  // namespace

class ThreadPool::WorkThread {
public:
    // `action` is handed over under the pool's lock, before `mre` is set, and dropped by the worker's own thread
    // before it can be handed the next.
    std::function<void()> action;
    std::thread thread;
    ManualResetEvent mre{true};
    // These two are guarded by the pool's lock.
    bool busy = false;
    bool ending = false;

    static void Serve(std::shared_ptr<WorkThread> self);
};

namespace {

struct Workers {
    std::mutex _lock;
    std::condition_variable idle;
    std::vector<std::shared_ptr<ThreadPool::WorkThread>> threadList;
};

Workers& TheWorkers() {
    static Engine::Immortal<Workers> workers;
    return *workers;
}

}  // namespace

void ThreadPool::WorkThread::Serve(std::shared_ptr<WorkThread> self) {
    Workers& workers = TheWorkers();
    while (true) {
        self->mre.Wait();
        if (const std::scoped_lock lock(workers._lock); self->ending) return;
        Engine::Guarded(self->action);
        self->action = nullptr;
        Release(*self);
        if (const std::scoped_lock lock(workers._lock); self->ending) return;
    }
}

bool ThreadPool::QueueUserWorkItem(std::function<void()> action) {
    if (!action) return false;
    if (Engine::Application::isEditor()) {
        action();
        return true;
    }

    Workers& workers = TheWorkers();
    const std::scoped_lock lock(workers._lock);
    auto& list = workers.threadList;
    auto found = std::find_if(list.begin(), list.end(), [](const auto& worker) { return !worker->busy; });
    if (found == list.end()) found = list.insert(list.end(), std::make_shared<WorkThread>());
    WorkThread& worker = **found;
    worker.busy = true;
    worker.action = std::move(action);
    if (!worker.thread.joinable()) {
        try {
            worker.thread = std::thread(&WorkThread::Serve, *found);
        } catch (const std::system_error&) {
            // Without a thread of its own the worker stays idle, so that a later item can try again.
            worker.busy = false;
            worker.action = nullptr;
            throw;
        }
    }
    worker.mre.Set();
    return true;
}

void ThreadPool::Release(WorkThread& worker) {
    Workers& workers = TheWorkers();
    const std::scoped_lock lock(workers._lock);
    auto& list = workers.threadList;
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& each) { return each.get() == &worker; });
    // A worker that `Dispose` has taken out of the list is waited for there.
    if (found == list.end()) return;
    if (list.size() > static_cast<size_t>(std::max(capacity.load(), 0))) {
        worker.ending = true;
        worker.thread.detach();
        list.erase(found);
    } else {
        worker.busy = false;
        worker.mre.Reset();
    }
    workers.idle.notify_all();
}

void ThreadPool::Dispose() {
    Workers& workers = TheWorkers();
    std::vector<std::shared_ptr<WorkThread>> ended;
    {
        const std::scoped_lock lock(workers._lock);
        ended = std::exchange(workers.threadList, {});
        for (const auto& worker : ended) worker->ending = true;
        workers.idle.notify_all();
    }
    for (const auto& worker : ended) {
        worker->mre.Set();
        // An item that disposes of the pool cannot wait for its own thread.
        if (worker->thread.get_id() == std::this_thread::get_id())
            worker->thread.detach();
        else if (worker->thread.joinable())
            worker->thread.join();
    }
}

size_t ThreadPool::workerCount() {
    Workers& workers = TheWorkers();
    const std::scoped_lock lock(workers._lock);
    return workers.threadList.size();
}

void ThreadPool::WaitUntilIdle() {
    Workers& workers = TheWorkers();
    std::unique_lock lock(workers._lock);
    workers.idle.wait(lock, [&] {
        return std::none_of(workers.threadList.begin(), workers.threadList.end(),
                            [](auto& each) { return each->busy; });
    });
}

}  // namespace XFramework::Pools
