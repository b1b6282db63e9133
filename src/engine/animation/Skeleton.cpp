/*
 * Poses one copy of shared skeleton data. Construction makes a bone and a slot for every entry of
 * the data, in the same order, so an index into the data serves for the copy too. Skins decide
 * which attachment a name stands for in a slot. Local values are changed first, by the setup pose
 * or an animation, and `UpdateWorldTransform` must follow before the world transforms agree with
 * them.
 */
#include "engine/animation/Skeleton.h"

#include <cmath>
#include <numbers>

#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {

// Scripts hold copies of bones and slots, which may outlive the skeleton, so the setup data that they point to is
// read through the skeleton's `data` and never through them.
void Bone::Describe(TypeBuilder<Bone>& type) {
    type.ReadOnly("x", &Bone::x)
        .ReadOnly("y", &Bone::y)
        .ReadOnly("rotation", &Bone::rotation)
        .ReadOnly("scaleX", &Bone::scaleX)
        .ReadOnly("scaleY", &Bone::scaleY)
        .ReadOnly("a", &Bone::a)
        .ReadOnly("b", &Bone::b)
        .ReadOnly("c", &Bone::c)
        .ReadOnly("d", &Bone::d)
        .ReadOnly("worldX", &Bone::worldX)
        .ReadOnly("worldY", &Bone::worldY)
        .Method("ToSkeleton", &Bone::ToSkeleton);
}

void Slot::Describe(TypeBuilder<Slot>& type) {
    type.ReadOnly("attachment", &Slot::attachment).ReadOnly("color", &Slot::color);
}

void Skeleton::Describe(TypeBuilder<Skeleton>& type) {
    type.Property("data", &Skeleton::data)
        .Property("skin", &Skeleton::skin)
        .Method("SetSkin", Overload<Skin*>(&Skeleton::SetSkin))
        .Method("SetSkin", Overload<const std::string&>(&Skeleton::SetSkin))
        .Method("GetAttachment", &Skeleton::GetAttachment)
        .Method("SetAttachment", &Skeleton::SetAttachment)
        .Property("bones", [](Skeleton& self) -> const std::vector<Bone>& { return self.bones(); })
        .Property("slots", [](Skeleton& self) -> const std::vector<Slot>& { return self.slots(); })
        .Method("SetToSetupPose", &Skeleton::SetToSetupPose)
        .Method("SetBonesToSetupPose", &Skeleton::SetBonesToSetupPose)
        .Method("SetSlotsToSetupPose", &Skeleton::SetSlotsToSetupPose)
        .Method("UpdateWorldTransform", &Skeleton::UpdateWorldTransform)
        .Field("scaleX", &Skeleton::scaleX)
        .Field("scaleY", &Skeleton::scaleY)
        .Field("x", &Skeleton::x)
        .Field("y", &Skeleton::y)
        .Field("color", &Skeleton::color);
}

// Bones and slots point into the vectors of the data. `m_data` keeps the data alive, but those
// vectors must not grow or shrink while a skeleton uses them.
Skeleton::Skeleton(Ref<SkeletonData> data) : m_data(std::move(data)) {
    for (const BoneData& bone : m_data->bones) m_bones.push_back({.data = &bone});
    for (const SlotData& slot : m_data->slots) m_slots.push_back({.data = &slot});
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetSkin(Skin* skin) {
    // Set before the loop, because `GetAttachment` reads it.
    m_skin = skin;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        if (!slot.attachment) continue;
        // With "hat" showing, the slot takes the new skin's "hat", or else the default skin's.
        // When neither has one, the old attachment stays. Empty slots stay empty;
        // `SetSlotsToSetupPose` fills them.
        if (Attachment* worn = GetAttachment(static_cast<int>(i), slot.attachment->name)) slot.attachment = worn;
    }
}

void Skeleton::SetSkin(const std::string& name) {
    Skin* skin = m_data->FindSkin(name);
    if (!skin) throw Error("the skeleton has no skin \"{}\"", name);
    SetSkin(skin);
}

Attachment* Skeleton::GetAttachment(int slot, const std::string& name) const {
    if (m_skin) {
        if (Attachment* attachment = m_skin->GetAttachment(slot, name)) return attachment;
    }
    const Skin* fallback = m_data->defaultSkin();
    return fallback ? fallback->GetAttachment(slot, name) : nullptr;
}

void Skeleton::SetAttachment(const std::string& slot, const std::string& attachment) {
    // Both lookups come before the assignment, so a throw leaves the slot as it was.
    const int index = m_data->FindSlot(slot);
    if (index < 0) throw Error("the skeleton has no slot \"{}\"", slot);
    if (attachment.empty()) {
        m_slots[index].attachment = nullptr;
        return;
    }
    Attachment* found = GetAttachment(index, attachment);
    if (!found) throw Error("the slot \"{}\" has no attachment \"{}\"", slot, attachment);
    m_slots[index].attachment = found;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

// Resets local values alone; the world transforms stay as they were until the next update.
void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : m_bones) {
        const BoneData& data = *bone.data;
        bone.x = data.x, bone.y = data.y, bone.rotation = data.rotation;
        bone.scaleX = data.scaleX, bone.scaleY = data.scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        slot.color = slot.data->color;
        // The name goes through the current skin, so the same setup pose looks different in
        // another skin. A name that no skin has leaves the slot empty without an error.
        slot.attachment =
            slot.data->attachment.empty() ? nullptr : GetAttachment(static_cast<int>(i), slot.data->attachment);
    }
}

void Skeleton::UpdateWorldTransform() {
    // Bones come after their parents in the data, so one pass in order sees every parent done.
    for (Bone& bone : m_bones) {
        const float radians = bone.rotation * std::numbers::pi_v<float> / 180;
        const float cos = std::cos(radians), sin = std::sin(radians);
        // The bone's own matrix, scale first and then rotation. At 90 degrees with scaleX 2 and
        // scaleY 1, la = 0, lc = 2, lb = -1 and ld = 0: its x axis points along y, twice as long.
        const float la = cos * bone.scaleX, lb = -sin * bone.scaleY, lc = sin * bone.scaleX, ld = cos * bone.scaleY;
        // The skeleton's scale and position enter at the roots alone, and children inherit them
        // through the parent's matrix. With scaleX -1 and x 10, a root at 3 lands at -3 + 10 = 7.
        if (bone.data->parent < 0) {
            bone.a = la * scaleX, bone.b = lb * scaleX, bone.c = lc * scaleY, bone.d = ld * scaleY;
            bone.worldX = bone.x * scaleX + x, bone.worldY = bone.y * scaleY + y;
            continue;
        }
        const Bone& parent = m_bones[bone.data->parent];
        // The parent's matrix times the local one, so rotation, scale and mirroring add up down
        // the chain.
        bone.a = parent.a * la + parent.b * lc, bone.b = parent.a * lb + parent.b * ld;
        bone.c = parent.c * la + parent.d * lc, bone.d = parent.c * lb + parent.d * ld;
        // A bone's position is measured in its parent's space. Under a parent at (5, 0) turned by
        // 90 degrees, a child at (2, 0) lands at (5, 2).
        const Vector2 origin = parent.ToSkeleton({bone.x, bone.y});
        bone.worldX = origin.x, bone.worldY = origin.y;
    }
}

}  // namespace Engine
