/*
 * Moves the scaled and the unscaled clocks on together, and sets the scale between them.
 */
#include "engine/base/Time.h"

#include "engine/base/Error.h"

namespace Engine {

void Time::SetTimeScale(float scale) {
    // The negated form also refuses NaN, which fails both comparisons.
    if (!(scale >= 0 && scale <= 100)) throw Error("the time scale must be between 0 and 100, not {}", scale);
    s_timeScale = scale;
}

void Time::Advance(double seconds) {
    const double scaled = seconds * s_timeScale;
    s_time += scaled;
    s_deltaTime = static_cast<float>(scaled);
    s_unscaledTime += seconds;
    s_unscaledDeltaTime = static_cast<float>(seconds);
    ++s_frameCount;
}

}  // namespace Engine
