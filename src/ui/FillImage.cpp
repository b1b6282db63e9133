/*
 * Draws a partly filled, bordered sprite by moving the lines that cut it into nine. A build runs
 * in a fixed order: the stops are measured from the rectangle and the sprite, cut along the fill's
 * axis, then turned into rectangles. The scratch arrays carry the stops from step to step, and
 * measuring overwrites them, so no cut carries over into the next build.
 */
#include "ui/FillImage.h"

#include "engine/assets/Sprite.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {

void FillImage::Describe(TypeBuilder<FillImage>&) {}

void FillImage::BuildMesh(GraphicMesh& mesh) {
    if (!CutsBands()) {
        Image::BuildMesh(mesh);
        return;
    }
    MeasureStops();
    const int axis = fillMethod() == FillMethod::Horizontal ? 0 : 1;
    const int drawn = CutAlong(axis);
    mesh.Clear();
    // Only the fill's axis can lose bands; the other keeps its three. If there is no length to
    // fill, the count is zero and the mesh stays empty.
    AddBands(mesh, axis == 0 ? drawn : 3, axis == 1 ? drawn : 3);
}

bool FillImage::CutsBands() const {
    const Sprite* shown = activeSprite();
    return type() == ImageType::Filled && fillMethod() != FillMethod::Radial && shown && shown->hasBorder();
}

void FillImage::MeasureStops() {
    const Sprite* shown = activeSprite();
    const Rect outer = shown ? shown->outerUV() : Rect{};
    const Rect inner = shown ? shown->innerUV() : Rect{};
    const Rect drawn = rectTransform().rect();
    const Vector4 border = FittedBorders(drawn);
    // Sprites carry no padding of their own: their rectangle is all picture.
    const Vector4 padding(0);
    // These are offsets from the rectangle's corner until the loop below shifts them into its
    // local coordinates.
    s_VertScratch[0] = {padding.x, padding.y};
    s_VertScratch[1] = {border.x, border.y};
    s_VertScratch[2] = {drawn.width - border.z, drawn.height - border.w};
    s_VertScratch[3] = {drawn.width - padding.z, drawn.height - padding.w};
    for (Vector2& stop : s_VertScratch) stop += drawn.min();
    s_UVScratch = {outer.min(), inner.min(), inner.max(), outer.max()};
}

Vector4 FillImage::FittedBorders(const Rect& drawn) const {
    const Sprite* shown = activeSprite();
    Vector4 border = shown ? shown->border / pixelsPerUnit() : Vector4(0);
    const Vector2 own = rectTransform().rect().size();
    // x and z are the borders at the two ends of the horizontal axis, y and w those of the
    // vertical one, so `axis` and `axis + 2` make a pair.
    for (int axis = 0; axis < 2; ++axis) {
        const float room = drawn.size()[axis];
        if (own[axis] != 0) {
            border[axis] *= room / own[axis];
            border[axis + 2] *= room / own[axis];
        }
        // Borders that do not fit shrink together, so that they meet.
        const float sum = border[axis] + border[axis + 2];
        // Two borders of 20 in a room of 30 are each scaled by 30 / 40 to 15, which leaves the
        // middle band no length.
        if (sum > room && sum != 0) {
            border[axis] *= room / sum;
            border[axis + 2] *= room / sum;
        }
    }
    return border;
}

int FillImage::CutAlong(int axis) {
    float s[4], t[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = s_VertScratch[i][axis];
        t[i] = s_UVScratch[i][axis];
    }
    const float length = s[3] - s[0];
    if (length <= 0) return 0;
    const float f = fillAmount();
    // The shares add up to 1. Stops at 0, 20, 80 and 100 give 0.2, 0.6 and 0.2: a fill of 0.1 then
    // moves s[1] from 20 to 10, and one of 0.9 moves s[3] from 100 to 90.
    const float a = (s[1] - s[0]) / length;
    const float b = (s[2] - s[1]) / length;
    const float c = (s[3] - s[2]) / length;
    // How much of one band is left, as a share of the band; a band of no length is left whole.
    auto kept = [](float reached, float share) { return share > 0 ? 1 - reached / share : 0.0f; };
    int bands = 3;
    if (f < a) {
        // Position and texture stop move by the same share, so the border is cropped rather than
        // squeezed.
        const float cut = kept(f, a);
        s[1] -= (s[1] - s[0]) * cut;
        t[1] -= (t[1] - t[0]) * cut;
        bands = 1;
    } else if (f < a + b) {
        s[2] -= (s[2] - s[1]) * kept(f - a, b);
        bands = 2;
    } else {
        const float cut = kept(f - a - b, c);
        s[3] -= (s[3] - s[2]) * cut;
        t[3] -= (t[3] - t[2]) * cut;
    }
    for (int i = 0; i < 4; ++i) {
        s_VertScratch[i][axis] = s[i];
        s_UVScratch[i][axis] = t[i];
    }
    return bands;
}

void FillImage::AddBands(GraphicMesh& mesh, int columns, int rows) const {
    const Color32 tint = Color32::From(color());
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            if (i == 1 && j == 1 && !fillCenter()) continue;
            const Vector2 low{s_VertScratch[i].x, s_VertScratch[j].y};
            const Vector2 high{s_VertScratch[i + 1].x, s_VertScratch[j + 1].y};
            const Vector2 lowUv{s_UVScratch[i].x, s_UVScratch[j].y};
            const Vector2 highUv{s_UVScratch[i + 1].x, s_UVScratch[j + 1].y};
            mesh.AddRect(Rect::Between(low, high), Rect::Between(lowUv, highUv), tint);
        }
    }
}

}  // namespace Engine
