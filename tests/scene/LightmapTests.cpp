/*
 * Checks how baked lightmaps get from their owners to the renderers. LightmapManager hands out
 * slots, and a flush writes them to BakedLighting, whose list the renderers index.
 * LevelLightmapData fills the slots from the scenario being switched to, and PrefabLightmapData
 * does so from a template. The registry tests use named textures and no drawing, while the
 * Scenarios fixture draws a small surface and compares its centre pixel. The list in BakedLighting
 * is global state, so tests that depend on its content set it first or switch a scenario.
 */
#include <cmath>
#include <fstream>

#include "engine/base/Screen.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderSettings.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "scene/LevelLightmapData.h"
#include "scene/LightmapManager.h"
#include "scene/PrefabLightmapData.h"
#include "support/Testing.h"

using namespace Engine;
using testing::ElementsAre;
using XFramework::LevelLightmapData;
using XFramework::LightingScenarioData;
using XFramework::LightmapManager;
using XFramework::PrefabLightmapData;
using XFramework::RendererInfo;

namespace {

Ref<Texture> Plain(Color32 color = {255, 255, 255, 255}) { return New<Texture>(Picture::Filled(2, 2, color)); }

/// The colour textures of the registry's slots, with "-" for a freed one.
std::vector<std::string> Slots(const LightmapManager& registry) {
    // One index reads both lightmaps and lightmapsRemoved, so the two lists have to stay equally
    // long.
    std::vector<std::string> slots;
    for (size_t slot = 0; slot < registry.lightmaps.size(); ++slot) {
        slots.push_back(registry.lightmapsRemoved[slot] ? "-" : registry.lightmaps[slot].color->name());
    }
    return slots;
}

// The name is what Slots prints, so textures that look the same can be told apart in a failed
// comparison.
Ref<Texture> Named(const std::string& name) {
    Ref<Texture> texture = Plain();
    texture->SetName(name);
    return texture;
}

// The slots begin as a, b, c, d. Removing d shortens the list to three, while b and a leave freed
// slots because c still stands behind them at index 2. The next additions then fill 0 and 1, and
// only after that does the list grow again, to index 3.
TEST(LightmapRegistry, FreedSlotsAreReusedLowestFirstWithOnlyTheNewOwnersTextures) {
    LightmapManager& registry = SceneObject::Create("lighting").AddComponent<LightmapManager>();
    EXPECT_EQ(LightmapManager::Instance(), &registry);
    const Ref<Texture> a = Named("a"), b = Named("b"), c = Named("c"), d = Named("d"), e = Named("e");
    const Ref<Texture> direction = Named("direction"), shadow = Named("shadow");
    // Only this texture comes with a direction and a shadow mask, so that the reuse of slot 0
    // further down can show that neither is left for the next owner.
    EXPECT_EQ(registry.AddLightmap(a, direction, shadow), 0);
    EXPECT_EQ(registry.AddLightmap(b, nullptr, nullptr), 1);
    EXPECT_EQ(registry.AddLightmap(c, nullptr, nullptr), 2);
    EXPECT_EQ(registry.AddLightmap(d, nullptr, nullptr), 3);

    registry.RemoveLightmap(d);  // the last slot goes
    registry.RemoveLightmap(b);
    registry.RemoveLightmap(a);  // the others stay as freed slots
    // Removing null or a texture that was never registered changes nothing and does not throw.
    registry.RemoveLightmap(nullptr);
    registry.RemoveLightmap(Named("never added"));
    EXPECT_THAT(Slots(registry), ElementsAre("-", "-", "c"));

    EXPECT_EQ(registry.AddLightmap(e, nullptr, nullptr), 0);
    EXPECT_EQ(registry.lightmaps[0].direction, nullptr);
    EXPECT_EQ(registry.lightmaps[0].shadowMask, nullptr);
    // Being registered earlier gives no claim to the old slot: a was at 0 and now gets 1, the
    // lowest one free.
    EXPECT_EQ(registry.AddLightmap(a, nullptr, nullptr), 1);
    EXPECT_EQ(registry.AddLightmap(b, nullptr, nullptr), 3);
    EXPECT_THAT(Slots(registry), ElementsAre("e", "a", "c", "b"));
}

TEST(LightmapRegistry, AKnownColourTextureKeepsItsSlotAndTakesOnlyTexturesThatAreGivenAndNew) {
    LightmapManager& registry = SceneObject::Create("lighting").AddComponent<LightmapManager>();
    const Ref<Texture> color = Named("color"), direction = Named("direction"), shadow = Named("shadow");
    EXPECT_EQ(registry.AddLightmap(color, direction, nullptr), 0);
    // The flush clears the dirty flag, so the checks below see only what the later calls do to it.
    registry.FlushLightmaps(false);
    EXPECT_FALSE(registry.dirty);

    // A null direction means "not given" and does not erase the stored one. Passing the stored
    // direction again is no change either, so nothing needs to be flushed.
    EXPECT_EQ(registry.AddLightmap(color, nullptr, nullptr), 0);
    EXPECT_EQ(registry.AddLightmap(color, direction, nullptr), 0);
    EXPECT_FALSE(registry.dirty);
    EXPECT_EQ(registry.lightmaps[0].direction, direction);

    // The shadow mask is new, which marks the registry dirty, while the direction from the first
    // call stays in the entry.
    EXPECT_EQ(registry.AddLightmap(color, nullptr, shadow), 0);
    EXPECT_TRUE(registry.dirty);
    EXPECT_EQ(registry.lightmaps[0], (LightmapData{color, direction, shadow}));
    // The colour texture identifies a slot, so an entry without one is refused even when the other
    // two textures are given.
    EXPECT_THROW(registry.AddLightmap(nullptr, direction, shadow), Error);
}

TEST(LightmapRegistry, FlushingWritesTheSlotsOnlyWhenChangedOrForcedAndNeverAnEmptyList) {
    const std::vector<LightmapData> before{{Named("before")}};
    BakedLighting::SetLightmaps(before);
    LightmapManager& registry = SceneObject::Create("lighting").AddComponent<LightmapManager>();
    // The registry holds no slots yet, so even a forced flush leaves the list of somebody else in
    // place.
    registry.FlushLightmaps(true);
    EXPECT_EQ(BakedLighting::lightmaps(), before);

    const Ref<Texture> a = Named("a"), b = Named("b");
    registry.AddLightmap(a, nullptr, nullptr);
    registry.AddLightmap(b, nullptr, nullptr);
    registry.RemoveLightmap(a);
    registry.FlushLightmaps(false);
    // A freed slot is written too, so that the slots after it keep their indices.
    EXPECT_EQ(BakedLighting::lightmaps(), (std::vector<LightmapData>{{a}, {b}}));

    // The list is replaced behind the registry's back. The registry is no longer dirty after its
    // flush, so an unforced flush does not notice, and only the forced one writes its two slots
    // again.
    BakedLighting::SetLightmaps(before);
    registry.FlushLightmaps(false);
    EXPECT_EQ(BakedLighting::lightmaps(), before);
    registry.FlushLightmaps(true);
    EXPECT_EQ(BakedLighting::lightmaps().size(), 2U);
}

TEST(LightmapRegistry, ClearingForgetsFreedSlotsAsWellAndDestructionClears) {
    SceneObject& object = SceneObject::Create("lighting");
    LightmapManager& registry = object.AddComponent<LightmapManager>();
    const Ref<Texture> a = Named("a"), b = Named("b"), c = Named("c");
    registry.AddLightmap(a, nullptr, nullptr);
    registry.AddLightmap(b, nullptr, nullptr);
    // With b behind it, a leaves a freed slot, which gives ClearLightmaps a flag to forget.
    registry.RemoveLightmap(a);
    registry.ClearLightmaps();
    EXPECT_TRUE(registry.lightmapsRemoved.empty());
    // With a freed flag left behind, the new texture would take a slot that no longer exists.
    EXPECT_EQ(registry.AddLightmap(c, nullptr, nullptr), 0);
    // The registry no longer knows a after clearing, so it is added as a new texture behind c.
    EXPECT_EQ(registry.AddLightmap(a, nullptr, nullptr), 1);
    EXPECT_THAT(Slots(registry), ElementsAre("c", "a"));

    Engine::Destroy(object);
    Testing::StepFrames();
    EXPECT_EQ(LightmapManager::Instance(), nullptr);
}

// --- switching scenarios ---------------------------------------------------------------------------------------

/// The smallest renderer that draws a mesh with second texture coordinates.
class Surface final : public Renderer {
public:
    // The mesh is dereferenced here, so it has to be set before the surface is first drawn.
    void Submit(RenderQueue& queue) override { queue.Add(*mesh); }

