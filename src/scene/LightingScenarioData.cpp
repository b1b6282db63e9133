/*
 * Lists the saved fields of a lighting scenario and of its renderer entries for the engine's type
 * system, each under a quoted name.
 */
#include "scene/LightingScenarioData.h"

#include "engine/meta/TypeBuilder.h"

using namespace Engine;

namespace XFramework {

void RendererInfo::Describe(TypeBuilder<RendererInfo>& type) {
    // An entry built by the default constructor starts at lightmap index 0 with scale 1 and offset
    // 0.
    type.Constructor<>()
        .Saved("renderer", &RendererInfo::renderer)
        .Saved("lightmapIndex", &RendererInfo::lightmapIndex)
        .Saved("lightmapOffsetScale", &RendererInfo::lightmapOffsetScale);
}

void LightingScenarioData::Describe(TypeBuilder<LightingScenarioData>& type) {
    // The indices in rendererInfos point into lightmaps, so the order of the texture lists matters
    // as much as their content.
    type.Saved("sceneName", &LightingScenarioData::sceneName)
        .Saved("rendererInfos", &LightingScenarioData::rendererInfos)
        .Saved("lightmaps", &LightingScenarioData::lightmaps)
        .Saved("lightmapsDir", &LightingScenarioData::lightmapsDir)
        .Saved("shadowMasks", &LightingScenarioData::shadowMasks)
        .Saved("lightmapsMode", &LightingScenarioData::lightmapsMode)
        .Saved("lightProbes", &LightingScenarioData::lightProbes)
        .Saved("hasRealtimeLights", &LightingScenarioData::hasRealtimeLights);
}

}  // namespace XFramework
