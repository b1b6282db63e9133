/*
 * Runs jobs on at most eight threads, started as the load calls for them. `Run` queues a job under
 * the mutex, `Serve` takes jobs from the front and runs them with the mutex released, and `Stop`
 * empties the queue and joins the threads.
 */
#include "engine/base/WorkerPool.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace Engine {
namespace {

constexpr size_t MostWorkers = 8;

std::atomic<bool> stopping = false;

class Workers {
public:
    ~Workers() { Stop(); }

    void Run(std::function<void()> job) {
        const std::scoped_lock lock(m_mutex);
        if (stopping) return;
        m_jobs.push_back(std::move(job));
        // The new job is counted already: with 2 threads, 1 running and 1 queued job give 2 > 2,
        // so no thread is added; one more queued job gives 3 > 2.
        const bool allBusy = m_running + m_jobs.size() > m_threads.size();
        if (allBusy && m_threads.size() < MostWorkers) m_threads.emplace_back(&Workers::Serve, this);
        m_wake.notify_one();
    }

    void WaitUntilIdle() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [&] { return m_jobs.empty() && m_running == 0; });
    }

    void Stop() {
        std::unique_lock lock(m_mutex);
        stopping = true;
        m_jobs.clear();
        // The threads are taken out and the mutex released before the joins, since a worker needs
        // the mutex to wake up and return.
        std::vector<std::thread> threads = std::exchange(m_threads, {});
        lock.unlock();
        m_wake.notify_all();
        for (std::thread& thread : threads) thread.join();
        stopping = false;
    }

private:
    void Serve() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [&] { return stopping || !m_jobs.empty(); });
            if (stopping) return;
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            ++m_running;
            lock.unlock();
            // The job's captures are destroyed by the end of this statement, before the job counts
            // as ended.
            Guarded(std::exchange(job, nullptr));
            lock.lock();
            --m_running;
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_running = 0;
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

}  // namespace

bool IsMainThread() { return gettid() == getpid(); }

void WorkerPool::Run(std::function<void()> job) { TheWorkers().Run(std::move(job)); }
void WorkerPool::WaitUntilIdle() { TheWorkers().WaitUntilIdle(); }
void WorkerPool::Stop() { TheWorkers().Stop(); }
bool WorkerPool::IsStopping() { return stopping; }

}  // namespace Engine
