#pragma once

#include "engine/assets/Texture.h"

namespace Engine {

/// A texture that is drawn into. It takes memory on the device from the first time that happens, and has a depth and
/// stencil buffer only once something needs one.
class RenderTexture final : public Texture {
public:
    static void Describe(TypeBuilder<RenderTexture>& type);

    RenderTexture() : RenderTexture(1, 1) {}
    RenderTexture(int width, int height);

    /// Another size loses the pixels.
    void Resize(int width, int height);

    /// Fetches the pixels from the device.
    Picture ReadPixels();
};

}  // namespace Engine
