#pragma once

#include <chrono>
#include <optional>

namespace Engine {

/// Keeps frames to a rate by sleeping until each one is due. A frame that ran late moves the times of those after
/// it, which are not hurried to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// The rate when the game leaves the choice to the player.
    static constexpr int DefaultRate = 60;

    /// Sleeps until the next frame is due at `framesPerSecond` (0 or less is `DefaultRate`). Gives the real seconds
    /// since the last call returned.
    double Wait(int framesPerSecond);

private:
    std::optional<Clock::time_point> m_due;
    std::optional<Clock::time_point> m_last;
};

}  // namespace Engine
