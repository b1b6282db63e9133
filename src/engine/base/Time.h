#pragma once

#include <cstdint>

namespace Engine {

/// The game's clocks, in seconds. All but `realtimeSinceStartup` stand still within a frame.
class Time {
public:
    /// Scaled time: it runs `timeScale` times as fast as real time.
    static double time() { return s_time; }
    /// The scaled length of this frame, or of the fixed step while one runs.
    static float deltaTime() { return s_deltaTime; }
    static double unscaledTime() { return s_unscaledTime; }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float fixedDeltaTime() { return FixedStepLength; }
    static int64_t frameCount() { return s_frameCount; }
    static double realtimeSinceStartup() { return s_clock ? s_clock() : s_unscaledTime; }

    static float timeScale() { return s_timeScale; }
    /// Throws for a scale outside 0 to 100.
    static void SetTimeScale(float scale);

    /// Hands in the source of real time. Without one, real time is the sum of the frames' lengths.
    static void SetClock(double (*clock)()) { s_clock = clock; }

    /// Whether a clock at `now` has reached `due`. It forgives the rounding of durations given as floats, so that
    /// a wait of 0.1 s ends with the frame that completes 0.1 s.
    static bool Reached(double now, double due) { return now >= due - 1e-6; }

private:
    friend class Frame;

    static constexpr double FixedStepLength = 0.02;

    static void Advance(double seconds);

    static inline double s_time = 0;
    static inline double s_unscaledTime = 0;
    static inline float s_deltaTime = 0;
    static inline float s_unscaledDeltaTime = 0;
    static inline float s_timeScale = 1;
    static inline int64_t s_frameCount = 0;
    static inline double (*s_clock)() = nullptr;
};

}  // namespace Engine
