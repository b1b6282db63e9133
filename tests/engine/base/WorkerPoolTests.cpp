/*
 * Checks that jobs run side by side off the main thread, that a failing one harms no other, and
 * what Stop does to waiting and running jobs. The counters are atomic, and the jobs share
 * ownership of them, so they stay valid even if a test leaves early.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/WorkerPool.h"
#include "support/Testing.h"

using Engine::WorkerPool;

namespace {

using Clock = std::chrono::steady_clock;

/// Waits for `done` for ten seconds at most, and tells whether it came.
template <class Done>
bool Await(Done done) {
    // A steady clock is not moved by changes of the system time. The limit turns a hang into a
    // failed check.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

TEST(WorkerPool, RunsEightJobsAtOnceOffTheMainThread) {
    constexpr int Jobs = 8;
    const auto arrived = std::make_shared<std::atomic<int>>(0);
    const auto together = std::make_shared<std::atomic<int>>(0);
    const auto offMain = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < Jobs; ++i) {
        WorkerPool::Run([=] {
            if (!Engine::IsMainThread()) ++*offMain;
            ++*arrived;
            // Each job stays until all eight have arrived. With fewer threads one would still be
            // queued while the others time out, and together would fall short of 8.
            if (Await([&] { return *arrived == Jobs; })) ++*together;
        });
    }
    WorkerPool::WaitUntilIdle();
    EXPECT_TRUE(Engine::IsMainThread());
    EXPECT_EQ(*offMain, Jobs);
    EXPECT_EQ(*together, Jobs);
}

TEST(WorkerPool, AFailingJobIsLoggedAndTheOthersGoOn) {
    const auto sum = std::make_shared<std::atomic<int>>(0);
    testing::internal::CaptureStderr();
    WorkerPool::Run([] { throw Engine::Error("the job failed"); });
    for (int i = 1; i <= 100; ++i) WorkerPool::Run([=] { *sum += i; });
    WorkerPool::WaitUntilIdle();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Exception: the job failed\n");
    // 1 + 2 + ... + 100 = 5050, so no job was lost after the failure.
    EXPECT_EQ(*sum, 5050);
}

TEST(WorkerPool, StopDropsWhatHasNotBegunAndWaitsForTheRest) {
    const auto running = std::make_shared<std::atomic<int>>(0);
    const auto gaveUp = std::make_shared<std::atomic<int>>(0);
    const auto ran = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 8; ++i) {
        WorkerPool::Run([=] {
            ++*running;
            if (!Await([] { return WorkerPool::IsStopping(); })) return;
            // Handed in while the pool is stopping, so it must be dropped like the queued ones;
            // ran has to stay 0.
            WorkerPool::Run([=] { ++*ran; });
            ++*gaveUp;
        });
    }
    for (int i = 0; i < 10; ++i) WorkerPool::Run([=] { ++*ran; });
    // Stop may come only once all eight have begun; one still in the queue would be dropped and
    // gaveUp would miss it.
    ASSERT_TRUE(Await([&] { return *running == 8; }));

    WorkerPool::Stop();
    EXPECT_EQ(*gaveUp, 8);
    EXPECT_EQ(*ran, 0);
    // After Stop the pool takes jobs again, as the next lines show.
    EXPECT_FALSE(WorkerPool::IsStopping());
    WorkerPool::Run([=] { ++*ran; });
    WorkerPool::WaitUntilIdle();
    EXPECT_EQ(*ran, 1);
}

}  // namespace
