#pragma once

#include "engine/animation/Keys.h"

namespace Engine {

/// A number over time, saved as `[[0, 0, "InOut"], [1, 1]]`.
class AnimationCurve : public Keys<float> {
public:
    using Keys::Keys;

    static AnimationCurve Linear(float startTime = 0, float startValue = 0, float endTime = 1, float endValue = 1) {
        return {{startTime, startValue}, {endTime, endValue}};
    }
};

}  // namespace Engine
