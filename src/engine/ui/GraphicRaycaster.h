#pragma once

#include "engine/world/Component.h"

namespace Engine {

/// Lets the pointer meet the graphics of the canvas on its object. A nested canvas needs one of its own.
class GraphicRaycaster final : public Component {};

}  // namespace Engine
