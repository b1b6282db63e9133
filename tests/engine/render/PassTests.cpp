/*
 * Renders a frame with a pass between a camera's opaque and transparent sprites, then compares the
 * screen with what the pass copied. The feature gives its pass the camera's colour target, and the
 * pass records its copies in a command buffer that the context runs. Reading the screen draws the
 * frame, so it has to come before the copy is read through the feature.
 */
#include "engine/base/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Display.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "support/Testing.h"

namespace {

using namespace Engine;

/// Copies what its camera has drawn so far.
class Grab final : public RenderPass {
public:
    Grab() : RenderPass(PassEvent::AfterOpaques) {}

    void Execute(RenderContext& context, const RenderingData&) override {
        CommandBuffer commands("grab");
        // The copy takes a detour through a texture of half the size, which also exercises the
        // temporary textures. It is given back after the second blit has been recorded, since that
        // blit still reads it.
        const Ref<RenderTexture> half = commands.GetTemporary({.width = 16, .height = 32});
        commands.Blit(Ref<Texture>(from), half);
        commands.Blit(half, into);
        commands.ReleaseTemporary(half);
        commands.SetGlobalTexture("_Grabbed", into);
        context.Execute(commands);
    }

    RenderTexture* from = nullptr;
    Ref<RenderTexture> into = New<RenderTexture>(32, 64);
};

class GrabFeature final : public RenderFeature {
public:
    void Create() override { ++created; }
    void AddRenderPasses(PassQueue& queue, const RenderingData&) override {
        pass.from = &queue.colorTarget();
        queue.Enqueue(pass);
    }

    Grab pass;
    int created = 0;
};

SpriteRenderer& Square(Vector3 position, Color color, BlendMode blend) {
    SceneObject& object = SceneObject::Create("square");
    object.transform().SetPosition(position);
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = New<Sprite>(New<Texture>(Picture::Filled(100, 100, {255, 255, 255, 255})));
    sprite.color = color;
    const Ref<Material> material = New<Material>();
    material->blend = blend;
    sprite.SetSharedMaterial(material);
    return sprite;
}

TEST(RenderPasses, APassAfterOpaqueThingsCopiesTheCamerasViewportBeforeTheRestIsDrawn) {
    Screen::Resize(64, 64);
    Camera& camera = Testing::OrthographicCamera(1);
    camera.backgroundColor = Color{0, 0, 1, 1};
    // Half of 64 columns gives a viewport of 32 by 64 pixels, the size of the pass's texture, with
    // its middle at column 16.
    camera.viewport = {0, 0, 0.5f, 1};
    const Ref<GrabFeature> feature = New<GrabFeature>();
    camera.features.push_back(feature);
    Square({0, 0.5f, 0}, Color{1, 0, 0, 1}, BlendMode::Opaque);
    Square({0, -0.5f, 0}, Color{0, 1, 0, 1}, BlendMode::Alpha);

    // Two world units cover 64 rows, so row 48 lies at height (48 - 32) / 32 = 0.5, inside the red
    // square, and row 8 at -0.75, inside the green one.
    const Picture screen = Display::ReadPixels();
    EXPECT_EQ(screen.At(16, 48), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(screen.At(16, 8), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(screen.At(48, 8), (Color32{0, 0, 0, 255}));  // outside the viewport

    const Picture grabbed = feature->pass.into->ReadPixels();
    EXPECT_EQ(grabbed.At(16, 48), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(grabbed.At(16, 8), (Color32{0, 0, 255, 255}));  // the transparent square came after the pass
    EXPECT_EQ(ShaderValues::global().GetTexture("_Grabbed"), feature->pass.into.Get());
    EXPECT_EQ(feature->created, 1);
}

}  // namespace
