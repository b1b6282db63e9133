#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"

namespace Engine {

/// A bone as the skeleton is set up: its place, turn and size in its parent's space.
struct BoneData {
    static void Describe(TypeBuilder<BoneData>& type);

    std::string name;
    /// -1 for the root.
    int parent = -1;
    float x = 0, y = 0;
    /// Degrees, anticlockwise.
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float length = 0;
};

/// A place on a bone that shows one attachment at a time. Slots are drawn in the order of the data.
struct SlotData {
    static void Describe(TypeBuilder<SlotData>& type);

    std::string name;
    int bone = 0;
    /// What it shows in the setup pose; empty for nothing.
    std::string attachment;
    Color color = Color::white();
};

/// What a slot shows: a picture on a rectangle in its bone's space, or a named point that draws nothing.
class Attachment final : public Object {
public:
    static void Describe(TypeBuilder<Attachment>& type);

    bool rendering() const { return static_cast<bool>(sprite); }
    Ref<Attachment> Copy() const;

    std::string name;
    /// Null for a point.
    Ref<Sprite> sprite;
    /// Null draws with the renderer's own material.
    Ref<Material> material;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    Color color = Color::white();
};

/// Attachments by slot and name. A character's skin is often made of several: a body, a hat, a weapon.
class Skin final : public Object {
public:
    using Key = std::pair<int, std::string>;

    static void Describe(TypeBuilder<Skin>& type);

    explicit Skin(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    /// Null when the skin has none of that name for the slot.
    Attachment* GetAttachment(int slot, const std::string& name) const;
    void SetAttachment(int slot, const std::string& name, Ref<Attachment> attachment);
    /// Takes in every attachment of the other, replacing those of the same slot and name.
    void AddSkin(const Skin& other);
    void Clear() { m_attachments.clear(); }
    const std::map<Key, Ref<Attachment>>& attachments() const { return m_attachments; }

private:
    std::string m_name;
    std::map<Key, Ref<Attachment>> m_attachments;
};

/// A moment that an animation announces, with values that the game reads.
struct SkeletonEvent {
    static void Describe(TypeBuilder<SkeletonEvent>& type);

    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    /// In the animation's seconds.
    float time = 0;
};

/// Values of one property at moments of an animation; between two keys it goes in a straight line.
template <class V>
struct KeyTrack {
    struct Key {
        float time = 0;
        V value{};
    };
    std::vector<Key> keys;
};

/// The keyed motion of a skeleton. Bone values are offsets from the setup pose; scales multiply it.
class SkeletalAnimation final : public Object {
public:
    struct BoneKeys {
        int bone = 0;
        KeyTrack<float> rotate;
        KeyTrack<Vector2> translate;
        KeyTrack<Vector2> scale;
    };
    struct SlotKeys {
        int slot = 0;
        /// An empty name clears the slot. Attachments change at their keys, without blending.
        KeyTrack<std::string> attachment;
        KeyTrack<Color> color;
    };

    static void Describe(TypeBuilder<SkeletalAnimation>& type);
    /// The one that has no keys and lasts no time: playing it lets a track go back to the setup pose.
    static SkeletalAnimation& empty();

    std::string name;
    /// Seconds.
    float duration = 0;
    std::vector<BoneKeys> bones;
    std::vector<SlotKeys> slots;
    /// In order of time.
    std::vector<SkeletonEvent> events;
};

/// What a skeleton file describes: bones, slots, skins, events and animations. Shared by every skeleton made from it.
class SkeletonData final : public Object {
public:
    static void Describe(TypeBuilder<SkeletonData>& type);

    /// Reads our skeleton format. `pictures` are searched in order for the pictures of attachments, and `materials`
    /// give the material of each atlas. Throws with the place of the first mistake.
    static Ref<SkeletonData> Parse(std::string_view json, const std::vector<Ref<Atlas>>& pictures,
                                   const std::vector<Ref<Material>>& materials);

    /// -1 when there is none of that name.
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    /// Null when there is none of that name.
    Skin* FindSkin(std::string_view name) const;
    SkeletalAnimation* FindAnimation(std::string_view name) const;
    /// The skin named "default", or null.
    Skin* defaultSkin() const { return FindSkin("default"); }

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Ref<Skin>> skins;
    std::vector<Ref<SkeletalAnimation>> animations;
    std::vector<SkeletonEvent> events;
};

}  // namespace Engine
