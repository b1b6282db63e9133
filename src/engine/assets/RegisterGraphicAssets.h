#pragma once

namespace Engine {

/// Textures, sprites, shaders and materials. `RegisterAssetTypes` calls it.
void RegisterGraphicAssets();

}  // namespace Engine
