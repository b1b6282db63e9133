#include "engine/animation/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {

/// What a track fades out to: the setup pose under the first track, and what the lower tracks made under the others.
struct FadeTarget {
    struct BoneValues {
        float x, y, rotation, scaleX, scaleY;
    };
    std::vector<BoneValues> bones;
    std::vector<Color> colors;
    std::vector<Ref<Attachment>> attachments;

    static FadeTarget Setup(const Skeleton& skeleton) {
        FadeTarget below;
        for (const Bone& bone : skeleton.bones()) {
            const BoneData& setup = *bone.data;
            below.bones.push_back({setup.x, setup.y, setup.rotation, setup.scaleX, setup.scaleY});
        }
        for (size_t i = 0; i < skeleton.slots().size(); ++i) {
            const SlotData& setup = *skeleton.slots()[i].data;
            below.colors.push_back(setup.color);
            below.attachments.emplace_back(
                setup.attachment.empty() ? nullptr : skeleton.GetAttachment(static_cast<int>(i), setup.attachment));
        }
        return below;
    }
    static FadeTarget Posed(const Skeleton& skeleton) {
        FadeTarget below;
        for (const Bone& bone : skeleton.bones())
            below.bones.push_back({bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY});
        for (const Slot& slot : skeleton.slots()) {
            below.colors.push_back(slot.color);
            below.attachments.push_back(slot.attachment);
        }
        return below;
    }
};

namespace {

/// How many entries of a track may fade out at once.
constexpr int MaxFades = 4;
/// Far more than any character plays at once; the list of tracks is as long as the highest in use.
constexpr int MaxTracks = 256;

/// The value of a track at a time: held before the first key and after the last, straight between keys.
template <class V, class Blend>
V Sample(const KeyTrack<V>& track, float time, Blend blend) {
    const auto& keys = track.keys;
    const auto next = std::ranges::upper_bound(keys, time, {}, &KeyTrack<V>::Key::time);
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const auto& before = *(next - 1);
    const float span = next->time - before.time;
    return blend(before.value, next->value, span > 0 ? (time - before.time) / span : 1.0f);
}

float SampleFloat(const KeyTrack<float>& track, float time) {
    return Sample(track, time, [](float a, float b, float t) { return LerpUnclamped(a, b, t); });
}

Vector2 SampleVector(const KeyTrack<Vector2>& track, float time) {
    return Sample(track, time, [](Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, t); });
}

Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

/// What an animation keys, so that a fade can take what the next one leaves alone back to the setup pose.
struct Keyed {
    std::set<std::pair<int, int>> boneTracks;
    std::set<int> slotColors;
    std::set<int> slotAttachments;

    explicit Keyed(const SkeletalAnimation& animation) {
        for (const auto& bone : animation.bones) {
            if (!bone.rotate.keys.empty()) boneTracks.insert({bone.bone, 0});
            if (!bone.translate.keys.empty()) boneTracks.insert({bone.bone, 1});
            if (!bone.scale.keys.empty()) boneTracks.insert({bone.bone, 2});
        }
        for (const auto& slot : animation.slots) {
            if (!slot.color.keys.empty()) slotColors.insert(slot.slot);
            if (!slot.attachment.keys.empty()) slotAttachments.insert(slot.slot);
        }
    }
};

void ApplyBone(const SkeletalAnimation::BoneKeys& keys, Bone& bone, float time, float alpha) {
    const BoneData& setup = *bone.data;
    if (!keys.rotate.keys.empty()) {
        bone.rotation = LerpUnclamped(bone.rotation, setup.rotation + SampleFloat(keys.rotate, time), alpha);
    }
    if (!keys.translate.keys.empty()) {
        const Vector2 target = Vector2(setup.x, setup.y) + SampleVector(keys.translate, time);
        bone.x = LerpUnclamped(bone.x, target.x, alpha), bone.y = LerpUnclamped(bone.y, target.y, alpha);
    }
    if (!keys.scale.keys.empty()) {
        const Vector2 target = Vector2(setup.scaleX, setup.scaleY) * SampleVector(keys.scale, time);
        bone.scaleX = LerpUnclamped(bone.scaleX, target.x, alpha);
        bone.scaleY = LerpUnclamped(bone.scaleY, target.y, alpha);
    }
}