    Ref<Mesh> mesh;
};

/// The albedo times the light of the lightmap entry, where the second texture coordinates fall in it.
constexpr const char* LitShader = R"(uniform sampler2D _MainTex;
uniform sampler2D _Lightmap;
uniform vec4 _LightmapScaleOffset;
#vertex
out vec2 v_uv;
out vec2 v_lightmapUv;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_uv = in_uv;
    v_lightmapUv = in_uv2 * _LightmapScaleOffset.xy + _LightmapScaleOffset.zw;
}
#fragment
in vec2 v_uv;
in vec2 v_lightmapUv;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(_MainTex, v_uv).rgb * texture(_Lightmap, v_lightmapUv).rgb, 1.0);
}
)";

/// A scene with a lightmap registry, a switcher with two scenarios ("day" and "night") and, seen by an orthographic
/// camera, a square surface that both scenarios light. Day lights it from the bottom left texel of its lightmap,
/// night from the top right texel of another.
class Scenarios : public testing::Test {
protected:
    // The fixture's constructor adds a Surface component, so the type has to be registered before
    // the first test of the suite is constructed.
    static void SetUpTestSuite() { Register<Surface, Renderer>("Tests.Surface").Hidden(); }

    // The order matters: Scenario stores the surface in its renderer info and parents its object
    // to the switcher, so both have to exist before the scenarios are made.
    Scenarios() {
        Screen::Resize(32, 32);
        registry = &SceneObject::Create("lighting").AddComponent<LightmapManager>();
        Testing::OrthographicCamera(1);
        surface = &MakeSurface();

        switcher = &SceneObject::Create("switcher").AddComponent<LevelLightmapData>();
        // With lighting scenes off, a switch is complete when LoadLightingScenario returns, so the
        // tests can check its result without stepping frames.
        switcher->allowLoadingLightingScenes = false;
        switcher->lightingScenesNames = {"day", "night"};
        // Scale 0.5 with offset 0 maps the second coordinates from 0..1 to 0..0.5, the bottom left
        // texel of a 2 x 2 lightmap. The night's offset of 0.5 maps them to 0.5..1, the top right
        // one. The black corner opposite shows up if the placement is ignored or mixed up.
        day = &Scenario("day", Lightmap(DayLight, {0, 0, 0, 255}), {0.5f, 0.5f, 0, 0});
        night = &Scenario("night", Lightmap({0, 0, 0, 255}, NightLight), {0.5f, 0.5f, 0.5f, 0.5f});
        // Scenario only appends to the data list, so the count is set by hand to match.
        switcher->lightingScenariosCount = 2;
    }

