#pragma once

#include <string>
#include <vector>

#include "engine/render/Lightmapping.h"
#include "engine/render/Renderer.h"

namespace XFramework {

/// Where one renderer samples a lighting scenario: its entry in the scenario's texture lists and its placement in
/// that lightmap.
struct RendererInfo {
    static void Describe(Engine::TypeBuilder<RendererInfo>& type);

    bool operator==(const RendererInfo&) const = default;

    Engine::Ref<Engine::Renderer> renderer;
    int lightmapIndex = 0;
    /// Scale x, scale y, offset x, offset y.
    Engine::Vector4 lightmapOffsetScale{1, 1, 0, 0};
};

/// One stored lighting scenario: its lightmaps, where each renderer falls in them, and its light probes. It sits on
/// a child of the scenario switcher, named after the scenario's lighting scene.
class LightingScenarioData : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LightingScenarioData>& type);

    std::string sceneName;
    std::vector<RendererInfo> rendererInfos;
    /// Parallel by lightmap index; the direction and shadow-mask lists may be empty or shorter.
    std::vector<Engine::Ref<Engine::Texture>> lightmaps;
    std::vector<Engine::Ref<Engine::Texture>> lightmapsDir;
    std::vector<Engine::Ref<Engine::Texture>> shadowMasks;
    Engine::LightmapMode lightmapsMode = Engine::LightmapMode::NonDirectional;
    std::vector<Engine::ProbeCoefficients> lightProbes;
    bool hasRealtimeLights = false;
};

}  // namespace XFramework
