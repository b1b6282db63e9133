/*
 * Holds the lookups and script descriptions of the data that skeletons share. Bones and slots are
 * found by index, skins and animations by pointer, and a skin maps a slot index and a name to an
 * attachment. Skeletons made from the same data refer to the same attachments, so a change to one
 * shows in all that wear it.
 */
#include "engine/animation/SkeletonData.h"

#include <algorithm>

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

// The first match wins when names repeat, and -1 means none. Callers must test for it before
// indexing.
template <class Item>
int IndexByName(const std::vector<Item>& items, std::string_view name) {
    const auto found = std::ranges::find(items, name, &Item::name);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

template <class Item>
Item* FindByName(const std::vector<Ref<Item>>& items, std::string_view name) {
    // Null entries are skipped. The pointer returned is borrowed from the list, which goes on
    // owning the item.
    const auto found = std::ranges::find_if(items, [&](const Ref<Item>& item) { return item && item->name == name; });
    return found == items.end() ? nullptr : found->Get();
}

}  // namespace

// Scripts read the shared data and never write it: a bone's parent or a slot's bone out of place would pose
// every skeleton made from it wrongly.
void BoneData::Describe(TypeBuilder<BoneData>& type) {
    type.ReadOnly("name", &BoneData::name)
        .ReadOnly("parent", &BoneData::parent)
        .ReadOnly("x", &BoneData::x)
        .ReadOnly("y", &BoneData::y)
        .ReadOnly("rotation", &BoneData::rotation)
        .ReadOnly("scaleX", &BoneData::scaleX)
        .ReadOnly("scaleY", &BoneData::scaleY)
        .ReadOnly("length", &BoneData::length);
}

void SlotData::Describe(TypeBuilder<SlotData>& type) {
    type.ReadOnly("name", &SlotData::name)
        .ReadOnly("bone", &SlotData::bone)
        .ReadOnly("attachment", &SlotData::attachment)
        .ReadOnly("color", &SlotData::color);
}

void Attachment::Describe(TypeBuilder<Attachment>& type) {
    // The name is fixed for scripts, because `Skeleton::SetSkin` uses it to find the counterpart
    // in another skin. The look can be written, but the attachment may be shared: take a `Copy` to
    // change a single skeleton.
    type.ReadOnly("name", &Attachment::name)
        .Field("sprite", &Attachment::sprite)
        .Field("material", &Attachment::material)
        .Field("x", &Attachment::x)
        .Field("y", &Attachment::y)
        .Field("rotation", &Attachment::rotation)
        .Field("scaleX", &Attachment::scaleX)
        .Field("scaleY", &Attachment::scaleY)
        .Field("width", &Attachment::width)
        .Field("height", &Attachment::height)
        .Field("color", &Attachment::color)
        .Property("rendering", &Attachment::rendering)
        .Method("Copy", &Attachment::Copy);
}

// The sprite and the material are shared with the original; the placement, size and colour are its
// own. The copy is in no skin until `Skin::SetAttachment` puts it there. Members are copied by
// hand, so a new one needs a line here.
Ref<Attachment> Attachment::Copy() const {
    Ref<Attachment> copy = New<Attachment>();
    copy->name = name;
    copy->sprite = sprite;
    copy->material = material;
    copy->x = x, copy->y = y, copy->rotation = rotation, copy->scaleX = scaleX, copy->scaleY = scaleY;
    copy->width = width, copy->height = height;
    copy->color = color;
    return copy;
}

void Skin::Describe(TypeBuilder<Skin>& type) {
    type.Constructor<std::string>({std::string()})
        .Property("name", &Skin::name)
        .Method("AddSkin", &Skin::AddSkin)
        .Method("Clear", &Skin::Clear)
        .Method("GetAttachment", &Skin::GetAttachment)
        .Method("SetAttachment", &Skin::SetAttachment);
}

