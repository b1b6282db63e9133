/*
 * Holds the sky, the fog switch and the fog colour in one static record, while the ambient light
 * and the fog density live in the global shader values and are read back from there. Both fog
 * setters store first and then publish the colour and the switch together as one shader value.
 */
#include "engine/render/Environment.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

struct Look {
    Ref<Material> sky;
    bool fog = false;
    Color fogColor = Color(0.5f, 0.5f, 0.5f, 1);
};

Look& look() {
    static Immortal<Look> look;
    return *look;
}

ShaderProperty AmbientLight() {
    static const ShaderProperty property("_AmbientLight");
    return property;
}

ShaderProperty FogColor() {
    static const ShaderProperty property("_FogColor");
    return property;
}

ShaderProperty FogDensity() {
    static const ShaderProperty property("_FogDensity");
    return property;
}

// Shaders tell the fog's presence by the colour's alpha, so that they need no switch of their own.
void PublishFog() {
    // Works on a copy, so the stored colour keeps the alpha it was given. With the fog off, the
    // default colour goes out as (0.5, 0.5, 0.5, 0).
    Color shown = look().fogColor;
    shown.a = look().fog ? 1.0f : 0.0f;
    ShaderValues::global().SetColor(FogColor(), shown);
}

}  // namespace

void Environment::Describe(TypeBuilder<Environment>& type) {
    type.StaticProperty("sky", &Environment::sky, &Environment::SetSky)
        .StaticProperty("ambientLight", &Environment::ambientLight, &Environment::SetAmbientLight)
        .StaticProperty("fog", &Environment::fog, &Environment::SetFog)
        .StaticProperty("fogColor", &Environment::fogColor, &Environment::SetFogColor)
        .StaticProperty("fogDensity", &Environment::fogDensity, &Environment::SetFogDensity);
}

Material* Environment::sky() { return look().sky.Get(); }

void Environment::SetSky(Ref<Material> material) { look().sky = std::move(material); }

// Read from the shader values, so a global set elsewhere, as by a command buffer, shows here too.
Color Environment::ambientLight() { return ShaderValues::global().GetColor(AmbientLight()); }

void Environment::SetAmbientLight(Color color) { ShaderValues::global().SetColor(AmbientLight(), color); }

bool Environment::fog() { return look().fog; }

void Environment::SetFog(bool on) {
    look().fog = on;
    PublishFog();
}

Color Environment::fogColor() { return look().fogColor; }

void Environment::SetFogColor(Color color) {
    // A colour set while the fog is off is kept, and shows once SetFog(true) publishes it with
    // alpha 1.
    look().fogColor = color;
    PublishFog();
}

float Environment::fogDensity() { return ShaderValues::global().GetFloat(FogDensity()); }

void Environment::SetFogDensity(float density) { ShaderValues::global().SetFloat(FogDensity(), density); }

}  // namespace Engine
