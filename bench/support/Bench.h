#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>

namespace Bench {

/// Defined by each benchmark program: registers the types that it uses beyond those of the engine's base and world.
void RegisterTypes();

/// How often this thread has called operator new.
size_t Allocations();

enum class Clock { Processor, Wall };

/// Runs the two in turns for as long as the benchmark lasts, and reports the ratio of their best times as "ratio"
/// and the best times themselves, in microseconds.
void Compare(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& yardstick,
             Clock clock = Clock::Processor);

}  // namespace Bench
