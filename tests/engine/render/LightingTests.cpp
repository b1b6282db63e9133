/*
 * Checks that a sprite is lit by the probe nearest to it and that the ambient light is added to
 * every one. The shader takes values 0, 9 and 18 of the probe's 27, the first of nine for each of
 * red, green and blue, so the pixels show plain probe colours.
 */
#include "engine/base/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Lightmapping.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "support/Testing.h"

namespace {

using namespace Engine;

/// The light of the probe's constant term, plus the ambient light.
constexpr const char* ProbeShader = R"(uniform float _ProbeSH[27];
uniform vec4 _AmbientLight;
#vertex
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
}
#fragment
out vec4 fragColor;
void main() {
    fragColor = vec4(vec3(_ProbeSH[0], _ProbeSH[9], _ProbeSH[18]) * 0.282095 + _AmbientLight.rgb, 1.0);
}
)";

// A sprite 100 pixels wide makes a square one unit across, enough to fill half of the view.
void Square(const Ref<Material>& material, Vector3 position) {
    SceneObject& object = SceneObject::Create("square");
    object.transform().SetPosition(position);
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = New<Sprite>(New<Texture>(Picture::Filled(100, 100, {255, 255, 255, 255})));
    sprite.SetSharedMaterial(material);
}

ProbeCoefficients Ambient(Color color) {
    ProbeCoefficients probe;
    probe.AddAmbientLight(color);
    return probe;
}

TEST(BakedLighting, EachObjectIsLitByTheNearestProbeAndEveryOneByTheAmbientLight) {
    Screen::Resize(64, 32);
    Camera& camera = SceneObject::Create("camera").AddComponent<Camera>();
    camera.transform().SetPosition({0, 0, -10});
    camera.orthographic = true;
    // The view is one unit high and, on a 64 by 32 screen, two wide, so the squares at -0.5 and
    // 0.5 fill it.
    camera.orthographicSize = 0.5f;
    const Ref<Material> material = New<Material>(New<Shader>(ProbeShader));
    material->blend = BlendMode::Opaque;
    Square(material, {-0.5f, 0, 0});
    Square(material, {0.5f, 0, 0});
    const Ref<LightProbes> probes = New<LightProbes>();
    // The nearest probes are 0.1 away from each square; the blue one at x 3 must reach neither.
    probes->positions = {{-0.6f, 0, 0}, {3, 0, 0}, {0.4f, 0, 0}};
    probes->SetBakedProbes(
        {Ambient(Color{0.8f, 0, 0, 1}), Ambient(Color{0, 0, 0.8f, 1}), Ambient(Color{0, 0.6f, 0, 1})});
    BakedLighting::SetLightProbes(probes);
    RenderSettings::SetAmbientLight(Color{0, 0, 0.2f, 1});

    const Picture screen = Display::ReadPixels();
    // Red is 0.8 * 255 = 204 and the ambient blue 0.2 * 255 = 51; the other square has green 0.6 *
    // 255 = 153.
    EXPECT_EQ(screen.At(16, 16), (Color32{204, 0, 51, 255}));
    EXPECT_EQ(screen.At(48, 16), (Color32{0, 153, 51, 255}));
    // The number of baked probes has to match the three positions, so an empty list is refused.
    EXPECT_THROW(probes->SetBakedProbes({}), Error);
}

}  // namespace