// The slot is part of the key, so the same name can mean different pictures in two slots. A
// missing entry and a stored null both give null, and `Skeleton::GetAttachment` then turns to the
// default skin.
Attachment* Skin::GetAttachment(int slot, const std::string& name) const {
    const auto found = m_attachments.find({slot, name});
    return found == m_attachments.end() ? nullptr : found->second.Get();
}

void Skin::SetAttachment(int slot, const std::string& name, Ref<Attachment> attachment) {
    // Replaces what was under the key. Skeletons already showing the old attachment hold their own
    // reference and keep it until their slot is set again.
    m_attachments[{slot, name}] = std::move(attachment);
}

void Skin::AddSkin(const Skin& other) {
    // Laid over what is there: where both have a key, the other skin wins. A skin with a hat and
    // shoes that adds one with shoes and a belt ends with its own hat and the other's shoes and
    // belt. The attachments are shared, not copied.
    for (const auto& [key, attachment] : other.m_attachments) m_attachments[key] = attachment;
}

void SkeletonEvent::Describe(TypeBuilder<SkeletonEvent>& type) {
    type.Field("name", &SkeletonEvent::name)
        .Field("intValue", &SkeletonEvent::intValue)
        .Field("floatValue", &SkeletonEvent::floatValue)
        .Field("stringValue", &SkeletonEvent::stringValue)
        .Field("time", &SkeletonEvent::time);
}

void SkeletalAnimation::Describe(TypeBuilder<SkeletalAnimation>& type) {
    type.ReadOnly("name", &SkeletalAnimation::name)
        .ReadOnly("duration", &SkeletalAnimation::duration)
        .ReadOnly("events", &SkeletalAnimation::events);
}

SkeletalAnimation& SkeletalAnimation::empty() {
    // Made on the first call and handed to every later caller, so nothing may write to it.
    static Immortal<Ref<SkeletalAnimation>> empty{[] {
        Ref<SkeletalAnimation> animation = New<SkeletalAnimation>();
        animation->name = "<empty>";
        return animation;
    }()};
    return **empty;
}

void SkeletonData::Describe(TypeBuilder<SkeletonData>& type) {
    type.Static("Parse", &SkeletonData::Parse)
        .Method("FindBone", &SkeletonData::FindBone)
        .Method("FindSlot", &SkeletonData::FindSlot)
        .Method("FindSkin", &SkeletonData::FindSkin)
        .Method("FindAnimation", &SkeletonData::FindAnimation)
        .Property("bones", [](SkeletonData& self) -> const std::vector<BoneData>& { return self.bones; })
        .Property("slots", [](SkeletonData& self) -> const std::vector<SlotData>& { return self.slots; })
        .Property("events", [](SkeletonData& self) -> const std::vector<SkeletonEvent>& { return self.events; })
        .Property("skins", [](SkeletonData& self) -> const std::vector<Ref<Skin>>& { return self.skins; })
        .Property("animations",
                  [](SkeletonData& self) -> const std::vector<Ref<SkeletalAnimation>>& { return self.animations; })
        .Property("defaultSkin", &SkeletonData::defaultSkin);
}

// The index fits `BoneData::parent`, `SlotData::bone` and the `bones()` of a skeleton made from
// this data, as they all follow the order of `bones`.
int SkeletonData::FindBone(std::string_view name) const { return IndexByName(bones, name); }

// This index is also the slot half of the key in `Skin`, so reordering the slots would detach the
// attachments from them.
int SkeletonData::FindSlot(std::string_view name) const { return IndexByName(slots, name); }

Skin* SkeletonData::FindSkin(std::string_view name) const {
    // Written out because a skin gives its name through a function, while `FindByName` reads a
    // member.
    const auto found = std::ranges::find_if(skins, [&](const Ref<Skin>& skin) { return skin && skin->name() == name; });
    return found == skins.end() ? nullptr : found->Get();
}

SkeletalAnimation* SkeletonData::FindAnimation(std::string_view name) const { return FindByName(animations, name); }

}  // namespace Engine
