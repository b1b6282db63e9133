/*
 * Draws sheets, sprites and cameras on a 64 by 64 screen without a window and compares single
 * pixels. A test fills sheets from Overlay, and Display::ReadPixels then draws the scene and
 * returns the picture, so a change to a sheet, material or texture shows at the next read. Sheets
 * with a higher sorting order lie on top. Each test spells out the blending, masking or clipping
 * its pixels depend on.
 */
#include "engine/base/Screen.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Display.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sheet.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "support/Testing.h"

namespace {

using namespace Engine;

constexpr Color32 Black{0, 0, 0, 255}, Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255},
    White{255, 255, 255, 255};

/// Draws sheets over a small screen, with no window, and reads back what they made.
class Drawing : public testing::Test {
protected:
    Drawing() { Screen::Resize(64, 64); }

    /// An overlay sheet, whose vertices are screen pixels.
    Sheet& Overlay(int sortingOrder = 0) {
        // Each sheet has its own allocation, so the reference returned here stays good when the
        // list grows. The fixture owns the sheets until the test ends.
        Sheet& sheet = *m_sheets.emplace_back(std::make_unique<Sheet>());
        sheet.sortingOrder = sortingOrder;
        sheet.SetShown(true);
        return sheet;
    }

    static Ref<Material> WithBlend(BlendMode blend) {
        const Ref<Material> material = New<Material>();
        material->blend = blend;
        return material;
    }

    static Color32 At(const Picture& picture, int x, int y) { return picture.At(x, y); }

