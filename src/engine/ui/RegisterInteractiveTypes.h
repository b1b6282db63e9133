#pragma once

namespace Engine {

/// Layout, pointer events and the controls. `RegisterUITypes` calls it.
void RegisterInteractiveTypes();

}  // namespace Engine
