/*
 * Gives access to the shared sky and ambient light, which are kept in different places. The sky
 * material sits in the single Look object here, while the ambient light has no copy of its own:
 * both accessors go straight to the global shader values.
 */
#include "engine/render/RenderSettings.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

struct Look {
    Ref<Material> sky;
};

Look& look() {
    static Immortal<Look> look;
    return *look;
}

ShaderProperty AmbientLight() {
    static const ShaderProperty property("_AmbientLight");
    return property;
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

}  // namespace Engine
