#pragma once

namespace Testing {

/// Registers what the toolkit stands on and the toolkit itself: the engine's assets, animation, input, drawing and
/// UI, then the shell's folders from core/ up to ui/. The base and world types come first, as in every test.
void RegisterToolkitTypes();

}  // namespace Testing
