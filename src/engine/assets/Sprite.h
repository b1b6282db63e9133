#pragma once

#include <vector>

#include "engine/assets/Texture.h"

namespace Engine {

/// A rectangle of a texture, as images and sprite renderers show it.
class Sprite final : public Asset {
public:
    static void Describe(TypeBuilder<Sprite>& type);

    Sprite() = default;
    /// Of the whole texture.
    explicit Sprite(Ref<Texture> texture) : texture(std::move(texture)) {}
    Sprite(Ref<Texture> texture, Rect rect) : texture(std::move(texture)), m_rect(rect) {}

    /// In pixels from the texture's bottom left. Until it is set, it is the whole texture.
    Rect rect() const;
    void SetRect(Rect rect) { m_rect = rect; }
    bool hasBorder() const { return border != Vector4(0); }

    /// The texture coordinates of the whole sprite, and of the part inside its border.
    Rect outerUV() const { return ToUV(rect()); }
    Rect innerUV() const;
    /// The rectangle in world units, with the pivot as its origin.
    Rect bounds() const;

    Ref<Texture> texture;
    /// A fraction of the rectangle.
    Vector2 pivot{0.5f};
    /// The edges that keep their size when the sprite is stretched, in pixels: left, bottom, right, top.
    Vector4 border;
    float pixelsPerUnit = 100;

private:
    Rect ToUV(const Rect& pixels) const;

    Rect m_rect;
};

/// Sprites that are found by name. Those that share a texture are drawn together.
class Atlas final : public Asset {
public:
    static void Describe(TypeBuilder<Atlas>& type);

    /// Null when there is none of that name.
    Sprite* GetSprite(std::string_view name) const;

    std::vector<Ref<Sprite>> sprites;
};

}  // namespace Engine
