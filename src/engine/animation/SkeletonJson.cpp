// Reads the skeleton format of docs/skeletons.md.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>

#include "engine/animation/SkeletonData.h"
#include "engine/base/Error.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

/// A place in the file, so that a mistake can be named.
struct Place {
    // Borrowed, not owned: it refers into the document that Parse holds, or to the static null
    // below. A Place must not outlive the read.
    const Json& json;
    // Grows with each step down, as in ".bones[2].x"; empty for the root, which Fail prints as
    // ".".
    std::string path;

    // A missing key, or a key asked of something that is not an object, gives a null value with
    // the longer path instead of failing. The readers below then apply their fallback, and a bone
    // written as the number 5 ends in ".bones[0]: has no name".
    Place operator[](std::string_view key) const {
        // Static because the returned Place keeps a reference to it.
        static const Json none;
        const auto found = json.is_object() ? json.find(key) : json.end();
        return {found == json.end() ? none : *found, path + "." + std::string(key)};
    }
    [[noreturn]] void Fail(std::string_view what) const { throw Error("{}: {}", path.empty() ? "." : path, what); }

    // An explicit null in the file counts as absent too.
    bool has() const { return !json.is_null(); }
    float Number(float fallback = 0) const {
        if (!has()) return fallback;
        if (!json.is_number()) Fail("is not a number");
        return json.get<float>();
    }
    int Integer(int fallback = 0) const {
        if (!has()) return fallback;
        // The range is tested at 64 bits before narrowing, so 3000000000 fails instead of wrapping
        // round. 3.0 fails as well, because it is parsed as a floating-point number.
        if (!json.is_number_integer() || json.get<int64_t>() < INT32_MIN || json.get<int64_t>() > INT32_MAX)
            Fail("is not a whole number of 32 bits");
        return json.get<int>();
    }
    std::string Text(std::string fallback = {}) const {
        if (!has()) return fallback;
        if (!json.is_string()) Fail("is not a text");
        return json.get<std::string>();
    }
    Color Colour() const {
        if (!has()) return Color::white();
        const std::optional<Color> color = Color::FromHtml(Text());
        if (!color) Fail("is not a colour");
        return *color;
    }
    template <class Visit>
    void EachItem(Visit visit) const {
        // An absent list reads as an empty one, so whole sections of the file may be left out.
        if (!has()) return;
        if (!json.is_array()) Fail("is not a list");
        for (size_t i = 0; i < json.size(); ++i) visit(Place{json[i], path + "[" + std::to_string(i) + "]"});
    }
    template <class Visit>
    void EachMember(Visit visit) const {
        if (!has()) return;
        if (!json.is_object()) Fail("is not an object");
        // The JSON library keeps members sorted by key, so skins, events and animations arrive in
        // order of name, not in the order of the file.
        for (const auto& [key, value] : json.items()) visit(key, Place{value, path + "." + key});
    }
};

// Fills the data in place during one Parse. A mistake throws midway and leaves the data partly
// filled, which does no harm because Parse then never returns it.
class Reader {
public:
    Reader(SkeletonData& data, const std::vector<Ref<Atlas>>& pictures, const std::vector<Ref<Material>>& materials)
        : m_data(data), m_pictures(pictures), m_materials(materials) {}

    // The order matters, whatever the order in the file: slots look up bones, skins look up slots,
    // and animations look up bones, slots and events among those already read.
    void Read(const Place& root) {
        root["bones"].EachItem([&](const Place& bone) { ReadBone(bone); });
        root["slots"].EachItem([&](const Place& slot) { ReadSlot(slot); });
        root["skins"].EachMember([&](const std::string& name, const Place& skin) { ReadSkin(name, skin); });
        root["events"].EachMember(
            [&](const std::string& name, const Place& event) { m_data.events.push_back(ReadEvent(name, event)); });
        root["animations"].EachMember(
            [&](const std::string& name, const Place& animation) { ReadAnimation(name, animation); });
    }

private:
    static std::string Name(const Place& place) {
        std::string name = place["name"].Text();
        if (name.empty()) place.Fail("has no name");
        return name;
    }

    // An absent value reads as an empty name, which no bone can have because Name refuses it, so
    // it fails here as well.
    int Bone(const Place& place) const {
        const int bone = m_data.FindBone(place.Text());
        if (bone < 0) place.Fail("names no bone");
        return bone;
    }

    // The name is the member's key rather than its value; the place serves only to report the
    // mistake.
    int Slot(const Place& place, const std::string& name) const {
        const int slot = m_data.FindSlot(name);
        if (slot < 0) place.Fail("names no slot");
        return slot;
    }

