#pragma once

#include <array>

#include "engine/ui/Image.h"

namespace Engine {

/// A filled image whose bordered sprite is revealed band by band: the first border, then the middle, then the last
/// border, so that a framed bar fills without stretching its ends. Horizontal fills grow from the left, vertical ones
/// from the bottom. Other fills, and sprites without a border, are drawn as any image draws them.
class FillImage : public Image {
public:
    static void Describe(TypeBuilder<FillImage>& type);

protected:
    void BuildMesh(GraphicMesh& mesh) override;

private:
    bool CutsBands() const;
    /// Fills the scratch stops with the four lines along each axis that cut the sprite into nine.
    void MeasureStops();
    Vector4 FittedBorders(const Rect& drawn) const;
    /// Shortens the bands along the fill's axis to the fill amount; gives how many remain.
    int CutAlong(int axis);
    void AddBands(GraphicMesh& mesh, int columns, int rows) const;

    // Kept from one build to the next, so that a build allocates nothing.
    std::array<Vector2, 4> s_VertScratch{};
    std::array<Vector2, 4> s_UVScratch{};
};

}  // namespace Engine
