/*
 * Proves that timers which keep firing need no heap allocation once they are under way, by
 * counting allocations over ten frames of 1100 active timers.
 */
#include "core/ScheduleService.h"
#include "engine/world/Frame.h"
#include "support/Testing.h"
#include "support/counting/AllocationCount.h"

using namespace XFramework::Service;
using namespace XFramework::Service::Schedules;

namespace {

TEST(ScheduleAllocations, SteadyTimersAllocateNothingInAFrame) {
    Engine::Frame::On(Engine::Frame::Phase::Animation, &ScheduleService::Update);
    ScheduleService::Init();
    int calls = 0;
    const ScheduleCallback tick([&](Schedule&) { ++calls; });
    ScheduleCallback rearm;
    rearm = ScheduleCallback([&](Schedule& done) {
        ++calls;
        // The delay of 0.01 s is shorter than a frame of 0.02 s, so a rearmed timer is due again
        // in the very next frame.
        ScheduleService::Time(done.host, 0.01f, false, rearm);
    });
    for (int i = 0; i < 1000; ++i) ScheduleService::Loop(nullptr, 0, 0, false, false, tick);
    for (int i = 0; i < 100; ++i) ScheduleService::Time(i, 0, false, rearm);
    Testing::StepFrames(2, 0.02);

    // Allocations made in the two frames before this point are left out, but their calls still
    // count below.
    const size_t before = Testing::Allocations();
    Testing::StepFrames(10, 0.02);
    EXPECT_EQ(Testing::Allocations() - before, 0u);
    // Two frames before the measurement and ten within it, each with 1000 loops and 100 rearmed
    // timers, give 12 * 1100 = 13200 calls.
    EXPECT_EQ(calls, 12 * 1100);
}

}  // namespace
