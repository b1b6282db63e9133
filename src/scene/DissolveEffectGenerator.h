#pragma once

#include <vector>

#include "engine/assets/Material.h"
#include "engine/world/Component.h"
#include "engine/world/Transform.h"

/// Makes a model appear by dissolving it in from a point, once a target comes near a trigger point. It drives
/// copies of the materials of the renderers below it, made for it alone.
class DissolveEffectGenerator : public Engine::Component {
public:
    enum class State { Hide, DissolveIn, Stable };

    static void Describe(Engine::TypeBuilder<DissolveEffectGenerator>& type);

    State state() const { return _state; }
    const std::vector<Engine::Ref<Engine::Material>>& cachedMaterials() const { return _cachedMaterials; }

    /// Where in the world the dissolve spreads from.
    Engine::Vector3 dissolveOrigin{0, 0, 0};
    Engine::Vector3 triggerPos{0, 0, 0};
    Engine::Ref<Engine::Transform> targetTransform;
    float triggerDistance = 3;
    /// The distance from the origin that the dissolve reaches at its end.
    float dissolveMax = 20;
    /// Seconds.
    float dissolveTime = 5;

private:
    static const Engine::ShaderProperty Prop_DissolveOrigin;
    static const Engine::ShaderProperty Prop_DissolveAreaSize;
    static const Engine::ShaderProperty Prop_DissolveDistance;

    void Awake() override;
    void Update() override;

    void TakeOwnMaterials();
    void SetOnAll(const Engine::ShaderProperty& property, const Engine::ShaderValue& value);

    std::vector<Engine::Ref<Engine::Material>> _cachedMaterials;
    State _state = State::Hide;
    float _passedTime = 0;
};
