#pragma once

#include <memory>

#include "engine/world/SceneObject.h"

namespace Engine {

class Camera;
class CanvasBatch;

enum class RenderMode {
    /// Over everything that the cameras draw. World space is then the screen's pixels.
    Overlay = 0,
    /// Filling a camera's view, at a distance in front of it. Without a camera it is an overlay.
    Camera = 1,
    /// Wherever its transform puts it.
    World = 2,
};

/// Draws the graphics on its object and below it, parents first. A canvas inside another takes its mode, camera and
/// scale from the outermost one, the root. Disabling a canvas hides everything in it.
class Canvas final : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& type);

    Canvas();
    ~Canvas() override;

    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode);
    Camera* camera() const;
    void SetCamera(Camera* camera);
    /// The camera that turns its world positions into screen points; null for an overlay.
    Camera* eventCamera() const;

    /// Whether a nested canvas is sorted on its own, as roots are, instead of being drawn in its place in its parent.
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool overrideSorting);
    /// Higher orders are drawn later.
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);

    /// The outermost canvas that this one is in, or itself.
    Canvas& root() const;
    bool isRoot() const { return &root() == this; }
    /// Screen pixels for each unit of the root.
    float scaleFactor() const { return root().m_scaleFactor; }
    /// A sprite with this many pixels per unit shows a pixel on each unit of the canvas.
    float referencePixelsPerUnit() const;

    /// Sizes and places a root canvas for the screen as it is now. Every frame does it before the layout.
    void FitScreen();

    /// From the camera, in `RenderMode::Camera`.
    float planeDistance = 100;

private:
    friend class Canvases;

    bool CanJoin(const SceneObject& object) const override { return !object.GetComponent<Canvas>(); }
    void OnEnable() override;
    void OnDisable() override;

    RenderMode m_renderMode = RenderMode::Overlay;
    Ref<Camera> m_camera;
    bool m_overrideSorting = false;
    int m_sortingOrder = 0;
    float m_scaleFactor = 1;
    /// Only while it is sorted on its own.
    std::unique_ptr<CanvasBatch> m_batch;
};

}  // namespace Engine
