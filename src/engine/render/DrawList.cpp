/*
 * Appends triangles to one shared geometry and cuts its index list into batches. An addition first
 * reserves indices, which lengthen the last batch or open a new one, then reserves vertices and
 * hands them back to be filled. Indices count from the start of the whole vertex list, so a batch
 * needs only its range of indices.
 */
#include "engine/render/DrawList.h"

#include <array>

namespace Engine {
namespace {

constexpr std::array<uint32_t, 6> QuadIndices{0, 1, 2, 2, 3, 0};

// Only the last batch is compared, so states A, B, A give three batches and the drawing order
// holds.
bool Continues(const DrawList::Batch& batch, const DrawState& state) {
    return batch.material.Get() == state.material && batch.texture.Get() == state.texture && batch.clip == state.clip;
}

}  // namespace

void DrawList::Clear() {
    m_geometry.vertices.clear();
    m_geometry.indices.clear();
    m_batches.clear();
}

std::span<Vertex> DrawList::Add(const DrawState& state, size_t vertexCount, std::span<const uint32_t> indices) {
    // Taken before the vertices grow: with 4 vertices present, a caller's index 2 is stored as 6.
    const auto base = static_cast<uint32_t>(this->vertexCount());
    const std::span<uint32_t> added = AddIndices(state, indices.size());
    for (size_t i = 0; i < indices.size(); ++i) added[i] = base + indices[i];
    return AddVertices(vertexCount);
}

std::span<Vertex> DrawList::AddQuads(const DrawState& state, size_t quadCount) {
    auto base = static_cast<uint32_t>(vertexCount());
    auto next = AddIndices(state, quadCount * QuadIndices.size()).begin();
    // For two quads in an empty list, the second writes 4, 5, 6, 6, 7, 4.
    for (size_t quad = 0; quad < quadCount; ++quad, base += 4) {
        for (const uint32_t corner : QuadIndices) *next++ = base + corner;
    }
    return AddVertices(quadCount * 4);
}

void DrawList::AddRect(const DrawState& state, const Rect& rect, const Rect& uv, Color32 color) {
    const std::span<Vertex> quad = AddQuads(state, 1);
    quad[0] = {{rect.x, rect.y, 0}, color, {uv.x, uv.y}};
    quad[1] = {{rect.x, rect.yMax(), 0}, color, {uv.x, uv.yMax()}};
    quad[2] = {{rect.xMax(), rect.yMax(), 0}, color, {uv.xMax(), uv.yMax()}};
    quad[3] = {{rect.xMax(), rect.y, 0}, color, {uv.xMax(), uv.y}};
}

std::span<uint32_t> DrawList::AddIndices(const DrawState& state, size_t count) {
    if (count == 0) return {};
    std::vector<uint32_t>& indices = m_geometry.indices;
    if (m_batches.empty() || !Continues(m_batches.back(), state)) {
        // The new batch starts at the index count before the resize below, with an indexCount of 0
        // that the next step raises.
        m_batches.push_back({state.material, state.texture, state.clip, static_cast<uint32_t>(indices.size())});
    }
    m_batches.back().indexCount += count;
    m_geometry.indicesChanged = true;
    indices.resize(indices.size() + count);
    return std::span(indices).last(count);
}

std::span<Vertex> DrawList::AddVertices(size_t count) {
    const size_t first = vertexCount();
    m_geometry.vertices.resize(first + count);
    return EditVertices(first, count);
}

}  // namespace Engine
