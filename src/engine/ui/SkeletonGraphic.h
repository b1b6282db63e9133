#pragma once

#include "engine/animation/SkeletonAnimation.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// Plays a skeleton on a canvas, in canvas units from the pivot of its rectangle. A canvas draws one texture for a
/// graphic, so only the pictures on the texture of the first one show: a repacked skin has them all on one.
class SkeletonGraphic final : public MaskableGraphic {
public:
    static void Describe(TypeBuilder<SkeletonGraphic>& type);

    /// Null until it has data; made at once when asked for.
    Skeleton* skeleton();
    AnimationState* animationState();
    /// Makes the skeleton and the state again from the data, in the setup pose with the initial skin and animation.
    void Initialize();
    /// Has the mesh built again from the pose as it stands, frozen or not.
    void UpdateMesh() { MarkMeshDirty(); }

    Texture* mainTexture() const override;

    Ref<SkeletonDataAsset> skeletonDataAsset;
    std::string initialSkinName;
    /// Played on track 0 from the start; empty for none.
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    /// Holds the pose: the state is not moved on and the mesh is not rebuilt.
    bool freeze = false;

protected:
    void BuildMesh(GraphicMesh& mesh) override;

private:
    void Awake() override { Ready(); }
    void Update() override;
    void LateUpdate() override;
    bool Ready();

    SkeletonPlayer m_player;
};

}  // namespace Engine