    void ReadBone(const Place& place) {
        BoneData bone{.name = Name(place)};
        if (m_data.FindBone(bone.name) >= 0) place.Fail("repeats a bone's name");
        // The search covers only the bones read so far, so a parent has a lower index than its
        // children and no loop can form. "hip" followed by "spine" with parent "hip" gives parents
        // -1 and 0; in the other order "spine" fails.
        if (place["parent"].has()) bone.parent = Bone(place["parent"]);
        if (!m_data.bones.empty() && bone.parent < 0) place.Fail("has no parent; only the first bone is the root");
        bone.x = place["x"].Number(), bone.y = place["y"].Number(), bone.rotation = place["rotation"].Number();
        // Scales multiply, so an absent one is 1 where the other numbers are 0.
        bone.scaleX = place["scaleX"].Number(1), bone.scaleY = place["scaleY"].Number(1);
        bone.length = place["length"].Number();
        m_data.bones.push_back(std::move(bone));
    }

    void ReadSlot(const Place& place) {
        SlotData slot{.name = Name(place), .bone = Bone(place["bone"])};
        if (m_data.FindSlot(slot.name) >= 0) place.Fail("repeats a slot's name");
        // Kept as a name and not checked, since the skins that give it a meaning are read later.
        slot.attachment = place["attachment"].Text();
        slot.color = place["color"].Colour();
        m_data.slots.push_back(std::move(slot));
    }

    void ReadSkin(const std::string& name, const Place& place) {
        const Ref<Skin> skin = New<Skin>(name);
        // The members are nested: slot name, then attachment name, then the attachment itself. The
        // slot name becomes an index here, and that index is half of the skin's key.
        place.EachMember([&](const std::string& slotName, const Place& slot) {
            const int index = Slot(slot, slotName);
            slot.EachMember([&](const std::string& attachmentName, const Place& attachment) {
                skin->SetAttachment(index, attachmentName, ReadAttachment(attachmentName, attachment));
            });
        });
        m_data.skins.push_back(skin);
    }

    Ref<Attachment> ReadAttachment(const std::string& name, const Place& place) {
        const Ref<Attachment> attachment = New<Attachment>();
        attachment->name = name;
        attachment->x = place["x"].Number(), attachment->y = place["y"].Number();
        attachment->rotation = place["rotation"].Number();
        attachment->scaleX = place["scaleX"].Number(1), attachment->scaleY = place["scaleY"].Number(1);
        attachment->color = place["color"].Colour();
        const std::string type = place["type"].Text("picture");
        // Returns before any picture is looked up, so the sprite stays null, rendering() is false
        // and the size stays 0.
        if (type == "point") return attachment;
        if (type != "picture") place["type"].Fail("is neither \"picture\" nor \"point\"");
        // Without a "picture", the attachment's own name is searched for. This must come before
        // the size, which reads the sprite's rectangle: for a picture of 64 by 32, a file that
        // gives only a width of 100 yields 100 by 32.
        FindPicture(*attachment, place["picture"].Text(name), place);
        attachment->width = place["width"].Number(attachment->sprite->rect().width);
        attachment->height = place["height"].Number(attachment->sprite->rect().height);
        return attachment;
    }

    void FindPicture(Attachment& attachment, const std::string& picture, const Place& place) const {
        // The first atlas that holds the picture wins, and its index picks the material. A null
        // atlas is skipped but still counts, which keeps the two lists in step. With fewer
        // materials than atlases, the material stays null and the renderer's own is used.
        for (size_t i = 0; i < m_pictures.size(); ++i) {
            if (Sprite* sprite = m_pictures[i] ? m_pictures[i]->GetSprite(picture) : nullptr) {
                attachment.sprite = sprite;
                if (i < m_materials.size()) attachment.material = m_materials[i];
                return;
            }
        }
        place.Fail("shows the picture \"" + picture + "\", which no atlas holds");
    }

    static SkeletonEvent ReadEvent(const std::string& name, const Place& place) {
        return {.name = name,
                .intValue = place["int"].Integer(),
                .floatValue = place["float"].Number(),
                .stringValue = place["string"].Text(),
                .time = place["time"].Number()};
    }

    // Reads one track and raises the duration to its last key if that is later: keys at 0, 0.5 and
    // 1.2 turn a duration of 0.8 into 1.2. An absent track has no keys and leaves the duration
    // alone.
    template <class V, class ReadValue>
    static KeyTrack<V> ReadKeys(const Place& place, float& duration, ReadValue readValue) {
        KeyTrack<V> track;
        float last = 0;
        place.EachItem([&](const Place& key) {
            const float time = key["time"].Number();
            // Equal times pass. Because the comparison starts from 0, a negative first time fails;
            // an absent time counts as 0, so normally just the first key can leave it out.
            if (time < last) key["time"].Fail("comes before the key ahead of it");
            track.keys.push_back({time, readValue(key)});
            last = time;
        });
        duration = std::max(duration, last);
        return track;
    }