    Surface& MakeSurface() {
        Surface& made = SceneObject::Create("surface").AddComponent<Surface>();
        made.mesh = New<Mesh>();
        // Each corner has the same first and second texture coordinates, both covering 0..1, so
        // the scale and offset of the renderer alone decide which part of the lightmap is seen.
        made.mesh->geometry.vertices = {{{-1, -1, 0}, {255, 255, 255, 255}, {0, 0}, {0, 0}},
                                        {{-1, 1, 0}, {255, 255, 255, 255}, {0, 1}, {0, 1}},
                                        {{1, 1, 0}, {255, 255, 255, 255}, {1, 1}, {1, 1}},
                                        {{1, -1, 0}, {255, 255, 255, 255}, {1, 0}, {1, 0}}};
        made.mesh->geometry.indices = {0, 1, 2, 2, 3, 0};
        // Each surface gets a material of its own, so changing one surface's material leaves the
        // others as they are.
        const Ref<Material> material = New<Material>(New<Shader>(LitShader));
        material->blend = BlendMode::Opaque;
        made.SetSharedMaterial(material);
        return made;
    }

    /// A 2 x 2 lightmap: `bottomLeft` in one corner, `topRight` in the other, grey elsewhere.
    static Ref<Texture> Lightmap(Color32 bottomLeft, Color32 topRight) {
        Picture picture = Picture::Filled(2, 2, {128, 128, 128, 255});
        picture.At(0, 0) = bottomLeft;
        picture.At(1, 1) = topRight;
        const Ref<Texture> texture = New<Texture>(picture);
        // Point filtering keeps neighbouring texels from blending, which the exact colour
        // comparisons rely on.
        texture->filter = TextureFilter::Point;
        return texture;
    }

