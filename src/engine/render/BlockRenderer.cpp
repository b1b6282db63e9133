/*
 * Draws a coloured box from a mesh that is built only when needed. The setters store their value
 * and drop the mesh, and the next Submit builds a new one before queuing it, so several changes
 * between two submits cost one build. Colour is written into the vertices, which is why changing
 * it drops the mesh too.
 */
#include "engine/render/BlockRenderer.h"

#include <array>

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void BlockRenderer::Describe(TypeBuilder<BlockRenderer>& type) {
    type.Saved("size", &BlockRenderer::size, &BlockRenderer::SetSize)
        .Saved("center", &BlockRenderer::center, &BlockRenderer::SetCenter)
        .Saved("color", &BlockRenderer::color, &BlockRenderer::SetColor);
}

void BlockRenderer::SetSize(Vector3 size) {
    m_size = size;
    m_mesh = nullptr;
}

void BlockRenderer::SetCenter(Vector3 center) {
    m_center = center;
    m_mesh = nullptr;
}

void BlockRenderer::SetColor(Color color) {
    m_color = color;
    m_mesh = nullptr;
}

void BlockRenderer::Submit(RenderQueue& queue) {
    if (!m_mesh) Build();
    queue.Add(*m_mesh);
}

void BlockRenderer::Build() {
    static constexpr std::array<Vector3, 6> Normals{
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    m_mesh = New<Mesh>();
    Geometry& geometry = m_mesh->geometry;
    const Vector3 half = m_size * 0.5f;
    const Color32 color = Color32::From(m_color);
    for (const Vector3& normal : Normals) {
        // With u = n x v, the corners below run clockwise when the face is seen from outside.
        const Vector3 v = normal.y != 0 ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
        const Vector3 u = glm::cross(normal, v);
        // Faces share no vertices, because each needs its own normal at the corners: 24 vertices
        // and 36 indices in all.
        const auto first = static_cast<uint32_t>(geometry.vertices.size());
        for (const auto& [du, dv] : {std::pair{-1.f, -1.f}, {-1.f, 1.f}, {1.f, 1.f}, {1.f, -1.f}}) {
            // For size (2, 4, 6) around the origin, the +x face has u = (0, 0, 1) and v = (0, 1,
            // 0), so its first corner is (1, -2, -3).
            const Vector3 corner = m_center + (normal + u * du + v * dv) * half;
            geometry.vertices.push_back({.position = corner, .color = color, .uv = {(du + 1) / 2, (dv + 1) / 2}});
            geometry.normals.push_back(normal);
        }
        geometry.indices.insert(geometry.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}

}  // namespace Engine
