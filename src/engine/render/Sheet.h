#pragma once

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace Engine {

/// A draw list that is drawn in every frame while it is shown: a canvas, or the immediate-mode GUI. It is hidden
/// when it is made, and must be hidden when its owner is disabled.
class Sheet final : public DrawList {
public:
    enum class Space {
        /// Among the renderers of the cameras, by sorting order and then by distance.
        World,
        /// Over what the cameras drew, by sorting order.
        Overlay,
        /// Over the overlays.
        Gui,
    };

    /// Every sheet that is shown, in the order of showing. That order settles equal sorting orders.
    static const std::vector<const Sheet*>& shown();

    Sheet() = default;
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    ~Sheet() { SetShown(false); }

    bool isShown() const { return m_shown; }
    void SetShown(bool shown);

    Space space = Space::Overlay;
    /// From the vertices to the world; outside the world, to screen pixels counted from the bottom left.
    Matrix4x4 matrix{1};
    int sortingOrder = 0;
    /// Decides between sheets of one sorting order before the order of showing does; the lower is drawn first.
    int rank = 0;

    // For the world only.
    /// What the cameras' culling masks are matched against.
    int layer = 0;
    /// When set, no other camera draws the sheet, except one that is asked to by `Camera::Render`.
    Ref<Camera> camera;

private:
    bool m_shown = false;
};

}  // namespace Engine
