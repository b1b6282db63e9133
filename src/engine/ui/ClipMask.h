#pragma once

#include "engine/world/SceneObject.h"

namespace Engine {

class MaskableGraphic;

/// Cuts the maskable graphics below its object to its rectangle, for the eye and for the pointer. Nested masks
/// combine. A mask does not reach into a nested canvas; graphics there are clipped once they are added by hand.
class ClipMask final : public Component {
public:
    static void Describe(TypeBuilder<ClipMask>& type);

    /// Clips the graphic with this mask, in place of the one that it would have by its place.
    void Add(MaskableGraphic& graphic);
    /// Undoes `Add`.
    void Remove(MaskableGraphic& graphic);

private:
    friend class Canvases;
    friend class CanvasBatch;
    friend class Graphic;

    bool CanJoin(const SceneObject& object) const override { return !object.GetComponent<ClipMask>(); }
    void OnEnable() override { TellGraphics(); }
    void OnDisable() override { TellGraphics(); }
    /// The graphics that were added by hand show the change.
    void TellGraphics();

    /// What this mask and those around it leave visible, in the space that `fromWorld` leads to.
    Rect VisibleRect(const Matrix4x4& fromWorld) const;

    Ref<ClipMask> m_outer;
    std::vector<Ref<MaskableGraphic>> m_added;
};

}  // namespace Engine
