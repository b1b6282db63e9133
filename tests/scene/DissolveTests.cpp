/*
 * Follows a model that stays hidden until a target comes near and then dissolves into view. The
 * effect copies the materials of the active renderers below its object as it is added, and from
 * then on writes its progress to those copies, not to the originals. Over the frames it passes
 * from hiding to dissolving in to stable, and it does not go back when the target leaves. Frames
 * of a quarter second let the tests count the progress in even steps.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/world/SceneObject.h"
#include "scene/DissolveEffectGenerator.h"
#include "support/Testing.h"

using namespace Engine;
using testing::ElementsAre;
using testing::FloatNear;
using State = DissolveEffectGenerator::State;

namespace {

MeshRenderer& RendererWith(SceneObject& object, std::vector<Ref<Material>> materials) {
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = Mesh::Box({1, 1, 1});
    renderer.SetSharedMaterials(std::move(materials));
    return renderer;
}

/// A model of three renderers, two of which share a material, and a renderer outside it with that material too.
struct Model {
    Model() {
        SceneObject& wing = SceneObject::Create("Wing");
        wing.transform().SetParent(&model.transform());
        walls.transform().SetParent(&model.transform());
        // The roof lies two levels below the model, so a search through direct children alone
        // would miss it.
        roof.transform().SetParent(&wing.transform());
        RendererWith(walls, {stone, glass});
        RendererWith(roof, {stone});
        RendererWith(outside, {stone});
        SceneObject& hidden = SceneObject::Create("Hidden", &model.transform());
        RendererWith(hidden, {stone});
        // Switched off before the effect is added, this renderer is passed over and keeps the
        // original material.
        hidden.SetActive(false);
        target.transform().SetPosition({10, 0, 0});
    }

    /// Adds the effect with the values that the tests use.
    DissolveEffectGenerator& Effect() {
        // The materials are copied during this call, so the whole model has to be in place before
        // it.
        auto& effect = model.AddComponent<DissolveEffectGenerator>();
        effect.triggerPos = {0, 0, 0};
        effect.targetTransform = &target.transform();
        // One second for a distance of 20 means 5 for a frame of 0.25 s.
        effect.dissolveTime = 1;
        effect.dissolveMax = 20;
        return effect;
    }

    static float Distance(const Material& material) { return material.GetFloat("_DissolveDistance"); }
    static float AreaSize(const Material& material) { return material.GetFloat("_DissolveAreaSize"); }

    Ref<Material> stone = New<Material>();
    Ref<Material> glass = New<Material>();
    SceneObject& model = SceneObject::Create("Model");
    SceneObject& walls = SceneObject::Create("Walls");
    SceneObject& roof = SceneObject::Create("Roof");
    SceneObject& outside = SceneObject::Create("Outside");
    SceneObject& target = SceneObject::Create("Bus");
};

TEST(Dissolve, RenderersOfTheModelShareOneCopyOfEachMaterialAndOthersKeepTheOriginals) {
    Model scene;
    DissolveEffectGenerator& effect = scene.Effect();
    EXPECT_THAT(Testing::TakeLog(), ElementsAre("2 Materials found in Model"));

    const auto& walls = scene.walls.GetComponent<MeshRenderer>()->sharedMaterials();
    const auto& roof = scene.roof.GetComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(effect.cachedMaterials().size(), 2u);
    EXPECT_EQ(walls[0], effect.cachedMaterials()[0]);
    EXPECT_EQ(walls[1], effect.cachedMaterials()[1]);
    // Stone is used by two renderers of the model and copied once: both point to the first copy.
    EXPECT_EQ(roof[0], walls[0]);
    EXPECT_NE(walls[0], scene.stone);
    EXPECT_EQ(scene.outside.GetComponent<MeshRenderer>()->sharedMaterial(), scene.stone.Get());
    EXPECT_EQ(scene.model.transform().Find("Hidden")->GetComponent<MeshRenderer>()->sharedMaterial(),
              scene.stone.Get());
    EXPECT_EQ(scene.stone->Find("_DissolveAreaSize"), nullptr);
    for (const Ref<Material>& copy : effect.cachedMaterials()) {
        EXPECT_EQ(copy->GetVector("_DissolveOrigin"), Vector4(0, 0, 0, 0));
        EXPECT_EQ(Model::AreaSize(*copy), 999);
        EXPECT_EQ(Model::Distance(*copy), 0);
    }
}

TEST(Dissolve, ATargetWithinReachDissolvesTheModelInOverTheTimeAndThenItStaysStable) {
    Model scene;
    scene.target.transform().SetPosition({0, 2.5f, 0});
    DissolveEffectGenerator& effect = scene.Effect();
    const Material& stone = *effect.cachedMaterials()[0];
    Testing::StepFrames(1, 0.25);
    EXPECT_EQ(effect.state(), State::DissolveIn);
    EXPECT_THAT(Model::Distance(stone), FloatNear(5, 1e-4f));
    Testing::StepFrames(2, 0.25);
    EXPECT_THAT(Model::Distance(stone), FloatNear(15, 1e-4f));
    EXPECT_EQ(Model::AreaSize(stone), 999);

    Testing::StepFrames(1, 0.25);
    // The fourth frame completes the second. Being stable shows as an area size of 0, while the
    // distance stays at the 15 of the frame before and is not brought to 20.
    EXPECT_EQ(effect.state(), State::Stable);
    EXPECT_EQ(Model::AreaSize(stone), 0);
    EXPECT_THAT(Model::Distance(stone), FloatNear(15, 1e-4f));

    scene.target.transform().SetPosition({50, 0, 0});
    Testing::StepFrames(4, 0.25);
    EXPECT_EQ(effect.state(), State::Stable);
    EXPECT_EQ(Model::AreaSize(stone), 0);
}

TEST(Dissolve, TheModelStaysHiddenUntilTheTargetComesNear) {
    Model scene;
    DissolveEffectGenerator& effect = scene.Effect();
    // The target waits 10 units away, so the 1.25 s that follow pass without adding to the
    // progress.
    effect.triggerDistance = 3;
    Testing::StepFrames(5, 0.25);
    EXPECT_EQ(effect.state(), State::Hide);
    EXPECT_EQ(Model::Distance(*effect.cachedMaterials()[0]), 0);

    // Exactly at the trigger distance counts as near. The dissolve starts from 0 in this very
    // frame, so the second copy shows 5.
    scene.target.transform().SetPosition({3, 0, 0});
    Testing::StepFrames(1, 0.25);
    EXPECT_EQ(effect.state(), State::DissolveIn);
    EXPECT_THAT(Model::Distance(*effect.cachedMaterials()[1]), FloatNear(5, 1e-4f));
}

}  // namespace
