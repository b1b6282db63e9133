#pragma once

#include <memory>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/DeviceCopy.h"
#include "engine/assets/Picture.h"
#include "engine/base/Math.h"

namespace Engine {

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Repeat, Clamp };

/// A picture that can be drawn. Pixel (0, 0) and texture coordinate (0, 0) are its bottom left corner.
class Texture : public Asset {
public:
    static void Describe(TypeBuilder<Texture>& type);

    /// From the bytes of a PNG or JPEG file.
    static Ref<Texture> Decode(std::string_view bytes);
    /// What is sampled where no texture is set.
    static Texture& white();

    /// All transparent.
    Texture(int width, int height);
    explicit Texture(Picture picture);

    int width() const { return m_picture.width; }
    int height() const { return m_picture.height; }
    Vector2 size() const { return {width(), height()}; }

    /// False for a texture whose pixels exist only on the graphics device; reading or writing those throws.
    bool isReadable() const { return !m_picture.pixels.empty(); }
    const Picture& picture() const;
    /// What is written shows after `Apply`. The size is changed only by `SetPicture`.
    Picture& EditPicture();
    void SetPicture(Picture picture);

    /// Outside the picture it gives the nearest pixel.
    Color GetPixel(int x, int y) const;
    /// Outside the picture it does nothing.
    void SetPixel(int x, int y, Color color);

    /// Has the pixels sent to the device before the texture is next drawn.
    void Apply() { ApplyRegion(0, 0, width(), height()); }
    /// Has only these pixels sent again, as an atlas does when it adds a picture. Parts outside the texture are left
    /// out.
    void ApplyRegion(int x, int y, int width, int height);
    uint32_t version() const { return m_version; }

    /// A rectangle of pixels: x, y, width and height.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
    };
    /// What has changed since the device last took the changes, and forgets it.
    Region TakeChangedRegion() const { return std::exchange(m_changed, {}); }

    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    mutable std::unique_ptr<DeviceCopy> deviceCopy;

protected:
    Texture() = default;
    /// Gives the texture a size, and no pixels of its own.
    void SetDeviceSize(int width, int height);
    void End() override;

private:
    Picture m_picture;
    uint32_t m_version = 1;
    mutable Region m_changed;
};

}  // namespace Engine
