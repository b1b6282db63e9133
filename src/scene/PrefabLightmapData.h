#pragma once

#include <vector>

#include "engine/render/Light.h"
#include "engine/render/Lightmapping.h"
#include "engine/render/Renderer.h"

namespace XFramework {

/// Where one renderer of a template samples the template's own lightmaps, and its placement in that lightmap.
struct PrefabRendererInfo {
    static void Describe(Engine::TypeBuilder<PrefabRendererInfo>& type);

    bool operator==(const PrefabRendererInfo&) const = default;

    Engine::Ref<Engine::Renderer> renderer;
    int lightmapIndex = 0;
    /// Scale x, scale y, offset x, offset y.
    Engine::Vector4 lightmapOffsetScale{1, 1, 0, 0};
};

/// A light of a template and how it was baked.
struct LightInfo {
    static void Describe(Engine::TypeBuilder<LightInfo>& type);

    bool operator==(const LightInfo&) const = default;

    Engine::Ref<Engine::Light> light;
    Engine::BakeKind lightmapBaketype = Engine::BakeKind::Baked;
    Engine::MixedLighting mixedLightingMode = Engine::MixedLighting::IndirectOnly;
};

/// Sits on a template that was baked in another scene, and gives its copies their baked lighting back: when a copy
/// starts, its lightmaps join the scene's through the lightmap registry; `Init` merges them into the lightmap list
/// directly, without the registry.
class PrefabLightmapData : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PrefabLightmapData>& type);

    void Init();

    std::vector<PrefabRendererInfo> m_RendererInfo;
    std::vector<Engine::Ref<Engine::Texture>> m_Lightmaps;
    /// Either as long as `m_Lightmaps`, or not used.
    std::vector<Engine::Ref<Engine::Texture>> m_LightmapsDir;
    std::vector<Engine::Ref<Engine::Texture>> m_ShadowMasks;
    std::vector<LightInfo> m_LightInfo;

private:
    void Start() override;
    /// Where each own lightmap stands in the list, which gains those that it lacks.
    std::vector<int> Merge(std::vector<Engine::LightmapData>& lightmaps) const;
};

}  // namespace XFramework
