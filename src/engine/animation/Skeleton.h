#pragma once

#include "engine/animation/SkeletonData.h"

namespace Engine {

/// Where a bone is now: its local values, which animations set, and the world transform made from them.
struct Bone {
    static void Describe(TypeBuilder<Bone>& type);

    /// From the bone's space to the skeleton's: x' = a x + b y + worldX, y' = c x + d y + worldY.
    Vector2 ToSkeleton(Vector2 local) const {
        return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
    }

    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

/// What a slot shows now.
struct Slot {
    static void Describe(TypeBuilder<Slot>& type);

    const SlotData* data = nullptr;
    Ref<Attachment> attachment;
    Color color = Color::white();
};

/// One posable copy of skeleton data, with its own skin, slots and facing.
class Skeleton final : public Object {
public:
    static void Describe(TypeBuilder<Skeleton>& type);

    explicit Skeleton(Ref<SkeletonData> data);

    SkeletonData& data() const { return *m_data; }
    std::vector<Bone>& bones() { return m_bones; }
    const std::vector<Bone>& bones() const { return m_bones; }
    std::vector<Slot>& slots() { return m_slots; }
    const std::vector<Slot>& slots() const { return m_slots; }

    /// Null when it has none.
    Skin* skin() const { return m_skin.Get(); }
    /// Slots keep the names of what they show, now taken from the new skin where it has them. Null wears only the
    /// data's default skin.
    void SetSkin(Skin* skin);
    /// Throws for a skin that the data lacks.
    void SetSkin(const std::string& name);

    /// The skin's attachment of that name for the slot, or else the default skin's; null when neither has one.
    Attachment* GetAttachment(int slot, const std::string& name) const;
    /// An empty name clears the slot. Throws for a slot or an attachment that cannot be found.
    void SetAttachment(const std::string& slot, const std::string& attachment);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    /// Makes the world transforms of the bones from their local values, parents first.
    void UpdateWorldTransform();

    /// Mirrors the whole skeleton when negative.
    float scaleX = 1, scaleY = 1;
    float x = 0, y = 0;
    Color color = Color::white();

private:
    Ref<SkeletonData> m_data;
    Ref<Skin> m_skin;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
};

}  // namespace Engine