    // Makes a scenario object under the switcher and appends it to the data list, so the order of
    // the calls gives the scenario numbers: day is 0 and night is 1. The surface must already be
    // set.
    LightingScenarioData& Scenario(const std::string& name, Ref<Texture> lightmap, Vector4 placement) {
        SceneObject& holder = SceneObject::Create(name);
        holder.transform().SetParent(&switcher->transform());
        LightingScenarioData& scenario = holder.AddComponent<LightingScenarioData>();
        scenario.sceneName = name;
        scenario.lightmaps = {std::move(lightmap)};
        // The 0 is an index into this scenario's own lightmaps, not a registry slot. The switch
        // translates it into the slot that the registry hands out.
        scenario.rendererInfos = {{surface, 0, placement}};
        switcher->lightingScenariosData.emplace_back(scenario);
        return scenario;
    }

    // This is the middle of the 32 by 32 screen set in the constructor.
    Color32 Centre() const { return Display::ReadPixels().At(16, 16); }

    static constexpr Color32 DayLight{250, 220, 120, 255}, NightLight{30, 40, 120, 255};

    // The scene objects own these components; the fixture only points at them, so a pointer is not
    // to be used after its object is destroyed.
    LightmapManager* registry = nullptr;
    Surface* surface = nullptr;
    LevelLightmapData* switcher = nullptr;
    LightingScenarioData* day = nullptr;
    LightingScenarioData* night = nullptr;
};

TEST_F(Scenarios, SwitchingTheScenarioRelightsTheSurfaceAndSwitchingBackRestoresIt) {
    // Before the first switch the surface has no lightmap, and the shader then shows the plain
    // white of its texture.
    const Color32 unlit = Centre();
    EXPECT_EQ(unlit, (Color32{255, 255, 255, 255}));

    switcher->LoadLightingScenario(0, nullptr);
    const Color32 byDay = Centre();
    EXPECT_EQ(byDay, DayLight);

    switcher->LoadLightingScenario(1, nullptr);
    EXPECT_EQ(Centre(), NightLight);
    // The night's lightmap took the slot that the day's gave up.
    EXPECT_EQ(surface->lightmapIndex, 0);
    // One slot is left, so the day's lightmap is removed before the night's is added. In the other
    // order the night's would have got slot 1.
    EXPECT_EQ(registry->lightmaps.size(), 1U);
    EXPECT_EQ(BakedLighting::lightmaps(), (std::vector<LightmapData>{{night->lightmaps[0]}}));

    switcher->LoadLightingScenario(0, nullptr);
    EXPECT_EQ(Centre(), byDay);
    EXPECT_EQ(switcher->currentLightingScenario, 0);
    EXPECT_EQ(switcher->previousLightingScenario, 1);
}

// The expected channel is (light / 255 + ambient) * tint, capped at 1. For the night's green of 40
// with ambient 0.1 and tint 0.5 that is (0.157 + 0.1) * 0.5 = 0.128, or 33 of 255.
TEST_F(Scenarios, TheTownsGroundShaderLightsByItsLightmapTheAmbientLightAndItsTint) {
    std::ifstream file(std::string(XF_SAMPLE_FOLDER) + "/bundles/town/Lit.shader");
    const std::string source{std::istreambuf_iterator<char>(file), {}};
    // An unreadable file gives an empty string, and the test stops here instead of handing an
    // empty source to the shader.
    ASSERT_FALSE(source.empty());
    const Ref<Material> ground = New<Material>(New<Shader>(source));
    ground->blend = BlendMode::Opaque;
    ground->SetColor("_BaseColor", Color{1, 0.5f, 1, 1});
    surface->SetSharedMaterial(ground);
    RenderSettings::SetAmbientLight(Color{0.1f, 0.1f, 0.1f, 1});
    switcher->LoadLightingScenario(1, nullptr);
    const auto lit = [](uint8_t light, float tint) {
        return static_cast<uint8_t>(std::lround(std::min(1.0f, (light / 255.0f + 0.1f) * tint) * 255));
    };
    const Color32 seen = Centre();
    // A difference of 1 is allowed because the shader and the formula may round differently.
    EXPECT_NEAR(seen.r, lit(NightLight.r, 1), 1);
    EXPECT_NEAR(seen.g, lit(NightLight.g, 0.5f), 1);
    EXPECT_NEAR(seen.b, lit(NightLight.b, 1), 1);
}

