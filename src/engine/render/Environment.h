#pragma once

#include "engine/assets/Material.h"

namespace Engine {

/// The look of the whole scene around what is drawn: its sky, the ambient light and the fog. The ambient light and
/// the fog are global shader values, so every material sees them:
///   "_AmbientLight"   a colour
///   "_FogColor"       a colour; its alpha is 0 while there is no fog
///   "_FogDensity"     how much fog a unit of distance adds
class Environment {
public:
    static void Describe(TypeBuilder<Environment>& type);

    /// What a camera that clears to the sky shows; null for none.
    static Material* sky();
    static void SetSky(Ref<Material> material);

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
