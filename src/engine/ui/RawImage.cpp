/*
 * Holds the texture and builds a single rectangle in the graphic's colour, with `m_uvRect` picking
 * the part of the texture.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/Texture.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {

void RawImage::Describe(TypeBuilder<RawImage>& type) {
    type.Saved("texture", &RawImage::texture, &RawImage::SetTexture)
        .Saved("uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
}

Texture* RawImage::texture() const { return m_texture.Get(); }

void RawImage::SetTexture(Texture* texture) {
    // Setting the texture it already has does not mark the look as changed.
    if (m_texture.Get() == texture) return;
    m_texture = texture;
    MarkLookChanged();
}

void RawImage::BuildMesh(GraphicMesh& mesh) { mesh.AddRect(rectTransform().rect(), m_uvRect, Color32::From(color())); }

}  // namespace Engine
