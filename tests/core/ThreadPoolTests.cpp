/*
 * Checks that the pool grows while all workers are busy, returns to ten when idle and to none when
 * disposed, and that in the editor an item runs on the calling thread. Latches hold the items
 * open, so the counts are exact.
 */
#include <latch>
#include <thread>

#include "core/ThreadPool.h"
#include "engine/base/Application.h"
#include "support/Testing.h"

using XFramework::Pools::ThreadPool;

namespace {

TEST(ThreadPool, GrowsWhileEveryWorkerIsBusyAndShrinksBackToItsCapacity) {
    constexpr int Items = 12;
    std::latch running(Items);
    // Keeps all twelve items running at once, so none can reuse another's worker.
    std::latch finish(1);
    for (int i = 0; i < Items; ++i) {
        ASSERT_TRUE(ThreadPool::QueueUserWorkItem([&] {
            running.count_down();
            finish.wait();
        }));
    }
    running.wait();
    EXPECT_EQ(ThreadPool::workerCount(), 12u);

    finish.count_down();
    ThreadPool::WaitUntilIdle();
    EXPECT_EQ(ThreadPool::workerCount(), 10u);

    // An idle worker takes the next item.
    std::latch ran(1);
    EXPECT_TRUE(ThreadPool::QueueUserWorkItem([&] { ran.count_down(); }));
    ran.wait();
    ThreadPool::WaitUntilIdle();
    EXPECT_EQ(ThreadPool::workerCount(), 10u);

    ThreadPool::Dispose();
    EXPECT_EQ(ThreadPool::workerCount(), 0u);
}

TEST(ThreadPool, RunsAnItemAtOnceInTheEditorAndRefusesNone) {
    EXPECT_FALSE(ThreadPool::QueueUserWorkItem(nullptr));
    // Set before queueing, so that no worker is started and `ranOn` needs no lock.
    Engine::Application::platform = Engine::RuntimePlatform::WindowsEditor;
    std::thread::id ranOn;
    EXPECT_TRUE(ThreadPool::QueueUserWorkItem([&] { ranOn = std::this_thread::get_id(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(ThreadPool::workerCount(), 0u);
}

}  // namespace