TEST_F(Scenarios, WithoutLightingScenesTheCallbackRunsBeforeTheRenderersAreRelit) {
    std::vector<int> heard;
    // The callback records the index at the moment it runs. It hears NoLightmap although the
    // surface has index 0 once the call has returned.
    switcher->LoadLightingScenario(1, [&] { heard.push_back(surface->lightmapIndex); });
    EXPECT_THAT(heard, ElementsAre(Renderer::NoLightmap));
    EXPECT_EQ(surface->lightmapIndex, 0);
    EXPECT_EQ(switcher->previousLightingScenario, 1);  // the first switch has itself as the previous one

    // The scenario that is current is not switched to again, and its callback never runs.
    switcher->LoadLightingScenario(1, [&] { heard.push_back(-2); });
    EXPECT_EQ(heard.size(), 1U);
}

TEST_F(Scenarios, BadSwitchesFailBeforeAnythingChangesAndInfosWithoutALightmapAreSkipped) {
    // There are two scenarios, so 2 is the first number past the end. Both calls throw before the
    // current scenario moves from -1, the value it has until a first switch.
    EXPECT_THROW(switcher->LoadLightingScenario(2, nullptr), Error);
    EXPECT_THROW(switcher->LoadLightingScenario(-2, nullptr), Error);
    EXPECT_EQ(switcher->currentLightingScenario, -1);

    Surface& other = MakeSurface();
    // The night has a single lightmap, so index 4 has nothing to point to. Such an info and one
    // without a renderer are passed over, and the valid info for the surface is still applied.
    night->rendererInfos.push_back({other, 4, {1, 1, 0, 0}});  // no lightmap 4
    night->rendererInfos.push_back({nullptr, 0, {1, 1, 0, 0}});
    switcher->LoadLightingScenario(1, nullptr);
    EXPECT_EQ(other.lightmapIndex, Renderer::NoLightmap);
    EXPECT_EQ(surface->lightmapIndex, 0);
    EXPECT_EQ(registry->lightmaps.size(), 1U);

    // With the registry gone the switch has nowhere to put its lightmaps. It throws and leaves
    // scenario 1 as the current one.
    Engine::Destroy(registry->sceneObject());
    Testing::StepFrames();
    EXPECT_THROW(switcher->LoadLightingScenario(0, nullptr), Error);
    EXPECT_EQ(switcher->currentLightingScenario, 1);
}

TEST_F(Scenarios, TheLightProbesAndTheLightmapModeComeFromTheScenario) {
    ProbeCoefficients probe;
    probe.AddAmbientLight(Color{0.2f, 0.4f, 0.6f, 1});
    night->lightProbes = {probe, probe};
    night->lightmapsMode = LightmapMode::CombinedDirectional;
    switcher->LoadLightingScenario(1, nullptr);
    EXPECT_EQ(BakedLighting::lightProbes().bakedProbes(), night->lightProbes);
    EXPECT_EQ(BakedLighting::lightmapMode(), LightmapMode::CombinedDirectional);
    switcher->LoadLightingScenario(0, nullptr);
    // The day has no probes of its own, and the switch clears those of the night instead of
    // keeping them.
    EXPECT_TRUE(BakedLighting::lightProbes().bakedProbes().empty());
    EXPECT_EQ(BakedLighting::lightmapMode(), LightmapMode::NonDirectional);

    // Probes that stand in the scene take only as many measurements as there are of them.
    BakedLighting::lightProbes().positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // Scenario 1 stores two probes for the three positions, and scenario 7 does not exist. Both
    // calls only log a warning, whereas LoadLightingScenario throws on a bad number.
    switcher->LoadLightProbes(1);
    switcher->LoadLightProbes(7);
    EXPECT_THAT(Testing::TakeLog(LogType::Warning),
                ElementsAre("Warning, error when trying to load lightprobes for scenario 1",
                            "Warning, error when trying to load lightprobes for scenario 7"));
}

