#pragma once

#include <array>
#include <functional>

#include "engine/animation/SkeletonDataAsset.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// One picture of a posed skeleton: its corners in the skeleton's space, in order round the rectangle.
struct SkeletonQuad {
    const Attachment* attachment = nullptr;
    std::array<Vector2, 4> corners;
    /// Of the corners, in the same order.
    std::array<Vector2, 4> uv;
    Color color;
};

/// The pictures of the skeleton in drawing order, slot by slot, leaving out what draws nothing.
std::vector<SkeletonQuad> SkeletonQuads(const Skeleton& skeleton);

/// Draws the mesh that a skeleton component builds on the same object.
class SkeletonRenderer final : public Renderer {
public:
    void Submit(RenderQueue& queue) override;

    DrawList mesh;
};

/// A skeleton and the animation state that poses it, made from a data asset: what both a skeleton in the scene and
/// one on a canvas play.
class SkeletonPlayer {
public:
    /// Makes them anew, in the skin and with the animation on track 0 where these are named, and poses them.
    void Make(SkeletonDataAsset& data, const std::string& skin, const std::string& animation, bool loop);
    /// Drops them; the next use makes them again.
    void Reset();
    /// Runs `make` once, when there is data and nothing has been made; a failure is logged, and tried again only
    /// after `Reset`. False while there is no skeleton.
    bool Ready(bool hasData, const std::function<void()>& make);
    /// Moves the state on and poses the skeleton.
    void Advance(float seconds);

    Ref<Skeleton> skeleton;
    Ref<AnimationState> state;

private:
    bool m_failed = false;
};

/// Plays a skeleton in the scene: it owns the skeleton and its animation state, moves them on every frame, and has
/// the skeleton renderer on its object draw the pose. Disabled, it holds the last pose.
class SkeletonAnimation final : public Component {
public:
    static void Describe(TypeBuilder<SkeletonAnimation>& type);

    /// Null until it has data; made at once when asked for.
    Skeleton* skeleton();
    AnimationState* animationState();
    /// Makes the skeleton and the state again from the data, in the setup pose with the initial skin and animation.
    void Initialize();
    /// Builds the mesh of the pose as it stands.
    void UpdateMesh();

    Ref<SkeletonDataAsset> skeletonDataAsset;
    std::string initialSkinName;
    /// Played on track 0 from the start; empty for none.
    std::string animationName;
    bool loop = true;
    float timeScale = 1;

private:
    void Awake() override;
    void Update() override;
    void LateUpdate() override { UpdateMesh(); }
    /// Makes the skeleton once when there is data; a failure is logged once.
    bool Ready();

    SkeletonPlayer m_player;
};

}  // namespace Engine
