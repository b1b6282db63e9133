#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/DeviceCopy.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace Engine {

struct Vertex {
    bool operator==(const Vertex&) const = default;

    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv;
    /// For a second picture: a lightmap, say.
    Vector2 uv2;
};

/// Triangles as the device takes them. Whoever changes a list raises its flag, so that it is sent again.
struct Geometry {
    std::vector<Vertex> vertices;
    /// None, or one for each vertex. They are sent with the vertices.
    std::vector<Vector3> normals;
    /// Three to a triangle, clockwise as seen from the front.
    std::vector<uint32_t> indices;

    mutable bool verticesChanged = true;
    mutable bool indicesChanged = true;
    mutable std::unique_ptr<DeviceCopy> deviceCopy;
};

}  // namespace Engine
