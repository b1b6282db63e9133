#pragma once

#include <optional>
#include <span>

#include "engine/assets/Material.h"
#include "engine/render/Geometry.h"

namespace Engine {

/// What a run of triangles is drawn with. The blending and the stencil state are the material's.
struct DrawState {
    /// Null is `Material::defaultUI`.
    Material* material = nullptr;
    /// Null is the material's texture, or plain white.
    Texture* texture = nullptr;
    /// Nothing outside it is drawn. It is in the space of the vertices.
    std::optional<Rect> clip;
};

/// Triangles in the order they are drawn, kept from frame to frame. Neighbours with the same state share a draw
/// call. The list is sent to the device only after a change, and refilling it reuses its memory.
class DrawList {
public:
    /// The indices of one draw call.
    struct Batch {
        Ref<Material> material;
        Ref<Texture> texture;
        std::optional<Rect> clip;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    void Clear();

    /// Adds triangles over `vertexCount` new vertices, which `indices` count from 0 and must not exceed. Gives those
    /// vertices for the caller to fill; they stay where they are until the next addition.
    std::span<Vertex> Add(const DrawState& state, size_t vertexCount, std::span<const uint32_t> indices);
    /// The same for quads of four vertices each, in order round the quad.
    std::span<Vertex> AddQuads(const DrawState& state, size_t quadCount);
    void AddRect(const DrawState& state, const Rect& rect, const Rect& uv, Color32 color);

    /// Where the next addition's vertices will begin.
    size_t vertexCount() const { return m_geometry.vertices.size(); }
    /// For moving or recolouring what was added, without filling the list again.
    std::span<Vertex> EditVertices(size_t first, size_t count) {
        m_geometry.verticesChanged = true;
        return std::span(m_geometry.vertices).subspan(first, count);
    }

    const Geometry& geometry() const { return m_geometry; }
    const std::vector<Batch>& batches() const { return m_batches; }

private:
    std::span<uint32_t> AddIndices(const DrawState& state, size_t count);
    std::span<Vertex> AddVertices(size_t count);

    Geometry m_geometry;
    std::vector<Batch> m_batches;
};

}  // namespace Engine
