/*
 * Compares the blur that a camera publishes with the same blur worked out on the CPU. A scene
 * draws a thin bright line and hands back both the screen and the blurred texture, and the model
 * runs on that very screen, so how the line was drawn does not matter. The model borrows the
 * pass's own weights, which is why the kernel is checked against fixed numbers separately. The
 * spread must be set before the first draw, because the kernel is made once and kept.
 */
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/base/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "scene/BlurRendererFeature.h"
#include "support/Testing.h"

using namespace Engine;
using testing::ElementsAre;
using testing::FloatNear;

namespace {

std::string BlurShaderText() {
    std::ifstream file(std::string(XF_SAMPLE_FOLDER) + "/bundles/town/Blur.shader");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// A picture in floats, sampled as the device samples a bilinear texture that is clamped at its edges.
struct Image {
    static Image From(const Picture& picture) {
        Image image{picture.width, picture.height, {}};
        for (const Color32& pixel : picture.pixels)
            image.pixels.push_back(Vector4(pixel.r, pixel.g, pixel.b, 0) / 255.f);
        return image;
    }

    Vector4 At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels[static_cast<size_t>(y) * width + x];
    }

    // Pixel centres lie at half coordinates, hence the 0.5 taken off. In a picture 32 wide, u =
    // 0.5 gives 15.5, an even mix of columns 15 and 16. A bare cast would not do in place of
    // floor, as u = 0 gives -0.5, which must go down to -1 and not to 0.
    Vector4 Sample(Vector2 uv) const {
        const Vector2 texel = uv * Vector2(width, height) - 0.5f;
        const Vector2 low = glm::floor(texel), part = texel - low;
        const int x = static_cast<int>(low.x), y = static_cast<int>(low.y);
        const Vector4 bottom = glm::mix(At(x, y), At(x + 1, y), part.x);
        const Vector4 top = glm::mix(At(x, y + 1), At(x + 1, y + 1), part.x);
        return glm::mix(bottom, top, part.y);
    }

    /// A picture of that size, each pixel from its centre; stored a byte a channel, as the device does.
    template <class Shade>
    static Image Drawn(int width, int height, Shade shade) {
        Image image{width, height, {}};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Vector4 value = shade(Vector2((x + 0.5f) / width, (y + 0.5f) / height));
                // Rounding after every draw carries the loss of precision from one blur to the
                // next: 0.25 becomes 63.75, then 64 / 255. The clamp comes first, as a byte holds
                // nothing outside 0 to 1.
                image.pixels.push_back(glm::round(glm::clamp(value, 0.f, 1.f) * 255.f) / 255.f);
            }
        }
        return image;
    }

    int width;
    int height;
    std::vector<Vector4> pixels;
};

/// The whole pass on the CPU: the half-size copy, then two rounds of a horizontal and a vertical blur.
Image ModelOfThePass(const Image& screen, const std::array<float, 10>& weights, float offset) {
    // Ten weights cover nineteen samples: the centre once and each other weight on both sides. The
    // result goes to a new image, so the source stays unchanged while it is read.
    const auto blurAlong = [&](const Image& source, Vector2 step) {
        return Image::Drawn(source.width, source.height, [&](Vector2 uv) {
            Vector4 sum = source.Sample(uv) * weights[0];
            for (int i = 1; i < 10; ++i)
                sum += (source.Sample(uv + step * float(i)) + source.Sample(uv - step * float(i))) * weights[i];
            return sum;
        });
    };
    Image blurred = Image::Drawn(screen.width / 2, screen.height / 2, [&](Vector2 uv) { return screen.Sample(uv); });
    for (int round = 0; round < 2; ++round) {
        // The steps are fractions of the full screen although the image is half its size. With
        // offset 1 and width 65 a step is 1 / 65, about 0.49 of a pixel in the image 32 wide.
        blurred = blurAlong(blurred, {offset / screen.width, 0});
        blurred = blurAlong(blurred, {0, offset / screen.height});
    }
    return blurred;
}

/// A camera over a black screen of odd size, one world unit to a pixel, with the blur feature, looking at a
/// bright upright line two pixels wide and twenty high.
struct LineScene {
    LineScene() {
        Screen::Resize(65, 49);
        camera.backgroundColor = Color::black();
        feature->_shader = New<Shader>(BlurShaderText());
        camera.features.push_back(feature);

        const Ref<Mesh> line = New<Mesh>();
        // With the middle of the screen at 32.5, the sides fall at 31.25 and 33.25, so just the
        // centres of columns 31 and 32 are covered.
        line->SetVertices({{-1.25f, -10, 0}, {-1.25f, 10, 0}, {0.75f, 10, 0}, {0.75f, -10, 0}});
        line->SetTriangles({0, 1, 2, 2, 3, 0});
        MeshRenderer& renderer = lineObject.AddComponent<MeshRenderer>();
        renderer.mesh = line;
        const Ref<Material> material = New<Material>();
        material->blend = BlendMode::Opaque;
        renderer.SetSharedMaterial(material);
    }

    /// The screen as the camera drew it, and the published blur of it.
    std::pair<Picture, Picture> Draw() const {
        // The display is read first, since that draws the frame which publishes the texture.
        // Without a published render texture the second picture is empty.
        Picture screen = Display::ReadPixels();
        auto* blurred = dynamic_cast<RenderTexture*>(ShaderValues::global().GetTexture("_GrabBlurTexture"));
        if (!blurred) return {screen, {}};
        return {std::move(screen), blurred->ReadPixels()};
    }

    ~LineScene() {
        Destroy(camera.sceneObject());
        Destroy(lineObject);
        Testing::StepFrames();
    }