    // Allows each colour channel to be off by 2 for rounding, and leaves alpha out, which is why
    // expected colours may omit it.
    static void Near(Color32 actual, Color32 expected) {
        // The bytes are widened to int before the subtraction, so a - b can be negative and does
        // not wrap.
        const auto close = [](uint8_t a, uint8_t b) { return std::abs(a - b) <= 2; };
        EXPECT_TRUE(close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
            << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << " instead of " << int(expected.r) << ","
            << int(expected.g) << "," << int(expected.b);
    }

    const Rect whole{0, 0, 64, 64};
    const Rect allUV{0, 0, 1, 1};

private:
    std::vector<std::unique_ptr<Sheet>> m_sheets;
};

TEST_F(Drawing, ATexturedQuadShowsItsPixelsAndTakesChangedRegionsLater) {
    Picture picture = Picture::Filled(2, 2, Red);
    picture.At(1, 0) = Green;
    picture.At(0, 1) = Blue;
    picture.At(1, 1) = White;
    const Ref<Texture> texture = New<Texture>(picture);
    // Point filtering keeps the four texels apart. The quad spans 16 to 48, so each texel covers
    // 16 pixels and the colours change at 32: x 20 falls in the left column, x 44 in the right.
    texture->filter = TextureFilter::Point;
    Overlay().AddRect({.texture = texture.Get()}, {16, 16, 32, 32}, allUV, White);

    Picture screen = Display::ReadPixels();
    Near(At(screen, 20, 20), Red);
    Near(At(screen, 44, 20), Green);
    Near(At(screen, 20, 44), Blue);
    Near(At(screen, 44, 44), White);
    Near(At(screen, 8, 8), Black);
    Near(At(screen, 50, 8), Black);
    EXPECT_EQ(Display::drawCalls(), 1);

    // An atlas that adds a picture sends only that rectangle; the rest stays as it was sent.
    texture->EditPicture().At(1, 1) = Red;
    // This edit lies outside the region sent below, so the pixel at (20, 20) has to stay red.
    texture->EditPicture().At(0, 0) = Green;
    texture->ApplyRegion(1, 1, 1, 1);
    screen = Display::ReadPixels();
    Near(At(screen, 44, 44), Red);
    Near(At(screen, 20, 20), Red);
}

TEST_F(Drawing, BlendModesMixWithWhatIsThere) {
    struct Case {
        BlendMode blend;
        Color32 expected;
    };
    // Blue with alpha 128, about one half, goes over red. Alpha keeps 127 of the red and adds 128
    // of blue; Additive keeps all the red; Premultiplied adds blue unscaled, so it reaches 255;
    // Multiply leaves black, as the two share no channel.
    const Case cases[] = {{BlendMode::Opaque, {0, 0, 255}},
                          {BlendMode::Alpha, {127, 0, 128}},
                          {BlendMode::Additive, {255, 0, 128}},
                          {BlendMode::Premultiplied, {127, 0, 255}},
                          {BlendMode::Multiply, {0, 0, 0}}};
    Sheet& below = Overlay(0);
    below.AddRect({.material = WithBlend(BlendMode::Opaque).Get()}, whole, allUV, Red);
    Sheet& above = Overlay(1);
    for (const Case& test : cases) {
        const Ref<Material> material = WithBlend(test.blend);
        // The sheet is used again in each round, and without this the quads of earlier modes would
        // be drawn under the new one.
        above.Clear();
        above.AddRect({.material = material.Get()}, whole, allUV, {0, 0, 255, 128});
        SCOPED_TRACE(static_cast<int>(test.blend));
        Near(At(Display::ReadPixels(), 32, 32), test.expected);
    }
}

TEST_F(Drawing, AStencilMaskCutsAHoleThatOnlyMaskedDrawingRespects) {
    // Writes 1 into the stencil wherever its quad is drawn, whatever was there before.
    const Ref<Material> mask = Material::defaultUI().WithStencil(
        {.reference = 1, .test = StencilTest::Always, .operation = StencilOperation::Replace}, 0);
    // Draws only where the stencil is not 1, and with a write mask of 0 leaves the stencil as it
    // found it.
    const Ref<Material> masked =
        Material::defaultUI().WithStencil({.reference = 1, .test = StencilTest::NotEqual, .writeMask = 0});
    Sheet& sheet = Overlay();
    // The mask has to be added before the drawing that it cuts. It covers 16 to 48 both ways, so
    // (20, 44) is in the hole and (60, 32) is outside.
    sheet.AddRect({.material = mask.Get()}, {16, 16, 32, 32}, allUV, White);
    sheet.AddRect({.material = masked.Get()}, whole, allUV, Green);

    const Picture screen = Display::ReadPixels();
    Near(At(screen, 32, 32), Black);  // the mask itself writes no colour
    Near(At(screen, 20, 44), Black);
    Near(At(screen, 8, 8), Green);
    Near(At(screen, 60, 32), Green);
    // The two quads differ in material, so they cannot share a draw call.
    EXPECT_EQ(Display::drawCalls(), 2);
}

TEST_F(Drawing, AClipRectangleCutsWhatIsDrawnAndSplitsBatches) {
    Sheet& sheet = Overlay();
    // Moves the sheet 32 pixels to the right without turning or scaling it.
    sheet.matrix = Compose({32, 0, 0}, Quaternion(1, 0, 0, 0), Vector3(1));
    // The clip rectangle is in the sheet's own units and moves with the matrix: x from -24 to -8
    // becomes 8 to 24 on the screen. Pixels 9 and 22 are therefore inside, 7 and 25 outside.
    sheet.AddRect({.clip = Rect{-24, 8, 16, 16}}, {-32, 0, 64, 64}, allUV, Blue);
    // This quad has no clip rectangle, so it needs a second batch, and the clip of the first must
    // not carry over to it.
    sheet.AddRect({}, {-32, 56, 64, 8}, allUV, Red);
    ASSERT_EQ(sheet.batches().size(), 2u);

    const Picture screen = Display::ReadPixels();
    Near(At(screen, 9, 9), Blue);
    Near(At(screen, 22, 22), Blue);
    Near(At(screen, 7, 9), Black);
    Near(At(screen, 25, 9), Black);
    Near(At(screen, 9, 25), Black);
    Near(At(screen, 40, 60), Red);
}

/// A camera that draws a sprite into a render texture, which an overlay then shows on the screen.
TEST_F(Drawing, ARenderTextureDrawnByACameraShowsOnTheScreen) {
    const Ref<RenderTexture> target = New<RenderTexture>(16, 16);
    Camera& camera = Testing::OrthographicCamera(1);
    camera.backgroundColor = Color{0, 0, 1, 1};
    camera.targetTexture = target;
    // A second camera draws onto the right half of the screen, after the first.
    Camera& right = SceneObject::Create("right").AddComponent<Camera>();
    right.clear = CameraClear::Color;
    right.backgroundColor = Color{0, 1, 0, 1};
    right.viewport = {0.5f, 0, 0.5f, 1};
    right.order = 1;
    // The camera draws no objects, so its half shows nothing but its background.
    right.cullingMask = 0;

    SpriteRenderer& sprite = SceneObject::Create("sprite").AddComponent<SpriteRenderer>();
    sprite.sprite = New<Sprite>(New<Texture>(Picture::Filled(100, 100, White)));
    sprite.color = Color{1, 0, 0, 1};
    // Stretches the square texture over the left half of the screen. The sprite fills the
    // texture's middle half, which lands on x 8 to 24, so x 16 is red and x 2 is background.
    Overlay().AddRect({.texture = target.Get()}, {0, 0, 32, 64}, allUV, White);

    const Picture screen = Display::ReadPixels();
    Near(At(screen, 16, 32), Red);    // the sprite, one unit wide, fills the middle half of the texture
    Near(At(screen, 2, 32), Blue);    // the texture's background
    Near(At(screen, 48, 32), Green);  // the second camera's half
    Near(At(target->ReadPixels(), 1, 1), Blue);
}

TEST_F(Drawing, ShadersComeFromTextWithKeywordsAsDefinesAndABrokenOneDrawsNothing) {
    // What stands before the first #vertex is shared, so the fragment stage can use _Tint. The
    // second pass would paint white; the blue read below shows that a sheet is drawn with the
    // first pass alone.
    const Ref<Shader> shader = New<Shader>(R"(uniform vec4 _Tint;
#vertex
void main() { gl_Position = _ObjectToClip * vec4(in_position, 1.0); }
#fragment
out vec4 color;
void main() {
#ifdef SOLID
    color = vec4(0.0, 1.0, 0.0, 1.0);
#else
    color = _Tint;
#endif
}
#pass
#vertex
void main() { gl_Position = _ObjectToClip * vec4(in_position, 1.0); }
#fragment
out vec4 color;
void main() { color = vec4(1.0); }
)");
    const Ref<Material> material = New<Material>(shader);
    material->SetColor("_Tint", Color{0, 0, 1, 1});
    Overlay().AddRect({.material = material.Get()}, whole, allUV, White);
    Near(At(Display::ReadPixels(), 32, 32), Blue);
    // Setting the keyword defines SOLID in the shader text, so the same material switches from its
    // tint to the fixed green.
    material->SetKeyword("SOLID", true);
    Near(At(Display::ReadPixels(), 32, 32), Green);

    const Ref<Material> broken =
        New<Material>(New<Shader>("#vertex\nvoid main() { nonsense; }\n#fragment\nvoid main() {}\n"));
    broken->SetName("broken");
    // The broken quad lies over the green one, so green in the picture means that it drew nothing.
    Overlay(1).AddRect({.material = broken.Get()}, whole, allUV, White);
    Near(At(Display::ReadPixels(), 32, 32), Green);
    // The second read draws the broken material once more, which lets the count below show that
    // the error is not repeated.
    Near(At(Display::ReadPixels(), 32, 32), Green);
    const std::vector<std::string> errors = Testing::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);  // once, not in every frame
    EXPECT_THAT(errors[0], testing::HasSubstr("vertex stage does not compile"));
}

TEST_F(Drawing, WithoutAWindowTheScreenIsDrawnWhenSomethingReadsIt) {
    Overlay().AddRect({}, whole, allUV, Red);
    // No window presents these frames, so the read after them has to bring about the drawing
    // itself.
    Testing::StepFrames(3);
    Near(At(Display::ReadPixels(), 1, 1), Red);
}

}  // namespace
