#pragma once

#include "engine/assets/Material.h"
#include "engine/world/Component.h"

/// Gives the image on its object a copy of a scrolling-texture material of its own, set to scroll at `speed`.
class UIScrollUV : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIScrollUV>& type);

    Engine::Ref<Engine::Material> material;
    float startOffset = 0;
    bool randomStartOffset = false;
    float speed = 1;
    bool horizontal = false;
    /// The copy that the image draws with.
    Engine::Ref<Engine::Material> _mat;

protected:
    void Start() override;
};
