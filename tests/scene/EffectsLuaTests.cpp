#include "support/LuaTest.h"

namespace {

using ScriptedEffects = Testing::LuaTest;

TEST_F(ScriptedEffects, ScriptsSetUpTheDissolveAndTheBlurFeature) {
    Run(R"(
        local model = Engine.SceneObject("Model")
        local renderer = model:AddComponent(Engine.MeshRenderer)
        renderer.mesh = Engine.Mesh.Box(Engine.Vector3(1, 1, 1))
        renderer.sharedMaterial = Engine.Material()
        local effect = model:AddComponent(DissolveEffectGenerator)
        effect.targetTransform = Engine.SceneObject("Bus").transform
        effect.dissolveTime = 1
        same(#effect.cachedMaterials, 1)
        same(effect.state, DissolveEffectGenerator.State.Hide)
        step(1, 0.5)
        same(effect.state, DissolveEffectGenerator.State.DissolveIn)
        same(renderer.sharedMaterial:GetFloat("_DissolveDistance"), 10)

        local feature = BlurRendererFeature()
        same(feature._blur, 100)
        same(feature._renderPassEvent, 300)
        fails("has no shader", feature.Create, feature)
        same(feature.weights, {})
    )");
    Testing::TakeLog();
}

}  // namespace