TEST_F(Scenarios, StoredLightmapsComeBackAsEntriesWithTheirDirectionsOnlyInADirectionalMode) {
    const Ref<Texture> direction = Plain(), shadow = Plain();
    night->lightmapsDir = {direction};
    night->shadowMasks = {shadow};
    // The night's mode is not directional yet, so its stored direction is left out of the entry,
    // while the shadow mask is used in either mode.
    EXPECT_EQ(*switcher->LoadLightmaps(1), (std::vector<LightmapData>{{night->lightmaps[0], nullptr, shadow}}));
    night->lightmapsMode = LightmapMode::CombinedDirectional;
    night->shadowMasks.clear();
    EXPECT_EQ(*switcher->LoadLightmaps(1), (std::vector<LightmapData>{{night->lightmaps[0], direction, nullptr}}));

    // A scenario without colour textures gives no value at all, not an empty list, along with a
    // warning.
    day->lightmaps.clear();
    EXPECT_EQ(switcher->LoadLightmaps(0), std::nullopt);
    EXPECT_THAT(Testing::TakeLog(LogType::Warning), ElementsAre("No lightmaps stored in scenario 0"));
}

TEST_F(Scenarios, ApplyingRendererInfosSetsIndexAndPlacementAndSkipsDestroyedRenderers) {
    // The Ref can be asked whether its renderer still exists after the destruction, which a plain
    // reference could not.
    const Ref<Surface> gone = &MakeSurface();
    Engine::Destroy(gone->sceneObject());
    Testing::StepFrames();
    // The index is written as given: 5 is set although the registry holds no lightmap, so
    // translating indices is up to the caller.
    switcher->ApplyRendererInfo({{gone, 3, {1, 1, 0, 0}}, {surface, 5, {0.25f, 0.5f, 0.125f, 0}}});
    EXPECT_EQ(surface->lightmapIndex, 5);
    EXPECT_EQ(surface->lightmapScaleOffset, Vector4(0.25f, 0.5f, 0.125f, 0));
}

// Textures are stored in the order in which the renderers first use them. The first surface uses
// global entry 1 and the second entry 0, so b becomes 0 and a becomes 1, and the third surface
// shares 0 with the first.
TEST_F(Scenarios, StoringKeepsTheThreeListsParallelWhenOnlySomeLightmapsHaveAShadowMask) {
    const Ref<Texture> plainA = Named("a"), plainB = Named("b"), directionB = Named("direction b"),
                       shadowB = Named("shadow b"), directionA = Named("direction a");
    BakedLighting::SetLightmaps({{plainA, directionA, nullptr}, {plainB, directionB, shadowB}});
    BakedLighting::SetLightmapMode(LightmapMode::CombinedDirectional);
    Surface& first = MakeSurface();
    Surface& second = MakeSurface();
    Surface& third = MakeSurface();
    Surface& moving = MakeSurface();
    for (Surface* each : {&first, &second, &third}) each->isStatic = true;
    first.lightmapIndex = 1;
    first.lightmapScaleOffset = {0.5f, 0.5f, 0, 0};
    second.lightmapIndex = 0;
    third.lightmapIndex = 1;
    moving.lightmapIndex = 0;  // not static: not stored
    // This surface is static but marked as unlit by lightmaps, so it has to be missing from the
    // stored infos as well.
    surface->lightmapIndex = Renderer::UnlitByLightmap;
    surface->isStatic = true;

    // No object exists for the third name yet. Storing creates a child of the switcher with that
    // name and extends both the data list and the count to 3.
    switcher->lightingScenesNames = {"day", "night", "dusk"};
    switcher->StoreLightmapInfos(2);
    const auto* dusk = switcher->transform().Find("dusk")->sceneObject().GetComponent<LightingScenarioData>();
    ASSERT_NE(dusk, nullptr);
    EXPECT_EQ(switcher->lightingScenariosData.at(2), dusk);
    EXPECT_EQ(switcher->lightingScenariosCount, 3);
    EXPECT_EQ(dusk->sceneName, "dusk");
    EXPECT_EQ(dusk->lightmaps, (std::vector<Ref<Texture>>{plainB, plainA}));
    EXPECT_EQ(dusk->lightmapsDir, (std::vector<Ref<Texture>>{directionB, directionA}));
    // The null keeps a's place, so one index still reads all three lists.
    EXPECT_EQ(dusk->shadowMasks, (std::vector<Ref<Texture>>{shadowB, nullptr}));
    EXPECT_THAT(dusk->rendererInfos,
                ElementsAre(RendererInfo{first, 0, {0.5f, 0.5f, 0, 0}}, RendererInfo{second, 1, {1, 1, 0, 0}},
                            RendererInfo{third, 0, {1, 1, 0, 0}}));

    // Stored again, in place; without a shadow mask anywhere the list is empty.
    BakedLighting::SetLightmaps({{plainA, directionA, nullptr}, {plainB, directionB, nullptr}});
    BakedLighting::SetLightmapMode(LightmapMode::NonDirectional);
    // The existing component is filled again, so dusk stays valid. The mode is no longer
    // directional, which empties the direction list.
    switcher->StoreLightmapInfos(2);
    EXPECT_EQ(switcher->lightingScenariosData.size(), 3U);
    EXPECT_TRUE(dusk->lightmapsDir.empty());
    EXPECT_TRUE(dusk->shadowMasks.empty());
}

