#pragma once

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"

/// Keeps the focus of a profile's depth of field on whatever lies under the middle of the view.
class URP_Autofocus : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<URP_Autofocus>& type);

    /// The effect's focus distance; null without the effect.
    Engine::MinFloatParameter* dofDistanceParametar() const { return dof ? &dof->focusDistance : nullptr; }

    Engine::Ref<Engine::Camera> cameraMain;
    Engine::Ref<Engine::PostProcessProfile> postFxProfile;
    Engine::Ref<Engine::DepthOfField> dof;

    /// The last focus ray and what it hit.
    Engine::Ray ray;
    Engine::RaycastHit hit;
    Engine::Vector3 viewportCenter{0, 0, 0};
    /// The layers that the focus ray sees.
    int mask = Engine::Physics::DefaultRaycastLayers;
    /// The focus with nothing in view, and how far the ray looks.
    float defaultDistance = 5;
    float minDistance = 0.5f;
    float hitDistance = 0;
    /// The share of the way to the goal that the focus goes in one update.
    float focusSpeed = 1;
    /// The focus follows on every frame whose count is a multiple of this; below 1 counts as 1.
    int updateFrequency = 2;
    Engine::Ref<Engine::Transform> thisTransform;

private:
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Where the focus should go, or nothing when it stays.
    std::optional<float> Goal();
};
