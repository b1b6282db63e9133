/*
 * A renderer that draws one tinted sprite, mirrored if asked.
 */
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// Shows a sprite in the world.
class SpriteRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<SpriteRenderer>& type);

    void Submit(RenderQueue& queue) override;

    Ref<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

private:
    // Outlives `Submit`, because the queue needs the list unchanged until the camera has drawn.
    DrawList m_quad;
};

}  // namespace Engine
