#pragma once

#include "engine/ui/Graphic.h"

namespace Engine {

/// Changes the mesh of the graphic on its object each time that is built. Enabled effects run in component order.
class MeshEffect : public Component {
public:
    virtual void ModifyMesh(GraphicMesh& mesh) = 0;

    Graphic* graphic() const { return GetComponent<Graphic>(); }

protected:
    /// Has the mesh built again, when there is a graphic.
    void MarkMeshDirty() const {
        if (Graphic* target = graphic()) target->MarkMeshDirty();
    }

    void OnEnable() override { MarkMeshDirty(); }
    void OnDisable() override { MarkMeshDirty(); }
};

}  // namespace Engine
