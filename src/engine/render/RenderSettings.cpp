#include "engine/render/RenderSettings.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

Ref<Material>& Sky() {
    static Immortal<Ref<Material>> sky;
    return *sky;
}

}  // namespace

void RenderSettings::Describe(TypeBuilder<RenderSettings>& type) {
    type.StaticProperty("skybox", &RenderSettings::skybox, &RenderSettings::SetSkybox);
}

Material* RenderSettings::skybox() { return Sky().Get(); }

void RenderSettings::SetSkybox(Ref<Material> material) { Sky() = std::move(material); }

}  // namespace Engine