// --- templates baked elsewhere ---------------------------------------------------------------------------------

TEST_F(Scenarios, ATemplatesLightmapsMergeIntoTheListReusingTheEntriesItAlreadyHolds) {
    // The list already holds shared at 0 and other at 1, so only own is appended, at 2. The
    // template's index 0 therefore becomes 2 for the first surface, and its index 1 becomes 0 for
    // the second.
    const Ref<Texture> shared = Named("shared"), own = Named("own"), direction = Named("direction");
    const Ref<Texture> other = Named("other");
    BakedLighting::SetLightmaps({{shared}, {other}});
    PrefabLightmapData& baked = SceneObject::Create("template").AddComponent<PrefabLightmapData>();
    Light& lamp = baked.sceneObject().AddComponent<Light>();
    baked.m_Lightmaps = {own, shared};
    baked.m_LightmapsDir = {direction, direction};
    baked.m_RendererInfo = {{surface, 0, {0.5f, 0.5f, 0, 0}}};
    Surface& second = MakeSurface();
    baked.m_RendererInfo.push_back({second, 1, {1, 1, 0, 0}});
    baked.m_LightInfo = {{lamp, BakeKind::Mixed, MixedLighting::ShadowMask}};
    baked.Init();

    // The entry that is reused stays as it was: shared gets no direction although the template
    // brings one for it.
    EXPECT_EQ(BakedLighting::lightmaps(), (std::vector<LightmapData>{{shared}, {other}, {own, direction, nullptr}}));
    EXPECT_EQ(BakedLighting::lightmapMode(), LightmapMode::CombinedDirectional);
    EXPECT_EQ(surface->lightmapIndex, 2);
    EXPECT_EQ(second.lightmapIndex, 0);
    EXPECT_EQ(lamp.bakeResult, (BakeResult{true, BakeKind::Mixed, MixedLighting::ShadowMask, 0, 0}));

    // One direction for two lightmaps cannot be matched by index. The second Init finds both
    // colour textures in the list, so the list does not grow.
    baked.m_LightmapsDir = {direction};  // too short: not used
    baked.Init();
    EXPECT_EQ(BakedLighting::lightmaps().size(), 3U);
    EXPECT_EQ(BakedLighting::lightmapMode(), LightmapMode::NonDirectional);
}

TEST_F(Scenarios, ACopyOfATemplateRegistersItsLightmapsWhenItStarts) {
    const Ref<Texture> own = Named("own"), shadow = Named("shadow");
    // The scenery takes slot 0, so the copy's own index 0 has to be translated to 1.
    registry->AddLightmap(Named("scenery"), nullptr, nullptr);
    // The initialiser fills the data in before the component starts, which happens in the frame
    // stepped below.
    PrefabLightmapData& baked = SceneObject::Create("copy").AddComponent<PrefabLightmapData>([&](auto& data) {
        data.m_Lightmaps = {own};
        data.m_ShadowMasks = {shadow};
        Surface& outside = MakeSurface();
        // The copy has one lightmap, so index 1 is out of range and the outside surface must stay
        // without a lightmap.
        data.m_RendererInfo = {{surface, 0, {0.5f, 0.5f, 0.5f, 0.5f}}, {outside, 1, {1, 1, 0, 0}}};
    });
    Testing::StepFrames();
    EXPECT_EQ(surface->lightmapIndex, 1);
    EXPECT_EQ(surface->lightmapScaleOffset, Vector4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(baked.m_RendererInfo[1].renderer->lightmapIndex, Renderer::NoLightmap);
    EXPECT_EQ(BakedLighting::lightmaps().at(1), (LightmapData{own, nullptr, shadow}));
}

}  // namespace
