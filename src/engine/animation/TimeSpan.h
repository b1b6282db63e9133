#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"

namespace Engine {

/// The stretch of an animation that one frame has played: after `from`, up to and including `to`.
struct TimeSpan {
    /// As `from`, it makes the span include what happens at time 0.
    static constexpr double BeforeStart = -1;

    double from = BeforeStart;
    double to = 0;

    bool Passes(double time) const { return !Time::Reached(from, time) && Time::Reached(to, time); }

    /// Calls `visit` with each part of the span that lies in one lap of a looping animation, in the lap's own time.
    /// Whole laps in between are left out, so that no frame is long enough to flood the listeners.
    template <class Visit>
    void ForEachLap(double length, bool loop, Visit visit) const {
        if (!loop || !(length > 0)) return visit(*this);
        const auto lapStart = [&](double time) { return std::floor(std::max(time, 0.0) / length + 1e-6) * length; };
        const double first = lapStart(from);
        const double last = lapStart(to);
        visit(TimeSpan{from - first, to - first});
        if (last > first) visit(TimeSpan{BeforeStart, to - last});
    }
};

}  // namespace Engine
