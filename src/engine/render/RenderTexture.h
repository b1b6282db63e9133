#pragma once

#include "engine/assets/Texture.h"

namespace Engine {

/// How a render texture keeps its colours.
enum class RenderTextureFormat {
    /// A byte a channel.
    ARGB32,
    /// A half-precision float a channel, for values beyond 0 to 1. Read back, they are clamped.
    ARGBHalf,
};

/// What a render texture is made as.
struct RenderTextureDescriptor {
    static void Describe(TypeBuilder<RenderTextureDescriptor>& type);

    bool operator==(const RenderTextureDescriptor&) const = default;

    int width = 1;
    int height = 1;
    RenderTextureFormat format = RenderTextureFormat::ARGB32;
    /// 0 leaves out the depth and stencil buffer; any other number gives 24 bits of depth and 8 of stencil.
    int depthBufferBits = 24;
};

/// A texture that is drawn into. It takes memory on the device from the first time that happens.
class RenderTexture final : public Texture {
public:
    static void Describe(TypeBuilder<RenderTexture>& type);

    /// One made as described that nobody else holds, from a pool; it goes back with `ReleaseTemporary`. A size
    /// below 1 is 1.
    static Ref<RenderTexture> GetTemporary(RenderTextureDescriptor descriptor,
                                           TextureFilter filter = TextureFilter::Bilinear);
    /// Only a texture that `GetTemporary` handed out goes back, and only once: one that its owner still draws into
    /// must never reach somebody else.
    static void ReleaseTemporary(const Ref<RenderTexture>& texture);

    RenderTexture() : RenderTexture(1, 1) {}
    RenderTexture(int width, int height) : RenderTexture(RenderTextureDescriptor{.width = width, .height = height}) {}
    explicit RenderTexture(const RenderTextureDescriptor& descriptor);

    /// Another size loses the pixels.
    void Resize(int width, int height);
    RenderTextureDescriptor descriptor() const { return {width(), height(), m_format, m_depthBufferBits}; }
    RenderTextureFormat format() const { return m_format; }
    int depthBufferBits() const { return m_depthBufferBits; }

    /// Fetches the pixels from the device. Without a window, the screen is drawn first, since nothing else would
    /// draw into the texture.
    Picture ReadPixels();

private:
    RenderTextureFormat m_format;
    int m_depthBufferBits;
    bool m_lent = false;
};

}  // namespace Engine
