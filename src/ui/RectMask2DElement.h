#pragma once

#include "engine/ui/ClipMask.h"
#include "engine/ui/Graphic.h"

namespace XFramework::UI {

/// Puts the graphic on its object under the nearest active clip mask above it, even across a nested canvas, which a
/// mask does not reach by itself.
class RectMask2DElement : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RectMask2DElement>& type);

    /// The nearest active clip mask above the graphic's object, or null.
    static Engine::ClipMask* GetRectMaskForClippable(const Engine::MaskableGraphic& clippable);

    /// Joins the graphic to the mask that its place gives it now, and leaves the old one.
    void UpdateClipParent();

    Engine::Ref<Engine::ClipMask> m_ParentMask;
    Engine::Ref<Engine::MaskableGraphic> m_Graphic;

protected:
    void Awake() override;
    void Start() override { UpdateClipParent(); }
    void OnEnable() override { UpdateClipParent(); }
    void OnDisable() override { UpdateClipParent(); }
    void OnParentChanged() override { UpdateClipParent(); }
};

/// As `RectMask2DElement`, for every maskable graphic below its object, inactive ones included, found once.
class RectMask2DGroup : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RectMask2DGroup>& type);

    /// The nearest active clip mask above the transform, or null.
    static Engine::ClipMask* GetRectMaskForTransform(const Engine::Transform& transform);
    static Engine::ClipMask* GetRectMaskForClippable(const Engine::MaskableGraphic& clippable);

    void UpdateClipParent();

    Engine::Ref<Engine::ClipMask> m_ParentMask;
    std::vector<Engine::Ref<Engine::MaskableGraphic>> m_Graphics;

protected:
    void Awake() override;
    void Start() override { UpdateClipParent(); }
    void OnEnable() override { UpdateClipParent(); }
    void OnDisable() override { UpdateClipParent(); }
    void OnParentChanged() override { UpdateClipParent(); }
};

/// Hands the world rectangle of the nearest clip mask, once at start, to the shared materials of the renderers on its
/// object and below, whose shaders cut particles to it.
class RectMask2DParticalSystem : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RectMask2DParticalSystem>& type);

    static Engine::ClipMask* GetRectMaskForClippable(const Engine::Transform& transform);

protected:
    void Start() override;
};

}  // namespace XFramework::UI
