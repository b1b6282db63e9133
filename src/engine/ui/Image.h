#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace Engine {

class Sprite;

enum class ImageType {
    Simple = 0,
    /// The sprite's borders keep their size; only what lies between them stretches.
    Sliced = 1,
    /// Only `fillAmount` of the picture shows.
    Filled = 2,
};

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial = 2 };

/// Shows a sprite; without one, its rectangle in its colour.
class Image : public MaskableGraphic, public LayoutSource {
public:
    static void Describe(TypeBuilder<Image>& type);

    Sprite* sprite() const;
    void SetSprite(Sprite* sprite);
    /// Shown in place of `sprite` while it is set.
    Sprite* overrideSprite() const;
    void SetOverrideSprite(Sprite* sprite);
    Sprite* activeSprite() const;

    ImageType type() const { return m_type; }
    void SetType(ImageType type) { Change(m_type, type); }
    /// Simple and filled images shrink, around their pivot, to the sprite's proportions.
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { Change(m_preserveAspect, preserve); }
    /// Whether a sliced image draws its middle.
    bool fillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool fill) { Change(m_fillCenter, fill); }

    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { Change(m_fillMethod, method); }
    float fillAmount() const { return m_fillAmount; }
    /// Clamped to between 0 and 1.
    void SetFillAmount(float amount) { Change(m_fillAmount, Clamp01(amount)); }
    /// Where a fill begins. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 top, 1 right, 2 bottom,
    /// 3 left.
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { Change(m_fillOrigin, origin); }
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { Change(m_fillClockwise, clockwise); }

    /// The sprite's pixels on each unit of the canvas.
    float pixelsPerUnit() const;

    Texture* mainTexture() const override;
    LayoutSize MeasureLayout(int axis) override;

protected:
    /// The four lines along each axis that cut a sliced image into nine, from the bottom left.
    struct Slices {
        std::array<Vector2, 4> positions;
        std::array<Vector2, 4> uvs;
    };

    void BuildMesh(GraphicMesh& mesh) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Of the active sprite over the rectangle. Borders that do not fit shrink together.
    Slices ComputeSlices() const;
    /// Adds a quad for each cell of the first `columns` and `rows`, column by column; the middle one only with
    /// `fillCenter`.
    void AddSlices(GraphicMesh& mesh, const Slices& slices, int columns = 3, int rows = 3) const;

private:
    void ChangeSprite(Ref<Sprite>& field, Sprite* sprite);
    Rect PictureRect() const;
    void AddStraightFill(GraphicMesh& mesh, const Rect& uv) const;
    void AddRadialFill(GraphicMesh& mesh, const Rect& uv) const;

    Ref<Sprite> m_sprite;
    Ref<Sprite> m_overrideSprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    float m_fillAmount = 1;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_fillCenter = true;
    bool m_preserveAspect = false;
};

}  // namespace Engine