void ApplySlot(const SkeletalAnimation::SlotKeys& keys, Skeleton& skeleton, float time, float alpha) {
    Slot& slot = skeleton.slots()[keys.slot];
    if (!keys.color.keys.empty()) {
        const Color target = Sample(keys.color, time, Mix);
        slot.color = Mix(slot.color, target, alpha);
    }
    // Pictures cannot blend: the one that counts more shows.
    if (keys.attachment.keys.empty() || alpha < 0.5f) return;
    const auto next = std::ranges::upper_bound(keys.attachment.keys, time, {}, &KeyTrack<std::string>::Key::time);
    const std::string& name = next == keys.attachment.keys.begin() ? next->value : (next - 1)->value;
    slot.attachment = name.empty() ? nullptr : skeleton.GetAttachment(keys.slot, name);
}

/// Takes what `from` keyed and `to` does not back towards the pose below the track, as far as `to` has come in.
void FadeOut(const SkeletalAnimation& from, const SkeletalAnimation& to, Skeleton& skeleton, const FadeTarget& below,
             float alpha) {
    const Keyed kept(to);
    const Keyed faded(from);
    for (const std::pair<int, int>& track : faded.boneTracks) {
        if (kept.boneTracks.contains(track)) continue;
        Bone& bone = skeleton.bones()[track.first];
        const FadeTarget::BoneValues& target = below.bones[track.first];
        switch (track.second) {
            case 0: bone.rotation = LerpUnclamped(bone.rotation, target.rotation, alpha); break;
            case 1:
                bone.x = LerpUnclamped(bone.x, target.x, alpha), bone.y = LerpUnclamped(bone.y, target.y, alpha);
                break;
            default:
                bone.scaleX = LerpUnclamped(bone.scaleX, target.scaleX, alpha);
                bone.scaleY = LerpUnclamped(bone.scaleY, target.scaleY, alpha);
        }
    }
    for (const int slot : faded.slotColors) {
        if (!kept.slotColors.contains(slot)) {
            Slot& target = skeleton.slots()[slot];
            target.color = Mix(target.color, below.colors[slot], alpha);
        }
    }
    // Pictures cannot blend: the one below shows again once the new animation counts for more.
    if (alpha < 0.5f) return;
    for (const int slot : faded.slotAttachments) {
        if (!kept.slotAttachments.contains(slot)) skeleton.slots()[slot].attachment = below.attachments[slot];
    }
}

}  // namespace

void AnimationStateData::Describe(TypeBuilder<AnimationStateData>& type) {
    type.Field("defaultMix", &AnimationStateData::defaultMix)
        .Method("SetMix", &AnimationStateData::SetMix)
        .Method("GetMix", &AnimationStateData::GetMix)
        .Property("skeletonData", &AnimationStateData::skeletonData);
}

void AnimationStateData::SetMix(const std::string& from, const std::string& to, float duration) {
    const auto find = [&](const std::string& name) {
        const SkeletalAnimation* animation = m_data->FindAnimation(name);
        if (!animation) throw Error("the skeleton has no animation \"{}\"", name);
        return animation;
    };
    m_mixes[{find(from), find(to)}] = duration;
}

float AnimationStateData::GetMix(const SkeletalAnimation& from, const SkeletalAnimation& to) const {
    const auto found = m_mixes.find({&from, &to});
    return found == m_mixes.end() ? defaultMix : found->second;
}

void TrackEntry::Describe(TypeBuilder<TrackEntry>& type) {
    type.Property("animation", &TrackEntry::animation)
        .Property("trackIndex", &TrackEntry::trackIndex)
        .Property("animationTime", &TrackEntry::animationTime)
        .Property("mixingFrom", &TrackEntry::mixingFrom)
        .Property("applied", &TrackEntry::applied)
        .Field("loop", &TrackEntry::loop)
        .Field("trackTime", &TrackEntry::trackTime)
        .Field("timeScale", &TrackEntry::timeScale)
        .Field("mixTime", &TrackEntry::mixTime)
        .Field("mixDuration", &TrackEntry::mixDuration)
        .Field("alpha", &TrackEntry::alpha)
        .Method("MarkApplied", &TrackEntry::MarkApplied);
}

