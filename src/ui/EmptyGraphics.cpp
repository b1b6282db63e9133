/*
 * Runs the base graphic's build, then discards all its geometry.
 */
#include "ui/EmptyGraphics.h"

namespace XFramework::UI {

void GraphicCaster::BuildMesh(Engine::GraphicMesh& mesh) {
    Graphic::BuildMesh(mesh);
    mesh.Clear();
}

}  // namespace XFramework::UI
