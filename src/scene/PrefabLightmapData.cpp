/*
 * Gives a template's renderers their lightmaps by one of two routes. Start asks the registry for a
 * slot per colour texture and flushes once at the end. Init works on a local list taken from
 * BakedLighting: Merge adds the template's textures and reports where they stand, the renderers
 * get those positions, and the list is written back. Init alone also sets the lightmap mode and
 * the lights' bake results.
 */
#include "scene/PrefabLightmapData.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"
#include "scene/LightmapManager.h"

using namespace Engine;

namespace XFramework {
namespace {

// An index outside the list gives a null texture, so shorter direction and shadow-mask lists are
// fine.
Ref<Texture> TextureAt(const std::vector<Ref<Texture>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : Ref<Texture>();
}

}  // namespace

void PrefabRendererInfo::Describe(TypeBuilder<PrefabRendererInfo>& type) {
    type.Constructor<>()
        .Saved("renderer", &PrefabRendererInfo::renderer)
        .Saved("lightmapIndex", &PrefabRendererInfo::lightmapIndex)
        .Saved("lightmapOffsetScale", &PrefabRendererInfo::lightmapOffsetScale);
}

void LightInfo::Describe(TypeBuilder<LightInfo>& type) {
    type.Constructor<>()
        .Saved("light", &LightInfo::light)
        .Saved("lightmapBaketype", &LightInfo::lightmapBaketype)
        .Saved("mixedLightingMode", &LightInfo::mixedLightingMode);
}

void PrefabLightmapData::Describe(TypeBuilder<PrefabLightmapData>& type) {
    type.Saved("m_RendererInfo", &PrefabLightmapData::m_RendererInfo)
        .Saved("m_Lightmaps", &PrefabLightmapData::m_Lightmaps)
        .Saved("m_LightmapsDir", &PrefabLightmapData::m_LightmapsDir)
        .Saved("m_ShadowMasks", &PrefabLightmapData::m_ShadowMasks)
        .Saved("m_LightInfo", &PrefabLightmapData::m_LightInfo)
        .Method("Init", &PrefabLightmapData::Init);
}

void PrefabLightmapData::Start() {
    // Tested before the registry is looked up, so a template without renderer entries starts even
    // in a scene that has none.
    if (m_RendererInfo.empty()) return;
    LightmapManager* registry = LightmapManager::Instance();
    if (!registry) throw Error("the scene has no LightmapManager for the baked lighting of \"{}\"", name());
    for (const PrefabRendererInfo& info : m_RendererInfo) {
        Ref<Texture> color = TextureAt(m_Lightmaps, info.lightmapIndex);
        // A renderer without a colour texture keeps its present index and placement; AddLightmap
        // would throw on the null texture.
        if (!info.renderer || !color) continue;
        // The stored index counts within the template's own lists and is replaced by the slot in
        // the shared list. Renderers with the same colour texture get the same slot.
        info.renderer->lightmapIndex =
            registry->AddLightmap(std::move(color), TextureAt(m_LightmapsDir, info.lightmapIndex),
                                  TextureAt(m_ShadowMasks, info.lightmapIndex));
        info.renderer->lightmapScaleOffset = info.lightmapOffsetScale;
    }
    // One write serves all the renderers, and none happens when the registry has nothing new.
    registry->FlushLightmaps(false);
}

void PrefabLightmapData::Init() {
    if (m_RendererInfo.empty()) return;
    std::vector<LightmapData> lightmaps = BakedLighting::lightmaps();
    const std::vector<int> places = Merge(lightmaps);

    // One missing direction texture is enough to make the whole scene's mode non-directional.
    const bool directional = m_LightmapsDir.size() == m_Lightmaps.size() &&
                             std::ranges::all_of(m_LightmapsDir, [](const Ref<Texture>& t) { return bool(t); });
    BakedLighting::SetLightmapMode(directional ? LightmapMode::CombinedDirectional : LightmapMode::NonDirectional);
    for (const PrefabRendererInfo& info : m_RendererInfo) {
        if (!info.renderer) continue;
        // Here places maps the template's index to the scene's. An index outside it turns the
        // renderer's lightmap off instead of reading past the end.
        const bool known = info.lightmapIndex >= 0 && info.lightmapIndex < static_cast<int>(places.size());
        info.renderer->lightmapIndex = known ? places[info.lightmapIndex] : Renderer::NoLightmap;
        info.renderer->lightmapScaleOffset = info.lightmapOffsetScale;
    }
    for (const LightInfo& info : m_LightInfo) {
        if (!info.light) continue;
        info.light->bakeResult = {.isBaked = true,
                                  .bakeKind = info.lightmapBaketype,
                                  .mixedLighting = info.mixedLightingMode,
                                  .probeOcclusionLightIndex = 0,
                                  .occlusionMaskChannel = 0};
    }
    // Written only now, since Merge changed just the local list.
    BakedLighting::SetLightmaps(std::move(lightmaps));
}

std::vector<int> PrefabLightmapData::Merge(std::vector<LightmapData>& lightmaps) const {
    // Fixed before the loop, so the search covers only entries that were there beforehand. A
    // texture listed twice in the template and new to the scene therefore gets two entries.
    const size_t existing = lightmaps.size();
    const bool withDirections = m_LightmapsDir.size() == m_Lightmaps.size();
    const bool withShadows = m_ShadowMasks.size() == m_Lightmaps.size();
    std::vector<int> places;
    for (size_t own = 0; own < m_Lightmaps.size(); ++own) {
        // The last entry of the same colour texture wins, as a later merge of the same template would have it.
        int place = -1;
        for (size_t entry = 0; entry < existing; ++entry) {
            if (lightmaps[entry].color == m_Lightmaps[own]) place = static_cast<int>(entry);
        }
        // For a scene list of X, A and own lightmaps A, B, A is found at 1 and B is appended at 2,
        // giving places 1, 2. A found entry keeps the direction and shadow mask it already has.
        if (place < 0) {
            place = static_cast<int>(lightmaps.size());
            lightmaps.push_back({m_Lightmaps[own], withDirections ? m_LightmapsDir[own] : nullptr,
                                 withShadows ? m_ShadowMasks[own] : nullptr});
        }
        // Pushed once per own lightmap, found or appended, so that places can be indexed by the
        // template's lightmap index.
        places.push_back(place);
    }
    return places;
}

}  // namespace XFramework
