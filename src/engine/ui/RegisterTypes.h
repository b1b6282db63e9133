#pragma once

namespace Engine {

/// Canvases, graphics, texts, layout, pointer events and the controls, with their share of every frame.
void RegisterUITypes();

}  // namespace Engine
