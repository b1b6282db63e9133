#include "engine/render/Mesh.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void Mesh::Describe(TypeBuilder<Mesh>& type) {
    type.Constructor<>().Property("vertexCount",
                                  [](const Mesh& self) { return static_cast<int>(self.geometry.vertices.size()); });
}

}  // namespace Engine
