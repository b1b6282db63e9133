#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Geometry.h"

namespace Engine {

/// Triangles in parts, each drawn with the renderer's material of the same position.
class Mesh final : public Asset {
public:
    struct Part {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    static void Describe(TypeBuilder<Mesh>& type);

    /// Without parts the whole of the geometry is one part.
    std::vector<Part> partsOrWhole() const {
        if (!parts.empty()) return parts;
        return {{0, static_cast<uint32_t>(geometry.indices.size())}};
    }

    Geometry geometry;
    std::vector<Part> parts;
};

}  // namespace Engine
