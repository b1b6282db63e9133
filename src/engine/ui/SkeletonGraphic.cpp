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
    return m_skeleton.Get();
}

AnimationState* SkeletonGraphic::animationState() {
    Ready();
    return m_state.Get();
}

void SkeletonGraphic::Initialize() {
    m_skeleton = nullptr;
    m_state = nullptr;
    m_failed = false;
    MarkMeshDirty();
    if (!skeletonDataAsset) return;
    const Ref<Skeleton> skeleton = New<Skeleton>(skeletonDataAsset->GetSkeletonData());
    if (!initialSkinName.empty()) {
        skeleton->SetSkin(initialSkinName);
        skeleton->SetSlotsToSetupPose();
    }
    const Ref<AnimationState> state = New<AnimationState>(skeletonDataAsset->GetAnimationStateData());
    if (!startingAnimation.empty()) state->SetAnimation(0, startingAnimation, startingLoop);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    m_skeleton = skeleton;
    m_state = state;
}

bool SkeletonGraphic::Ready() {
    if (!m_skeleton && skeletonDataAsset && !m_failed) m_failed = !Guarded([&] { Initialize(); });
    return static_cast<bool>(m_skeleton);
}

void SkeletonGraphic::Update() {
    if (freeze || !Ready()) return;
    m_state->Update(Time::deltaTime() * timeScale);
    m_state->Apply(*m_skeleton);
    m_skeleton->UpdateWorldTransform();
}

void SkeletonGraphic::LateUpdate() {
    if (!freeze) UpdateMesh();
}

Texture* SkeletonGraphic::mainTexture() const {
    if (!m_skeleton) return nullptr;
    for (const Slot& slot : m_skeleton->slots()) {
        if (slot.attachment && slot.attachment->rendering()) return slot.attachment->sprite->texture.Get();
    }
    return nullptr;
}

void SkeletonGraphic::BuildMesh(GraphicMesh& mesh) {
    if (!m_skeleton) return;
    const Texture* texture = mainTexture();
    const Color tint = color();
    for (const SkeletonQuad& quad : SkeletonQuads(*m_skeleton)) {
        if (quad.attachment->sprite->texture.Get() != texture) continue;
        const Color32 colour = Color32::From(quad.color * tint);
        Quad corners;
        for (size_t i = 0; i < 4; ++i) corners[i] = {Vector3(quad.corners[i], 0), colour, quad.uv[i], {}};
        mesh.AddQuad(corners);
    }
}

}  // namespace Engine
