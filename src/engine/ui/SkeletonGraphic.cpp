/*
 * Makes a skeleton and its animation state from a data asset when first needed, moves them on with
 * time and draws the slots as quads in a canvas mesh. The accessors, Awake and Update go through
 * Ready, which hands Initialize to the player as the way to make them. Update advances the pose,
 * and LateUpdate then marks the mesh dirty so that BuildMesh reads the pose of that frame.
 */
#include "engine/ui/SkeletonGraphic.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {

void SkeletonGraphic::Describe(TypeBuilder<SkeletonGraphic>& type) {
    type.Saved("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset)
        .Saved("initialSkinName", &SkeletonGraphic::initialSkinName)
        .Saved("startingAnimation", &SkeletonGraphic::startingAnimation)
        .Saved("startingLoop", &SkeletonGraphic::startingLoop)
        .Saved("timeScale", &SkeletonGraphic::timeScale)
        .Saved("freeze", &SkeletonGraphic::freeze)
        .Property("skeleton", &SkeletonGraphic::skeleton)
        .Property("animationState", &SkeletonGraphic::animationState)
        .Method("Initialize", &SkeletonGraphic::Initialize)
        .Method("UpdateMesh", &SkeletonGraphic::UpdateMesh);
}

Skeleton* SkeletonGraphic::skeleton() {
    Ready();
    return m_player.skeleton.Get();
}

AnimationState* SkeletonGraphic::animationState() {
    Ready();
    return m_player.state.Get();
}

void SkeletonGraphic::Initialize() {
    m_player.Reset();
    // Marked even when there is no data to follow, so that the old skeleton's picture goes away:
    // BuildMesh adds no quads without a skeleton.
    MarkMeshDirty();
    if (skeletonDataAsset) m_player.Make(*skeletonDataAsset, initialSkinName, startingAnimation, startingLoop);
}

bool SkeletonGraphic::Ready() {
    return m_player.Ready(static_cast<bool>(skeletonDataAsset), [&] { Initialize(); });
}

void SkeletonGraphic::Update() {
    // Time is scaled before it reaches the player: a frame of 0.02 seconds at a timeScale of 2
    // moves the animation on by 0.04.
    if (!freeze && Ready()) m_player.Advance(Time::deltaTime() * timeScale);
}

void SkeletonGraphic::LateUpdate() {
    if (!freeze) UpdateMesh();
}

Texture* SkeletonGraphic::mainTexture() const {
    if (!m_player.skeleton) return nullptr;
    // The first slot with an attachment that renders decides the texture, so a change of
    // attachment or of slot order can change it.
    for (const Slot& slot : m_player.skeleton->slots()) {
        if (slot.attachment && slot.attachment->rendering()) return slot.attachment->sprite->texture.Get();
    }
    return nullptr;
}

void SkeletonGraphic::BuildMesh(GraphicMesh& mesh) {
    if (!m_player.skeleton) return;
    const Texture* texture = mainTexture();
    const Color tint = color();
    for (const SkeletonQuad& quad : SkeletonQuads(*m_player.skeleton)) {
        // The whole mesh is drawn with mainTexture, so a quad from another texture would show the
        // wrong part of this one.
        if (quad.attachment->sprite->texture.Get() != texture) continue;
        const Color32 colour = Color32::From(quad.color * tint);
        Quad corners;
        for (size_t i = 0; i < 4; ++i) corners[i] = {Vector3(quad.corners[i], 0), colour, quad.uv[i], {}};
        mesh.AddQuad(corners);
    }
}

}  // namespace Engine
