#pragma once

#include "engine/ui/Graphic.h"

namespace Engine {

/// Shows a texture, or a part of one, stretched over its rectangle.
class RawImage : public MaskableGraphic {
public:
    static void Describe(TypeBuilder<RawImage>& type);

    Texture* texture() const;
    void SetTexture(Texture* texture);
    Rect uvRect() const { return m_uvRect; }
    void SetUvRect(Rect uvRect) { Change(m_uvRect, uvRect); }

    Texture* mainTexture() const override { return texture(); }

protected:
    void BuildMesh(GraphicMesh& mesh) override;

private:
    Ref<Texture> m_texture;
    Rect m_uvRect{0, 0, 1, 1};
};

}  // namespace Engine
