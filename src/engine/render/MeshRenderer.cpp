/*
 * Hands the mesh to be drawn to the render queue, looking it up anew at each Submit, so a change
 * of either mesh shows at the next one; without a mesh nothing is queued.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace Engine {

void MeshFilter::Describe(TypeBuilder<MeshFilter>& type) { type.Saved("mesh", &MeshFilter::mesh); }

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) { type.Saved("mesh", &MeshRenderer::mesh); }

Mesh* MeshRenderer::drawnMesh() const {
    if (mesh) return mesh.Get();
    const MeshFilter* filter = sceneObject().GetComponent<MeshFilter>();
    return filter ? filter->mesh.Get() : nullptr;
}

void MeshRenderer::Submit(RenderQueue& queue) {
    if (const Mesh* drawn = drawnMesh()) queue.Add(*drawn);
}

}  // namespace Engine
