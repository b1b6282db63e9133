#include "engine/input/FramePacer.h"

#include <thread>

namespace Engine {

double FramePacer::Wait(int framesPerSecond) {
    const int rate = framesPerSecond > 0 ? framesPerSecond : DefaultRate;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const Clock::time_point now = Clock::now();
    // The first frame, and one that is over a period late, count from now.
    if (!m_due || now > *m_due + period) m_due = now;
    *m_due += period;
    std::this_thread::sleep_until(*m_due);
    const Clock::time_point woke = Clock::now();
    const double seconds = m_last ? std::chrono::duration<double>(woke - *m_last).count() : 1.0 / rate;
    m_last = woke;
    return seconds;
}

}  // namespace Engine
