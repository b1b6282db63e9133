/*
 * Draws a sprite as one quad, rebuilt from the current fields at each `Submit`.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    type.Saved("sprite", &SpriteRenderer::sprite)
        .Saved("color", &SpriteRenderer::color)
        .Saved("flipX", &SpriteRenderer::flipX)
        .Saved("flipY", &SpriteRenderer::flipY);
}

void SpriteRenderer::Submit(RenderQueue& queue) {
    m_quad.Clear();
    if (!sprite) return;
    const Vector2 mirror(flipX ? -1 : 1, flipY ? -1 : 1);
    const Rect bounds = sprite->bounds();
    // Flipping mirrors about the object's origin, not the sprite's centre: with `flipX`, bounds
    // from -1 to 3 give corners at 1 and -3.
    m_quad.AddRect({.texture = sprite->texture.Get()}, Rect::Between(bounds.min() * mirror, bounds.max() * mirror),
                   sprite->outerUV(), Color32::From(color));
    queue.Add(m_quad);
}

}  // namespace Engine
