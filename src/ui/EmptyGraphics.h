#pragma once

#include "engine/ui/Graphic.h"

namespace XFramework::UI {

/// Catches the pointer over its rectangle and draws nothing.
class GraphicCaster : public Engine::Graphic {
protected:
    void BuildMesh(Engine::GraphicMesh& mesh) override;
};

}  // namespace XFramework::UI

/// A maskable area that catches the pointer and draws nothing.
class EmptyRaycast : public Engine::MaskableGraphic {
protected:
    void BuildMesh(Engine::GraphicMesh& mesh) override { mesh.Clear(); }
};
