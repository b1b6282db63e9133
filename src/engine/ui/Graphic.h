#pragma once

#include <optional>

#include "engine/ui/GraphicMesh.h"
#include "engine/world/SceneObject.h"

namespace Engine {

class Canvas;
class ClipMask;
class Material;
class Texture;

/// Something that a canvas draws: by itself, its rectangle in one colour. An object has at most one.
/// Its mesh is built again only after `MarkMeshDirty`; moving, tinting, fading and clipping leave it alone.
class Graphic : public Component {
public:
    static void Describe(TypeBuilder<Graphic>& type);

    Color color() const { return m_color; }
    void SetColor(Color color) { Change(m_color, color); }

    /// Multiplies the mesh's colours as it is drawn. Selectables show their state with it.
    Color tint() const { return m_tint; }
    /// Moves the tint to `target` over `seconds` of unscaled time; at once for 0, or while it is not active.
    void FadeTint(Color target, float seconds);

    /// The one that was set, or else `defaultMaterial`.
    Material& material() const;
    /// Null goes back to the default.
    void SetMaterial(Material* material);
    virtual Material& defaultMaterial() const;
    /// Null leaves the material's own picture, or plain white.
    virtual Texture* mainTexture() const { return nullptr; }

    /// The nearest canvas on its object or above it.
    Canvas* canvas() const;

    /// Also needed when `mainTexture` has changed.
    void MarkMeshDirty() { m_meshDirty = true; }
    /// As it was last built, with its effects.
    const GraphicMesh& mesh() const { return m_mesh; }

    /// Whether the pointer meets it, anywhere in its rectangle.
    bool raycastTarget = true;

protected:
    /// Fills the mesh, which comes empty.
    virtual void BuildMesh(GraphicMesh& mesh);
    /// Whether the mesh is made of whole screen pixels around the pivot, which is then drawn on a whole pixel too.
    virtual bool SnapsToPixels() const { return false; }
    /// It has come into a canvas with another scale, or its canvas has a new one.
    virtual void OnCanvasScaleChanged() {}
    /// Whether the mesh rests on something that has since gone, such as a place in a font's picture.
    virtual bool MeshIsStale() const { return false; }
    /// Has its batch filled again, for a change that leaves the mesh as it is.
    void MarkLookChanged() { m_lookChanged = true; }

    /// Sets a field that the mesh depends on, and tells whether that changed it.
    template <class T>
    bool Change(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        MarkMeshDirty();
        return true;
    }

    bool CanJoin(const SceneObject& object) const override { return !object.GetComponent<Graphic>(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnRectChanged() override { MarkMeshDirty(); }

private:
    friend class CanvasBatch;
    friend class Canvases;

    struct Fade {
        Color from;
        Color to;
        float seconds;
        float elapsed = 0;
    };

    /// The mask that clips it, given the one that its place in the hierarchy offers.
    virtual ClipMask* ChooseMask(ClipMask* /*offered*/) const { return nullptr; }
    void RebuildMesh();
    void StepFade();
    /// Moves every tint that is fading on by a frame.
    static void StepFades();

    Color m_color = Color::white();
    Color m_tint = Color::white();
    std::optional<Fade> m_fade;
    Ref<Material> m_material;
    GraphicMesh m_mesh;
    float m_canvasScale = 0;
    bool m_meshDirty = true;
    /// Something other than its placement has changed since its batch was filled.
    bool m_lookChanged = true;
};

/// A graphic that clip masks can cut.
class MaskableGraphic : public Graphic {
public:
    static void Describe(TypeBuilder<MaskableGraphic>& type);

    bool maskable() const { return m_maskable; }
    void SetMaskable(bool maskable);

private:
    friend class ClipMask;

    ClipMask* ChooseMask(ClipMask* offered) const final;

    bool m_maskable = true;
    Ref<ClipMask> m_addedTo;
};

}  // namespace Engine
