#include "engine/render/RenderSettings.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

struct Look {
    Ref<Material> sky;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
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
    Color shown = look().fogColor;
    shown.a = look().fog ? 1.0f : 0.0f;
    ShaderValues::global().SetColor(FogColor(), shown);
}

}  // namespace

void RenderSettings::Describe(TypeBuilder<RenderSettings>& type) {
    type.StaticProperty("skybox", &RenderSettings::skybox, &RenderSettings::SetSkybox)
        .StaticProperty("ambientLight", &RenderSettings::ambientLight, &RenderSettings::SetAmbientLight);
}

Material* RenderSettings::skybox() { return look().sky.Get(); }

void RenderSettings::SetSkybox(Ref<Material> material) { look().sky = std::move(material); }

Color RenderSettings::ambientLight() { return ShaderValues::global().GetColor(AmbientLight()); }

void RenderSettings::SetAmbientLight(Color color) { ShaderValues::global().SetColor(AmbientLight(), color); }

bool RenderSettings::fog() { return look().fog; }

void RenderSettings::SetFog(bool on) {
    look().fog = on;
    PublishFog();
}

Color RenderSettings::fogColor() { return look().fogColor; }

void RenderSettings::SetFogColor(Color color) {
    look().fogColor = color;
    PublishFog();
}

float RenderSettings::fogDensity() { return ShaderValues::global().GetFloat(FogDensity()); }

void RenderSettings::SetFogDensity(float density) { ShaderValues::global().SetFloat(FogDensity(), density); }

}  // namespace Engine
