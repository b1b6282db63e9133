/*
 * Checks the switch between day and night, a handful of small scene effects, and some of the same
 * components driven from Lua. A test sets the fields, steps a frame where a component has to
 * prepare itself, calls the switch and reads the outcome back from materials, keywords or global
 * shader values. What recurs is the difference between a renderer's own material, which may
 * change, and a shared one, which must keep its values. Random effects run from a fixed seed, so
 * their results repeat.
 */
#include <set>

#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "scene/DayNightMaterials.h"
#include "scene/SceneEffects.h"
#include "support/LuaTest.h"
#include "util/FileUtils.h"

using namespace Engine;
using testing::ElementsAre;
using XFramework::ChangeMaterial;
using XFramework::ChangeMaterial_Cloud;
using XFramework::ChangeMaterial_Emission;
using XFramework::LightBeam;

namespace {

// Colours between the two keys are blended: 0.5 gives (0.55, 0.45, 0.35).
const Gradient DayToNight({{0, Color{1, 0.8f, 0.4f, 1}}, {1, Color{0.1f, 0.1f, 0.3f, 1}}});

/// A renderer with one shared material.
SpriteRenderer& Lit(const std::string& name) {
    SpriteRenderer& renderer = SceneObject::Create(name).AddComponent<SpriteRenderer>();
    renderer.SetSharedMaterial(New<Material>());
    return renderer;
}

void ExpectColor(Color actual, Color expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST(DayNightMaterials, TheTintTakesTheGradientOnTheRenderersOwnMaterialsAndLeavesTheSharedOnes) {
    SpriteRenderer& house = Lit("house");
    const Ref<Material> shared = house.sharedMaterial();
    // Both slots hold the same material, so the loop below shows that every slot is replaced and
    // tinted, not just the first.
    house.SetSharedMaterials({shared, shared});
    ChangeMaterial& tint = SceneObject::Create("tint").AddComponent<ChangeMaterial>();
    tint.gradient = DayToNight;
    tint.ChangeColor(0.5f);  // without geometry nothing happens
    tint.geometry = house;
    tint.ChangeColor(0.5f);
    for (const Ref<Material>& own : house.sharedMaterials()) {
        EXPECT_NE(own, shared);
        ExpectColor(own->GetColor("_BaseColor"), DayToNight.Evaluate(0.5f));
    }
    // The original never received the property; a colour written to it would reach every other
    // renderer that shares it.
    EXPECT_EQ(shared->Find("_BaseColor"), nullptr);
}

TEST(DayNightMaterials, CloudsShareOneNightTextureAndGetTheirOwnDayTextureBack) {
    SpriteRenderer& first = Lit("first");
    const Ref<Texture> dayTexture = New<Texture>(4, 1);
    first.sharedMaterial()->SetTexture("_MainGradientTexture", dayTexture);
    auto& cloud = first.sceneObject().AddComponent<ChangeMaterial_Cloud>();
    cloud.gradient = DayToNight;
    auto& other = Lit("second").sceneObject().AddComponent<ChangeMaterial_Cloud>();
    other.gradient = Gradient({{0, Color{0, 1, 0, 1}}});
    auto& bare = SceneObject::Create("bare").AddComponent<ChangeMaterial_Cloud>();
    // The gradients have to be set by now, because the night texture is made from one of them in
    // this frame.
    Testing::StepFrames();

    EXPECT_EQ(cloud.myTexture, dayTexture);
    // The second cloud has a green gradient of its own, yet shares the texture made from the first
    // one's. Column 255 holds the gradient's end, to within one byte step.
    EXPECT_EQ(other.myCloudNightTexure, cloud.myCloudNightTexure);
    ExpectColor(cloud.myCloudNightTexure->GetPixel(255, 0), DayToNight.Evaluate(1), 1 / 255.0f);
    cloud.ChangeDayOrNight(true);
    EXPECT_EQ(first.material()->GetTexture("_MainGradientTexture"), cloud.myCloudNightTexure.Get());
    cloud.ChangeDayOrNight(false);
    EXPECT_EQ(first.material()->GetTexture("_MainGradientTexture"), dayTexture.Get());
    bare.ChangeDayOrNight(true);
}

TEST(DayNightMaterials, EmissionIsOnAtNightAndABeamTakesItsColourAndHalfItsIntensity) {
    SpriteRenderer& window = Lit("window");
    auto& emission = window.sceneObject().AddComponent<ChangeMaterial_Emission>();
    LightBeam& beam = SceneObject::Create("beam").AddComponent<LightBeam>();
    SpriteRenderer& cone = Lit("cone");
    beam.beamGeometry = cone;
    beam.color = Color{1, 0.9f, 0.5f, 0.4f};
    beam.intensity = 3;
    // The beam hands its colour and intensity to the cone in this frame, so its fields are set
    // beforehand; 3 arrives as 1.5.
    Testing::StepFrames();

    emission.ChangeDayOrNight(true);
    EXPECT_TRUE(window.material()->HasKeyword("_EMISSION"));
    emission.ChangeDayOrNight(false);
    EXPECT_FALSE(window.material()->HasKeyword("_EMISSION"));
    EXPECT_EQ(cone.material()->GetColor("_Color"), beam.color);
    EXPECT_FLOAT_EQ(cone.material()->GetFloat("_Intensity"), 1.5f);
}

TEST(DayNightMaterials, TheSkyTakesItsThreeColoursAndItsStarsFromTheController) {
    auto& controller = SceneObject::Create("sky").AddComponent<DayNightController>();
    controller._TopColor = DayToNight;
    controller._MiddleColor = Gradient({{0, Color{1, 0, 0, 1}}, {1, Color{0, 0, 1, 1}}});
    controller.SetTimeOfDay(0.5f);  // no sky: nothing happens
    controller.SetStar(1);
    EXPECT_EQ(controller._skybox, nullptr);

    const Ref<Material> sky = New<Material>();
    RenderSettings::SetSkybox(sky);
    controller.SetTimeOfDay(0.25f);
    ExpectColor(sky->GetColor("_Color1"), DayToNight.Evaluate(0.25f));
    // A quarter of the way from red to blue. The third gradient was left alone and gives white.
    ExpectColor(sky->GetColor("_Color2"), Color{0.75f, 0, 0.25f, 1});
    ExpectColor(sky->GetColor("_Color3"), Color::white());
    // Any count other than zero turns the stars on, even -2; negative zero equals zero and turns
    // them off.
    for (const auto& [count, stars] : {std::pair{0.0f, false}, {0.0001f, true}, {-0.0f, false}, {-2.0f, true}}) {
        controller.SetStar(count);
        EXPECT_EQ(sky->HasKeyword("_SHOW_STARS_ON"), stars) << count;
    }
    EXPECT_EQ(controller._skybox, sky);
}

// --- small scene effects ---------------------------------------------------------------------------------------

TEST(SceneEffects, TheScrollRunsUpToFourAndStartsOverOnTheFrameItWouldPassIt) {
    SpriteRenderer& board = Lit("board");
    const Ref<Texture> advert = New<Texture>(2, 2);
    // The callback fills the fields while the component is being added, so the texture is already
    // on the material before a frame has passed.
    auto& scroll = board.sceneObject().AddComponent<UVScollAd>([&](UVScollAd& made) {
        made.m_Texture = advert;
        made.m_Speed = 1;
    });
    EXPECT_EQ(board.material()->GetTexture("_BaseMap"), advert.Get());
    EXPECT_EQ(board.material()->GetFloat("_ScrollPosition"), 0);
    std::vector<float> seen;
    for (int frame = 0; frame < 6; ++frame) {
        // Each frame lasts a second at speed 1. Exactly 4 is still allowed; the next step would
        // give 5 and starts again at 0 instead.
        Testing::StepFrames(1, 1);
        seen.push_back(scroll.m_Intensity);
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4, 0, 1));
    EXPECT_EQ(board.material()->GetFloat("_ScrollPosition"), 1);
}

TEST(SceneEffects, TheInteractorAndTheLightingTestPublishTheirGlobals) {
    Camera& camera = SceneObject::Create("camera").AddComponent<Camera>();
    camera.transform().SetPosition({1, 2, 3});
    SceneObject::Create("interactor").AddComponent<Interactor>().radius = 4;
    auto& test = SceneObject::Create("sun").AddComponent<TestLightMapping>();
    // A quarter turn about y carries the forward axis z onto x, which is the direction expected
    // below. The two colours are not set here, so they are the component's defaults.
    test.transform().SetRotation(AngleAxis(90, {0, 1, 0}));
    Testing::StepFrames();
    const ShaderValues& global = ShaderValues::global();
    EXPECT_EQ(global.GetVector("_Position"), Vector4(1, 2, 3, 0));
    EXPECT_EQ(global.GetFloat("_Radius"), 4);
    const Vector4 sun = global.GetVector("_SunDirection");
    EXPECT_NEAR(sun.x, 1, 1e-5);
    EXPECT_NEAR(sun.z, 0, 1e-5);
    EXPECT_EQ(global.GetColor("_HorizonColor"), (Color{0.1f, 0.5f, 0.4f, 1}));
    EXPECT_EQ(global.GetColor("_SkyColor"), (Color{0.2f, 0.2f, 0.5f, 1}));
}

TEST(SceneEffects, TheLightingTestTurnsItsTargetRoundAPointAndHearsALiftedFinger) {
    auto& test = SceneObject::Create("test").AddComponent<TestLightMapping>();
    SceneObject& target = SceneObject::Create("target");
    target.transform().SetPosition({0, 0, 8});
    test.target = target;
    test.Test();
    const Vector3 turned = target.transform().position();
    // From (0, 0, 8) the target moves an eighth of a circle about (0, 0, 7), at radius 1, so it
    // ends the root of a half away from that centre along both x and z.
    EXPECT_NEAR(turned.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(turned.z, 7 + std::sqrt(0.5f), 1e-5);
    EXPECT_THAT(Testing::TakeLog(LogType::Log), testing::Contains("测试一下。。。。。。。。。"));

    EXPECT_FALSE(test.isTouched());
    Input::Post({.kind = PointerAction::Kind::Down, .position = {10, 20}, .fingerId = 1});
    Testing::StepFrames();
    // A finger going down does not count as a touch; lifting it does, and the place where it was
    // lifted is kept with z = 0.
    EXPECT_FALSE(test.isTouched());
    Input::Post({.kind = PointerAction::Kind::Up, .position = {12, 24}, .fingerId = 1});
    Testing::StepFrames();
    EXPECT_TRUE(test.isTouched());
    EXPECT_EQ(test.wp, Vector3(12, 24, 0));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre("点击效果1111", "(0, 0, 0)"));
}

TEST(SceneEffects, ARandomWalkStartsWhereItIsToldAndPicksEachNextPointWithinItsRange) {
    Random::Seed(7);
    SceneObject& walker = SceneObject::Create("walker");
    NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
    // The high speed brings the agent to each point within a few frames, so four choices fit into
    // the sixty allowed.
    agent.speed = 100;
    auto& walk = walker.AddComponent<RandomWalk>([](RandomWalk& made) {
        made.position = {5, 0, 5};
        made.m_Range = 2;
    });
    Testing::StepFrames();
    EXPECT_EQ(walk.m_Agent, &agent);
    EXPECT_EQ(walker.transform().position(), Vector3(5, 0, 5));
    // Each point is chosen once the agent has come within a tenth of the one before.
    std::vector<Vector3> destinations{walker.transform().position()};
    for (int frame = 0; frame < 60 && destinations.size() < 5; ++frame) {
        Testing::StepFrames();
        if (agent.destination() == destinations.back()) continue;
        const Vector3 step = agent.destination() - destinations.back();
        EXPECT_EQ(step.y, 0);
        // The next point is picked from where the agent stands, which may be 0.1 short of the last
        // one; hence the limit of 2 + 0.1.
        EXPECT_LE(std::hypot(step.x, step.z), 2.1f);
        destinations.push_back(agent.destination());
    }
    EXPECT_EQ(destinations.size(), 5U);
}

TEST(SceneEffects, ARandomAnimationIsOneOfTheFourPlayerStates) {
    Random::Seed(3);
    std::set<std::string> played;
    // With even odds, the chance that sixty figures miss one of the four states is roughly one in
    // eight million.
    for (int figure = 0; figure < 60; ++figure) {
        SceneObject& player = SceneObject::Create("player");
        player.AddComponent<Animator>();
        player.AddComponent<PlayerRandomAniamtion>();
    }
    Testing::StepFrames();
    // With no states to enter, each choice shows in the animator's warning.
    for (const std::string& line : Testing::TakeLog(LogType::Warning)) {
        // The text is cut to start at the state, and the set drops repeats and sorts, which fixes
        // the order expected below. A warning without these words would make substr throw.
        played.insert(line.substr(line.find("no state ")));
    }
    EXPECT_THAT(played, ElementsAre("no state \"player1\"", "no state \"player2\"", "no state \"player3\"",
                                    "no state \"player4\""));
}

class DayNightLua : public Testing::LuaTest {};

// A gradient with one key has that colour at every time, so at 0.5 the blue of the top is 1. The
// window is switched after a step, once its component has been through a frame. SetInactive
// returns the component it was called on, so calls can be chained.
TEST_F(DayNightLua, ScriptsDriveTheSwitchersAndTheSky) {
    Run(R"(
        local sky = Engine.Material()
        Engine.RenderSettings.skybox = sky
        local controller = Engine.SceneObject("sky"):AddComponent(DayNightController)
        controller._TopColor = Engine.Gradient({Engine.GradientColorKey(0, Engine.Color(0, 0, 1, 1))}, {})
        controller:SetTimeOfDay(0.5)
        controller:SetStar(3)
        same({sky:GetColor("_Color1").b, sky:HasKeyword("_SHOW_STARS_ON")}, {1, true})

        local window = Engine.SceneObject("window"):AddComponent(Engine.SpriteRenderer)
        window.material = Engine.Material()
        local emission = window.sceneObject:AddComponent(XFramework.ChangeMaterial_Emission)
        step()
        emission:ChangeDayOrNight(true)
        same(window.material:HasKeyword("_EMISSION"), true)
        same(emission:SetInactive() == emission, true)
    )");
}

// The script builds up one registry from top to bottom, so its order matters. Removing a frees
// slot 0 without shrinking the table, and b keeps index 1; Lua counts from 1, so slot 1 is
// list[2]. At the end the template's own index 0 turns into 2, because its texture is registered
// after the two slots already there, and the list grows to 3.
TEST_F(DayNightLua, ScriptsReachTheLightmapRegistryAndTheBakedLighting) {
    // For a probe, the pair (1, 8) is a valid coefficient, while a first index of 3 is out of
    // range and raises an error. A lightmap without a colour texture is refused in the same way.
    // An enum value compares equal to its plain number in Lua.
    Run(R"(
        local registry = Engine.SceneObject("lighting"):AddComponent(XFramework.LightmapManager)
        same(XFramework.LightmapManager.Instance == registry, true)
        local a, b = Engine.Texture(2, 2), Engine.Texture(2, 2)
        same({registry:AddLightmap(a, nil, nil), registry:AddLightmap(b, nil, b)}, {0, 1})
        registry:RemoveLightmap(a)
        same({registry.slotCount, registry:IsFreed(0), registry:IsFreed(1)}, {2, true, false})
        registry:FlushLightmaps(false)
        local list = Engine.BakedLighting.lightmaps
        same({#list, list[2].shadowMask == b}, {2, true})
        fails("colour texture", function() registry:AddLightmap(nil, nil, nil) end)

        local probe = Engine.ProbeCoefficients()
        probe:Set(1, 8, 0.5)
        same(probe:Get(1, 8), 0.5)
        fails("no light-probe coefficient", function() probe:Get(3, 0) end)
        Engine.BakedLighting.lightProbes.bakedProbes = {probe}
        same(Engine.BakedLighting.lightProbes.count, 1)
        Engine.BakedLighting.lightmapMode = Engine.LightmapMode.CombinedDirectional
        same(Engine.BakedLighting.lightmapMode, 1)

        local ground = Engine.SceneObject("ground"):AddComponent(Engine.MeshRenderer)
        local info = XFramework.LevelLightmapData.RendererInfo()
        info.renderer, info.lightmapIndex, info.lightmapOffsetScale = ground, 3, Engine.Vector4(0.5, 0.5, 0, 0.5)
        local switcher = Engine.SceneObject("switcher"):AddComponent(XFramework.LevelLightmapData)
        switcher:ApplyRendererInfo({info})
        same({ground.lightmapIndex, ground.lightmapScaleOffset.w}, {3, 0.5})
        same(XFramework.PrefabLightmapData.LightInfo().lightmapBaketype, Engine.BakeKind.Baked)

        -- A template's renderer infos are values of the template's own kind.
        local baked = Engine.SceneObject("template"):AddComponent(XFramework.PrefabLightmapData)
        local own = XFramework.PrefabLightmapData.RendererInfo()
        same({own.lightmapIndex, own.lightmapOffsetScale.x}, {0, 1})
        own.renderer, own.lightmapOffsetScale = ground, Engine.Vector4(0.25, 0.25, 0, 0)
        baked.m_Lightmaps = {Engine.Texture(2, 2)}
        baked.m_RendererInfo = {own}
        baked:Init()
        same({ground.lightmapIndex, ground.lightmapScaleOffset.x, #Engine.BakedLighting.lightmaps}, {2, 0.25, 3})
    )");
}

}  // namespace
