#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace Engine {

struct GraphicVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv;
    /// For materials that sample a second picture.
    Vector2 uv2;
};

/// Four corners, in order round the edge.
using Quad = std::array<GraphicVertex, 4>;

/// The triangles of one graphic, in its local space.
struct GraphicMesh {
    bool IsEmpty() const { return vertices.empty(); }
    void Clear();

    /// Adds the four vertices, and the triangles 0, 1, 2 and 2, 3, 0 over them.
    void AddQuad(const Quad& quad);
    /// A quad whose corners are bottom left, top left, top right and bottom right.
    void AddRect(const Rect& rect, const Rect& uv, Color32 color);

    /// Three vertices for each triangle.
    std::vector<GraphicVertex> Triangles() const;
    void SetTriangles(std::vector<GraphicVertex> corners);

    std::vector<GraphicVertex> vertices;
    /// Three for each triangle.
    std::vector<uint32_t> indices;
};

}  // namespace Engine