    void ReadAnimation(const std::string& name, const Place& place) {
        const Ref<SkeletalAnimation> animation = New<SkeletalAnimation>();
        animation->name = name;
        ReadBoneKeys(*animation, place["bones"]);
        ReadSlotKeys(*animation, place["slots"]);
        ReadEventKeys(*animation, place["events"]);
        // Must follow the three readers, whose last key is the fallback. A duration in the file
        // wins even when it is shorter than the keys.
        animation->duration = place["duration"].Number(animation->duration);
        m_data.animations.push_back(animation);
    }

    // Each of these lengthens the animation to its last key.

    void ReadBoneKeys(SkeletalAnimation& animation, const Place& bones) const {
        // Makes a reader of two numbers with one fallback for both. The inner function copies its
        // captures because it is used after this call has returned. A key with only x = 2 reads as
        // (2, 0) for translate and (2, 1) for scale, so the axis left out does not change.
        const auto pair = [](const char* x, const char* y, float fallback) {
            return [=](const Place& key) { return Vector2(key[x].Number(fallback), key[y].Number(fallback)); };
        };
        float& duration = animation.duration;
        bones.EachMember([&](const std::string& boneName, const Place& bone) {
            SkeletalAnimation::BoneKeys keys{.bone = m_data.FindBone(boneName)};
            if (keys.bone < 0) bone.Fail("names no bone");
            keys.rotate =
                ReadKeys<float>(bone["rotate"], duration, [](const Place& key) { return key["angle"].Number(); });
            keys.translate = ReadKeys<Vector2>(bone["translate"], duration, pair("x", "y", 0));
            keys.scale = ReadKeys<Vector2>(bone["scale"], duration, pair("x", "y", 1));
            animation.bones.push_back(std::move(keys));
        });
    }

    void ReadSlotKeys(SkeletalAnimation& animation, const Place& slots) const {
        float& duration = animation.duration;
        slots.EachMember([&](const std::string& slotName, const Place& slot) {
            SlotKeys keys{.slot = Slot(slot, slotName)};
            // A key without a name gives the empty text, which clears the slot.
            keys.attachment = ReadKeys<std::string>(slot["attachment"], duration,
                                                    [](const Place& key) { return key["name"].Text(); });
            keys.color =
                ReadKeys<Color>(slot["color"], duration, [](const Place& key) { return key["color"].Colour(); });
            animation.slots.push_back(std::move(keys));
        });
    }

    void ReadEventKeys(SkeletalAnimation& animation, const Place& events) const {
        events.EachItem([&](const Place& key) {
            const std::string eventName = key["name"].Text();
            const auto known = std::ranges::find(m_data.events, eventName, &SkeletonEvent::name);
            if (known == m_data.events.end()) key["name"].Fail("names no event");
            // A copy, so that the values a key replaces do not alter the declared event.
            SkeletonEvent event = *known;
            // The declared event's time is not a fallback here: a key without a time is at 0.
            event.time = key["time"].Number();
            // A key may give its own values in place of the event's.
            event.intValue = key["int"].Integer(event.intValue);
            event.floatValue = key["float"].Number(event.floatValue);
            event.stringValue = key["string"].Text(event.stringValue);
            animation.events.push_back(std::move(event));
        });
        // Unlike the tracks, event keys may stand in any order in the file. Stable, so events at
        // the same time keep the file's order. The sort must come first, since the next line takes
        // the last event as the latest: times 0.9 and 0.3 make the duration at least 0.9.
        std::ranges::stable_sort(animation.events, {}, &SkeletonEvent::time);
        if (!animation.events.empty()) animation.duration = std::max(animation.duration, animation.events.back().time);
    }

    using SlotKeys = SkeletalAnimation::SlotKeys;

    SkeletonData& m_data;
    const std::vector<Ref<Atlas>>& m_pictures;
    const std::vector<Ref<Material>>& m_materials;
};

}  // namespace

Ref<SkeletonData> SkeletonData::Parse(std::string_view json, const std::vector<Ref<Atlas>>& pictures,
                                      const std::vector<Ref<Material>>& materials) {
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value
    // and is reported as our own Error.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) throw Error("the skeleton is not JSON");
    // Without this test a list or a number would read as an object with every section absent, and
    // the message would speak of bones instead.
    if (!root.is_object()) throw Error("the skeleton is not a JSON object");
    const Ref<SkeletonData> data = New<SkeletonData>();
    // The root stays alive on this stack frame while the places refer into it; names and numbers
    // are copied out, so the data does not need it afterwards.
    Reader(*data, pictures, materials).Read({root, ""});
    if (data->bones.empty()) throw Error("the skeleton has no bones");
    return data;
}

}  // namespace Engine
