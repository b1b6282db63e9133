#pragma once

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/render/Renderer.h"

namespace XFramework {

/// Marks objects that carry a skeletal figure; it does nothing itself.
class DragonBoneBehavior : public Engine::Component {};

class LevelLightmapData;

}  // namespace XFramework

/// Tells every material where the viewer is and how far its influence reaches: "_Position" and "_Radius".
class Interactor : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Interactor>& type);

    float radius = 0;

private:
    void Update() override;
};

/// Scrolls a texture across its renderer's material, "_ScrollPosition" running from 0 to 4 and starting over.
class UVScollAd : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UVScollAd>& type);

    /// Where the scroll stands.
    float m_Intensity = 0;
    float m_Speed = 0;
    Engine::Ref<Engine::Texture> m_Texture;
    Engine::Ref<Engine::Material> material;
    Engine::Ref<Engine::Renderer> meshRenderer;

private:
    void Awake() override;
    void Update() override;
};

/// Plays one of the states "player1" to "player4" of its object's state machine, chosen at random, when it starts.
class PlayerRandomAniamtion : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PlayerRandomAniamtion>& type);

    Engine::Ref<Engine::Animator> animator;

private:
    void Start() override;
};

/// A test of the lit scene: it points the sun along its object, and turns a target when asked.
class TestLightMapping : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TestLightMapping>& type);

    /// Turns the target by 45 degrees about the world's up axis, round the point (0, 0, 7).
    void Test();
    /// True on the frame when the only finger that touches is lifted; it remembers where.
    bool isTouched();

    Engine::Ref<Engine::SceneObject> target;
    Engine::Ref<XFramework::LevelLightmapData> lightmapData;
    Engine::Ref<Engine::Collider> _collider2D;
    /// Where the last touch ended, in screen pixels.
    Engine::Vector3 wp{0, 0, 0};

private:
    void Awake() override;
    void Update() override;
};

/// Walks its agent from one random point to the next, each within `m_Range` of where it stands.
class RandomWalk : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RandomWalk>& type);

    float m_Range = 25;
    /// Where the walk begins.
    Engine::Vector3 position{0, 0, 0};
    Engine::Ref<Engine::NavMeshAgent> m_Agent;
    float timer = 0;
    float interval = 0;

private:
    void Start() override;
    void Update() override;
};