float TrackEntry::animationTime() const {
    const float duration = m_animation->duration;
    if (duration <= 0) return 0;
    if (!loop) return std::min(trackTime, duration);
    const float time = std::fmod(trackTime, duration);
    // The last moment of a lap shows the end, not the start of the next.
    return time == 0 && trackTime > 0 ? duration : time;
}

void AnimationState::Describe(TypeBuilder<AnimationState>& type) {
    type.Method("SetAnimation", Overload<int, const std::string&, bool>(&AnimationState::SetAnimation))
        .Method("SetAnimation", Overload<int, SkeletalAnimation&, bool>(&AnimationState::SetAnimation))
        .Method("SetEmptyAnimation", &AnimationState::SetEmptyAnimation)
        .Method("GetCurrent", &AnimationState::GetCurrent)
        .Method("ClearTrack", &AnimationState::ClearTrack)
        .Method("ClearTracks", &AnimationState::ClearTracks)
        .Method("Update", &AnimationState::Update)
        .Method("Apply", &AnimationState::Apply)
        .Property("data", &AnimationState::data)
        .Field("timeScale", &AnimationState::timeScale)
        .Field("complete", &AnimationState::complete)
        .Field("event", &AnimationState::event);
}

TrackEntry& AnimationState::SetAnimation(int trackIndex, const std::string& name, bool loop) {
    SkeletalAnimation* animation = m_data->skeletonData().FindAnimation(name);
    if (!animation) throw Error("the skeleton has no animation \"{}\"", name);
    return SetAnimation(trackIndex, *animation, loop);
}

TrackEntry& AnimationState::SetAnimation(int trackIndex, SkeletalAnimation& animation, bool loop) {
    // Another skeleton's keys would name bones and slots by places that this one may not have.
    if (std::ranges::find(m_data->skeletonData().animations, &animation) == m_data->skeletonData().animations.end())
        throw Error("the animation \"{}\" belongs to another skeleton", animation.name);
    const TrackEntry* current = GetCurrent(trackIndex);
    return Start(trackIndex, animation, loop, current ? m_data->GetMix(current->animation(), animation) : 0);
}

TrackEntry& AnimationState::SetEmptyAnimation(int trackIndex, float mixDuration) {
    return Start(trackIndex, SkeletalAnimation::empty(), false, mixDuration);
}

TrackEntry& AnimationState::Start(int trackIndex, SkeletalAnimation& animation, bool loop, float mixDuration) {
    if (trackIndex < 0 || trackIndex >= MaxTracks)
        throw Error("track {} does not exist: tracks count from 0 to {}", trackIndex, MaxTracks - 1);
    if (static_cast<size_t>(trackIndex) >= m_tracks.size()) m_tracks.resize(trackIndex + 1);
    const Ref<TrackEntry> entry = New<TrackEntry>();
    entry->m_animation = animation;
    entry->m_trackIndex = trackIndex;
    entry->loop = loop;
    Ref<TrackEntry> from = m_tracks[trackIndex];
    // An entry that never showed is replaced; the new one fades from what that one was fading from.
    while (from && !from->m_applied) from = from->m_mixingFrom;
    // Also without a fade the old entry stays for one application, so that what it keyed goes back at once.
    if (from) {
        entry->m_mixingFrom = from;
        entry->mixDuration = mixDuration;
        // Changes faster than the fades would make a chain without end; the oldest fades are cut short.
        TrackEntry* link = from.Get();
        for (int depth = 1; link && depth < MaxFades; ++depth) link = link->mixingFrom();
        if (link) link->m_mixingFrom = nullptr;
    }
    m_tracks[trackIndex] = entry;
    return *entry;
}

TrackEntry* AnimationState::GetCurrent(int trackIndex) const {
    return trackIndex >= 0 && static_cast<size_t>(trackIndex) < m_tracks.size() ? m_tracks[trackIndex].Get() : nullptr;
}

void AnimationState::ClearTrack(int trackIndex) {
    if (GetCurrent(trackIndex)) m_tracks[trackIndex] = nullptr;
}

void AnimationState::ClearTracks() { m_tracks.clear(); }

void AnimationState::Update(float seconds) {
    // Listeners may set and clear tracks; each track is read afresh.
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        const Ref<TrackEntry> entry = m_tracks[i];
        if (entry) Advance(*entry, seconds * timeScale);
    }
}

