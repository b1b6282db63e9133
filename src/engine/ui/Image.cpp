/*
 * Turns a sprite, or a plain rectangle when there is none, into the vertices of a UI graphic, and
 * tells layout how much room the picture asks for. `BuildMesh` picks the geometry by image type:
 * one quad, up to nine slices, a shortened quad or a fan of triangles. Measuring and drawing both
 * go through `activeSprite`, so an override changes size and picture together. A changed sprite
 * marks the mesh and the layout for rebuilding; nothing is rebuilt on the spot.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/Sprite.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {

/// The point where a line from the middle of a square from -1 to 1, at this angle, leaves it.
Vector2 EdgeOfSquare(float radians) {
    // Dividing by the larger component brings it to 1 or -1, so 45 degrees gives (1, 1). The
    // divisor cannot be zero, as sine and cosine never vanish together.
    const Vector2 direction(std::cos(radians), std::sin(radians));
    return direction / std::max(std::abs(direction.x), std::abs(direction.y));
}

// Brings an angle into one turn, from 0 up. `floor` rounds down, so negative angles come out
// positive: -90 degrees becomes 270.
float Wrap(float radians) {
    constexpr float Turn = 2 * std::numbers::pi_v<float>;
    return radians - Turn * std::floor(radians / Turn);
}

}  // namespace

void Image::Describe(TypeBuilder<Image>& type) {
    type.Saved("sprite", &Image::sprite, &Image::SetSprite)
        .Property("overrideSprite", &Image::overrideSprite, &Image::SetOverrideSprite)
        // "type" names a component's class in saved data, so the image's kind is saved under another name.
        .Saved("imageType", &Image::type, &Image::SetType)
        .Property("type", &Image::type, &Image::SetType)
        .Saved("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
        .Saved("fillCenter", &Image::fillCenter, &Image::SetFillCenter)
        .Saved("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
        .Saved("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Saved("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Saved("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
        .Property("pixelsPerUnit", &Image::pixelsPerUnit);
}

Sprite* Image::sprite() const { return m_sprite.Get(); }
void Image::SetSprite(Sprite* sprite) { ChangeSprite(m_sprite, sprite); }
Sprite* Image::overrideSprite() const { return m_overrideSprite.Get(); }
void Image::SetOverrideSprite(Sprite* sprite) { ChangeSprite(m_overrideSprite, sprite); }
Sprite* Image::activeSprite() const { return m_overrideSprite ? m_overrideSprite.Get() : m_sprite.Get(); }

// A sprite of 200 pixels per unit on a canvas with a reference of 100 gives 2, so 64 pixels
// measure 32 units. Without a sprite or a positive reference it is 1, which leaves pixel sizes as
// they are.
float Image::pixelsPerUnit() const {
    const Sprite* shown = activeSprite();
    const Canvas* on = canvas();
    const float reference = on ? on->referencePixelsPerUnit() : 100;
    return shown && reference > 0 ? shown->pixelsPerUnit / reference : 1;
}

Texture* Image::mainTexture() const {
    const Sprite* shown = activeSprite();
    return shown ? shown->texture.Get() : nullptr;
}

LayoutSize Image::MeasureLayout(int axis) {
    const Sprite* shown = activeSprite();
    // Zero is a wish that counts, while the negative flexible part leaves that share to the
    // object's other sources.
    if (!shown) return {0, 0, -1};
    // Only the borders need room, since the middle can shrink to nothing: borders of 8 and 12
    // pixels at a ratio of 2 ask for 10.
    if (m_type == ImageType::Sliced && shown->hasBorder()) {
        const float border = axis == 0 ? shown->border.x + shown->border.z : shown->border.y + shown->border.w;
        return {0, border / pixelsPerUnit(), -1};
    }
    return {0, shown->rect().size()[axis] / pixelsPerUnit(), -1};
}

void Image::BuildMesh(GraphicMesh& mesh) {
    const Sprite* shown = activeSprite();
    const Rect uv = shown ? shown->outerUV() : Rect{0, 0, 1, 1};
    switch (m_type) {
        case ImageType::Simple: mesh.AddRect(PictureRect(), uv, Color32::From(color())); break;
        case ImageType::Sliced:
            // Without borders there is nothing to slice, so a single quad covers the rectangle and
            // `fillCenter` plays no part.
            if (shown && shown->hasBorder())
                AddSlices(mesh, ComputeSlices());
            else
                mesh.AddRect(rectTransform().rect(), uv, Color32::From(color()));
            break;
        case ImageType::Filled:
            if (m_fillMethod == FillMethod::Radial)
                AddRadialFill(mesh, uv);
            else
                AddStraightFill(mesh, uv);
            break;
    }
}

// Layout asks only enabled components, so coming and going both change what the object asks for.
void Image::OnEnable() {
    MaskableGraphic::OnEnable();
    MarkLayoutDirty(rectTransform());
}

void Image::OnDisable() {
    MaskableGraphic::OnDisable();
    MarkLayoutDirty(rectTransform());
}

Image::Slices Image::ComputeSlices() const {
    const Sprite* shown = activeSprite();
    const Rect rect = rectTransform().rect();
    // The border holds left, bottom, right and top in that order, so `axis` and `axis + 2` are the
    // two ends of one axis.
    Vector4 border = shown ? shown->border / pixelsPerUnit() : Vector4(0);
    // Borders that are wider than the rectangle shrink together, so that they meet in the middle.
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = border[axis] + border[axis + 2];
        const float room = rect.size()[axis];
        // Borders of 30 and 10 in a width of 20 are both halved, to 15 and 5. The second check
        // keeps a negative room with no borders from dividing by zero.
        if (sum > room && sum > 0) {
            border[axis] *= room / sum;
            border[axis + 2] *= room / sum;
        }
    }
    // The texture lines stay at the full borders, so a shrunken border shows its whole picture,
    // squeezed.
    const Rect outer = shown ? shown->outerUV() : Rect{0, 0, 1, 1};
    const Rect inner = shown ? shown->innerUV() : outer;
    return {
        {rect.min(), rect.min() + Vector2(border.x, border.y), rect.max() - Vector2(border.z, border.w), rect.max()},
        {outer.min(), inner.min(), inner.max(), outer.max()}};
}

void Image::AddSlices(GraphicMesh& mesh, const Slices& slices, int columns, int rows) const {
    const Color32 tint = Color32::From(color());
    const auto& [at, uv] = slices;
    // Cell `x` reads line `x + 1`, and there are four lines, hence the cap of three.
    for (int x = 0; x < std::min(columns, 3); ++x) {
        for (int y = 0; y < std::min(rows, 3); ++y) {
            if (x == 1 && y == 1 && !m_fillCenter) continue;
            mesh.AddRect(Rect::Between({at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y}),
                         Rect::Between({uv[x].x, uv[y].y}, {uv[x + 1].x, uv[y + 1].y}), tint);
        }
    }
}

void Image::ChangeSprite(Ref<Sprite>& field, Sprite* sprite) {
    if (field.Get() == sprite) return;
    field = sprite;
    MarkMeshDirty();
    // A disabled image is not measured, and `OnEnable` marks the layout when it returns.
    if (isActiveAndEnabled()) MarkLayoutDirty(rectTransform());
}

Rect Image::PictureRect() const {
    Rect rect = rectTransform().rect();
    const Sprite* shown = activeSprite();
    if (!m_preserveAspect || !shown || m_type == ImageType::Sliced) return rect;
    const Vector2 picture = shown->rect().size();
    // Written as a negation so that NaN sizes also leave early, before the divisions below.
    if (!(picture.x > 0 && picture.y > 0 && rect.width > 0 && rect.height > 0)) return rect;
    // Shrinks the longer side, keeping the pivot where it is.
    const Vector2 pivot = rectTransform().pivot();
    const float aspect = picture.x / picture.y;
    // A square sprite in 200 by 100 has aspect 1 against 2, so the width drops to 100; with a
    // pivot of 0.5 the left edge moves in by 50.
    if (rect.width / rect.height > aspect) {
        const float width = rect.height * aspect;
        rect.x += (rect.width - width) * pivot.x;
        rect.width = width;
    } else {
        const float height = rect.width / aspect;
        rect.y += (rect.height - height) * pivot.y;
        rect.height = height;
    }
    return rect;
}

void Image::AddStraightFill(GraphicMesh& mesh, const Rect& uv) const {
    if (m_fillAmount <= 0) return;
    // The place and its texture coordinates are cut by the same share, so the picture is uncovered
    // rather than squeezed.
    Rect place = PictureRect();
    Rect cut = uv;
    const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
    // Only `fillAmount` of the length along the axis shows, from the origin's end.
    auto shorten = [&](float& start, float& length) {
        const float kept = length * m_fillAmount;
        // For a length of 100 at 0.25 from the far end, 25 is kept and the start moves by 75.
        // Origins other than 1 count as the near end.
        if (m_fillOrigin == 1) start += length - kept;
        length = kept;
    };
    if (axis == 0) {
        shorten(place.x, place.width);
        shorten(cut.x, cut.width);
    } else {
        shorten(place.y, place.height);
        shorten(cut.y, cut.height);
    }
    mesh.AddRect(place, cut, Color32::From(color()));
}

// The sort and the indices below count from the mesh's first vertex, so the mesh has to be empty
// on entry.
void Image::AddRadialFill(GraphicMesh& mesh, const Rect& uv) const {
    if (m_fillAmount <= 0) return;
    constexpr float Quarter = std::numbers::pi_v<float> / 2;
    const Rect place = PictureRect();
    // Origins 0 to 3 give 90, 0, -90 and -180 degrees. The double remainder also folds negative
    // origins into that range: -1 becomes 3.
    const float start = Quarter * static_cast<float>(1 - (m_fillOrigin % 4 + 4) % 4);
    // Angles grow counterclockwise, so a clockwise sweep is negative.
    const float sweep = 4 * Quarter * m_fillAmount * (m_fillClockwise ? -1.0f : 1.0f);
    const Color32 tint = Color32::From(color());
    // A fan around the middle, through the corners that the sweep passes, worked out on a square from -1 to 1.
    auto add = [&](Vector2 square) {
        const Vector2 share = (square + 1.0f) / 2.0f;
        mesh.vertices.push_back({{place.min() + share * place.size(), 0}, tint, uv.min() + share * uv.size(), {}});
    };
    add(Vector2(0));
    add(EdgeOfSquare(start));
    const float reach = std::abs(sweep);
    for (int corner = 0; corner < 4; ++corner) {
        const float angle = Quarter / 2 + Quarter * static_cast<float>(corner);
        // How far the sweep travels before it meets this corner. Clockwise from the top, the
        // corner at 45 degrees lies 45 along and the one at 135 lies 315 along, so a quarter fill
        // takes in only the first.
        const float along = Wrap(m_fillClockwise ? start - angle : angle - start);
        if (along > 0 && along < reach) {
            // Kept in the order that the sweep meets them.
            add(EdgeOfSquare(angle));
            // `uv2.x` is borrowed as the sort key and cleared again after the sort.
            mesh.vertices.back().uv2.x = along;
        }
    }
    // The middle and the starting point come first and must stay there, so the sort leaves them
    // out.
    std::sort(mesh.vertices.begin() + 2, mesh.vertices.end(),
              [](const GraphicVertex& a, const GraphicVertex& b) { return a.uv2.x < b.uv2.x; });
    for (auto vertex = mesh.vertices.begin() + 2; vertex != mesh.vertices.end(); ++vertex) vertex->uv2 = {};
    // Added after the sort so that it ends the fan; at a full fill it falls on the starting point
    // and closes the shape.
    add(EdgeOfSquare(start + sweep));
    // Joins each pair of neighbouring rim points to the middle: a quarter fill from the top has
    // four vertices and so two triangles.
    for (uint32_t i = 1; i + 1 < mesh.vertices.size(); ++i) mesh.indices.insert(mesh.indices.end(), {0, i, i + 1});
}

}  // namespace Engine
