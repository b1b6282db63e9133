#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Geometry.h"

namespace Engine {

/// Triangles in parts, each drawn with the renderer's material of the same position.
class Mesh final : public Asset {
public:
    struct Part {
        static void Describe(TypeBuilder<Part>& type);

        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    static void Describe(TypeBuilder<Mesh>& type);

    /// A box of that size round the origin, each face with its own corners, normals and the whole texture.
    static Ref<Mesh> Box(Vector3 size);

    /// Without parts the whole of the geometry is one part.
    std::vector<Part> partsOrWhole() const {
        if (!parts.empty()) return parts;
        return {{0, static_cast<uint32_t>(geometry.indices.size())}};
    }

    // The lists as scripts and saved data give them. Setting the corners first decides how many there are; each
    // other list is then empty or as long, and the triangles count only corners that there are.
    std::vector<Vector3> vertices() const;
    void SetVertices(const std::vector<Vector3>& positions);
    std::vector<Vector3> normals() const { return geometry.normals; }
    void SetNormals(const std::vector<Vector3>& normals);
    std::vector<Vector2> uv() const;
    void SetUV(const std::vector<Vector2>& uv);
    std::vector<Vector2> uv2() const;
    void SetUV2(const std::vector<Vector2>& uv);
    std::vector<Color> colors() const;
    void SetColors(const std::vector<Color>& colors);
    std::vector<int> triangles() const;
    void SetTriangles(const std::vector<int>& triangles);
    void SetParts(std::vector<Part> parts);

    Geometry geometry;
    std::vector<Part> parts;
};

}  // namespace Engine
