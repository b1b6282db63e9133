#pragma once

#include "engine/assets/Texture.h"

namespace Engine {

/// A texture that is drawn into. It takes memory on the device, with a depth and stencil buffer, from the first
/// time that happens.
class RenderTexture final : public Texture {
public:
    static void Describe(TypeBuilder<RenderTexture>& type);

    /// One of that size that nobody else holds, from a pool; it goes back with `ReleaseTemporary`.
    static Ref<RenderTexture> GetTemporary(int width, int height, TextureFilter filter = TextureFilter::Bilinear);
    static void ReleaseTemporary(const Ref<RenderTexture>& texture);

    RenderTexture() : RenderTexture(1, 1) {}
    RenderTexture(int width, int height);

    /// Another size loses the pixels.
    void Resize(int width, int height);

    /// Fetches the pixels from the device. Without a window, the screen is drawn first, since nothing else would
    /// draw into the texture. Lua gets them as a new texture.
    Picture ReadPixels();
};

}  // namespace Engine
