/*
 * Hands out positions in a lightmap list and passes the whole list to the engine in one go.
 * AddLightmap finds or makes a slot through the lookup table, Fill sets the textures of an
 * existing slot, and RemoveLightmap gives one back. Changes only reach BakedLighting through
 * FlushLightmaps, so callers add first and flush afterwards. The list and its freed flags grow and
 * shrink together, while the table has keys only for slots in use.
 */
#include "scene/LightmapManager.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"

using namespace Engine;

namespace XFramework {

void LightmapManager::Describe(TypeBuilder<LightmapManager>& type) {
    // slotCount includes freed slots, since they keep their place in the list.
    type.StaticProperty("Instance", &LightmapManager::Instance)
        .ReadOnly("lightmaps", &LightmapManager::lightmaps)
        .Property("slotCount", [](const LightmapManager& self) { return static_cast<int>(self.lightmaps.size()); })
        .Method("IsFreed",
                [](const LightmapManager& self, int slot) {
                    // A slot outside the list gives false, the same answer as a slot in use.
                    return slot >= 0 && slot < static_cast<int>(self.lightmapsRemoved.size()) &&
                           self.lightmapsRemoved[slot];
                })
        .ReadOnly("dirty", &LightmapManager::dirty)
        .Method("AddLightmap", &LightmapManager::AddLightmap)
        .Method("RemoveLightmap", &LightmapManager::RemoveLightmap)
        .Method("FlushLightmaps", &LightmapManager::FlushLightmaps)
        .Method("ClearLightmaps", &LightmapManager::ClearLightmaps);
}

void LightmapManager::Awake() { instance = this; }

void LightmapManager::OnDestroy() {
    ClearLightmaps();
    // Another registry may have awoken since and taken over the pointer, which must then stay.
    if (instance == this) instance = nullptr;
}

int LightmapManager::AddLightmap(Ref<Texture> colorTex, Ref<Texture> lightmapDirTex, Ref<Texture> shadowMaskTex) {
    if (!colorTex) throw Error("a lightmap needs its colour texture");
    if (const auto known = lightmapsLookupTable.find(colorTex); known != lightmapsLookupTable.end()) {
        Fill(known->second, lightmapDirTex, shadowMaskTex, false);
        return known->second;
    }
    if (const int freed = FreedSlot(); freed >= 0) {
        // The table takes its key before the move below, after which colorTex can't be relied on
        // to hold the texture.
        lightmapsLookupTable[colorTex] = freed;
        lightmaps[freed].color = std::move(colorTex);
        Fill(freed, lightmapDirTex, shadowMaskTex, true);
        return freed;
    }
    const auto slot = static_cast<int>(lightmaps.size());
    lightmapsLookupTable[colorTex] = slot;
    lightmaps.push_back({std::move(colorTex), std::move(lightmapDirTex), std::move(shadowMaskTex)});
    lightmapsRemoved.push_back(false);
    dirty = true;
    return slot;
}

int LightmapManager::FreedSlot() const {
    const auto freed = std::ranges::find(lightmapsRemoved, true);
    return freed == lightmapsRemoved.end() ? -1 : static_cast<int>(freed - lightmapsRemoved.begin());
}

void LightmapManager::Fill(int slot, const Ref<Texture>& direction, const Ref<Texture>& shadow, bool reused) {
    LightmapData& entry = lightmaps[slot];
    lightmapsRemoved[slot] = false;
    if (reused) {
        // A new owner's slot holds its own textures only, never those that the former owner left behind.
        entry.direction = direction;
        entry.shadowMask = shadow;
        dirty = true;
        return;
    }
    // A null or unchanged texture leaves dirty alone, so adding a known lightmap again causes no
    // needless write.
    if (direction && entry.direction != direction) {
        entry.direction = direction;
        dirty = true;
    }
    if (shadow && entry.shadowMask != shadow) {
        entry.shadowMask = shadow;
        dirty = true;
    }
}

void LightmapManager::RemoveLightmap(const Ref<Texture>& colorTex) {
    if (!colorTex) return;
    const auto known = lightmapsLookupTable.find(colorTex);
    if (known == lightmapsLookupTable.end()) return;
    const int slot = known->second;
    // Only the last slot can leave the list without shifting others. With slots 0 to 2, removing
    // slot 1 just flags it and slot 2 keeps its index; removing slot 2 shortens the list to two.
    if (slot == static_cast<int>(lightmaps.size()) - 1) {
        lightmaps.pop_back();
        lightmapsRemoved.pop_back();
    } else {
        lightmapsRemoved[slot] = true;
    }
    lightmapsLookupTable.erase(known);
    dirty = true;
}

void LightmapManager::FlushLightmaps(bool force) {
    if (!force && !dirty) return;
    dirty = false;
    if (!lightmaps.empty()) BakedLighting::SetLightmaps(lightmaps);
}

// Indices handed out earlier lose their meaning here, as the next AddLightmap starts again at slot
// 0.
void LightmapManager::ClearLightmaps() {
    lightmapsLookupTable.clear();
    lightmaps.clear();
    lightmapsRemoved.clear();
}

}  // namespace XFramework
