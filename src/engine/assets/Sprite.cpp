/*
 * Works out a sprite's rectangles from its pixel rectangle, border, pivot and texture size, and
 * finds an atlas's sprites by name. The results are computed at each call, so changes to the
 * fields show at once.
 */
#include "engine/assets/Sprite.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void Sprite::Describe(TypeBuilder<Sprite>& type) {
    type.Constructor<Ref<Texture>>()
        .Constructor<Ref<Texture>, Rect>()
        .Saved("texture", &Sprite::texture)
        .Saved("rect", &Sprite::rect, &Sprite::SetRect)
        .Saved("pivot", &Sprite::pivot)
        .Saved("border", &Sprite::border)
        .Saved("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

// A default rectangle stands for "not set", so setting one brings back the whole texture.
Rect Sprite::rect() const { return m_rect == Rect() && texture ? Rect::Between({}, texture->size()) : m_rect; }

Rect Sprite::innerUV() const {
    const Rect outer = rect();
    return ToUV(Rect::Between(outer.min() + Vector2(border.x, border.y), outer.max() - Vector2(border.z, border.w)));
}

Rect Sprite::bounds() const {
    // With 200 by 100 pixels, 100 pixels per unit and a centred pivot, the result runs from (-1,
    // -0.5) to (1, 0.5).
    const Vector2 size = pixelsPerUnit > 0 ? rect().size() / pixelsPerUnit : Vector2();
    return Rect::Between(-pivot * size, (1.0f - pivot) * size);
}

Rect Sprite::ToUV(const Rect& pixels) const {
    if (!texture) return {0, 0, 1, 1};
    return Rect::Between(pixels.min() / texture->size(), pixels.max() / texture->size());
}

void Atlas::Describe(TypeBuilder<Atlas>& type) {
    type.Constructor<>().Saved("sprites", &Atlas::sprites).Method("GetSprite", &Atlas::GetSprite);
}

Sprite* Atlas::GetSprite(std::string_view name) const {
    for (const Ref<Sprite>& sprite : sprites) {
        // Empty slots are skipped, and the first of several equal names wins.
        if (sprite && sprite->name() == name) return sprite.Get();
    }
    return nullptr;
}

}  // namespace Engine
