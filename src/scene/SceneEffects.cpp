/*
 * Holds small independent components that drive shaders, animators and agents from the engine's
 * Awake, Start and Update calls. Interactor and TestLightMapping write shader values that are
 * global, so two of a kind in one scene overwrite each other. The others look up a component on
 * their own object first and do nothing to it when it is absent. RandomWalk draws its steps from
 * the circle helper at the top.
 */
#include "scene/SceneEffects.h"

#include <glm/geometric.hpp>

#include "engine/assets/ShaderValues.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "scene/LevelLightmapData.h"

using namespace Engine;

namespace {

/// A point inside the circle of radius 1, every place alike.
Vector2 InsideUnitCircle() {
    // Draws from the square around the circle and throws away the corners, which keeps the spread
    // even. (0.9, 0.9) gives 1.62 and is drawn again; (0.6, 0.6) gives 0.72 and is kept. About 79
    // of 100 draws pass.
    while (true) {
        const Vector2 point(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        if (glm::dot(point, point) <= 1) return point;
    }
}

}  // namespace

void Interactor::Describe(TypeBuilder<Interactor>& type) { type.Saved("radius", &Interactor::radius); }

void Interactor::Update() {
    // Without a main camera the last position stays in force, while the radius is still written.
    if (const Camera* viewer = Camera::main()) {
        ShaderValues::global().SetVector("_Position", Vector4(viewer->transform().position(), 0));
    }
    ShaderValues::global().SetFloat("_Radius", radius);
}

void UVScollAd::Describe(TypeBuilder<UVScollAd>& type) {
    type.Saved("m_Intensity", &UVScollAd::m_Intensity)
        .Saved("m_Speed", &UVScollAd::m_Speed)
        .Saved("m_Texture", &UVScollAd::m_Texture)
        .Field("material", &UVScollAd::material)
        .Field("meshRenderer", &UVScollAd::meshRenderer);
}

void UVScollAd::Awake() {
    meshRenderer = GetComponent<Renderer>();
    if (!meshRenderer) return;
    material = meshRenderer->material();
    if (!material) return;
    // Reached only with a material, so the texture is set once here and Update has just the scroll
    // left to write.
    material->SetTexture("_BaseMap", m_Texture);
    material->SetFloat("_ScrollPosition", 0);
}

void UVScollAd::Update() {
    m_Intensity += Time::deltaTime() * m_Speed;
    // The part beyond 4 is dropped, not carried over. At a speed of 2 a pass takes about two
    // seconds.
    if (m_Intensity > 4) m_Intensity = 0;
    if (material) material->SetFloat("_ScrollPosition", m_Intensity);
}

void PlayerRandomAniamtion::Describe(TypeBuilder<PlayerRandomAniamtion>& type) {
    type.Field("animator", &PlayerRandomAniamtion::animator);
}

void PlayerRandomAniamtion::Start() {
    animator = GetComponent<Animator>();
    // The upper bound is left out for whole numbers, so 5 yields 1 to 4.
    if (animator) animator->Play("player" + std::to_string(Random::Range(1, 5)));
}

void TestLightMapping::Describe(TypeBuilder<TestLightMapping>& type) {
    type.Saved("target", &TestLightMapping::target)
        .Saved("lightmapData", &TestLightMapping::lightmapData)
        .Field("wp", &TestLightMapping::wp)
        .Method("Test", &TestLightMapping::Test)
        .Method("isTouched", &TestLightMapping::isTouched);
}

void TestLightMapping::Awake() { _collider2D = GetComponent<Collider>(); }

void TestLightMapping::Update() {
    ShaderValues& global = ShaderValues::global();
    global.SetVector("_SunDirection", Vector4(transform().forward(), 0));
    global.SetColor("_HorizonColor", Color{0.1f, 0.5f, 0.4f, 1});
    global.SetColor("_SkyColor", Color{0.2f, 0.2f, 0.5f, 1});
}

void TestLightMapping::Test() {
    Log::Info("测试一下。。。。。。。。。");
    if (!target) return;
    const Vector3 pivot(0, 0, 7);
    const Quaternion turn = AngleAxis(45, Vector3(0, 1, 0));
    Transform& turned = target->transform();
    // Turns the offset from the pivot, then adds the pivot back: a target at (0, 0, 10) has the
    // offset (0, 0, 3) and lands near (2.12, 0, 9.12). Calls add up, so eight make a full circle.
    turned.SetPosition(pivot + turn * (turned.position() - pivot));
    // The turn stands on the left to act about the world's axes; without this line the target
    // would move but keep its facing.
    turned.SetRotation(turn * turned.rotation());
}

bool TestLightMapping::isTouched() {
    if (Input::touchCount() != 1) return false;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase != TouchPhase::Ended) return false;
    Log::Error("点击效果1111");
    Log::Error("(" + FloatToText(wp.x) + ", " + FloatToText(wp.y) + ", " + FloatToText(wp.z) + ")");
    wp = Vector3(touch.position, 0);
    return true;
}

void RandomWalk::Describe(TypeBuilder<RandomWalk>& type) {
    type.Saved("m_Range", &RandomWalk::m_Range)
        .Saved("position", &RandomWalk::position)
        .Saved("timer", &RandomWalk::timer)
        .Saved("interval", &RandomWalk::interval)
        .Field("m_Agent", &RandomWalk::m_Agent);
}

void RandomWalk::Start() {
    m_Agent = GetComponent<NavMeshAgent>();
    if (m_Agent) m_Agent->Warp(position);
}

void RandomWalk::Update() {
    // A path still being worked out counts as walking, so its distance is not read yet.
    if (!m_Agent || m_Agent->pathPending() || m_Agent->remainingDistance() > 0.1f) return;
    const Vector2 step = InsideUnitCircle() * m_Range;
    // The circle's y becomes the world's z, which keeps the step level. With a range of 25, (0.6,
    // 0.4) adds (15, 0, 10). The centre is the agent's present place, so the walk can drift far
    // from its start.
    m_Agent->SetDestination(m_Agent->transform().position() + Vector3(step.x, 0, step.y));
}