    Camera& camera = Testing::OrthographicCamera(24.5f);
    SceneObject& lineObject = SceneObject::Create("line");
    Ref<BlurRendererFeature> feature = New<BlurRendererFeature>();
};

// The actual picture must have at least as many pixels as the expected one, since the index runs
// over the latter. Alpha is left out.
float LargestDifference(const Image& expected, const Picture& actual) {
    float largest = 0;
    for (size_t i = 0; i < expected.pixels.size(); ++i) {
        const Color32 pixel = actual.pixels[i];
        const Vector4 difference = glm::abs(expected.pixels[i] - Vector4(pixel.r, pixel.g, pixel.b, 0) / 255.f);
        largest = std::max({largest, difference.x, difference.y, difference.z});
    }
    return largest;
}

TEST(BlurredScreenGrab, TheBlurOfABrightLineMatchesAModelOfTheWholePass) {
    struct Case {
        float blur;
        float offset;
        /// The model's brightest pixel: it tells a blur from a mere copy.
        float brightestBelow;
    };
    // A spread of 0 leaves the picture unblurred, so its limit of 1.01 lies above the greatest
    // possible value and cannot fail.
    for (const Case& given : {Case{100, 1, 0.8f}, Case{300, 2.5f, 0.5f}, Case{0, 1, 1.01f}}) {
        SCOPED_TRACE(testing::Message() << "blur " << given.blur << ", offset " << given.offset);
        LineScene scene;
        scene.feature->_blur = given.blur;
        scene.feature->_offset = given.offset;
        const auto [screen, blurred] = scene.Draw();
        ASSERT_EQ(blurred.width, 32);  // the floor of half of 65 by 49
        ASSERT_EQ(blurred.height, 24);
        EXPECT_EQ(screen.At(31, 24), (Color32{255, 255, 255, 255}));
        EXPECT_EQ(screen.At(33, 24), (Color32{0, 0, 0, 255}));
        EXPECT_EQ(screen.At(31, 40), (Color32{0, 0, 0, 255}));

        const Image expected = ModelOfThePass(Image::From(screen), scene.feature->pass()->weights(), given.offset);
        EXPECT_LT(std::ranges::max_element(expected.pixels, {}, [](const Vector4& v) { return v.x; })->x,
                  given.brightestBelow);
        EXPECT_LE(LargestDifference(expected, blurred), 2 / 255.f);
    }
}

TEST(BlurredScreenGrab, ANewStepReachesTheNextFrameWhileANewSpreadLeavesTheKernelAsItWas) {
    LineScene scene;
    scene.Draw();
    const std::array<float, 10> first = scene.feature->pass()->weights();
    scene.feature->_blur = 0;
    scene.feature->_offset = 3;
    const auto [screen, blurred] = scene.Draw();
    // The pass reports the new spread, yet its weights stay; the model below therefore takes the
    // old kernel with the new step of 3.
    EXPECT_EQ(scene.feature->pass()->blur(), 0);
    EXPECT_EQ(scene.feature->pass()->weights(), first);
    EXPECT_LE(LargestDifference(ModelOfThePass(Image::From(screen), first, 3), blurred), 2 / 255.f);
}

TEST(BlurredScreenGrab, TheKernelIsMadeOnceFromTheFirstSpreadAndNoSpreadLeavesThePictureAlone) {
    const Ref<BlurRendererFeature> feature = New<BlurRendererFeature>();
    feature->_shader = New<Shader>(BlurShaderText());
    feature->Create();
    GrabBluredTextureRendererPass* pass = feature->pass();
    ASSERT_NE(pass, nullptr);
    EXPECT_THAT(std::vector(pass->weights().begin(), pass->weights().begin() + 4),
                ElementsAre(FloatNear(0.3158f, 1e-4f), FloatNear(0.2117f, 1e-4f), FloatNear(0.0951f, 1e-4f),
                            FloatNear(0.0286f, 1e-4f)));
    // Each weight but the first is used on both sides and counts twice. The four above make 0.3158
    // + 2 * 0.3354 = 0.9866, which leaves 0.0134 for the other six.
    float sum = pass->weights()[0];
    for (size_t i = 1; i < 10; ++i) sum += 2 * pass->weights()[i];
    EXPECT_FLOAT_EQ(sum, 1);

    const std::array<float, 10> first = pass->weights();
    feature->_blur = 0;
    feature->Create();
    EXPECT_EQ(feature->pass(), pass);
    EXPECT_EQ(pass->weights(), first);
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("Create Blur Renderer Feature.", "Create Blur Renderer Feature."));

    // Zero, negative zero, a tiny spread and a NaN must all end in the kernel that returns the
    // centre sample alone, never in NaN weights.
    for (const float blur : {0.f, 1e-3f, -0.f, std::nanf("")}) {
        pass->SetParams(1, blur);
        pass->UpdateWeights();
        EXPECT_THAT(pass->weights(), ElementsAre(1, 0, 0, 0, 0, 0, 0, 0, 0, 0)) << blur;
    }
}

TEST(BlurredScreenGrab, AFeatureWithoutAShaderSaysSoAndAddsNoPass) {
    LineScene scene;
    scene.feature->_shader = nullptr;
    // Reading the display draws a frame, which is enough for the feature to be set up and to
    // report the lack.
    Display::ReadPixels();
    EXPECT_EQ(scene.feature->pass(), nullptr);
    EXPECT_THAT(Testing::TakeErrors(), testing::Contains(testing::HasSubstr("has no shader")));
}

}  // namespace