void AnimationState::Advance(TrackEntry& entry, float seconds) {
    // A time scale that is no number, or a time that runs out of range, is a step that never ends: it is not taken.
    const float next = entry.trackTime + seconds * entry.timeScale;
    if (!std::isfinite(next) || !std::isfinite(seconds)) return;
    if (TrackEntry* from = entry.mixingFrom()) {
        const float fromNext = from->trackTime + seconds * from->timeScale;
        if (std::isfinite(fromNext)) from->trackTime = fromNext;
        entry.mixTime += seconds;
    }
    // Before its first update an entry stands just ahead of 0, so that what is keyed at 0 is announced.
    const float last = entry.m_lastTime < 0 ? -1e-6f : entry.m_lastTime;
    entry.trackTime = next;
    entry.m_lastTime = entry.trackTime;
    Announce(entry, last, entry.trackTime);
}

void AnimationState::Announce(TrackEntry& entry, float from, float to) {
    const Ref<TrackEntry> keep = entry;
    const SkeletalAnimation& animation = entry.animation();
    const float duration = animation.duration;
    // A listener may replace or clear the entry; from then on it plays no more, and so says nothing more.
    const auto current = [&] { return GetCurrent(entry.trackIndex()) == &entry; };
    const auto announce = [&](float lapFrom, float lapTo, bool lapBegins) {
        for (const SkeletonEvent& key : animation.events) {
            if (!current()) return;
            if ((lapFrom < key.time || (lapBegins && key.time == 0)) && key.time <= lapTo) event.Invoke(&entry, key);
        }
    };
    if (!entry.loop || duration <= 0) {
        announce(from, to, false);
        if (current() && duration > 0 && from < duration && duration <= to) complete.Invoke(&entry);
        return;
    }
    // Lap by lap, so that the end of one is announced before the events at the start of the next. Whole laps between
    // the first and the last of a long step are left out, with their ends, so that a step costs what a lap does.
    // Laps are counted in doubles, as a long time over a short animation holds more laps than any integer.
    const double firstLap = std::floor(std::max(static_cast<double>(from), 0.0) / duration),
                 lastLap = std::floor(static_cast<double>(to) / duration);
    for (double lap = firstLap;; lap = lastLap) {
        const auto lapStart = static_cast<float>(lap * duration);
        announce(lap == firstLap ? from - lapStart : 0, std::min(to, lapStart + duration) - lapStart, lap > firstLap);
        if (!(lap < lastLap) || !current()) return;
        complete.Invoke(&entry);
    }
}

void AnimationState::Apply(Skeleton& skeleton) {
    if (&skeleton.data() != &m_data->skeletonData())
        throw Error("an animation state poses only skeletons of the data that it plays");
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        TrackEntry* entry = m_tracks[i].Get();
        if (!entry) continue;
        if (!entry->mixingFrom()) {
            ApplyEntry(*entry, skeleton, entry->alpha, nullptr);
            continue;
        }
        const FadeTarget below = i == 0 ? FadeTarget::Setup(skeleton) : FadeTarget::Posed(skeleton);
        ApplyEntry(*entry, skeleton, entry->alpha, &below);
    }
}

void AnimationState::ApplyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha, const FadeTarget* below) {
    float weight = alpha;
    if (TrackEntry* from = entry.mixingFrom()) {
        ApplyEntry(*from, skeleton, alpha, below);
        const float mix = entry.mixDuration > 0 ? Clamp01(entry.mixTime / entry.mixDuration) : 1;
        weight = alpha * mix;
        FadeOut(from->animation(), entry.animation(), skeleton, *below, weight);
        // Dropped only once it has been faded out all the way, so that nothing of it is left in the pose.
        if (mix >= 1) entry.m_mixingFrom = nullptr;
    }
    entry.m_applied = true;
    const SkeletalAnimation& animation = entry.animation();
    const float time = entry.animationTime();
    for (const auto& keys : animation.bones) ApplyBone(keys, skeleton.bones()[keys.bone], time, weight);
    for (const auto& keys : animation.slots) ApplySlot(keys, skeleton, time, weight);
}

}  // namespace Engine
