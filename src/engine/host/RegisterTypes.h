#pragma once

namespace Engine {

/// Hands what Java threads send to the main thread in every frame.
void RegisterHostTypes();

}  // namespace Engine
