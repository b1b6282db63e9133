/*
 * Plays a skeleton on a scene object and turns its pose into a mesh. The component makes the
 * skeleton and its state on first use, advances them in `Update`, and rebuilds the mesh in
 * `LateUpdate`, so changes made to the pose in between are drawn the same frame. The mesh belongs
 * to the renderer on the same object, which just submits it.
 */
#include "engine/animation/SkeletonAnimation.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace Engine {
namespace {

// Scales and turns the rectangle about its centre, shifts it, and then applies the bone. For a 4
// by 2 picture turned by 90 degrees with x 10, the corner (-2, -1) becomes (11, -2) in the bone's
// space.
std::array<Vector2, 4> Corners(const Attachment& attachment, const Bone& bone) {
    const float radians = attachment.rotation * std::numbers::pi_v<float> / 180;
    const float cos = std::cos(radians), sin = std::sin(radians);
    const float halfWidth = attachment.width * attachment.scaleX / 2,
                halfHeight = attachment.height * attachment.scaleY / 2;
    std::array<Vector2, 4> corners{Vector2(-halfWidth, -halfHeight), Vector2(-halfWidth, halfHeight),
                                   Vector2(halfWidth, halfHeight), Vector2(halfWidth, -halfHeight)};
    for (Vector2& corner : corners) {
        const Vector2 turned(cos * corner.x - sin * corner.y + attachment.x,
                             sin * corner.x + cos * corner.y + attachment.y);
        corner = bone.ToSkeleton(turned);
    }
    return corners;
}

}  // namespace

// The quads point at the attachments without owning them, so use them before the slots change.
std::vector<SkeletonQuad> SkeletonQuads(const Skeleton& skeleton) {
    std::vector<SkeletonQuad> quads;
    const std::vector<Bone>& bones = skeleton.bones();
    for (const Slot& slot : skeleton.slots()) {
        const Attachment* attachment = slot.attachment.Get();
        if (!attachment || !attachment->rendering()) continue;
        const Rect uv = attachment->sprite->outerUV();
        // Corners and texture coordinates both start at the minimum corner and go on to minimum x
        // with maximum y; a change to one order needs the same change in the other.
        quads.push_back({.attachment = attachment,
                         .corners = Corners(*attachment, bones[slot.data->bone]),
                         .uv = {uv.min(), Vector2(uv.x, uv.yMax()), uv.max(), Vector2(uv.xMax(), uv.y)},
                         .color = skeleton.color * slot.color * attachment->color});
    }
    return quads;
}

void SkeletonRenderer::Submit(RenderQueue& queue) {
    if (!mesh.batches().empty()) queue.Add(mesh);
}

void SkeletonAnimation::Describe(TypeBuilder<SkeletonAnimation>& type) {
    type.Saved("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
        .Saved("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Saved("animationName", &SkeletonAnimation::animationName)
        .Saved("loop", &SkeletonAnimation::loop)
        .Saved("timeScale", &SkeletonAnimation::timeScale)
        .Property("skeleton", &SkeletonAnimation::skeleton)
        .Property("animationState", &SkeletonAnimation::animationState)
        .Method("Initialize", &SkeletonAnimation::Initialize)
        .Method("UpdateMesh", &SkeletonAnimation::UpdateMesh);
}

Skeleton* SkeletonAnimation::skeleton() {
    Ready();
    return m_player.skeleton.Get();
}

AnimationState* SkeletonAnimation::animationState() {
    Ready();
    return m_player.state.Get();
}

void SkeletonPlayer::Make(SkeletonDataAsset& data, const std::string& skin, const std::string& animation, bool loop) {
    Reset();
    // Built in locals and stored at the end: when a skin or an animation is not found and this
    // throws, no half-made player is left behind.
    const Ref<Skeleton> made = New<Skeleton>(data.GetSkeletonData());
    if (!skin.empty()) {
        made->SetSkin(skin);
        // The constructor filled the slots without this skin, and `SetSkin` swaps just what is
        // already shown. Attachments found in this skin alone appear through this second pass.
        made->SetSlotsToSetupPose();
    }
    const Ref<AnimationState> posing = New<AnimationState>(data.GetAnimationStateData());
    if (!animation.empty()) posing->SetAnimation(0, animation, loop);
    posing->Apply(*made);
    made->UpdateWorldTransform();
    skeleton = made;
    state = posing;
}

void SkeletonPlayer::Reset() {
    skeleton = nullptr;
    state = nullptr;
    m_failed = false;
}

bool SkeletonPlayer::Ready(bool hasData, const std::function<void()>& make) {
    // The result is stored after `make` has returned, so the `Reset` inside `Initialize` cannot
    // wipe out a failure. Without the flag, a broken asset would be tried and logged every frame.
    if (!skeleton && hasData && !m_failed) m_failed = !Guarded(make);
    return static_cast<bool>(skeleton);
}

// Needs a made skeleton and state, so call it after `Ready` has returned true. World transforms
// come last, since they are computed from what `Apply` sets.
void SkeletonPlayer::Advance(float seconds) {
    state->Update(seconds);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

void SkeletonAnimation::Initialize() {
    // Also drops the old skeleton when the data has been taken away, where `Make` is not reached.
    m_player.Reset();
    if (skeletonDataAsset) m_player.Make(*skeletonDataAsset, initialSkinName, animationName, loop);
}

bool SkeletonAnimation::Ready() {
    return m_player.Ready(static_cast<bool>(skeletonDataAsset), [&] { Initialize(); });
}

void SkeletonAnimation::Awake() {
    if (!GetComponent<SkeletonRenderer>()) sceneObject().AddComponent<SkeletonRenderer>();
    Ready();
}

void SkeletonAnimation::Update() {
    // Two scales multiply: a frame of 0.02 scaled seconds at timeScale 0.5 moves the animation by
    // 0.01.
    if (Ready()) m_player.Advance(Time::deltaTime() * timeScale);
}

void SkeletonAnimation::UpdateMesh() {
    auto* renderer = GetComponent<SkeletonRenderer>();
    if (!renderer) return;
    DrawList& mesh = renderer->mesh;
    // Cleared before the check, so a component that has lost its skeleton draws nothing instead of
    // its last mesh.
    mesh.Clear();
    if (!Ready()) return;
    for (const SkeletonQuad& quad : SkeletonQuads(*m_player.skeleton)) {
        const Attachment& attachment = *quad.attachment;
        const std::span<Vertex> corners =
            mesh.AddQuads({.material = attachment.material.Get(), .texture = attachment.sprite->texture.Get()}, 1);
        const Color32 color = Color32::From(quad.color);
        for (size_t i = 0; i < 4; ++i)
            corners[i] = {.position = Vector3(quad.corners[i], 0), .color = color, .uv = quad.uv[i]};
    }
}

}  // namespace Engine
