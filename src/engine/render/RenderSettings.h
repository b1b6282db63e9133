#pragma once

#include "engine/assets/Material.h"

namespace Engine {

/// What every camera of the scene shares: the sky, the ambient light and the fog. The ambient light and the fog are
/// global shader values, so every material sees them:
///   "_AmbientLight"   a colour
///   "_FogColor"       a colour; its alpha is 0 while there is no fog
///   "_FogDensity"     how much fog a unit of distance adds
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

    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color color);
    static float fogDensity();
    static void SetFogDensity(float density);
};

}  // namespace Engine
