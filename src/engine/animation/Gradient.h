#pragma once

#include "engine/animation/Keys.h"
#include "engine/base/Color.h"

namespace Engine {

/// A colour over 0 to 1, saved as `[[0, "#FFE9B0"], [1, "#101840"]]`. It is white until it is given keys.
class Gradient : public Keys<Color> {
public:
    using Keys::Keys;

    Gradient() : Keys({Key<Color>{0, Color::white()}}) {}
};

}  // namespace Engine
