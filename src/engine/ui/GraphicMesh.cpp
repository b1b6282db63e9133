/*
 * Stores a graphic's triangles as shared vertices plus indices, and converts them to and from a
 * plain list of corners. `Triangles` followed by `SetTriangles` gives up the sharing: a quad goes
 * from four vertices to six.
 */
#include "engine/ui/GraphicMesh.h"

namespace Engine {

void GraphicMesh::Clear() {
    vertices.clear();
    indices.clear();
}

void GraphicMesh::AddQuad(const Quad& quad) {
    // Taken before the insertion, since the corner numbers count from it: a second quad has first
    // = 4 and indices 4, 5, 6, 6, 7, 4.
    const auto first = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), quad.begin(), quad.end());
    for (const uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(first + corner);
}

void GraphicMesh::AddRect(const Rect& rect, const Rect& uv, Color32 color) {
    AddQuad({GraphicVertex{{rect.x, rect.y, 0}, color, {uv.x, uv.y}, {}},
             GraphicVertex{{rect.x, rect.yMax(), 0}, color, {uv.x, uv.yMax()}, {}},
             GraphicVertex{{rect.xMax(), rect.yMax(), 0}, color, {uv.xMax(), uv.yMax()}, {}},
             GraphicVertex{{rect.xMax(), rect.y, 0}, color, {uv.xMax(), uv.y}, {}}});
}

std::vector<GraphicVertex> GraphicMesh::Triangles() const {
    std::vector<GraphicVertex> corners;
    corners.reserve(indices.size());
    // `at` throws on an index without a vertex.
    for (const uint32_t index : indices) corners.push_back(vertices.at(index));
    return corners;
}

void GraphicMesh::SetTriangles(std::vector<GraphicVertex> corners) {
    // A trailing part of a triangle has nothing to close it, so it is dropped.
    corners.resize(corners.size() - corners.size() % 3);
    indices.resize(corners.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
    vertices = std::move(corners);
}

}  // namespace Engine
