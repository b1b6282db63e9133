#include <cstdlib>
#include <new>

#include "core/ScheduleService.h"
#include "engine/world/Frame.h"
#include "support/Testing.h"

using namespace XFramework::Service;
using namespace XFramework::Service::Schedules;

namespace {

/// What this thread has allocated with operator new, which this program counts.
thread_local size_t allocations = 0;

}  // namespace

[[gnu::noinline]] void* operator new(size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace {

TEST(ScheduleAllocations, SteadyTimersAllocateNothingInAFrame) {
    Engine::Frame::On(Engine::Frame::Phase::Animation, &ScheduleService::Update);
    ScheduleService::Init();
    int calls = 0;
    const ScheduleCallback tick([&](Schedule&) { ++calls; });
    ScheduleCallback rearm;
    rearm = ScheduleCallback([&](Schedule& done) {
        ++calls;
        ScheduleService::Time(done.host, 0.01f, false, rearm);
    });
    for (int i = 0; i < 1000; ++i) ScheduleService::Loop(nullptr, 0, 0, false, false, tick);
    for (int i = 0; i < 100; ++i) ScheduleService::Time(i, 0, false, rearm);
    Testing::StepFrames(2, 0.02);

    const size_t before = allocations;
    Testing::StepFrames(10, 0.02);
    EXPECT_EQ(allocations - before, 0u);
    EXPECT_EQ(calls, 12 * 1100);
}

}  // namespace
