#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace XFramework::UI {

/// The two stencil materials of hole masks, made once from the default UI material and shared. A mask graphic drawn
/// before an overlay graphic leaves a see-through hole in it.
class HoleMaterail {
public:
    /// Marks the stencil where it covers, and draws no colour.
    static Engine::Material& defaultMaskMaterial();
    /// Draws only where no mask has marked the stencil.
    static Engine::Material& defaultUIMaterial();
};

/// An overlay image, with a hole wherever a mask image was drawn before it.
class HoleImage : public Engine::Image {
public:
    Engine::Material& defaultMaterial() const override { return HoleMaterail::defaultUIMaterial(); }
};

class HoleRawImage : public Engine::RawImage {
public:
    Engine::Material& defaultMaterial() const override { return HoleMaterail::defaultUIMaterial(); }
};

/// Cuts its shape out of the hole images drawn after it, and is not seen itself.
class HoleMaskImage : public Engine::Image {
public:
    Engine::Material& defaultMaterial() const override { return HoleMaterail::defaultMaskMaterial(); }
};

class HoleMaskRawImage : public Engine::RawImage {
public:
    Engine::Material& defaultMaterial() const override { return HoleMaterail::defaultMaskMaterial(); }
};

}  // namespace XFramework::UI
