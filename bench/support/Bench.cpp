/*
 * Holds the entry point and the timing loop that the benchmark programs share. main registers the
 * engine's types, then the program's own, before it runs any benchmark; Compare times both pieces
 * of work in each round and keeps the fastest run of each.
 */
#include "support/Bench.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "engine/meta/RegisterTypes.h"
#include "engine/world/Frame.h"
#include "engine/world/RegisterTypes.h"
#include "support/counting/AllocationCount.h"

namespace {

double Microseconds(const std::function<void()>& work, Bench::Clock clock) {
    const auto now = [&] {
        timespec time{};
        // The processor clock sums the time of all the process's threads and stops while they
        // sleep; the wall clock runs on.
        clock_gettime(clock == Bench::Clock::Wall ? CLOCK_MONOTONIC : CLOCK_PROCESS_CPUTIME_ID, &time);
        return time.tv_sec * 1e6 + time.tv_nsec / 1e3;
    };
    const double start = now();
    work();
    return now() - start;
}

}  // namespace

size_t Bench::Allocations() { return Testing::Allocations(); }

void Bench::Compare(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& yardstick,
                    Clock clock) {
    double bestOurs = std::numeric_limits<double>::max();
    double bestYardstick = bestOurs;
    for ([[maybe_unused]] auto round : state) {
        // Alternating lets a slow spell of the machine touch both sides, and the minimum drops the
        // disturbed runs.
        bestOurs = std::min(bestOurs, Microseconds(ours, clock));
        bestYardstick = std::min(bestYardstick, Microseconds(yardstick, clock));
    }
    state.counters["ours_us"] = bestOurs;
    state.counters["yardstick_us"] = bestYardstick;
    state.counters["ratio"] = bestOurs / bestYardstick;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    Engine::RegisterBaseTypes();
    Engine::RegisterWorldTypes();
    Bench::RegisterTypes();
    benchmark::RunSpecifiedBenchmarks();
    Engine::Frame::Quit();
}
