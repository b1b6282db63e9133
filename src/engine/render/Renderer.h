#pragma once

#include <span>

#include "engine/assets/Material.h"
#include "engine/world/Component.h"

namespace Engine {

class DrawList;
class Mesh;

/// Takes what one renderer draws for one camera, in the local space of the renderer's object. What is handed in
/// must stay as it is until the camera has drawn.
class RenderQueue {
public:
    /// A batch without a material gets the renderer's first one.
    virtual void Add(const DrawList& list) = 0;
    /// Each part is drawn with the renderer's material of the same position.
    virtual void Add(const Mesh& mesh) = 0;

protected:
    ~RenderQueue() = default;
};

/// A component that cameras draw. Opaque things come first; the others follow by sorting order, and then from far
/// to near. A class that overrides `OnEnable` or `OnDisable` calls this one's.
class Renderer : public Component {
public:
    /// The `lightmapIndex` of a renderer that has none, and of one that only affects the lightmaps of others.
    static constexpr int NoLightmap = -1;
    static constexpr int UnlitByLightmap = 65534;

    static void Describe(TypeBuilder<Renderer>& type);

    /// The enabled renderers. One that is disabled leaves a null behind for a while.
    static std::span<Renderer* const> all();

    /// As they were given, so other renderers may be using them too. Null when there is none.
    Material* sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials.front().Get(); }
    void SetSharedMaterial(Ref<Material> material);
    const std::vector<Ref<Material>>& sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { m_materials = std::move(materials); }

    /// The renderer's own copies, which take the place of the shared ones when they are first asked for.
    Material* material();
    const std::vector<Ref<Material>>& materials();

    /// Called only when pixels are drawn, which may be never. It must not run a script or change the world.
    virtual void Submit(RenderQueue& queue) = 0;

    int sortingOrder = 0;
    int lightmapIndex = NoLightmap;
    /// Takes the second texture coordinates into the lightmap: scale x, scale y, offset x, offset y.
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    /// Marks it as a part of the scenery, for which lighting is baked.
    bool isStatic = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Own(size_t position);

    std::vector<Ref<Material>> m_materials;
    std::vector<Ref<Material>> m_ownMaterials;
    size_t m_slot = 0;
};

}  // namespace Engine
