#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// Holds the mesh that the mesh renderer of its object draws.
class MeshFilter final : public Component {
public:
    static void Describe(TypeBuilder<MeshFilter>& type);

    Ref<Mesh> mesh;
};

/// Draws a mesh in the world, each part with its material of the same position.
class MeshRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<MeshRenderer>& type);

    /// Its own `mesh`, or else the one of its object's mesh filter; null without either.
    Mesh* drawnMesh() const;

    void Submit(RenderQueue& queue) override;

    /// Takes the place of a mesh filter's.
    Ref<Mesh> mesh;
};

}  // namespace Engine
