#pragma once

#include <unordered_map>
#include <vector>

#include "engine/render/Lightmapping.h"
#include "engine/world/Component.h"

namespace XFramework {

/// The scene's registry of lightmap slots, keyed by colour texture, so that several users (lighting scenarios,
/// templates baked elsewhere) share the one lightmap list without overwriting each other's entries. A slot's
/// position is the `lightmapIndex` of the renderers that use it, and a freed slot is reused before the list grows,
/// so that the indices others hold stay right.
class LightmapManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LightmapManager>& type);

    /// The live registry; null when the scene has none.
    static LightmapManager* Instance() { return instance.Get(); }

    /// The slot that now holds these textures. The colour texture is required; the other two may be null, which
    /// leaves a registered slot's own as they are.
    int AddLightmap(Engine::Ref<Engine::Texture> colorTex, Engine::Ref<Engine::Texture> lightmapDirTex,
                    Engine::Ref<Engine::Texture> shadowMaskTex);
    void RemoveLightmap(const Engine::Ref<Engine::Texture>& colorTex);
    /// Writes the slots to the scene's lightmap list when forced, or when they changed since the last time.
    void FlushLightmaps(bool force);
    void ClearLightmaps();

    static inline Engine::Ref<LightmapManager> instance;

    std::unordered_map<Engine::Ref<Engine::Texture>, int> lightmapsLookupTable;
    std::vector<Engine::LightmapData> lightmaps;
    /// Parallel to `lightmaps`: true marks a freed slot.
    std::vector<bool> lightmapsRemoved;
    bool dirty = true;

private:
    void Awake() override;
    void OnDestroy() override;

    int FreedSlot() const;
    void Fill(int slot, const Engine::Ref<Engine::Texture>& direction, const Engine::Ref<Engine::Texture>& shadow,
              bool reused);
};

}  // namespace XFramework
