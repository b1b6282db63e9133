#pragma once

namespace XFramework {

/// Describes every type of the shell and of the engine above its base and world, and hooks their work into the frame.
void RegisterShellTypes();

/// The same with the engine's base and world: all that the program has.
void RegisterAllTypes();

}  // namespace XFramework
