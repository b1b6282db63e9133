/*
 * Dissolves a model into view through shader values on private copies of its materials. Awake
 * swaps the copies into the renderers and sets the starting values. Update then moves the state
 * from Hide through DissolveIn to Stable, writing the growing distance to every copy on the way.
 * Stable is final: nothing here leads back from it.
 */
#include "scene/DissolveEffectGenerator.h"

#include <glm/geometric.hpp>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/world/SceneObject.h"

using namespace Engine;

const ShaderProperty DissolveEffectGenerator::Prop_DissolveOrigin{"_DissolveOrigin"};
const ShaderProperty DissolveEffectGenerator::Prop_DissolveAreaSize{"_DissolveAreaSize"};
const ShaderProperty DissolveEffectGenerator::Prop_DissolveDistance{"_DissolveDistance"};

void DissolveEffectGenerator::Describe(TypeBuilder<DissolveEffectGenerator>& type) {
    type.Saved("dissolveOrigin", &DissolveEffectGenerator::dissolveOrigin)
        .Saved("triggerPos", &DissolveEffectGenerator::triggerPos)
        .Saved("targetTransform", &DissolveEffectGenerator::targetTransform)
        .Saved("triggerDistance", &DissolveEffectGenerator::triggerDistance)
        .Saved("dissolveMax", &DissolveEffectGenerator::dissolveMax)
        .Saved("dissolveTime", &DissolveEffectGenerator::dissolveTime)
        .Property("state", &DissolveEffectGenerator::state)
        .Property("cachedMaterials", &DissolveEffectGenerator::cachedMaterials);
}

void DissolveEffectGenerator::Awake() {
    // The copies must exist first, since SetOnAll writes only to the materials gathered here.
    TakeOwnMaterials();
    Log::Info("{} Materials found in {}", _cachedMaterials.size(), sceneObject().name());
    // The origin is sent only here, so a later change of dissolveOrigin does not reach the
    // materials.
    SetOnAll(Prop_DissolveOrigin, Vector4(dissolveOrigin, 0));
    SetOnAll(Prop_DissolveAreaSize, 999.0f);
    SetOnAll(Prop_DissolveDistance, 0.0f);
}

/// One copy per source material, shared by every renderer here that used it, so that one value reaches them all.
void DissolveEffectGenerator::TakeOwnMaterials() {
    std::map<const Material*, Ref<Material>> copies;
    for (Renderer* renderer : sceneObject().GetComponentsInChildren<Renderer>()) {
        std::vector<Ref<Material>> materials = renderer->sharedMaterials();
        for (Ref<Material>& material : materials) {
            if (!material) continue;
            // Looking up a new source adds an empty entry, which is filled through the reference.
            // Slots using A, A and B thus give two copies, with both A slots sharing one.
            Ref<Material>& copy = copies[material.Get()];
            if (!copy) {
                copy = material->Copy();
                _cachedMaterials.push_back(copy);
            }
            material = copy;
        }
        // The list edited above is a local one, so the renderer uses the copies only once it is
        // handed back. Empty slots keep their positions.
        renderer->SetSharedMaterials(std::move(materials));
    }
}

void DissolveEffectGenerator::SetOnAll(const ShaderProperty& property, const ShaderValue& value) {
    for (const Ref<Material>& material : _cachedMaterials) material->Set(property, value);
}

void DissolveEffectGenerator::Update() {
    if (_state == State::Stable) return;
    if (_state == State::Hide) {
        // A target at exactly triggerDistance already starts the dissolve, and this same frame
        // counts towards its time.
        if (glm::length(targetTransform->position() - triggerPos) > triggerDistance) return;
        _state = State::DissolveIn;
    }
    _passedTime += Time::deltaTime();
    // Checked before the division below, so a dissolveTime of 0 finishes at once instead of
    // dividing by zero.
    if (_passedTime >= dissolveTime) {
        SetOnAll(Prop_DissolveAreaSize, 0.0f);
        _state = State::Stable;
        return;
    }
    // The distance grows linearly: 2.5 of 5 seconds with a maximum of 20 gives 10.
    SetOnAll(Prop_DissolveDistance, _passedTime / dissolveTime * dissolveMax);
}
