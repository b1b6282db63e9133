#pragma once

#include "engine/assets/Material.h"

namespace Engine {

/// What every camera of the scene shares: the sky and the ambient light. The ambient light is the global shader
/// colour "_AmbientLight", so every material sees it.
class RenderSettings {
public:
    static void Describe(TypeBuilder<RenderSettings>& type);

    /// The sky that cameras which clear to it draw behind everything. Its shader gets the corners of clip space as
    /// vertices and, as `_ObjectToWorld`, what turns them into directions in the world (`xyz / w`). Without one those
    /// cameras clear to their background colour.
    static Material* skybox();
    static void SetSkybox(Ref<Material> material);

    static Color ambientLight();
    static void SetAmbientLight(Color color);
};

}  // namespace Engine
