#pragma once

namespace Engine {

/// Describes the types of engine/base, which lies below the registry and cannot describe itself.
void RegisterBaseTypes();

}  // namespace Engine
